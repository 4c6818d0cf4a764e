/*
 * Renders labels and buttons into off-screen images and checks where given colours land, next to
 * layout values read straight from the components. boundsOfColour reduces a snapshot to the
 * rectangle of matching pixels, so the tests can judge position and size without reference
 * pictures. LookAndFeelScope makes MyLnF the JUCE default for one test; it is declared first
 * wherever it is used, so it is destroyed after the components that draw with it.
 */
#include "ui/controls/Labels.h"
#include "ui/controls/TitleButtons.h"
#include "ui/shell/MyLnF.h"
#include "ui/shell/VelaTextEditor.h"

#include <gtest/gtest.h>

namespace
{
/** Bounds of the pixels whose colour is close to c. */
juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Colour c, int tolerance = 40)
{
    juce::Rectangle<int> found;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // Edge pixels count only when more than half opaque, and each channel must differ by
            // less than the tolerance. At 40, white does not match 0xffd4e4ee, because the reds
            // differ by 255 - 212 = 43.
            if (p.getAlpha() > 128 && std::abs (p.getRed() - c.getRed()) < tolerance
                && std::abs (p.getGreen() - c.getGreen()) < tolerance && std::abs (p.getBlue() - c.getBlue()) < tolerance)
            {
                // The first hit sets the rectangle and later ones widen it. With no hit it stays
                // empty, which the tests read as nothing drawn.
                found = any ? found.getUnion ({ x, y, 1, 1 }) : juce::Rectangle<int> (x, y, 1, 1);
                any = true;
            }
        }
    return found;
}

struct LookAndFeelScope
{
    LookAndFeelScope() { juce::LookAndFeel::setDefaultLookAndFeel (&lnf.get()); }
    // Runs before lnf is released, so JUCE returns to its built-in look instead of keeping a
    // pointer to an object that may be gone.
    ~LookAndFeelScope() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    juce::SharedResourcePointer<MyLnF> lnf;
};
} // namespace

TEST (Labels, SnapshotsDrawInTheirSlotsAndSizes)
{
    LookAndFeelScope scope;

    DefaultSizeLabel caption ("MAIN OUT");
    caption.setBounds (0, 0, 80, 20);
    EXPECT_EQ (caption.fontHeight, 13.0f);
    auto text = boundsOfColour (caption.createComponentSnapshot (caption.getLocalBounds()), juce::Colour (0xffd4e4ee));
    EXPECT_FALSE (text.isEmpty());
    EXPECT_NEAR (text.getCentreX(), 40, 3) << "centred";
    EXPECT_GE (text.getHeight(), 8);
    EXPECT_LE (text.getHeight(), 13);

    SecondarySizeLabel unit ("Hz");
    unit.setBounds (0, 0, 40, 14);
    EXPECT_EQ (unit.fontHeight, 10.0f);
    EXPECT_FALSE (boundsOfColour (unit.createComponentSnapshot (unit.getLocalBounds()), juce::Colours::white).isEmpty());

    BasicLabel tooLong ("A VERY LONG CAPTION THAT DOES NOT FIT");
    tooLong.setBounds (0, 0, 40, 16);
    const auto shot = tooLong.createComponentSnapshot (tooLong.getLocalBounds());
    EXPECT_LE (boundsOfColour (shot, juce::Colours::white).getRight(), 40);
    // Both start as true, so the query itself has to turn them off for the check to pass.
    bool self = true, children = true;
    tooLong.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "clicks reach the component below";
}

TEST (Labels, ASlightlyTooWideCaptionIsNarrowedNotCut)
{
    LookAndFeelScope scope;
    // Renders the same caption at a given width and counts the lit pixels in the right quarter of
    // its text. A narrow label that draws no text gives 0 and fails the comparison below.
    const auto ink = [] (int width)
    {
        DefaultSizeLabel caption ("DRY/WET");
        caption.setBounds (0, 0, width, 14);
        const auto shot = caption.createComponentSnapshot (caption.getLocalBounds());
        int lit = 0;
        const auto text = boundsOfColour (shot, juce::Colour (0xffd4e4ee));
        // Ink in the last quarter of the text: "ET" when whole, only dots when cut.
        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = text.getRight() - text.getWidth() / 4; x < text.getRight(); ++x)
                lit += shot.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        return lit;
    };

    // Narrowing may cost some ink but must keep more than two thirds of it: if the wide label
    // lights 30 pixels, the narrow one needs at least 21.
    EXPECT_GT (ink (50), ink (90) * 2 / 3);
}

TEST (Labels, TextButtonOutlineFollowsHover)
{
    LookAndFeelScope scope;
    juce::TextButton button ("Save");
    button.setBounds (0, 0, 60, 24);
    const auto idle = button.createComponentSnapshot (button.getLocalBounds());
    EXPECT_EQ (idle.getPixelAt (30, 1).getARGB(), 0xff000000u) << "black outline while not hovered";
    EXPECT_FALSE (boundsOfColour (idle, juce::Colour (0xffd2e2ff)).isEmpty()) << "the text";

    // Hover is passed in as an argument, so no pointer is needed. The image starts out
    // transparent, which lets the last check tell an unfilled centre from a red one.
    juce::Image hovered (juce::Image::ARGB, 60, 24, true);
    juce::Graphics g (hovered);
    scope.lnf->drawButtonBackground (g, button, juce::Colours::red, true, false);
    EXPECT_EQ (hovered.getPixelAt (30, 1).getARGB(), 0xffd2e2ffu);
    EXPECT_EQ (hovered.getPixelAt (30, 12).getAlpha(), 0) << "nothing is filled";
}

TEST (TitleButtons, MonocolorBrightensAndShiftsWhenPressed)
{
    LookAndFeelScope scope;
    MonocolorTitleButton logo ("Ambertide", true);
    // The shape goes in before setBounds, because the layout scales it: the 10 by 10 square
    // becomes 20 by 20, one less than the button, which leaves room for the pressed copy shifted
    // by one pixel.
    logo.icon.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    logo.setBounds (0, 0, 21, 21);
    EXPECT_EQ (logo.icon.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 20.0f, 20.0f));
    EXPECT_EQ (logo.pressedIcon.getBounds(), juce::Rectangle<float> (1.0f, 1.0f, 20.0f, 20.0f));
    EXPECT_EQ (logo.colourSlots.get (22, 3), juce::Colour (0xffd4e4ee).withMultipliedBrightness (1.2f));

    MulticolorTitleButton title ("Morrowglade", false);
    title.setBounds (0, 0, 20, 20);
    auto picture = std::make_shared<juce::DrawablePath>();
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 20.0f, 20.0f);
    picture->setPath (square);
    picture->setFill (juce::Colours::red);
    title.picture = picture; // the pressed picture is missing: nothing is drawn
    // The point (5, 5) lies inside the red square, so it would be opaque if the normal picture
    // were drawn alone.
    EXPECT_EQ (title.createComponentSnapshot (title.getLocalBounds()).getPixelAt (5, 5).getAlpha(), 0);
}

TEST (TextField, FramelessWithoutIndentsOrMenu)
{
    VelaTextEditor field;
    EXPECT_EQ (field.getBorder(), juce::BorderSize<int> (0));
    EXPECT_FALSE (field.isPopupMenuEnabled());
    EXPECT_EQ (field.getLeftIndent(), 0);
    EXPECT_EQ (field.getTopIndent(), 0);
}

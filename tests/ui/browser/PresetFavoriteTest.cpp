/*
 * Tests the heart that marks a preset as a favourite, with mouse events passed straight to it. A
 * press changes the shared list, and the filter's count and the heart's colour follow at once. The
 * favourites file is read after a wait for the list's jobs.
 */
#include "BrowserTestSupport.h"

#include "ui/browser/PresetFavorite.h"
#include "ui/controls/SyntheticMouse.h"

namespace
{
using FavouriteHeart = BrowserRig;
}

TEST_F (FavouriteHeart, AnyPressTogglesTheStoredFavourite)
{
    const auto preset = storePreset ("Loved");
    PresetFavorite heart (&proc(), preset.id);
    heart.setSkin (&skin);
    heart.setBounds (0, 0, 40, 40);
    SyntheticMouse mouse (heart);

    const int presses[] = { SyntheticMouse::left, SyntheticMouse::right, SyntheticMouse::left | SyntheticMouse::ctrl,
                            SyntheticMouse::left | SyntheticMouse::shift };
    // The four presses give true, false, true, false. The preset ends unmarked, so the single
    // press after the loop marks it again.
    bool expected = false;
    for (const int mods : presses)
    {
        heart.mouseDown (mouse.press (20, 20, mods));
        expected = ! expected;
        EXPECT_EQ (list().isFavourite (preset.id), expected) << mods;
        EXPECT_EQ (proc().presetFilter.favouriteCount, expected ? 1 : 0) << "the filter counts again at once";
        // The pixel lies inside the heart. Snapshots store colours multiplied by alpha, so reading
        // them back rounds, hence the wider tolerance for red and blue.
        const auto centre = heart.createComponentSnapshot (heart.getLocalBounds()).getPixelAt (20, 22);
        const auto colour = expected ? skin.accentColour : skin.dateTextColour;
        EXPECT_NEAR (centre.getAlpha(), colour.getAlpha(), 1) << mods;
        EXPECT_NEAR (centre.getRed(), colour.getRed(), 8) << mods;
        EXPECT_NEAR (centre.getBlue(), colour.getBlue(), 8) << mods;
    }
    EXPECT_FALSE (undo().canUndo()) << "a favourite change is not an undo step";

    // The favourite is stored: a fresh look at the favourites file finds it.
    heart.mouseDown (mouse.press (20, 20));
    waitForJobs (list());
    EXPECT_TRUE (list().favouritesFile.loadFileAsString().contains (juce::String (preset.id)));
}

TEST_F (FavouriteHeart, OutlineFitsInsideTheMarginAndSurvivesResizing)
{
    PresetFavorite heart (&proc(), "none");
    heart.setSkin (&skin);
    const auto unit = heart.heart.getBounds();

    // The margin is 9 on each side, and 18 - 2 * 9 = 0 leaves no width to fit into. At 40 the room
    // is 22, which the longer side fills.
    heart.setBounds (0, 0, 18, 30);
    EXPECT_EQ (heart.heart.getBounds(), unit) << "no room inside the margin: unchanged";

    heart.setBounds (0, 0, 40, 40);
    const auto fitted = heart.heart.getBounds();
    EXPECT_TRUE (juce::Rectangle<float> (9, 9, 22, 22).expanded (0.01f).contains (fitted));
    EXPECT_NEAR (fitted.getCentreX(), 20.0f, 0.01f);
    EXPECT_NEAR (fitted.getCentreY(), 20.0f, 0.01f);
    EXPECT_NEAR (juce::jmax (fitted.getWidth(), fitted.getHeight()), 22.0f, 0.01f);

    // Shrinking and growing again must lead back to the same outline, without errors adding up.
    heart.setBounds (0, 0, 30, 30);
    heart.setBounds (0, 0, 40, 40);
    EXPECT_TRUE (heart.heart.getBounds().getTopLeft().getDistanceFrom (fitted.getTopLeft()) < 0.01f);
    EXPECT_FALSE (heart.getWantsKeyboardFocus());
}

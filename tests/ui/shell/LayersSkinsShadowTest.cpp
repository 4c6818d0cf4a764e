/*
 * Checks the drawing layers, the skins and the shadow of the interface, mostly by reading pixels
 * from component snapshots. Image layers draw their picture at half size from the top left corner
 * and let clicks through. Skin elements look up the tree for the nearest ancestor with a skin of
 * their own kind when they are attached, and keep what they found. Out-of-range or empty input is
 * covered as well: missing pictures, bad indices, unknown slot colours and areas too small to
 * draw.
 */
#include "ui/browser/PresetBrowserSkin.h"
#include "ui/modulation/ModSlotSkin.h"
#include "ui/shell/ImageLayers.h"
#include "ui/shell/MainVelaSkin.h"
#include "ui/shell/ShadowEffect.h"
#include "ui/shell/VelaSkinElement.h"

#include <gtest/gtest.h>

namespace
{
juce::Image solid (int w, int h, juce::Colour c)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), c);
    return image;
}

juce::Image snapshot (juce::Component& c)
{
    // At scale 1 a snapshot pixel equals a component pixel, and whatever the component leaves
    // undrawn has alpha 0.
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

template <typename Skin>
struct Skinned : juce::Component, VelaSkinElement<Skin>
{
    // The component base is listed first, so it is already constructed when the skin element
    // receives the pointer.
    Skinned() : VelaSkinElement<Skin> (this) {}
    void skinChanged() override { ++changes; }
    int changes = 0;
};
} // namespace

TEST (ImageLayers, DrawAtHalfScaleFromTheOrigin)
{
    auto picture = solid (1920, 1028, juce::Colours::red);
    // At half scale this 20 px square covers x 950 to 960 and y 504 to 514, so 955, 509 lies
    // inside it and 945, 500 just outside.
    picture.clear ({ 1900, 1008, 20, 20 }, juce::Colours::blue); // bottom-right corner of the picture
    BgImage background (picture);
    background.setBounds (0, 0, 960, 514);
    const auto shot = snapshot (background);
    EXPECT_EQ (shot.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (shot.getPixelAt (955, 509), juce::Colours::blue) << "the whole picture fills 960 x 514";
    EXPECT_EQ (shot.getPixelAt (945, 500), juce::Colours::red);

    // 100 x 60 is drawn as 50 x 30, which leaves part of the 80 x 40 component empty.
    ImageBinary layer (solid (100, 60, juce::Colours::green), true);
    layer.setBounds (0, 0, 80, 40);
    const auto small = snapshot (layer);
    EXPECT_EQ (small.getPixelAt (49, 29), juce::Colours::green);
    EXPECT_EQ (small.getPixelAt (51, 31).getAlpha(), 0) << "nothing beyond half the picture's size";
}

TEST (ImageLayers, NullAndZeroSizeImagesDrawNothing)
{
    ImageBinary empty (juce::Image(), false);
    empty.setBounds (0, 0, 20, 20);
    EXPECT_EQ (snapshot (empty).getPixelAt (5, 5).getAlpha(), 0);

    ImageSwitcher switcher;
    switcher.setBounds (0, 0, 20, 20);
    // With no pictures there is no valid index, so the request falls back to 0.
    switcher.setIndex (3);
    EXPECT_EQ (switcher.getIndex(), 0);
    EXPECT_EQ (snapshot (switcher).getPixelAt (5, 5).getAlpha(), 0);

    switcher.addImage (solid (40, 40, juce::Colours::red));
    // A null picture still takes up index 1, so the ones after it keep their numbers.
    switcher.addImage (juce::Image()); // a picture that failed to decode
    switcher.addImage (solid (40, 40, juce::Colours::blue));
    // Indices are held to the valid range: 3 becomes 2 here, and -4 becomes 0 below.
    switcher.setIndex (3);
    EXPECT_EQ (switcher.getIndex(), 2);
    EXPECT_EQ (snapshot (switcher).getPixelAt (5, 5), juce::Colours::blue);
    switcher.setIndex (-4);
    EXPECT_EQ (snapshot (switcher).getPixelAt (5, 5), juce::Colours::red);
    switcher.setIndex (1);
    EXPECT_EQ (snapshot (switcher).getPixelAt (5, 5).getAlpha(), 0);
}

TEST (ImageLayers, LayersPassClicksAndFrontLayersStayOnTop)
{
    juce::Component parent;
    parent.setBounds (0, 0, 100, 100);
    // JUCE's getComponentAt skips invisible components, so the parent has to be visible for the
    // hit test.
    parent.setVisible (true);
    ImageBinary front (solid (10, 10, juce::Colours::red), false);
    juce::Component sibling;
    parent.addAndMakeVisible (front);
    parent.addAndMakeVisible (sibling);
    front.setBounds (parent.getLocalBounds());
    sibling.setBounds (parent.getLocalBounds());
    EXPECT_EQ (parent.getIndexOfChildComponent (&front), 1) << "always on top of an ordinary sibling added later";
    // The front layer covers this point but lets the hit through to the sibling behind it.
    EXPECT_EQ (parent.getComponentAt (50, 50), &sibling);
}

TEST (Skins, ElementsTakeTheNearestSkinnedAncestorsSkin)
{
    MyVelaSkin mainSkin;
    MyModSlotSkin modSkin;
    Skinned<MainVelaSkin> top, unskinnedMiddle, leaf;
    Skinned<ModSlotSkin> otherKind;

    top.setSkin (&mainSkin);
    EXPECT_EQ (top.changes, 1);

    // A subtree built apart gets its skin when attached, skipping an unskinned element in between.
    unskinnedMiddle.addChildComponent (leaf);
    unskinnedMiddle.addChildComponent (otherKind);
    EXPECT_EQ (leaf.getSkin(), nullptr);
    EXPECT_EQ (leaf.changes, 0);

    juce::Component plain;
    top.addChildComponent (plain);
    // The search from leaf passes the middle element, which has no skin, and the plain component,
    // which is no skin element, before it reaches top.
    plain.addChildComponent (unskinnedMiddle);
    EXPECT_EQ (leaf.getSkin(), &mainSkin);
    EXPECT_EQ (unskinnedMiddle.getSkin(), &mainSkin);
    EXPECT_EQ (leaf.changes, 1);
    EXPECT_EQ (otherKind.getSkin(), nullptr) << "another kind of skin is never adopted";

    // Passing null does not clear a skin that has already been set.
    leaf.setSkin (nullptr);
    EXPECT_EQ (leaf.getSkin(), &mainSkin);
    // Moving the subtree runs the attachment again, so a second adoption would raise the count to
    // 2.
    plain.removeChildComponent (&unskinnedMiddle);
    top.addChildComponent (unskinnedMiddle);
    EXPECT_EQ (leaf.changes, 1) << "a skinned element does not adopt again";
}

TEST (Skins, ModulationSkinColoursAndFallback)
{
    MyModSlotSkin skin;
    EXPECT_EQ (skin.getColourCount(), 8);
    EXPECT_EQ (skin.slotColour (0).getARGB(), 0xfffa7481u);
    EXPECT_EQ (skin.secondSlotColour (7).getARGB(), 0xfffa74dbu);
    // Magenta marks an index outside 0 to 7; the base skin has no colours at all, so even index 0
    // gives it.
    EXPECT_EQ (skin.slotColour (8).getARGB(), 0xffff00ffu);
    EXPECT_EQ (skin.slotColour (-1).getARGB(), 0xffff00ffu);

    ModSlotSkin empty;
    EXPECT_EQ (empty.slotColour (0).getARGB(), 0xffff00ffu);
}

TEST (Skins, BrowserToolBarTabsKeepTheirFirstHeight)
{
    MyPresetBrowserSkin skin;
    juce::Image image (juce::Image::ARGB, 960, 60, true);
    juce::Graphics g (image);
    // The first call fixes the tab shape at a height of 40, and later calls reuse it whatever
    // height they are given.
    skin.drawToolBar (g, { 0, 0, 960, 40 }, { 420, 8, 100, 24 }, { 830, 8, 100, 24 });
    EXPECT_EQ (skin.leftTabPath.getBounds().getHeight(), 40.0f);
    skin.drawToolBar (g, { 0, 0, 960, 60 }, { 420, 8, 100, 24 }, { 830, 8, 100, 24 });
    EXPECT_EQ (skin.rightTabPath.getBounds().getHeight(), 40.0f);
    // The bar itself does follow the new height, as row 59 is painted only by the second call.
    EXPECT_EQ (image.getPixelAt (500, 59).getARGB(), 0xff050508u) << "the bottom row";
}

TEST (ShadowEffect, PlateAndOpacity)
{
    ShadowEffect shadow (0.3f, 5.0f, 4, 4);
    shadow.setBounds (0, 0, 100, 50);
    // The plate is inset by 0.75 on each side, so 100 x 50 leaves 98.5 x 48.5.
    EXPECT_EQ (shadow.plateArea, juce::Rectangle<float> (0.75f, 0.75f, 98.5f, 48.5f));
    // 0.3 * 255 = 76.5, which is stored as 76; the opacity of 0.2 below gives exactly 51.
    EXPECT_EQ (snapshot (shadow).getPixelAt (50, 25).getAlpha(), 76);
    // The shadow is moved by 4 px both ways and keeps the size of the area it belongs to.
    EXPECT_EQ (shadow.boundsFor ({ 10, 20, 30, 40 }), juce::Rectangle<int> (14, 24, 30, 40));

    shadow.opacity = 0.2f;
    shadow.repaint();
    EXPECT_EQ (snapshot (shadow).getPixelAt (50, 25).getAlpha(), 51);

    // An inset of 1.5 in total leaves less than nothing of a 1 px component, so no path is built.
    shadow.setBounds (0, 0, 1, 1);
    EXPECT_TRUE (shadow.platePath.isEmpty());
}

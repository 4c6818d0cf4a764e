/*
 * Draws the heart of one preset and flips its favourite state on a press. Painting and pressing
 * both ask the manager's preset list, so the two can't disagree; a press then reruns the preset
 * filter and repaints. The outline is copied from the skin and fitted to the bounds on resize.
 */
#include "ui/browser/PresetFavorite.h"

#include "presets/VelaPresetManager.h"

PresetFavorite::PresetFavorite (VelaPresetManager* m, const std::string& id)
    : VelaSkinElement<PresetBrowserSkin> (this), manager (m), presetId (id)
{
    heart.setUsingNonZeroWinding (true);
    setRepaintsOnMouseActivity (true);
    setPaintingIsUnclipped (true);
    setWantsKeyboardFocus (false);
}

bool PresetFavorite::isFavourite() const
{
    return manager != nullptr && manager->presetList->isFavourite (presetId);
}

void PresetFavorite::mouseDown (const juce::MouseEvent&)
{
    if (manager == nullptr)
        return;
    if (isFavourite())
        manager->removeFavourite (presetId);
    else
        manager->addFavourite (presetId);
    manager->presetFilter.update();
    repaint();
}

void PresetFavorite::paint (juce::Graphics& g)
{
    if (skin != nullptr)
        skin->drawFavouriteHeart (g, getLocalBounds(), heart, isFavourite(), isMouseOverOrDragging (false));
}

void PresetFavorite::resized()
{
    const auto area = getLocalBounds().toFloat().reduced (margin);
    const auto outline = heart.getBounds();
    // An empty outline would divide by zero below; an area used up by the margin would scale the
    // heart to nothing.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f || outline.getWidth() <= 0.0f || outline.getHeight() <= 0.0f)
        return;

    // The smaller ratio keeps the proportions: 38 by 38 less the margin of 9 is 20 by 20, so a 10
    // by 8 outline scales by 2.
    const float scale = juce::jmin (area.getWidth() / outline.getWidth(), area.getHeight() / outline.getHeight());
    heart.applyTransform (juce::AffineTransform::translation (-outline.getCentreX(), -outline.getCentreY())
                              .scaled (scale)
                              .translated (area.getCentreX(), area.getCentreY()));
}

void PresetFavorite::skinChanged()
{
    heart = skin->heartPath;
}

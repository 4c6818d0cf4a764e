/*
 * Draws the preset arrows and the undo and redo icons, and switches the glow of the settings
 * button. Shapes are rebuilt in resized and filled at paint time through fillIfAny, which passes
 * over empty paths. The glow is not told of changes: each call of update compares the button's
 * hover flag and toggle state with what is shown. The undo and redo buttons start disabled and
 * follow the change messages of an undo manager.
 */
#include "ui/shell/UndoButtons.h"

#include "ui/artwork/Artwork.h"
#include "ui/shell/VelaLnF.h"

namespace
{
juce::Path strokedOutline (const juce::Path& path, float thickness)
{
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, path);
    return outline;
}

void fillIfAny (juce::Graphics& g, const juce::Path& path, juce::Colour colour)
{
    if (path.isEmpty())
        return;
    g.setColour (colour);
    g.fillPath (path);
}
} // namespace

//==============================================================================
MorrowgladePresetTransportButton::MorrowgladePresetTransportButton (bool isPrevious)
    : juce::Button (isPrevious ? "Previous preset" : "Next preset"), previous (isPrevious)
{
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
    setPaintingIsUnclipped (true);
}

void MorrowgladePresetTransportButton::resized()
{
    colourSlots.refreshAll();
    arrow.clear();

    // The chevron is 9 high, and e is the space above it: 8 for a height of 25.
    const float w = (float) getWidth(), e = ((float) getHeight() - 9.0f) / 2.0f;
    juce::Path chevron;
    if (previous)
    {
        const float l = (w - 5.0f) / 2.0f;
        chevron.startNewSubPath (l + 5.0f, e);
        chevron.lineTo (l, e + 4.5f);
        chevron.lineTo (l + 5.0f, e + 9.0f);
    }
    else
    {
        // Takes 13 from the width where the other arrow takes 5, so this one sits 4 pixels further
        // left: in a width of 25 it spans 6 to 11, the other 10 to 15.
        const float l = (w - 13.0f) / 2.0f;
        chevron.startNewSubPath (l, e);
        chevron.lineTo (l + 5.0f, e + 4.5f);
        chevron.lineTo (l, e + 9.0f);
    }
    arrow = strokedOutline (chevron, 1.5f);
}

void MorrowgladePresetTransportButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const bool lit = down || isMouseOverOrDragging (true);
    fillIfAny (g, arrow, colourSlots.get (1, lit ? 3 : 1));
}

//==============================================================================
SettingsButtonHighlight::SettingsButtonHighlight (MorrowgladeSettingsButton& buttonToFollow)
    : ParamComponent (60), button (buttonToFollow)
{
    image = std::make_unique<ImageBinary> (Artwork::settingsGlow(), false);
    image->setVisible (true);
    addChildComponent (*image);
}

void SettingsButtonHighlight::resized()
{
    // The glow is put out by empty bounds; the image itself stays visible throughout.
    image->setBounds (shown ? getLocalBounds() : juce::Rectangle<int>());
}

// Returns whether the glow was set anew, which force brings about even without a change. It calls
// resized itself because the component's own size has not changed, so JUCE would not.
bool SettingsButtonHighlight::update (bool force)
{
    const bool now = button.hovered || button.getToggleState();
    if (! force && now == shown)
        return false;
    shown = now;
    resized();
    return true;
}

//==============================================================================
MorrowgladeUndoRedoButton::MorrowgladeUndoRedoButton (const juce::String& name, bool isUndo)
    : juce::Button (name), undo (isUndo)
{
    setEnabled (false);
}

void MorrowgladeUndoRedoButton::resized()
{
    colourSlots.refreshAll();
    icon.clear();

    if (auto* lnf = dynamic_cast<VelaLnF*> (&getLookAndFeel()))
        icon = lnf->getIcon (undo ? VelaLnF::undoIcon : VelaLnF::redoIcon);

    const auto box = icon.getBounds();
    if (! icon.isEmpty() && box.getWidth() > 0.0f && box.getHeight() > 0.0f)
    {
        // Width and height are scaled separately to leave 1 pixel on each side, so proportions are
        // not kept: a 10 by 20 icon in a 22 by 22 button is scaled by 2 and 1. Moving the icon to
        // the origin first keeps the scaling from shifting it.
        const float sx = ((float) getWidth() - 2.0f) / box.getWidth();
        const float sy = ((float) getHeight() - 2.0f) / box.getHeight();
        icon.applyTransform (juce::AffineTransform::translation (-box.getX(), -box.getY())
                                 .scaled (sx, sy)
                                 .translated (1.0f, 1.0f));
    }
    repaint();
}

void MorrowgladeUndoRedoButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    juce::Colour colour;
    if (! isEnabled())
        colour = colourSlots.get (10, 2);
    else
    {
        colour = colourSlots.get (1, highlighted ? 3 : 1);
        if (down)
        {
            // A press takes each colour channel to 5/7, rounded down, and keeps the alpha: 100
            // becomes 71.
            constexpr float darker = 5.0f / 7.0f;
            colour = juce::Colour ((juce::uint8) (colour.getRed() * darker), (juce::uint8) (colour.getGreen() * darker),
                                   (juce::uint8) (colour.getBlue() * darker), colour.getAlpha());
        }
    }
    fillIfAny (g, icon, colour);
}

void MorrowgladeUndoRedoButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Messages from any other kind of broadcaster are ignored.
    if (auto* manager = dynamic_cast<juce::UndoManager*> (source))
        followHistory (*manager);
}

void MorrowgladeUndoRedoButton::followHistory (const juce::UndoManager& manager)
{
    setEnabled (undo ? manager.canUndo() : manager.canRedo());
    // Fetches and scales the icon again and repaints, even when the enabled state stays the same.
    resized();
}

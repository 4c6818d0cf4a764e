/*
 * Runs three preset controls: a padlock for one parameter, an icon button, and the current
 * preset's name beside a list icon. In each of them resized refreshes the colours and prepares the
 * paths. A click on the padlock does not touch its own flag: it goes to the parameter, whose lock
 * callback posts an update that reads the state back. The name button takes its text from the
 * preset manager, on a broadcast and on every resize, and holds its text field as a child only
 * while a name is typed.
 */
#include "ui/shell/PresetButtons.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/shell/TextFitting.h"
#include "ui/shell/VelaLnF.h"

#include <cmath>

PresetLockButton::PresetLockButton (VelaParam& paramToGuard) : param (paramToGuard)
{
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
    setPaintingIsUnclipped (true);
    setBufferedToImage (true);
    param.addLockListener (this);
    // Called directly instead of posted, so locked already matches the parameter when the
    // constructor returns.
    handleAsyncUpdate();
}

PresetLockButton::~PresetLockButton()
{
    // Stop listening first, then cancel: the other way round, a lock change between the two steps
    // could post an update to a component that is being destroyed.
    param.removeLockListener (this);
    cancelPendingUpdate();
}

void PresetLockButton::mouseDown (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e)) // the popup click (right button; also ctrl where command is its own key)
        return;
    // Asks for the opposite of the state on show; locked itself changes later, in
    // handleAsyncUpdate.
    param.setLocked (! locked);
}

void PresetLockButton::lockChanged() { triggerAsyncUpdate(); }

// Reads the flag afresh instead of carrying it in the message, so several lock changes merged into
// one update still end on the latest state.
void PresetLockButton::handleAsyncUpdate()
{
    locked = param.isLocked();
    repaint();
}

juce::String PresetLockButton::getTooltip() { return param.getLabel() + " preset Lock"; }

void PresetLockButton::resized()
{
    colourSlots.refreshAll();
    unlockedColour = colourSlots.get (2, 2);
    lockedColour = colourSlots.get (1, 1);
    if (getHeight() > 0)
        updatePaths();
}

void PresetLockButton::updatePaths()
{
    const float cx = (float) getWidth() / 2.0f, cy = (float) getHeight() / 2.0f;

    lockedPath.clear();
    lockedPath.addRoundedRectangle (cx - 3.0f, cy - 0.5f, 6.0f, 5.0f, 1.0f, 1.0f, true, true, true, true);
    lockedPath.startNewSubPath (cx + 2.0f, cy - 1.0f);
    lockedPath.lineTo (cx + 2.0f, cy - 2.0f);
    // The top of the shackle is half an ellipse drawn from right to left: t runs from 5π/2 (cx +
    // 2, cy - 3.25) over 2π (cx, cy - 4.5) towards 3π/2. The steps of 0.05 stop just short of that
    // end, so the lineTo after the loop finishes the arc at cx - 2.
    for (double t = 7.853982; t > 4.712389; t -= 0.05)
        lockedPath.lineTo (cx + 2.0f * (float) std::sin (t), cy - 3.25f - 1.25f * (float) std::cos (t));
    lockedPath.lineTo (cx - 2.0f, cy - 3.25f);
    // Copied before the left leg is drawn, so the open padlock's shackle ends at cy - 3.25 on that
    // side and leaves a gap above the body.
    unlockedPath = lockedPath;
    lockedPath.lineTo (cx - 2.0f, cy - 1.0f);

    const juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    for (auto* path : { &lockedPath, &unlockedPath })
    {
        juce::Path outline;
        stroke.createStrokedPath (outline, *path);
        // The dot is centred on cy + 2, the middle of a body that reaches from cy - 0.5 to cy +
        // 4.5. Added after the stroking, it stays solid while the body is an outline.
        outline.addEllipse (cx - 1.0f, cy + 1.0f, 2.0f, 2.0f);
        *path = outline;
    }
    repaint();
}

void PresetLockButton::paint (juce::Graphics& g)
{
    auto colour = locked ? lockedColour : unlockedColour;
    if (isMouseOverOrDragging (true))
        colour = colour.brighter (0.5f);
    const auto& path = locked ? lockedPath : unlockedPath;
    if (path.isEmpty())
        return;
    g.setColour (colour);
    g.fillPath (path);
}

//==============================================================================
PresetInitButton::PresetInitButton() : MonocolorIconButton ("Initialize Preset") {}

void PresetInitButton::resized()
{
    icon.clear();
    // With another look and feel, or with fewer than ten icon paths, the icon stays empty and the
    // scaling below is skipped.
    if (auto* lnf = dynamic_cast<VelaLnF*> (&getLookAndFeel()); lnf != nullptr && lnf->iconPaths.size() >= 10)
        icon = lnf->getIcon (VelaLnF::initIcon);

    colourSlots.refreshAll();

    const auto area = getLocalBounds().toFloat().reduced (inset);
    const auto box = icon.getBounds();
    // Scaling to fit divides by the icon's width and height, so an empty or flat icon is left as
    // it is. The icon keeps its proportions.
    if (! area.isEmpty() && box.getWidth() > 0.0f && box.getHeight() > 0.0f)
        icon.applyTransform (icon.getTransformToScaleToFit (area, true, juce::Justification::centred));

    stateColours[0] = colourSlots.get (1, 2);
    stateColours[1] = colourSlots.get (1, 1);
    stateColours[2] = colourSlots.get (1, 3);
    stateColours[3] = colourSlots.get (22, 1);
}

//==============================================================================
PresetBrowseAndEditButton::PresetBrowseAndEditButton (VelaPresetManager& presetManager)
    : juce::Button ("Browse Presets"),
      manager (&presetManager),
      currentPresetListener (presetManager.currentPresetBroadcaster, [this]
                             {
                                 // The listener is the last member of the class, so it is built
                                 // after the editor and paths that this callback reaches through
                                 // setPresetName, and destroyed before them.
                                 const auto name = juce::String::fromUTF8 (manager->getCurrentPresetCopy().name.c_str());
                                 setPresetName (name.isEmpty() ? juce::String ("Presets") : name);
                                 repaint();
                             })
{
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
    editor.setJustification (juce::Justification::centred);
    editor.addListener (this);
    editor.setIndents (0, -1);
    // False leaves the filter in the manager's ownership, so the manager has to outlive the
    // editor's use of it.
    editor.setInputFilter (&manager->nameInputFilter, false);
}

PresetBrowseAndEditButton::~PresetBrowseAndEditButton() { editor.removeListener (this); }

juce::Font PresetBrowseAndEditButton::nameFont() const
{
    // Used when the look and feel is not a VelaLnF. The clamp below keeps a zero or negative
    // height from reaching the font.
    float height = 13.0f;
    if (auto* lnf = dynamic_cast<VelaLnF*> (&getLookAndFeel()))
        height = lnf->getDefaultFontHeight();
    return juce::Font (juce::jlimit (0.1f, 10000.0f, height));
}

void PresetBrowseAndEditButton::layOut()
{
    const float h = (float) getHeight();
    iconArea = { 8.0f, 0.0f, 13.0f, h };
    buildIconPath (iconArea);
    textArea = { 29.0f, 0.0f, (float) getWidth() - 29.0f, h };
    // The field gets the same box as the painted name, so typing happens in its place.
    editor.setBounds (textArea.toNearestInt());
    repaint();
}

void PresetBrowseAndEditButton::buildIconPath (juce::Rectangle<float> area)
{
    juce::Path bullets, lines;
    // Four rows 3 pixels apart span 9, so starting 4.5 above the middle centres them: a height of
    // 30 puts them at 10.5, 13.5, 16.5 and 19.5. Bullets and lines go to separate paths because
    // they are painted at different opacities.
    const float top = area.getY() + area.getHeight() / 2.0f - 4.5f;
    for (int row = 0; row < 4; ++row)
    {
        const float y = top + 3.0f * (float) row;
        bullets.startNewSubPath (area.getX(), y);
        bullets.lineTo (area.getX() + 1.0f, y);
        lines.startNewSubPath (area.getX() + 3.5f, y);
        lines.lineTo (area.getRight(), y);
    }
    const juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    bulletPath.clear();
    linePath.clear();
    stroke.createStrokedPath (bulletPath, bullets);
    stroke.createStrokedPath (linePath, lines);
}

void PresetBrowseAndEditButton::setPresetName (const juce::String& name)
{
    presetName = name;
    layOut();
}

void PresetBrowseAndEditButton::resized()
{
    colourSlots.refreshAll();
    layOut();
    editor.applyFontToAllText (nameFont());
    colours[0] = colourSlots.get (1, 1);
    colours[1] = colourSlots.get (1, 2);
    colours[2] = colourSlots.get (1, 3);
    // Gives the button a name before any broadcast has arrived.
    setPresetName (juce::String::fromUTF8 (manager->getCurrentPresetCopy().name.c_str()));
}

void PresetBrowseAndEditButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto colour = isMouseOverOrDragging (true) ? colours[2] : colours[0];
    g.setColour (colour);
    g.setOpacity (1.0f);
    g.fillPath (bulletPath);
    g.setOpacity (0.5f);
    g.fillPath (linePath);
    if (fieldOpen())
        return;
    // Sets the colour again because the name would otherwise be drawn at the half opacity left by
    // the lines.
    g.setColour (colour);
    g.setFont (nameFont());
    textfit::drawLine (g, presetName, textArea, juce::Justification::centred, true);
}

void PresetBrowseAndEditButton::mouseDown (const juce::MouseEvent& e)
{
    // A press that opens the field is withheld from juce::Button here and in mouseUp, so it does
    // not also count as a button click.
    if (! opensField (e))
    {
        juce::Button::mouseDown (e);
        return;
    }
    if (fieldOpen())
        return;
    // addChildComponent does not change visibility, and the editor must be showing before it can
    // take the focus.
    editor.setVisible (true);
    addChildComponent (editor);
    editor.setText ({}, true);
    editor.grabKeyboardFocus();
}

void PresetBrowseAndEditButton::mouseUp (const juce::MouseEvent& e)
{
    if (! opensField (e))
        juce::Button::mouseUp (e);
}

void PresetBrowseAndEditButton::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Return on an empty field saves nothing and leaves the field open.
    if (editor.isEmpty())
        return;
    manager->saveCurrentAsNewPreset (editor.getText());
    closeField();
}

// Return, Escape and loss of focus all end here, and removing a focused editor can itself report a
// loss of focus. A repeated removal finds no such child and does nothing.
void PresetBrowseAndEditButton::closeField()
{
    removeChildComponent (&editor);
    // JUCE expects a component to be on screen when it grabs the focus.
    if (isShowing())
        grabKeyboardFocus();
}

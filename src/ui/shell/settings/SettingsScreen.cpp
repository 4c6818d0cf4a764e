/*
 * Assembles the settings screen from headed groups of controls over a background picture. The
 * screen builds, colours and places its children, and hands the preferences and the tuning on to
 * them, so the edits themselves happen in those children. resized() does most of the work: it
 * gives the headings their colours, sets all positions and then shrinks captions that do not fit.
 * A mouse press that reaches the screen itself asks the enclosing host to close it.
 */
#include "ui/shell/settings/SettingsScreen.h"

#include "ui/artwork/Artwork.h"
#include "ui/shell/TextFitting.h"

namespace
{
/** Our typeface runs wider than the boxes were drawn for: shrink a caption that would be cut. */
void fitCaption (BasicLabel& label)
{
    // A caption 100 px wide at height 14 in an 80 px label comes down to 14 * 80 / 100 = 11.2, and
    // 8 is the lower limit. The height is not raised again later, which suits the fixed label
    // widths set in resized().
    const float width = juce::Font (label.fontHeight).getStringWidthFloat (label.text);
    if (width > (float) label.getWidth() && width > 0.0f)
        label.fontHeight = std::max (8.0f, label.fontHeight * (float) label.getWidth() / width);
}
} // namespace

//==============================================================================
SettingsHeader::SettingsHeader (const juce::String& title) : text (title) {}

void SettingsHeader::resized()
{
    if (getWidth() <= 0)
        return;
    // Draws a bracket around the title: each side rises from the bottom edge to mid-height, then
    // runs towards the text and stops 12 px short of it. At 183 x 21 with a 60 px title, tx is
    // 61.5, so the lines run from 0.5 to 49.5 and from 133.5 to 182.5 at y 10.5.
    const float w = (float) getWidth(), h = (float) getHeight();
    const float tw = std::ceil (juce::Font (14.0f).getStringWidthFloat (text));
    const float tx = (w - tw) / 2.0f;
    const float mid = std::max (h - 1.0f, 0.0f) / 2.0f + 0.5f;
    const float bottom = std::max (h - 1.0f, 0.0f) + 0.5f;
    const float right = std::max (w - 1.0f, 0.0f) + 0.5f;

    juce::Path strokes;
    // The limits matter when the title is wider than the header. At width 60 with an 80 px title,
    // tx is -10 and x0 becomes -22, so the upright moves outside the text and the horizontal part
    // shrinks to nothing.
    const float x0 = std::min (tx - 12.0f, 0.5f);
    strokes.startNewSubPath (x0, bottom);
    strokes.lineTo (x0, mid);
    strokes.lineTo (std::max (tx - 12.0f, x0), mid);

    const float x1 = std::max (tx + tw + 12.0f, right);
    strokes.startNewSubPath (std::min (tx + tw + 12.0f, x1), mid);
    strokes.lineTo (x1, mid);
    strokes.lineTo (x1, bottom);

    outline.clear();
    juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, strokes.createPathWithRoundedCorners (6.0f));
}

void SettingsHeader::paint (juce::Graphics& g)
{
    g.setColour (textColour);
    textfit::drawLine (g, text, getLocalBounds(), juce::Justification::centred, true);
    g.setColour (lineColour);
    g.fillPath (outline);
}

//==============================================================================
SettingsScreen::SettingsScreen (PluginPreferences& prefs, Microtuning& tuning, const std::string& defaultAuthor,
                                PresetFileDialogs* dialogs)
    : background (Artwork::settingsBackground(), true),
      presetSettings (prefs, defaultAuthor),
      tuningPanel (tuning, dialogs),
      knobModeButtons (prefs),
      scaleButtons (prefs),
      qualityButtons (prefs),
      wheelUpField (prefs, { "pitch-wheel-Up", 200 }, { 0.0, 2400.0 }),
      wheelDownField (prefs, { "pitch-wheel-Down", 1200 }, { 0.0, 2400.0 }),
      revertButton (prefs, "Revert to default"),
      saveButton (prefs, "Save as default")
{
    // An opaque component has to cover its whole area, which fillAll in paint() does even where
    // the picture leaves a gap.
    setOpaque (true);
    setWantsKeyboardFocus (true);

    upLabel.justification = juce::Justification::centredRight;
    downLabel.justification = juce::Justification::centredRight;
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &background, &scaleLabel, &qualityLabel, &knobModeLabel, &pitchWheelLabel, &upLabel, &downLabel, &knobModeButtons,
             &scaleButtons, &qualityButtons, &wheelUpField, &wheelDownField, &tuningPanel, &presetSettings, &revertButton,
             &saveButton, &generalHeading, &tuningHeading, &midiHeading, &presetsHeading })
        addAndMakeVisible (c);
    background.toBack();
}

SettingsScreen::~SettingsScreen() = default;

void SettingsScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111922)); // the background picture covers it
}

void SettingsScreen::resized()
{
    colourSlots.refreshAll();
    const auto headerText = colourSlots.get (22, 1);
    const auto headerLine = colourSlots.get (10, 2).withAlpha ((juce::uint8) 0x4c);
    // The headings look up no colours themselves, so they depend on this loop.
    for (auto* h : { &generalHeading, &tuningHeading, &midiHeading, &presetsHeading })
    {
        h->textColour = headerText;
        h->lineColour = headerLine;
    }

    const int w = getWidth(), h = getHeight();
    background.setBounds (0, 0, w, h);
    scaleLabel.setBounds (32, 80, 80, 16);
    scaleButtons.setBounds (32, 100, 80, 120);
    // Positions build on earlier ones, so the order of these calls matters. This label starts at
    // 32 + 80 + 5 = 117, and the knob mode label below it lands at 100 + 72 + 16 = 188.
    qualityLabel.setBounds (scaleLabel.getRight() + 5, 80, 80, 16);
    qualityButtons.setBounds (qualityLabel.getX(), 100, 80, 72);
    knobModeLabel.setBounds (qualityLabel.getX(), qualityButtons.getBottom() + 16, qualityLabel.getWidth(), qualityLabel.getHeight());
    knobModeButtons.setBounds (qualityButtons.getX(), knobModeLabel.getBottom() + 4, qualityButtons.getWidth(), 48);

    generalHeading.setBounds (29, 50, 183, 21);
    tuningHeading.setBounds (generalHeading.getRight() + 29, 50, 238, 21);
    midiHeading.setBounds (tuningHeading.getRight() + 29, 50, 184, 21);
    // The last heading takes the remaining width and keeps 29 px free at the right. The third ends
    // at 692, so at width 1000 this one gets 1000 - 692 - 58 = 250 and runs from 721 to 971.
    presetsHeading.setBounds (midiHeading.getRight() + 29, 50, w - midiHeading.getRight() - 58, 21);

    tuningPanel.setBounds (220, 60, 270, 200);
    presetSettings.setBounds (presetsHeading.getX(), 78, presetsHeading.getWidth(), 200);
    pitchWheelLabel.setBounds (560, 80, 80, 16);
    wheelUpField.setBounds (560, 100, 80, 20);
    wheelDownField.setBounds (wheelUpField.getX(), wheelUpField.getBottom() + 4, 80, 20);
    // Ends 5 px before its field: 560 - 45 + 40 = 555.
    upLabel.setBounds (wheelUpField.getX() - 45, wheelUpField.getY(), 40, wheelUpField.getHeight());
    downLabel.setBounds (wheelDownField.getX() - 45, wheelDownField.getY(), 40, wheelDownField.getHeight());
    // Both buttons hang from the bottom edge, unlike the controls above, which keep fixed
    // distances from the top.
    revertButton.setBounds (10, h - 80, 120, 20);
    saveButton.setBounds (140, h - 80, 120, 20);

    // Has to come last, because fitCaption measures against the label widths set above.
    for (auto* label : { &scaleLabel, &qualityLabel, &knobModeLabel, &pitchWheelLabel, &upLabel, &downLabel })
        fitCaption (*label);
}

// A press on a child control goes to that child, so this answers presses on the free area. Without
// a SettingsScreenHost among the parents nothing happens.
void SettingsScreen::mouseDown (const juce::MouseEvent&)
{
    // The host deletes the screen later: this handler is still running.
    if (auto* host = findParentComponentOfClass<SettingsScreenHost>())
        host->closeSettingsScreen();
}

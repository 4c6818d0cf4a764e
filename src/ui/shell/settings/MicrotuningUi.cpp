/*
 * Lets the user view and change a tuning's root note, root frequency and Scala scale in one panel.
 * Slider edits go straight into the tuning, while a scale file arrives from the chooser or from a
 * drop, and both paths meet in loadScala. Changes travel back through the tuning's broadcaster,
 * whose listener runs updateFromTuning to refill sliders, labels and the button caption. A scale
 * name other than "Chromatic" counts as a loaded scale, both for the caption and for what a click
 * on the button does.
 */
#include "ui/shell/settings/MicrotuningUi.h"

#include "presets/PresetFileDialogs.h"
#include "ui/shell/TextFitting.h"
#include "ui/shell/VelaLnF.h"

namespace
{
// Falls back to 6 when the component is drawn under a look-and-feel that is not a VelaLnF, so the
// cast may fail without harm.
float cornerSizeOf (juce::Component& c)
{
    auto* lnf = dynamic_cast<VelaLnF*> (&c.getLookAndFeel());
    return lnf != nullptr ? lnf->getCornerSize() : 6.0f;
}

float defaultFontHeightOf (juce::Component& c)
{
    auto* lnf = dynamic_cast<VelaLnF*> (&c.getLookAndFeel());
    return lnf != nullptr ? lnf->getDefaultFontHeight() : 13.0f;
}
} // namespace

//==============================================================================
RootNoteSlider::RootNoteSlider()
{
    setName ("Root Note");
    setRange (0.0, 127.0);
    sensitivity = 0.25f;
}

juce::String RootNoteSlider::valueToText()
{
    const int note = (int) value;
    return note >= 0 && note < names.sharpNames.size() ? names.sharpNames[note] : juce::String();
}

float RootNoteSlider::textToValue (const juce::String& text)
{
    // The position in the name table is the note number. The match is exact and case-sensitive,
    // and indexOf gives -1 for a name it does not find, which lies below the slider's range.
    return (float) names.sharpNames.indexOf (text);
}

RootFreqSlider::RootFreqSlider()
{
    setName ("Root Frequency");
    setRange (10.0, 10000.0);
    sensitivity = 0.1f;
}

juce::String RootFreqSlider::valueToText() { return juce::String ((double) value, 2) + "Hz"; }

// getFloatValue reads the leading number and ignores what follows, so the slider's own text
// "440.00Hz" reads back as 440. Text without a number gives 0, below the range's lower end of 10.
float RootFreqSlider::textToValue (const juce::String& text) { return text.getFloatValue(); }

//==============================================================================
MicroTuningLoadButton::MicroTuningLoadButton() : juce::Button ("MicroTuningLoadButton") {}

void MicroTuningLoadButton::resized()
{
    // Colours and shape are worked out here and kept, so painting just fills; new palette colours
    // show once resized() has run again.
    colourSlots.refreshAll();
    backgroundColour = colourSlots.get (6, 2);
    textColours[0] = colourSlots.get (10, 1).withMultipliedBrightness (1.4f);
    textColours[1] = colourSlots.get (1, 1);
    backgroundPath.clear();
    backgroundPath.addRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), cornerSizeOf (*this));
}

void MicroTuningLoadButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (backgroundColour);
    g.fillPath (backgroundPath);
    g.setFont (defaultFontHeightOf (*this));
    g.setColour (textColours[isMouseOverOrDragging() ? 1 : 0]);
    textfit::drawLine (g, getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
MicrotuningUi::MicrotuningUi (Microtuning& t, PresetFileDialogs* fileDialogs)
    : tuning (t), dialogs (fileDialogs), tuningListener (t.tuningBroadcaster, [this] { updateFromTuning(); })
{
    // Both values are set before this panel listens to the sliders, so opening it writes nothing
    // into the tuning.
    rootNoteSlider.value = rootNoteSlider.clampValue ((float) juce::jlimit (0, 127, tuning.getRootNote()));
    rootFreqSlider.value = rootFreqSlider.clampValue ((float) tuning.getRootFrequency());

    // JUCE then skips clipping to the bounds, so paint() has to stay inside them by itself.
    setPaintingIsUnclipped (true);
    descriptionLabel.fontHeight = 10.0f;
    for (auto* label : { &rootNoteLabel, &rootFrequencyLabel, &scalaLabel })
        label->justification = juce::Justification::centredRight;
    for (juce::Component* c : std::initializer_list<juce::Component*> { &loadButton, &rootNoteLabel, &rootFrequencyLabel, &scalaLabel,
                                                                          &scaleLabel, &descriptionLabel, &hintLabel, &rootNoteSlider,
                                                                          &rootFreqSlider })
        addAndMakeVisible (c);

    rootNoteSlider.addListener (this);
    rootFreqSlider.addListener (this);
    loadButton.setButtonText (tuning.getScaleName() != "Chromatic" ? "Reset" : "Browse");
    loadButton.onClick = [this] { loadOrReset(); };
    updateScaleLabels();
}

MicrotuningUi::~MicrotuningUi()
{
    // Cleared first, so a chooser callback that is still pending finds a null reference instead of
    // a panel being destroyed.
    masterReference.clear();
    rootNoteSlider.removeListener (this);
    rootFreqSlider.removeListener (this);
}

void MicrotuningUi::loadOrReset()
{
    if (tuning.getScaleName() != "Chromatic")
    {
        tuning.resetToChromatic();
        // Refreshes the panel at once, without relying on when the tuning's broadcaster calls the
        // listener.
        updateFromTuning();
    }
    else
    {
        loadFile();
    }
}

void MicrotuningUi::loadFile()
{
    if (dialogs == nullptr)
        return;
    // The answer may come after the panel is gone, so the callback holds a weak reference and
    // tests it before loading. An empty File is ignored as well.
    juce::WeakReference<MicrotuningUi> self (this);
    dialogs->chooseFileToOpen ("Please select a .scl file", "*.scl", [self] (const juce::File& file)
    {
        if (self != nullptr && file != juce::File())
            self->loadScala (file);
    });
}

bool MicrotuningUi::loadScala (const juce::File& file)
{
    // Uses the note the slider shows, rounded to a whole number: 60.6 loads the scale around note
    // 61.
    const int root = juce::roundToInt (rootNoteSlider.value);
    if (tuning.loadScalaFile (file, root))
    {
        showingFailure = false;
        return true;
    }

    // The tuning stays as it was; say why nothing changed.
    showingFailure = true;
    hintLabel.text = "Could not load " + file.getFileName();
    hintLabel.repaint();
    return false;
}

void MicrotuningUi::nonParamTextSliderValueChanged (NonParamTextSlider*)
{
    // Serves both sliders: whichever one moved, both values are written.
    tuning.setRootNote (juce::roundToInt (rootNoteSlider.value));
    tuning.setRootFrequency ((double) rootFreqSlider.value);
}

bool MicrotuningUi::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Only the first file counts.
    if (files.isEmpty() || ! juce::File::isAbsolutePath (files[0]))
        return false;
    const juce::File first (files[0]);
    // A folder is turned away even if its name ends in .scl. The comparison is case-sensitive, so
    // "scale.SCL" is turned away too.
    return first.existsAsFile() && first.getFileExtension() == ".scl";
}

void MicrotuningUi::fileDragEnter (const juce::StringArray&, int, int)
{
    draggingOver = true;
    repaint();
}

void MicrotuningUi::fileDragExit (const juce::StringArray&)
{
    draggingOver = false;
    repaint();
}

void MicrotuningUi::filesDropped (const juce::StringArray& files, int, int)
{
    // The drop ends the drag, so the glow is switched off here as it is in fileDragExit.
    draggingOver = false;
    repaint();
    // Checked again before files[0] is used, so an empty list or a file that has vanished since
    // the drag began loads nothing.
    if (isInterestedInFileDrag (files))
        loadScala (juce::File (files[0]));
}

void MicrotuningUi::updateFromTuning()
{
    // Writing value directly keeps this refresh from coming back through
    // nonParamTextSliderValueChanged into the tuning. A root note outside the MIDI range is shown
    // as the nearest end, 130 as 127.
    rootNoteSlider.value = rootNoteSlider.clampValue ((float) juce::jlimit (0, 127, tuning.getRootNote()));
    rootFreqSlider.value = rootFreqSlider.clampValue ((float) tuning.getRootFrequency());
    rootNoteSlider.repaint();
    rootFreqSlider.repaint();

    // The hint label doubles as the error line, so its usual text has to be put back after a
    // refused file.
    if (showingFailure)
    {
        showingFailure = false;
        hintLabel.text = hintText;
        hintLabel.repaint();
    }
    updateScaleLabels();

    const juce::String caption = tuning.getScaleName() != "Chromatic" ? "Reset" : "Browse";
    if (loadButton.getButtonText() != caption)
    {
        loadButton.setButtonText (caption);
        loadButton.repaint();
    }
    repaint();
}

void MicrotuningUi::updateScaleLabels()
{
    // Name and description are taken from one snapshot, so the two lines describe the same scale.
    const auto snapshot = tuning.getSnapshot();
    scaleLabel.text = "Current scale loaded: " + snapshot.name;
    descriptionLabel.text = snapshot.description;
    scaleLabel.repaint();
    descriptionLabel.repaint();
}

void MicrotuningUi::resized()
{
    colourSlots.refreshAll();
    const int half = getWidth() / 2;
    // A radial glow: for a 270 x 200 panel it is brightest at (135, 100) and fades to nothing 100
    // px away, at the top and bottom edges.
    glow = juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x1a), (float) half, (float) getHeight() * 0.5f,
                                 juce::Colours::white.withAlpha ((juce::uint8) 0), (float) half, 0.0f, true);

    // Labels end 25 px left of the middle and controls start 25 px right of it: at width 270, at
    // 110 and 160.
    rootNoteLabel.setBounds (0, 24, half - 25, 20);
    rootFrequencyLabel.setBounds (0, 54, half - 25, 20);
    scalaLabel.setBounds (0, 84, half - 25, 20);

    auto besideLabel = [half] (const juce::Component& label)
    {
        return juce::Rectangle<int> (half + 25, label.getY() + label.getHeight() / 2 - 10, 90, 20);
    };
    rootNoteSlider.setBounds (besideLabel (rootNoteLabel));
    rootFreqSlider.setBounds (besideLabel (rootFrequencyLabel));
    loadButton.setBounds (besideLabel (scalaLabel));

    juce::Path lines;
    for (auto* label : { &rootNoteLabel, &rootFrequencyLabel, &scalaLabel })
    {
        // The half pixel puts the 1 px line on a single pixel row: for the first label, 24 + 10 +
        // 0.5 = 34.5. At width 270 the line runs from 120.5 to 149.5. It reads the bounds of
        // labels and slider, so those must be set first.
        const float y = (float) label->getY() + (float) label->getHeight() / 2.0f + 0.5f;
        lines.startNewSubPath ((float) rootNoteLabel.getRight() + 10.5f, y);
        lines.lineTo ((float) rootNoteSlider.getX() - 10.5f, y);
    }
    separatorPath.clear();
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (separatorPath, lines);

    hintLabel.setBounds (0, 114, getWidth(), 20);
    scaleLabel.setBounds (0, 144, getWidth(), 20);
    descriptionLabel.setBounds (0, 174, getWidth(), 20);
    updateScaleLabels();
}

void MicrotuningUi::paint (juce::Graphics& g)
{
    if (draggingOver)
    {
        g.setGradientFill (glow);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    }
    g.setColour (colourSlots.get (10, 2).withAlpha ((juce::uint8) 0x4c));
    g.fillPath (separatorPath);
}

#include "ui/shell/MorrowgladeEditor.h"

#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/shell/MidiLearnPopup.h"

namespace
{
MorrowgladeAudioProcessor* pluginOf (juce::AudioProcessor& processor)
{
    return dynamic_cast<MorrowgladeAudioProcessor*> (&processor);
}
} // namespace

MorrowgladeEditor::MorrowgladeEditor (juce::AudioProcessor& processor)
    : juce::AudioProcessorEditor (processor),
      content (pluginOf (processor))
{
    juce::Typeface::clearTypefaceCache();
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel.get());

    if (auto* plugin = pluginOf (processor))
        scaler = std::make_unique<PluginScaler> (plugin->getPluginPreferences(), *this, content,
                                                 [plugin] { return plugin->getFileDialogs(); });

    setBounds (getX(), getY(), logicalWidth, logicalHeight);
    if (scaler != nullptr)
    {
        addKeyListener (scaler.get());
        addComponentListener (scaler.get());
    }
    setOpaque (true);
    addMouseListener (this, true);
    content.setBounds (0, 0, logicalWidth, logicalHeight);
    addAndMakeVisible (content); // the scaler applies the scale for the first time here
}

MorrowgladeEditor::~MorrowgladeEditor()
{
    if (scaler != nullptr)
    {
        removeKeyListener (scaler.get());
        removeComponentListener (scaler.get());
    }
    removeMouseListener (this);

    // The last editor takes the shared look-and-feel with it: stop the toolkit using it first.
    if (lookAndFeel.getReferenceCount() == 1 && &juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void MorrowgladeEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111922));
}

void MorrowgladeEditor::resized()
{
    // The content keeps its logical size; the scaler's transform fills the editor with it.
    content.setBounds (0, 0, logicalWidth, logicalHeight);
}

void MorrowgladeEditor::mouseDown (const juce::MouseEvent& e)
{
    midilearn::openPopupFor (e, processor);
}

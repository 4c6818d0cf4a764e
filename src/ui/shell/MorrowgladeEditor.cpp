#include "ui/shell/MorrowgladeEditor.h"

#include "ui/artwork/Artwork.h"

MorrowgladeEditor::MorrowgladeEditor (juce::AudioProcessor& processor)
    : juce::AudioProcessorEditor (processor),
      background (Artwork::mainBackground()),
      bottomBar (Artwork::bottomBarBackground(), true)
{
    juce::Typeface::clearTypefaceCache();
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel.get());

    addAndMakeVisible (background);
    addAndMakeVisible (bottomBar);
    setOpaque (true);
    setSize (logicalWidth, logicalHeight);
}

MorrowgladeEditor::~MorrowgladeEditor()
{
    // The last editor takes the shared look-and-feel with it: stop the toolkit using it first.
    if (lookAndFeel.getReferenceCount() == 1 && &juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void MorrowgladeEditor::resized()
{
    background.setBounds (getLocalBounds());
    bottomBar.setBounds (0, getHeight() - 53, getWidth(), 53);
}

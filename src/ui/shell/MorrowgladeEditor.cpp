/*
 * Stacks the background, the bottom bar and the popup layer, and turns presses inside the editor
 * into attempts to open the MIDI-learn popup. The shared look-and-feel becomes the default before
 * the children are added, and setting the size last runs the layout over all of them.
 */
#include "ui/shell/MorrowgladeEditor.h"

#include "ui/artwork/Artwork.h"
#include "ui/shell/MidiLearnPopup.h"

MorrowgladeEditor::MorrowgladeEditor (juce::AudioProcessor& processor)
    : juce::AudioProcessorEditor (processor),
      PopupDisplayLauncher (static_cast<juce::Component&> (*this)),
      background (Artwork::mainBackground()),
      bottomBar (Artwork::bottomBarBackground(), true)
{
    juce::Typeface::clearTypefaceCache();
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel.get());

    addAndMakeVisible (background);
    addAndMakeVisible (bottomBar);
    setOpaque (true);
    addMouseListener (this, true);
    setSize (logicalWidth, logicalHeight);
}

MorrowgladeEditor::~MorrowgladeEditor()
{
    removeMouseListener (this);
    // The last editor takes the shared look-and-feel with it: stop the toolkit using it first.
    if (lookAndFeel.getReferenceCount() == 1 && &juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void MorrowgladeEditor::resized()
{
    background.setBounds (getLocalBounds());
    // At the height of 514 the bar starts at 461; the popup layer goes to the front afterwards.
    bottomBar.setBounds (0, getHeight() - 53, getWidth(), 53);
    layOutPopupDisplay();
}

void MorrowgladeEditor::mouseDown (const juce::MouseEvent& e)
{
    midilearn::openPopupFor (e, processor);
}

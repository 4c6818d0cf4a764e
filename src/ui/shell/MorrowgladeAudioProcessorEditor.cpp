/*
 * Frames the main window and connects it to the scaler, which must be listening before the window
 * is added, since that addition triggers the first zoom.
 */
#include "ui/shell/MorrowgladeAudioProcessorEditor.h"

#include "plugin/MorrowgladeAudioProcessor.h"

MorrowgladeAudioProcessorEditor::MorrowgladeAudioProcessorEditor (MorrowgladeAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      scaler (p.getPluginPreferences(), *this, mainWindow, [&p] { return p.getFileDialogs(); }),
      mainWindow (p, p)
{
    setBounds (getX(), getY(), logicalWidth, logicalHeight);
    addComponentListener (&scaler);
    addKeyListener (&scaler);
    setOpaque (true);
    mainWindow.setBounds (0, 0, logicalWidth, logicalHeight);
    addAndMakeVisible (mainWindow); // the scaler applies the stored zoom for the first time here
}

MorrowgladeAudioProcessorEditor::~MorrowgladeAudioProcessorEditor()
{
    // Destroying the main window changes the child list, so the scaler stops listening before the
    // members go.
    removeKeyListener (&scaler);
    removeComponentListener (&scaler);
}

void MorrowgladeAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111922));
}

#include "ui/shell/EditorContent.h"

#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/artwork/Artwork.h"

EditorContent::EditorContent (MorrowgladeAudioProcessor* p)
    : PopupDisplayLauncher (static_cast<juce::Component&> (*this)),
      plugin (p),
      background (Artwork::mainBackground()),
      bottomBar (Artwork::bottomBarBackground(), true)
{
    setOpaque (true);
    // The content, not the editor, takes the keys (a press on the background gives it focus; the editor's
    // key listeners hear them): when the window regains focus, an editor that wanted focus would pull
    // it away from an open popup.
    setWantsKeyboardFocus (true);
    addAndMakeVisible (background);

    if (plugin != nullptr)
    {
        settingsHider.factory = [this]
        {
            return std::make_unique<SettingsScreen> (plugin->getPluginPreferences(), *plugin, std::string(), plugin->getFileDialogs());
        };
        addAndMakeVisible (settingsHider);
        settingsHider.setAlwaysOnTop (true);
        addAndMakeVisible (settingsButton);
        settingsButton.setAlwaysOnTop (true);
        settingsButton.addListener (this);
    }

    addAndMakeVisible (bottomBar);
    bottomBar.setAlwaysOnTop (true);
}

EditorContent::~EditorContent()
{
    settingsButton.removeListener (this);
}

void EditorContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111922)); // under the background picture: opaque means every pixel
}

void EditorContent::resized()
{
    background.setBounds (getLocalBounds());
    settingsHider.setBounds (getLocalBounds());
    settingsButton.setBounds (settingsButtonBounds());
    bottomBar.setBounds (0, getHeight() - 53, getWidth(), 53);
    layOutPopupDisplay();
}

void EditorContent::buttonClicked (juce::Button*)
{
    // The button has already flipped its state: it says what the user asked for.
    if (settingsButton.getToggleState())
        openSettingsScreen();
    else
        settingsHider.hide();
}

void EditorContent::openSettingsScreen()
{
    settingsHider.show();
    settingsButton.setToggleState (settingsHider.isShown(), juce::dontSendNotification);
}

void EditorContent::closeSettingsScreen()
{
    settingsButton.setToggleState (false, juce::dontSendNotification);
    // Called from the screen's own mouse handler: delete it once that handler has returned.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<EditorContent> (this)]
    {
        if (self != nullptr && ! self->settingsButton.getToggleState())
            self->settingsHider.hide();
    });
}

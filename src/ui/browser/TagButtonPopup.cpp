/*
 * Offers import and export for one tag as two stacked buttons. Each button carries its id as a
 * property, and one click handler reads it back, calls the matching manager method and then hides
 * the popup through the launcher. The launcher may be null, in which case the popup stays open.
 */
#include "ui/browser/TagButtonPopup.h"

#include "presets/VelaPresetManager.h"
#include "ui/shell/PopupDisplay.h"

namespace
{
const juce::Identifier buttonIdProperty ("bid");
constexpr juce::uint32 popupBackground = 0xff111922;
} // namespace

TagButtonPopup::TagButtonPopup (VelaPresetManager& m, const std::string& t, PopupDisplayLauncher* launcher)
    : manager (m),
      importButton ("Import"),
      exportButton ("Export '" + juce::String::fromUTF8 (t.data(), (int) t.size()) + "'"),
      tag (t),
      popupDisplay (launcher)
{
    for (auto [button, id] : { std::pair { &importButton, importId }, std::pair { &exportButton, exportId } })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
        button->getProperties().set (buttonIdProperty, (int) id);
    }
}

TagButtonPopup::~TagButtonPopup()
{
    importButton.removeListener (this);
    exportButton.removeListener (this);
}

void TagButtonPopup::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (popupBackground));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.5f);
}

void TagButtonPopup::resized()
{
    // Two rows of 40 fill the popup height of 80.
    importButton.setBounds (0, 0, getWidth(), buttonHeight);
    exportButton.setBounds (0, buttonHeight, getWidth(), buttonHeight);
}

void TagButtonPopup::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    // A button without the property gives 0, which matches neither id, so just the hiding below
    // would happen.
    const int id = button->getProperties()[buttonIdProperty];
    if (id == importId)
        manager.importPresetsWUndo();
    else if (id == exportId)
        manager.exportPresetsInTag (tag);

    // The display keeps owning the popup, so hiding it from its own callback is safe.
    if (popupDisplay != nullptr)
        popupDisplay->popupDisplay.hide();
}

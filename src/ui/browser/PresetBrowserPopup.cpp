/*
 * Builds and runs the small column of buttons opened from the preset grid. showPresetBrowserPopup
 * creates the popup, adds the buttons that suit the click and the selection, and passes it on to
 * the launcher's display. A click is resolved through the id stored on the button and turned into
 * calls on the manager or its undo manager. Delete, export and import hide the popup at once,
 * while overwrite leaves it open until a short timed bar has run out.
 */
#include "ui/browser/PresetBrowserPopup.h"

#include "presets/PresetUndoActions.h"
#include "presets/VelaPresetManager.h"
#include "ui/shell/PaletteColours.h"
#include "ui/shell/PopupDisplay.h"

namespace
{
constexpr const char* buttonIdProperty = "bid";
constexpr int overwriteTickMs = 16;
} // namespace

PresetBrowserPopup::PresetBrowserPopup (VelaPresetManager& m) : manager (m)
{
}

PresetBrowserPopup::~PresetBrowserPopup()
{
    stopTimer();
}

void PresetBrowserPopup::showButton (juce::TextButton& button, ButtonId id, int y)
{
    addAndMakeVisible (button);
    button.addListener (this);
    button.getProperties().set (buttonIdProperty, (int) id);
    button.setBounds (0, y, buttonWidth, buttonHeight);
}

void PresetBrowserPopup::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (Palette::BrowserSkin::popupBackground));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.5f);
    // 100 or more means that no bar is shown, which is also the initial state. The width
    // multiplies before it divides: progress 8 on a 200 px button gives 16 px, where 8 / 100 would
    // first round to 0.
    if (progress < 100)
    {
        g.setColour (juce::Colour (Palette::BrowserSkin::popupProgress));
        g.fillRoundedRectangle (juce::Rectangle<int> (progressArea.getX(), progressArea.getY(),
                                                      juce::jmax (0, progress * progressArea.getWidth() / 100),
                                                      progressArea.getHeight())
                                    .toFloat(),
                                2.5f);
    }
}

void PresetBrowserPopup::buttonClicked (juce::Button* button)
{
    switch ((int) button->getProperties().getWithDefault (buttonIdProperty, 0))
    {
        case overwriteId:
            overwrite();
            break;
        case deleteId:
            deleteSelection();
            hide();
            break;
        case exportId:
            manager.exportSelectedPresets();
            hide();
            break;
        case importId:
            manager.importPresetsWUndo();
            hide();
            break;
        default:
            break;
    }
}

void PresetBrowserPopup::overwrite()
{
    // The captured sound takes the identity of the preset it replaces, and the manager receives
    // both the old and the new record. The bar starts after that call has returned, so it confirms
    // the action and does not measure the writing.
    auto sound = manager.captureCurrentPresetAs (presetCopy.name, presetCopy.id);
    sound->takeIdentityFrom (presetCopy);
    manager.overwritePreset (presetCopy, *sound);

    progressArea = overwriteButton.getBounds();
    progress = 0;
    repaint();
    startTimer (overwriteTickMs);
}

void PresetBrowserPopup::deleteSelection()
{
    auto* undo = manager.undoManager;
    if (undo == nullptr)
        return;
    auto& list = *manager.presetList;

    // All deletions and the load that may follow share this transaction, so a single undo reverts
    // them together.
    undo->beginNewTransaction ("Delete Selected Presets");

    std::string nextId;
    // A successor is looked up just when the one selected preset is also the current one. It has
    // to be found before the deletion, while the filter can still place the id; getting the same
    // id back means there is no other preset to move to.
    if (manager.selectedPresetIds.size() == 1 && manager.isCurrentPreset (*manager.selectedPresetIds.begin()))
        if (const auto& id = *manager.selectedPresetIds.begin(); manager.presetFilter.nextPresetId (id) != id)
            nextId = manager.presetFilter.nextPresetId (id);
    const auto next = nextId.empty() ? nullptr : list.copyPresetOrDefault (nextId);

    bool deletedAny = false;
    // Iterates over a copy of the ids, so the loop does not depend on the selection staying
    // unchanged while the actions run.
    for (const auto& id : std::vector<std::string> (manager.selectedPresetIds.begin(), manager.selectedPresetIds.end()))
    {
        // An id gone from the list (deleted elsewhere) or a built-in preset has no file to delete; deleting
        // its stand-in record would write that record back as a new file on undo.
        if (! list.containsPreset (id))
            continue;
        const auto record = list.copyPresetOrDefault (id);
        if (! record->editable)
            continue;
        undo->perform (new DeletePresetUndoAction (manager, *record));
        deletedAny = true;
    }

    // The list is asked again because copyPresetOrDefault may have returned the default record for
    // an unknown id. The load comes last, so an undo, which runs backwards, reverts it before the
    // preset is restored.
    if (deletedAny && next != nullptr && list.containsPreset (nextId))
        undo->perform (new LoadPresetUndoAction (manager, *next));

    manager.clearSelection();
}

void PresetBrowserPopup::timerCallback()
{
    const int before = progress;
    progress += 8;
    // Starting from 0 in steps of 8, the value before the step first reaches 92 at 96, on the 13th
    // tick. With 16 ms ticks the popup closes after roughly 0.2 s.
    if (before >= 92)
    {
        stopTimer();
        hide();
    }
    repaint();
}

void PresetBrowserPopup::hide()
{
    if (popupDisplay != nullptr)
        popupDisplay->popupDisplay.hide();
}

//==============================================================================
void showPresetBrowserPopup (PopupDisplayLauncher& launcher, const juce::MouseEvent& event, VelaPresetManager& manager,
                             const VelaPreset* preset)
{
    auto* target = event.eventComponent;
    if (target == nullptr)
        return;

    auto popup = std::make_unique<PresetBrowserPopup> (manager);
    auto& p = *popup;
    p.popupDisplay = &launcher;

    // Overwriting writes the preset's file: a built-in preset has none and is offered no overwrite.
    if (preset != nullptr && ! preset->editable)
        preset = nullptr;

    int y = 0;
    if (preset != nullptr)
    {
        // The popup keeps its own copy, so the caller's record need not outlive this call.
        p.presetCopy = *preset;
        p.overwriteButton.setButtonText ("Overwrite '" + juce::String::fromUTF8 (preset->name.c_str()) + "'");
        p.showButton (p.overwriteButton, PresetBrowserPopup::overwriteId, y);
        y += PresetBrowserPopup::buttonHeight;
    }
    if (! manager.selectedPresetIds.empty())
    {
        p.showButton (p.deleteButton, PresetBrowserPopup::deleteId, y);
        p.showButton (p.exportButton, PresetBrowserPopup::exportId, y + PresetBrowserPopup::buttonHeight);
        y += 2 * PresetBrowserPopup::buttonHeight;
    }
    p.showButton (p.importButton, PresetBrowserPopup::importId, y);
    // With a preset and a selection the buttons sit at 0, 40, 80 and 120 and the popup is 160
    // high; with neither, only Import remains and it is 40 high.
    p.setSize (PresetBrowserPopup::buttonWidth, y + PresetBrowserPopup::buttonHeight);

    const auto name = preset != nullptr ? juce::String::fromUTF8 (preset->id.c_str()) : juce::String ("presetBrowser");
    const auto offset = preset != nullptr ? juce::Point<int> (target->getWidth(), target->getHeight()) : event.getPosition();

    std::unique_ptr<juce::Component> owned = std::move (popup);
    launcher.popupDisplay.launch (name, owned, offset, target);
}

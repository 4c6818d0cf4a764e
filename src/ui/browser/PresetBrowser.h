#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/PresetBrowserState.h"
#include "presets/VelaPresetManager.h"
#include "ui/browser/PresetBrowserInfo.h"
#include "ui/browser/PresetBrowserLoading.h"
#include "ui/browser/PresetBrowserPresetList.h"
#include "ui/browser/PresetBrowserSkin.h"
#include "ui/browser/PresetBrowserTagsList.h"
#include "ui/browser/PresetBrowserToolBar.h"
#include "ui/browser/PresetBrowserViewport.h"
#include "ui/shell/DrawerHandle.h"
#include "ui/shell/VelaSkinElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset drawer of the main window: tool bar on top, the grid in the middle, the tags panel on the
    left and the info panel on the right, each side panel with a handle that resizes or folds it, and a
    handle at the top that moves or closes the whole drawer. Its layout lives in the processor's
    PresetBrowserState, so it survives the editor. It imports dropped ".preset" and ".zip" files through
    the store, steps through the listed presets with the arrow keys and selects them all with ctrl+A. */
class PresetBrowser : public juce::Component,
                      public VelaSkinElement<PresetBrowserSkin>,
                      public juce::FileDragAndDropTarget
{
public:
    /** skin may be null: the browser then adopts the skin of an ancestor. */
    PresetBrowser (VelaPresetManager& manager, PresetBrowserState& state, PresetBrowserSkin* skin);
    ~PresetBrowser() override;

    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void skinChanged() override;

    bool isInterestedInFileDrag (const juce::StringArray& paths) override;
    void fileDragEnter (const juce::StringArray& paths, int x, int y) override;
    void fileDragExit (const juce::StringArray& paths) override;
    void filesDropped (const juce::StringArray& paths, int x, int y) override;

    /** Whether a dropped path is something the import reads: a regular ".preset" file or ".zip"
        archive within the store's size limits. Decided from the name and the file's status alone. */
    static bool isImportable (const juce::File& file);

    static constexpr int toolBarHeight = 36;
    static constexpr int sideHandleWidth = 16, sideHandleHeight = 40, sideHandleMinCentre = 56;
    static constexpr int topHandleWidth = 40, topHandleHeight = 16, topHandleY = 1;

    VelaPresetManager& manager;
    PresetBrowserState& state;
    PresetBrowserInfo info;
    PresetBrowserViewport infoViewport;
    PresetBrowserTagsList tagsList;
    PresetBrowserViewport tagsViewport;
    PresetBrowserToolBar toolBar;
    PresetBrowserPresetList presetList;
    DrawerHandle tagsDrawer;
    DrawerHandle infoDrawer;
    DrawerHandle browserDrawer;
    PresetBrowserLoading loading;
    bool fileDragActive = false;

private:
    void presetsRead();
    void restoreDrawers();
    void storeDrawers();
    void opened (bool shown);
    void stepPreset (bool forward);
    void selectAllListed();
    void setFileDragActive (bool active);

    TypedListener<void> filterListener;
    TypedListener<void> stateListener;
    TypedListener<bool> showListener;
    TypedListener<void> tagListener;
    TypedListener<void> infoListener;
    TypedListener<void> drawerListener;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowser)
};

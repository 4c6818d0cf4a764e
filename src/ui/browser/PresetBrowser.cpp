/*
 * Arranges the preset drawer and connects its panels to the manager's filter, the current preset
 * and the stored layout. A moved handle goes through storeDrawers() into the state, and a change
 * of the state comes back through restoreDrawers() and resized(). Opening the drawer runs the
 * filter and sends the current preset out again. Arrow keys and select-all work on the filter's
 * visible ids, while dropped files are sorted into importable and refused ones around a single
 * import call.
 */
#include "ui/browser/PresetBrowser.h"

#include "presets/PresetFiles.h"
#include "ui/controls/ClickModifiers.h"

#include <algorithm>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace
{
/** The drawer handles' grip: the tab colour darkened to five sevenths, alpha kept. */
juce::Colour gripColourFor (juce::Colour tab)
{
    // The cast cuts the fraction off: 255 becomes 182 and 100 becomes 71.
    const auto scale = [] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * 0.71428573f); };
    return juce::Colour (scale (tab.getRed()), scale (tab.getGreen()), scale (tab.getBlue()), tab.getAlpha());
}

juce::String ignoredFilesMessage (const juce::StringArray& names)
{
    constexpr int maxNamesShown = 5;
    constexpr juce::int64 mb = 1024 * 1024;
    juce::String text;
    text << "Only .preset files (up to " << PresetFiles::maxPresetTextBytes / mb << " MB) and .zip archives (up to "
         << PresetFiles::maxArchiveBytes / mb << " MB) can be imported. Not imported:";
    for (int i = 0; i < juce::jmin (names.size(), maxNamesShown); ++i)
        text << "\n" << names[i];
    // Eight refused names give five lines and then "... and 3 more", so a large drop cannot make
    // the message box grow without limit.
    if (names.size() > maxNamesShown)
        text << "\n... and " << (names.size() - maxNamesShown) << " more";
    return text;
}
} // namespace

// The listeners are declared after the panels and handles, so they are destroyed first, before the
// components that their callbacks touch.
PresetBrowser::PresetBrowser (VelaPresetManager& presetManager, PresetBrowserState& browserState, PresetBrowserSkin* skinToUse)
    : VelaSkinElement<PresetBrowserSkin> (this),
      manager (presetManager),
      state (browserState),
      info (presetManager),
      infoViewport (info),
      tagsList (presetManager),
      tagsViewport (tagsList),
      toolBar (browserState, presetManager),
      presetList (presetManager, browserState),
      tagsDrawer ("tags-drawer", tagsViewport, 2),
      infoDrawer ("info-drawer", infoViewport, 3),
      browserDrawer ("presetBrowser-drawer", *this, 1),
      filterListener (presetManager.presetFilter.broadcaster, [this] { presetsRead(); }),
      stateListener (browserState.stateBroadcaster, [this] { restoreDrawers(); resized(); }),
      showListener (browserState.shownBroadcaster, [this] (bool shown) { opened (shown); }),
      tagListener (tagsDrawer.changeBroadcaster, [this] { storeDrawers(); }),
      infoListener (infoDrawer.changeBroadcaster, [this] { storeDrawers(); }),
      drawerListener (browserDrawer.changeBroadcaster, [this] { storeDrawers(); })
{
    // Before any child is added, so that each adopts this skin from its parent.
    setSkin (skinToUse);

    addAndMakeVisible (presetList);
    addAndMakeVisible (infoViewport);
    addAndMakeVisible (toolBar);
    infoViewport.setAlwaysOnTop (true);
    addAndMakeVisible (tagsViewport);
    tagsViewport.setAlwaysOnTop (true);
    addAndMakeVisible (tagsDrawer);
    addAndMakeVisible (infoDrawer);
    addAndMakeVisible (browserDrawer);

    if (! manager.presetList->isLoaded())
    {
        // Added last and also always on top, so it covers the side panels, which are raised in the
        // same way. presetsRead() takes it away once the list is loaded.
        addAndMakeVisible (loading);
        loading.setAlwaysOnTop (true);
    }

    // The browser takes the keys of a click anywhere inside it that no text field wants.
    setWantsKeyboardFocus (true);

    // The handles need their stored positions first, because resized() derives the bounds of both
    // side panels and the grid from them.
    restoreDrawers();
    resized();

    // A drawer that was already shown when this object was built has no opening left to announce,
    // so the work of opened() is done here.
    if (state.shown)
    {
        manager.presetFilter.update();
        manager.currentPresetBroadcaster.sendUpdateAsync();
        resized();
    }
}

PresetBrowser::~PresetBrowser() = default;

void PresetBrowser::resized()
{
    const int w = getWidth(), h = getHeight();
    if (w < 2)
        return;

    const int panelHeight = h - toolBarHeight;
    toolBar.setBounds (0, 0, w, toolBarHeight);
    // With a width of 1000, a tags position of 200 and an info position of 700, the tags take 0 to
    // 200, the grid 200 to 700 and the info panel the last 300. The handles lie over the grid's
    // edges, at 200 to 216 and 684 to 700.
    infoViewport.setBounds (infoDrawer.position, toolBarHeight, w - infoDrawer.position, panelHeight);
    tagsViewport.setBounds (0, toolBarHeight, tagsDrawer.position, panelHeight);

    const auto tags = tagsViewport.getBounds();
    // The handles sit at half the panel height: a panel 400 high puts the centre at 236 and the
    // top at 216. In a very low drawer the minimum centre of 56 keeps the top at 36, just below
    // the tool bar.
    const int handleY = std::max (tags.getY() + tags.getHeight() / 2, sideHandleMinCentre) - sideHandleHeight / 2;
    tagsDrawer.setBounds (tagsDrawer.position, handleY, sideHandleWidth, sideHandleHeight);
    infoDrawer.setBounds (infoDrawer.position - sideHandleWidth, handleY, sideHandleWidth, sideHandleHeight);

    // A tags panel reaching past the info panel leaves the grid empty (setBounds takes no negative width).
    presetList.setBounds (tags.getRight(), toolBarHeight, infoViewport.getX() - tags.getRight(), panelHeight);
    browserDrawer.setBounds (w / 2 - topHandleWidth / 2, topHandleY, topHandleWidth, topHandleHeight);
    loading.setBounds (0, toolBarHeight, w, panelHeight);
}

void PresetBrowser::paintOverChildren (juce::Graphics& g)
{
    if (fileDragActive && skin != nullptr)
        skin->drawFileDropOverlay (g, getLocalBounds());
}

void PresetBrowser::skinChanged()
{
    setColour (juce::CaretComponent::caretColourId, skin->textColour);

    const auto tab = skin->drawerColour, arrow = skin->drawerArrowColour, grip = gripColourFor (tab);
    for (auto* handle : { &tagsDrawer, &infoDrawer, &browserDrawer })
    {
        handle->handleColour = tab;
        handle->hoverColour = arrow;
        handle->gripColour = grip;
        handle->repaint();
    }
}

//==============================================================================
void PresetBrowser::presetsRead()
{
    // Runs on each filter update, so it must do nothing while the list is still loading and
    // nothing again once the cover is gone. The timer is stopped separately, since removing a
    // component does not stop it.
    if (loading.getParentComponent() != this || ! manager.presetList->isLoaded())
        return;
    loading.stopTimer();
    removeChildComponent (&loading);
}

void PresetBrowser::restoreDrawers()
{
    tagsDrawer.restoreState (state.tagsWidth, state.tagsOpen);
    infoDrawer.restoreState (state.infoX, state.infoOpen);
    browserDrawer.restoreState (state.browserY, state.shown);
}

void PresetBrowser::storeDrawers()
{
    // Saving only on a difference keeps a handle message without a new value from writing the
    // preferences. All five values are copied before the save, because its read-back can lead to
    // restoreDrawers(), which would otherwise put old values back into the handles.
    if (browserDrawer.openSize != state.browserY || tagsDrawer.openSize != state.tagsWidth
        || infoDrawer.openSize != state.infoX || tagsDrawer.isOpen != state.tagsOpen || infoDrawer.isOpen != state.infoOpen)
    {
        state.browserY = browserDrawer.openSize;
        state.tagsWidth = tagsDrawer.openSize;
        state.infoX = infoDrawer.openSize;
        state.tagsOpen = tagsDrawer.isOpen;
        state.infoOpen = infoDrawer.isOpen;
        state.saveToPreferences(); // its read-back tells the main window where the drawer now is
    }
    // Outside the comparison, which does not look at the shown flag: a click that merely closes
    // the drawer must still get through.
    state.setShown (browserDrawer.isOpen);
}

void PresetBrowser::opened (bool shown)
{
    if (! shown)
        return;
    manager.presetFilter.update();
    manager.currentPresetBroadcaster.sendUpdateAsync();
    resized();
}

//==============================================================================
bool PresetBrowser::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto mods = key.getModifiers();
    const bool up = code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey;
    const bool down = code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey;

    // Left counts as up and right as down. With a modifier held the key is left unhandled, so a
    // parent component can still use it.
    if (up || down)
    {
        if (mods.isAnyModifierKeyDown())
            return false;
        stepPreset (down);
        return true;
    }

    if ((code == 'a' || code == 'A') && clicks::isCommandShortcut (mods) && ! mods.isAnyMouseButtonDown())
    {
        selectAllListed();
        return true;
    }
    return false;
}

void PresetBrowser::stepPreset (bool forward)
{
    if (forward)
        manager.loadNextPreset();
    else
        manager.loadPreviousPreset();

    // The selection follows the loaded preset, as a click on its cell would leave it.
    const auto current = manager.getCurrentPresetCopy().id;
    // A loaded preset that the filter hides is not selected, which leaves the selection empty.
    const auto& listed = manager.presetFilter.visiblePresetIds;
    manager.clearSelection();
    if (std::find (listed.begin(), listed.end(), current) != listed.end())
        manager.selectPreset (current);
    repaint();
}

void PresetBrowser::selectAllListed()
{
    manager.clearSelection();
    // A copy, so the loop does not depend on the filter's own list staying unchanged while presets
    // are being selected.
    const auto listed = manager.presetFilter.visiblePresetIds;
    for (const auto& id : listed)
        manager.selectPreset (id);
    repaint();
}

//==============================================================================
bool PresetBrowser::isImportable (const juce::File& file)
{
    const bool preset = file.hasFileExtension ("preset");
    if (! preset && ! file.hasFileExtension ("zip"))
        return false;
    // Each type has its own limit, and a file of exactly that size is accepted. Other extensions
    // were refused above without touching the disk.
    const auto limit = preset ? PresetFiles::maxPresetTextBytes : PresetFiles::maxArchiveBytes;

#if JUCE_WINDOWS
    return file.existsAsFile() && file.getSize() <= limit;
#else
    // Regular files only (links followed): opening a pipe would stall the shared pool thread.
    struct stat info {};
    // A failed stat, such as for a missing file or a broken link, counts as not importable, and so
    // does a folder named like an archive.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= limit;
#endif
}

bool PresetBrowser::isInterestedInFileDrag (const juce::StringArray& paths)
{
    // One fitting name is enough to accept the drag. This looks at the name alone; filesDropped()
    // checks each file properly and reports the ones it refuses.
    return std::any_of (paths.begin(), paths.end(), [] (const juce::String& path)
                        { return juce::File::createFileWithoutCheckingPath (path).hasFileExtension ("zip;preset"); });
}

void PresetBrowser::fileDragEnter (const juce::StringArray&, int, int)
{
    setFileDragActive (true);
}

void PresetBrowser::fileDragExit (const juce::StringArray&)
{
    setFileDragActive (false);
}

void PresetBrowser::filesDropped (const juce::StringArray& paths, int, int)
{
    juce::Array<juce::File> files;
    juce::StringArray ignored;
    for (const auto& path : paths)
    {
        const bool absolute = juce::File::isAbsolutePath (path);
        // juce::File expects an absolute path, so anything else goes to the refused list under its
        // original text. Dropping "a.preset" with "b.wav" imports the first and names the second
        // in the message.
        const auto file = absolute ? juce::File (path) : juce::File();
        if (absolute && isImportable (file))
            files.add (file);
        else
            ignored.add (absolute ? file.getFileName() : path);
    }

    manager.importFiles (files);
    if (! ignored.isEmpty())
        if (auto* dialogs = manager.getFileDialogs())
            dialogs->showFailure ("Import Presets", ignoredFilesMessage (ignored));

    // A drop ends the drag without a call to fileDragExit(), so the overlay has to be switched off
    // here.
    setFileDragActive (false);
}

void PresetBrowser::setFileDragActive (bool active)
{
    fileDragActive = active;
    repaint();
}

#pragma once

#include "core/GlobalTimer.h"
#include "core/TypedBroadcaster.h"
#include "ui/browser/PresetBrowser.h"
#include "ui/browser/PresetBrowserSkin.h"
#include "ui/controls/PanelButtons.h"
#include "ui/controls/ParameterButtons.h"
#include "ui/controls/TitleButtons.h"
#include "ui/filters/FilterMenu.h"
#include "ui/filters/FilterOrderTable.h"
#include "ui/filters/FilterTabs.h"
#include "ui/filters/FiltersUI.h"
#include "ui/filters/RoutingButton.h"
#include "ui/modulation/ExpandingModUI.h"
#include "ui/modulation/ModSlotSkin.h"
#include "ui/modulation/ModulationButton.h"
#include "ui/shell/BottomUIBar.h"
#include "ui/shell/ComponentHider.h"
#include "ui/shell/ImageLayers.h"
#include "ui/shell/MainVelaSkin.h"
#include "ui/shell/MyLnF.h"
#include "ui/shell/PopupDisplay.h"
#include "ui/shell/UndoButtons.h"
#include "ui/shell/VelaSkinElement.h"
#include "ui/shell/settings/SettingsScreen.h"

class MorrowgladeAudioProcessor;
class Microtuning;
class PresetBrowserState;

/** The whole user interface of one instance at its logical 960 x 514 size (the editor's scaler zooms
    it as a whole): background, title, power, panic, legato, undo and redo, the preset browser drawer,
    the settings screen and its gear, the bottom bar and the popup layer. It sees every press inside it, for MIDI learn. */
class MainWindow : public juce::Component,
                   public VelaSkinElement<MainVelaSkin>,
                   public PopupDisplayLauncher,
                   public SettingsScreenHost,
                   public juce::Button::Listener,
                   public juce::DragAndDropContainer,
                   private juce::FocusChangeListener
{
public:
    static constexpr int logicalWidth = 960, logicalHeight = 514;
    /** The browser drawer ends this far above the window's bottom edge. */
    static constexpr int browserDrawerGap = 46;

    MainWindow (MorrowgladeAudioProcessor& processor, Microtuning& tuning);
    ~MainWindow() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override {}
    /** Any repaint in the window: the shared timer keeps its full rate while something changes. */
    void paintOverChildren (juce::Graphics&) override { sharedTimer->noteActivity(); }
    /** Taken off its screen (the host's window dropped the editor): the shared timer stops waiting for
        this window's refreshes. */
    void parentHierarchyChanged() override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override;

    void closeSettingsScreen() override;
    bool isSettingsScreenOpen() const noexcept { return settingsHider.isShown(); }

    /** Build date and time, shown after the version while the settings screen is open. */
    static juce::String buildStamp();

    MorrowgladeAudioProcessor* const processor;

private:
    juce::SharedResourcePointer<MyLnF> lookAndFeel;
    juce::SharedResourcePointer<MyVelaSkin> mainSkin;
    juce::SharedResourcePointer<MyPresetBrowserSkin> presetBrowserSkin;
    juce::SharedResourcePointer<MyModSlotSkin> modSlotSkin;

public:
    PresetBrowserState* const browserState;
    BgImage background;
    ModulationHighlighter modulationHighlighter;
    FilterOrderTable filterOrderTable;
    ComponentHider<SettingsScreen> settingsHider;
    MorrowgladeSettingsButton settingsButton;
    SettingsButtonHighlight settingsHighlight { settingsButton };
    BypassButton bypassButton;
    MorrowgladeUndoRedoButton undoButton { "Undo", true };
    MorrowgladeUndoRedoButton redoButton { "Redo", false };
    juce::Component mainContent;
    BottomUIBar bottomBar;
    MulticolorTitleButton titleButton { "Morrowglade", false };
    PanicButton panicButton;
    LegatoButton legatoButton;
    ExpandingModUI modulationArea;
    FiltersUI filtersUI;
    FilterMenu filterMenu;
    FilterTabs filterTabs;
    FilterRoutingButton routingButton;
    PresetBrowser presetBrowser;
    static constexpr int tooltipDelayMs = 700;
    /** A pointer resting this long without a tip showing lets the tooltip window go. */
    static constexpr int tooltipRestMs = tooltipDelayMs + 1000;
    /** The window that shows the tooltips of every control (a child, so it zooms with the window). It watches
        the pointer on two timers of its own, so it exists only while the pointer moves in the window, shows a
        tip, or has rested for less than tooltipRestMs. */
    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    /** The controls' shared timer ticks with this window's display while it is shown. */
    juce::SharedResourcePointer<GlobalTimer> sharedTimer;
    juce::VBlankAttachment displayPacing { this, [this] {
        pacingSharedTimer = true;
        sharedTimer->displayRefreshed();
    } };

private:
    void openSettingsScreen();
    void hideSettingsScreen();
    void browserShown (bool shown);
    void fitTitle();
    /** This window no longer refreshes: the shared timer's own period takes over at once. */
    void leaveDisplay();
    /** A window taken off the desktop (removeFromDesktop) loses its peer without a hierarchy change;
        the desktop's focus callback that follows every peer's deletion is where the window sees it. */
    void globalFocusChanged (juce::Component*) override;

    void pointerMoved();
    void showTooltips (bool shown);

    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    juce::uint32 pointerMovedMs = 0;
    GlobalTimerClient tooltipRest { [this] {
        if (tooltipWindow != nullptr && ! tooltipWindow->isVisible()
            && juce::Time::getMillisecondCounter() - pointerMovedMs > (juce::uint32) tooltipRestMs)
            showTooltips (false);
    } };
    bool pacingSharedTimer = false; // this window's refreshes have paced the shared timer since it was shown

    std::unique_ptr<juce::Drawable> logo[2];
    TypedListener<void> stateListener;
    TypedListener<bool> showListener;

    JUCE_DECLARE_NON_COPYABLE (MainWindow)
};

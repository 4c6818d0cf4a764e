#include "ui/shell/MainWindow.h"

#include "params/VelaParamSelectors.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/artwork/Artwork.h"
#include "ui/modulation/SlotColourFill.h"
#include "ui/shell/MidiLearnPopup.h"

namespace
{
std::unique_ptr<juce::Drawable> productLogo()
{
    if (auto xml = juce::XmlDocument::parse (Artwork::productLogoSvg()))
        return juce::Drawable::createFromSVG (*xml);
    return {};
}

FilterOrderTable orderTableFor (VelaParam* order)
{
    FilterOrderTable table;
    table.orderParam = order;
    return table;
}
} // namespace

MainWindow::MainWindow (MorrowgladeAudioProcessor& p, Microtuning& tuning)
    : VelaSkinElement<MainVelaSkin> (this),
      PopupDisplayLauncher (static_cast<juce::Component&> (*this)),
      processor (&p),
      browserState (&p.getPresetBrowserState()),
      background (Artwork::mainBackground(), 0.5f),
      filterOrderTable (orderTableFor (p.getParams().filterOrder)),
      bypassButton (p.getParams().power),
      bottomBar (p, p.getPresetBrowserState(), modulationHighlighter, &modSlotSkin.get()),
      panicButton (p.getParams().panic),
      legatoButton (p.getParams().voiceRetrig),
      modulationArea (p.getParams(), modulationHighlighter, &modSlotSkin.get()),
      filtersUI ({ p.getParams(), modulationHighlighter, tuning, p.getSynth(), &modSlotSkin.get() },
                 p.getParams().selectedTab, &filterOrderTable),
      filterMenu (p.getParams(), p.getParams().filterCatalogue, filterOrderTable),
      filterTabs (p.getParams().selectedTab),
      routingButton (&popupDisplay, p.getParams().filterRouting, p.getParams().filterOrder),
      presetBrowser (p, p.getPresetBrowserState(), &presetBrowserSkin.get()),
      stateListener (p.getPresetBrowserState().stateBroadcaster, [this] { resized(); }),
      showListener (p.getPresetBrowserState().shownBroadcaster, [this] (bool shown) { browserShown (shown); })
{
    background.setBufferedToImage (true);
    background.setInterceptsMouseClicks (false, false);
    setSkin (&mainSkin.get());

    juce::Typeface::clearTypefaceCache();
    // The content, not the editor, takes the keys (a press on the background gives it focus; the
    // editor's key listeners hear them): an editor that wanted focus would pull it away from an open
    // popup whenever the window regains focus.
    setWantsKeyboardFocus (true);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel.get());

    fillSlotColours (p.getParams().modSlotColours, lookAndFeel.get());
    // Built once the shared look-and-feel is the default and the slot colours are filled: its controls
    // take their colours when laid out.
    filtersUI.update (true);
    setOpaque (true);

    // Back to front: background, main panels, settings screen, gear glow and gear, the browser drawer
    // (dragged to the top it covers the gear), power, undo, redo, bottom bar, popups. Each of the upper
    // ones is always on top before it is added, so it lands above everything added so far.
    addAndMakeVisible (background);
    addAndMakeVisible (mainContent);

    settingsHider.factory = [this, &tuning]
    {
        return std::make_unique<SettingsScreen> (processor->getPluginPreferences(), tuning, std::string(),
                                                 processor->getFileDialogs());
    };
    addAndMakeVisible (settingsHider);
    settingsHider.setAlwaysOnTop (true);
    addAndMakeVisible (settingsHighlight);
    addAndMakeVisible (settingsButton);
    settingsButton.addListener (this);
    settingsHighlight.setAlwaysOnTop (true);
    settingsButton.setAlwaysOnTop (true);

    presetBrowser.setAlwaysOnTop (true);
    addChildComponent (presetBrowser); // shown by the layout while the state says so
    bypassButton.setAlwaysOnTop (true);
    addAndMakeVisible (bypassButton);

    logo[0] = productLogo();
    logo[1] = productLogo();
    filterMenu.filtersUI = &filtersUI;
    filterTabs.build (p.getParams(), &filterOrderTable, &filterMenu);
    // Back to front; the menu last, so when open it covers the lower part of the tab strip and the
    // routing button.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &modulationArea, &filtersUI, &titleButton, &filterTabs,
                                                                        &routingButton, &panicButton, &legatoButton, &filterMenu })
        mainContent.addAndMakeVisible (c);

    auto& history = p.getUndoManager();
    for (auto* b : { &undoButton, &redoButton })
    {
        b->setAlwaysOnTop (true);
        addAndMakeVisible (b);
        b->addListener (this);
        b->followHistory (history);
        history.addChangeListener (b);
    }

    bottomBar.setAlwaysOnTop (true);
    addAndMakeVisible (bottomBar);
    layOutPopupDisplay(); // the popup layer, added first by the launcher, moves to the front

    // Every press anywhere inside, also on controls built later, reaches mouseDown.
    for (int i = getNumChildComponents(); --i >= 0;)
        getChildComponent (i)->addMouseListener (this, true);
    // A press on anything outside the filter menu (and the tabs) closes it.
    addMouseListener (&filterMenu, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

MainWindow::~MainWindow()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    leaveDisplay();

    auto& history = processor->getUndoManager();
    history.removeChangeListener (&undoButton);
    history.removeChangeListener (&redoButton);

    for (int i = getNumChildComponents(); --i >= 0;)
        getChildComponent (i)->removeMouseListener (this);
    removeMouseListener (&filterMenu);

    // The last window takes the shared look-and-feel with it: stop the toolkit using it first.
    if (lookAndFeel.getReferenceCount() == 1 && &juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void MainWindow::parentHierarchyChanged()
{
    if (getPeer() == nullptr)
        leaveDisplay();
}

void MainWindow::globalFocusChanged (juce::Component*)
{
    if (getPeer() == nullptr)
        leaveDisplay();
}

void MainWindow::leaveDisplay()
{
    if (std::exchange (pacingSharedTimer, false))
        sharedTimer->displayDetached();
}

juce::String MainWindow::buildStamp()
{
    return juce::String (", ") + __DATE__ + ", " + __TIME__;
}

void MainWindow::resized()
{
    const int w = getWidth(), h = getHeight();

    layOutPopupDisplay();
    background.setBounds (0, 0, w, h);
    background.setAlwaysOnTop (false);
    settingsButton.setBounds (9, 7, 24, 24);
    settingsHighlight.setBounds (0, 0, 55, 37);
    bypassButton.setBounds (923, 4, 31, 31);

    // The browser drawer (when shown) takes the area from its top edge down to 46 pixels above the
    // bottom; the main panels keep what lies above it.
    if (browserState->shown)
    {
        presetBrowser.browserDrawer.maxSize = h - browserDrawerGap; // the drawer drags up to the window's top
        const int top = juce::jlimit (0, h, browserState->browserY);
        mainContent.setBounds (0, 0, w, top);
        presetBrowser.setBounds (0, top, w, juce::jmax (0, h - browserDrawerGap - top));
    }
    else
    {
        mainContent.setBounds (0, 0, w, h);
    }
    presetBrowser.setVisible (browserState->shown);

    settingsHider.setBounds (0, 0, w, h);
    fitTitle();
    titleButton.setBounds (312, 56, 140, 35);
    undoButton.setBounds (847, 14, 16, 10);
    redoButton.setBounds (890, 14, 16, 10);
    bottomBar.setBounds (0, h - 53, w, 53);
    panicButton.setBounds (433, 228, 17, 17);
    modulationArea.setBounds (1, 255, 958, 214);
    filtersUI.setBounds (0, 28, w, 222);
    filterMenu.openBounds = { 0, 33, w, 223 }; // taken when the menu opens
    filterTabs.setBounds (0, 0, 695, 54);
    routingButton.setBounds (662, 0, 146, 36);
    legatoButton.setBounds (938, 237, 17, 17);
}

void MainWindow::fitTitle()
{
    constexpr float offset = 1.0f;
    const juce::Rectangle<float> areas[2] = { { 0.0f, 0.0f, 140.0f - offset, 35.0f - offset },
                                              { offset, offset, 140.0f - offset, 35.0f - offset } };
    // The button has not necessarily been laid out yet: read its colours now, or the first paint
    // fills the logo with the still transparent slot.
    titleButton.colourSlots.refreshAll();
    const auto colour = titleButton.colourSlots.get (22, 1).withAlpha ((juce::uint8) 230);
    std::shared_ptr<juce::Drawable> pictures[2];

    for (int i = 0; i < 2; ++i)
    {
        if (logo[i] == nullptr)
            return;
        logo[i]->setTransformToFit (areas[i], juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
        auto outline = std::make_shared<juce::DrawablePath>();
        outline->setPath (logo[i]->getOutlineAsPath());
        outline->setFill (colour);
        pictures[i] = std::move (outline);
    }

    titleButton.picture = pictures[0];
    titleButton.pressedPicture = pictures[1];
    titleButton.repaint();
}

void MainWindow::mouseDown (const juce::MouseEvent& e)
{
    midilearn::openPopupFor (e, *processor);
}

// Every child's pointer events reach the window too: the pointer has left only when it is outside it.
void MainWindow::mouseEnter (const juce::MouseEvent&) { pointerMoved(); }
void MainWindow::mouseMove (const juce::MouseEvent&) { pointerMoved(); }
void MainWindow::mouseDrag (const juce::MouseEvent&) { pointerMoved(); }

void MainWindow::mouseExit (const juce::MouseEvent& e)
{
    if (! getScreenBounds().contains (e.getScreenPosition()))
        showTooltips (false);
}

void MainWindow::pointerMoved()
{
    pointerMovedMs = juce::Time::getMillisecondCounter();
    showTooltips (true);
}

void MainWindow::showTooltips (bool shown)
{
    if (shown == (tooltipWindow != nullptr))
        return;
    if (! shown)
    {
        tooltipWindow.reset();
        return;
    }
    tooltipWindow = std::make_unique<juce::TooltipWindow> (nullptr, tooltipDelayMs);
    addChildComponent (*tooltipWindow); // always on top; shows itself over a control with a tip
}

void MainWindow::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    filterTabs.dragOperationEnded();
}

void MainWindow::buttonClicked (juce::Button* b)
{
    if (b == &settingsButton)
    {
        if (settingsHider.isShown())
            hideSettingsScreen();
        else
            openSettingsScreen();
    }
    else if (b == &undoButton)
    {
        processor->getUndoManager().undo();
    }
    else if (b == &redoButton)
    {
        processor->getUndoManager().redo();
    }
}

void MainWindow::openSettingsScreen()
{
    settingsHider.show();
    bottomBar.statusBar.extraText = buildStamp();
    bottomBar.statusBar.resized();
    settingsButton.setToggleState (true, juce::dontSendNotification);
    browserState->setShown (false);
}

void MainWindow::hideSettingsScreen()
{
    settingsHider.hide();
    bottomBar.statusBar.extraText.clear();
    bottomBar.statusBar.resized();
    settingsButton.setToggleState (false, juce::dontSendNotification);
}

void MainWindow::closeSettingsScreen()
{
    settingsButton.setToggleState (false, juce::dontSendNotification);
    // Asked from the screen's own mouse handler: delete it once that handler has returned.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<MainWindow> (this)]
    {
        if (self != nullptr && ! self->settingsButton.getToggleState())
            self->settingsHider.hide();
    });
}

void MainWindow::browserShown (bool shown)
{
    if (shown && settingsHider.isShown())
    {
        settingsHider.hide();
        settingsButton.setToggleState (false, juce::dontSendNotification);
    }
    resized();
    // An opened drawer takes the keys, so the arrows step through its presets at once.
    if (shown && presetBrowser.isShowing())
        presetBrowser.grabKeyboardFocus();
}

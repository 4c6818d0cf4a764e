/*
 * Lays out and wires the bottom strip, and within it a one-line text that turns into a dismissable
 * write-error message. The two text states hang on shownError: writeErrorChanged copies it from
 * the shared record, adjusts mouse, opacity and tooltip, then calls back into the bar, which moves
 * and restacks the line. StatusBar::resized caches the colours and lays out the glyphs that paint
 * draws. Preset buttons act on the processor or the browser state, and the frame around them
 * follows the state's broadcast.
 */
#include "ui/shell/BottomUIBar.h"

#include "plugin/MorrowgladeAudioProcessor.h"
#include "presets/PresetBrowserState.h"
#include "ui/artwork/Artwork.h"
#include "ui/shell/VelaLnF.h"

namespace
{
juce::Rectangle<int> centredAt (int cx, int cy, int w, int h)
{
    return { cx - w / 2, cy - h / 2, w, h };
}

// The bar's knobs show their modulation depths in a strip across their lower half.
void placeUnderKnob (ModulationButton& button, const juce::Component& knob)
{
    // Reads the knob's bounds, so the knob has to be placed first. A knob centred on (720, 32)
    // puts the button at x 693, y 31.
    const auto centre = knob.getBounds().getCentre();
    button.setBounds (centre.x - 27, centre.y - 1, 54, 24);
    button.popupOffset = { 0, -280 }; // the depth popup opens above the bar
}

// A write error's line: its margins, and the box of the cross that says a click dismisses it.
constexpr float errorMargin = 5.0f;
constexpr float closeMarkSize = 5.0f;

// The first and last characters of text around "...", length characters in all.
juce::String middleShortened (const juce::String& text, int length)
{
    if (text.length() <= length)
        return text;
    // The head gets the odd character: length 10 keeps 7, four before the dots and three after. At
    // 3 or less only the dots remain.
    const int kept = juce::jmax (0, length - 3);
    return text.substring (0, (kept + 1) / 2) + "..." + text.substring (text.length() - kept / 2);
}
} // namespace

StatusBar::StatusBar()
    : versionText ("v1.0.1"),
      writeErrorListener (writeErrorRecord->changeBroadcaster, [this] { writeErrorChanged(); })
{
    setInterceptsMouseClicks (false, false);
    // Picks up a failure recorded before this line subscribed; onWriteErrorShownOrGone is still
    // empty at this point.
    writeErrorChanged();
}

void StatusBar::resized()
{
    // Also the case during construction, when writeErrorChanged calls in here before the line has
    // a size.
    if (getWidth() < 1)
        return;

    colourSlots.refreshAll();
    textColour = findColour (VelaLnF::statusBar);

    glyphs.clear();
    const juce::Font font (juce::jlimit (0.1f, 10000.0f, fontHeight));
    if (showsWriteError())
    {
        // Never narrowed: fittedWriteError has made the line fit at the font's own width.
        const auto area = getLocalBounds().toFloat().withTrimmedLeft (errorMargin).withTrimmedRight (2 * errorMargin + closeMarkSize);
        // In the 480-pixel error line the text runs from x 5 to 465 and the cross from 470 to 475.
        glyphs.addFittedText (font, fittedWriteError (shownError.failure, font, area.getWidth()), area.getX(), area.getY(),
                              area.getWidth(), area.getHeight(), juce::Justification::centredLeft, 1, 1.0f);
    }
    else
    {
        glyphs.addFittedText (font, versionText + extraText, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                              juce::Justification (justification), 1, 0.0f);
    }
    repaint();
}

void StatusBar::paint (juce::Graphics& g)
{
    if (showsWriteError())
    {
        // The line is set opaque while an error shows, so nothing behind it gets painted and the
        // whole area has to be filled here.
        g.fillAll (colourSlots.get (11, 2));
        g.setColour (colourSlots.get (11, 1));
        g.drawRect (getLocalBounds().toFloat(), 1.0f);

        const auto mark = closeMarkArea();
        g.setColour (colourSlots.get (11, 3));
        g.drawLine ({ mark.getTopLeft(), mark.getBottomRight() }, 1.2f);
        g.drawLine ({ mark.getBottomLeft(), mark.getTopRight() }, 1.2f);
        glyphs.draw (g);
        return;
    }
    g.setColour (textColour);
    glyphs.draw (g);
}

// Only a shown write error takes clicks; a click dismisses it for every editor.
void StatusBar::mouseUp (const juce::MouseEvent& e)
{
    if (! showsWriteError() || e.mods.isPopupMenu() || ! e.mouseWasClicked() || ! getLocalBounds().contains (e.getPosition()))
        return;
    // The serial names the entry on show. Reading the record back at once updates this line
    // without waiting for the listener.
    writeErrorRecord->dismiss (shownError.serial);
    writeErrorChanged();
}

// Starts with both names whole and takes one character off the longer per pass until the line
// fits. With lengths 20 and 14, failure.name shrinks to 14, then to 13, then the file name to 13,
// and so on in turn. Neither is cut below nine characters, so once both are that short the line is
// returned even if it is still wider than width.
juce::String StatusBar::fittedWriteError (const WriteFailure& failure, const juce::Font& font, float width)
{
    // Enough of a name to know it by: three characters either side of the dots.
    constexpr int shortest = 9;
    const auto fileName = failure.file.getFileName();
    int nameLength = failure.name.length(), fileLength = fileName.length();

    for (;;)
    {
        const auto text = WriteFailure::compose (failure.what, middleShortened (failure.name, nameLength),
                                                 middleShortened (fileName, fileLength));
        if (font.getStringWidthFloat (text) <= width)
            return text;

        auto& longer = nameLength >= fileLength ? nameLength : fileLength;
        auto& shorter = nameLength >= fileLength ? fileLength : nameLength;
        if (longer > shortest)
            --longer;
        else if (shorter > shortest)
            --shorter;
        else
            return text;
    }
}

// shownError has to be replaced first, since the mouse settings, the callback and the layout all
// depend on which state it gives.
void StatusBar::writeErrorChanged()
{
    shownError = writeErrorRecord->current();
    const bool shown = showsWriteError();
    setInterceptsMouseClicks (shown, false);
    setOpaque (shown);
    setMouseCursor (shown ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    setTooltip (shown ? shownError.failure.file.getFullPathName() + "  (click to dismiss)" : juce::String());

    if (onWriteErrorShownOrGone)
        onWriteErrorShownOrGone();
    // The callback's setBounds reaches resized only when the size changes. When one failure
    // replaces another the bounds stay the same, so the glyphs are rebuilt explicitly.
    resized();
    repaint();
}

juce::Rectangle<float> StatusBar::closeMarkArea() const
{
    const auto bounds = getLocalBounds().toFloat();
    return { bounds.getRight() - errorMargin - closeMarkSize, bounds.getCentreY() - closeMarkSize / 2, closeMarkSize, closeMarkSize };
}

// Members are built in declaration order: the amount arrays come before the modulation buttons
// that receive pointers into them, and listener comes last, so it is destroyed before the image
// its callback resizes. The processor, browser state and highlighter are kept as pointers and must
// outlive the bar.
BottomUIBar::BottomUIBar (MorrowgladeAudioProcessor& p, PresetBrowserState& state, ModulationHighlighter& h,
                          ModSlotSkin* skin)
    : processor (&p),
      browserState (&state),
      highlighter (&h),
      mainOutAmounts (ModulationButton::pairsOf (p.getParams().mainOutMod)),
      dryWetAmounts (ModulationButton::pairsOf (p.getParams().wetMod)),
      browserOpenImage (Artwork::bottomBarBrowserOpen(), false),
      levelMeter (&p.getParams().voiceDisplay.meterLevel[0], &p.getParams().voiceDisplay.meterLevel[1],
                  &p.getParams().voiceDisplay.meterClip[0], &p.getParams().voiceDisplay.meterClip[1]),
      meterLegend ({ "-inf", "-24", "-10", "0" }, true, false, true, 8.0f),
      background (Artwork::bottomBarBackground(), true),
      mainOutKnob (p.getParams().mainOut, &p.getParams().voiceDisplay.mainOut[0],
                   &p.getParams().voiceDisplay.mainOut[1], &p.getParams().knobRotationFlag, false),
      dryWetKnob (p.getParams().globalWet, &p.getParams().voiceDisplay.wet[0], &p.getParams().voiceDisplay.wet[1],
                  &p.getParams().knobRotationFlag, false),
      mainOutModButton ("Main Out", mainOutAmounts.data(), Params::numModSlots, p.getParams().modPower,
                        p.getParams().modSlotColours, p.getParams().slotNames, -1, p.getParams().mainOutModStereo,
                        p.getParams().liveModValues, nullptr),
      dryWetModButton ("Dry/Wet", dryWetAmounts.data(), Params::numModSlots, p.getParams().modPower,
                       p.getParams().modSlotColours, p.getParams().slotNames, -1, p.getParams().wetModStereo,
                       p.getParams().liveModValues, nullptr),
      mainOutLock (*p.getParams().mainOut),
      dryWetLock (*p.getParams().globalWet),
      clipButton (p.getParams().clippingStyle),
      browseButton (p),
      listener (state.shownBroadcaster, [this] (bool shown) { browserShown (shown); })
{
    auto& params = p.getParams();
    levelMeter.addClipFlag (&params.voiceDisplay.meterClip[0]);
    levelMeter.addClipFlag (&params.voiceDisplay.meterClip[1]);
    addSlotClipFlags (levelMeter, params);

    logoButton.icon = Artwork::makerLogo();
    initButton.inset = 7.0f;

    // Later siblings lie in front, so the background goes in first, and browserOpenImage goes in
    // before browseButton.
    addAndMakeVisible (background);
    addAndMakeVisible (logoButton);
    logoButton.addListener (this);
    mainOutModButton.setSkin (skin);
    dryWetModButton.setSkin (skin);

    for (auto* c : std::initializer_list<juce::Component*> { &mainOutModButton, &dryWetModButton, &mainOutLock,
                                                             &dryWetLock, &statusBar, &levelMeter, &meterLegend,
                                                             &mainOutKnob, &dryWetKnob, &dryWetLabel, &mainOutLabel,
                                                             &clipButton, &browserOpenImage, &browseButton })
        addAndMakeVisible (c);
    browseButton.addListener (this);

    for (auto* arrow : { &previousButton, &nextButton })
    {
        arrow->setAlwaysOnTop (true);
        addAndMakeVisible (arrow);
        arrow->addListener (this);
    }

    highlighter->addComponent (&mainOutModButton);
    highlighter->addComponent (&dryWetModButton);

    addAndMakeVisible (initButton);
    initButton.addListener (this);

    browserOpenImage.setBounds ({});
    statusBar.onWriteErrorShownOrGone = [this] { placeStatusBar(); };
}

BottomUIBar::~BottomUIBar()
{
    // The highlighter was given these buttons' addresses, so they are withdrawn while the buttons
    // still exist; members are destroyed after this body.
    highlighter->removeComponent (&mainOutModButton);
    highlighter->removeComponent (&dryWetModButton);
}

void BottomUIBar::resized()
{
    const int w = getWidth(), h = getHeight();
    background.setBounds (0, 0, w, h);
    logoButton.setBounds (29, 18, 100, 26);
    placeStatusBar();
    levelMeter.setBounds (802, 21, 118, 20);
    meterLegend.setBounds (783, 17, 148, 10);
    mainOutKnob.setBounds (centredAt (720, 32, 54, 54));
    mainOutLabel.setBounds (centredAt (655, 32, 50, 14));
    dryWetKnob.setBounds (centredAt (568, 32, 54, 54));
    placeUnderKnob (dryWetModButton, dryWetKnob);
    placeUnderKnob (mainOutModButton, mainOutKnob);
    dryWetLabel.setBounds (centredAt (506, 32, 50, 14));
    dryWetLock.setBounds (594, 22, 20, 20);
    mainOutLock.setBounds (746, 22, 20, 20);
    clipButton.setBounds (centredAt (939, 31, 28, 28));
    // The preset section is contiguous: init from 183 to 212, browse to 396, previous to 420, next
    // to 444. Resizing one part means moving its neighbours and checking the frame in
    // browserShown, which spans 145 to 474.
    browseButton.setBounds (212, 8, 184, 44);
    initButton.setBounds (183, 8, 29, 45);
    previousButton.setBounds (396, 8, 24, 45);
    nextButton.setBounds (420, 8, 24, 45);
}

// The browse button only flips the shared state; the frame changes when shownBroadcaster calls
// browserShown, so it also follows changes made elsewhere.
void BottomUIBar::buttonClicked (juce::Button* b)
{
    if (b == &previousButton)
        processor->loadPreviousPreset();
    else if (b == &nextButton)
        processor->loadNextPreset();
    else if (b == &browseButton)
        browserState->setShown (! browserState->shown);
    else if (b == &initButton)
        processor->loadPresetWithUndo (processor->presetList->initPreset);
}

void BottomUIBar::placeStatusBar()
{
    // A write error takes the strip under the knobs and the meter, in front of them until it goes.
    const int h = getHeight();
    if (statusBar.showsWriteError())
    {
        // The line spans x 476 to 956, clear of the always-on-top arrows, which end at 444.
        statusBar.setBounds (476, h - 15, 480, 13);
        statusBar.toFront (false);
    }
    else
    {
        statusBar.setBounds (795, h - 14, 125, 10);
        // Undoes the toFront above. At height 53 the version line starts at y 39 and the meter
        // ends at 41, so stacking decides what shows in the overlap.
        statusBar.toBehind (&levelMeter);
    }
}

void BottomUIBar::browserShown (bool shown)
{
    // Frames the preset section (init, name, arrows) while the browser is open.
    browserOpenImage.setBounds (shown ? juce::Rectangle<int> (145, 10, 329, 45) : juce::Rectangle<int>());
}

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
    const auto centre = knob.getBounds().getCentre();
    button.setBounds (centre.x - 27, centre.y - 1, 54, 24);
    button.popupOffset = { 0, -280 }; // the depth popup opens above the bar
}
} // namespace

StatusBar::StatusBar()
    : versionText ("v1.0.1")
{
    setInterceptsMouseClicks (false, false);
}

void StatusBar::resized()
{
    if (getWidth() < 1)
        return;

    colourSlots.refreshAll();
    textColour = findColour (VelaLnF::statusBar);

    glyphs.clear();
    const juce::Font font (juce::jlimit (0.1f, 10000.0f, fontHeight));
    glyphs.addFittedText (font, versionText + extraText, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                          juce::Justification (justification), 1, 0.0f);
    repaint();
}

void StatusBar::paint (juce::Graphics& g)
{
    g.setColour (textColour);
    glyphs.draw (g);
}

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
}

BottomUIBar::~BottomUIBar()
{
    highlighter->removeComponent (&mainOutModButton);
    highlighter->removeComponent (&dryWetModButton);
}

void BottomUIBar::resized()
{
    const int w = getWidth(), h = getHeight();
    background.setBounds (0, 0, w, h);
    logoButton.setBounds (29, 18, 100, 26);
    statusBar.setBounds (795, h - 14, 125, 10);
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
    browseButton.setBounds (212, 8, 184, 44);
    initButton.setBounds (183, 8, 29, 45);
    previousButton.setBounds (396, 8, 24, 45);
    nextButton.setBounds (420, 8, 24, 45);
}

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

void BottomUIBar::browserShown (bool shown)
{
    // Frames the preset section (init, name, arrows) while the browser is open.
    browserOpenImage.setBounds (shown ? juce::Rectangle<int> (145, 10, 329, 45) : juce::Rectangle<int>());
}

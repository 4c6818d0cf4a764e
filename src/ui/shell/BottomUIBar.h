#pragma once

#include "core/TypedBroadcaster.h"
#include "ui/controls/Labels.h"
#include "ui/controls/LevelMeters.h"
#include "ui/controls/PanelButtons.h"
#include "ui/controls/SimpleKnob.h"
#include "ui/controls/TitleButtons.h"
#include "ui/modulation/ModulationButton.h"
#include "ui/shell/ColourSlots.h"
#include "ui/shell/ImageLayers.h"
#include "ui/shell/PresetButtons.h"
#include "ui/shell/UndoButtons.h"

#include <array>

class MorrowgladeAudioProcessor;
class PresetBrowserState;
class ModSlotSkin;

/** One line of text at the right of the bottom bar: the version, and whatever the main window adds
    while the settings screen is open. */
class StatusBar : public BaseColoredComponent
{
public:
    StatusBar();

    void resized() override;
    void paint (juce::Graphics&) override;

    float fontHeight = 10.0f;
    juce::Colour textColour;
    int justification = juce::Justification::centred;
    juce::GlyphArrangement glyphs;
    juce::String versionText;
    juce::String extraText;
};

/** The 960 x 53 strip under the panels: preset transport, dry/wet and main output knobs with their
    modulation and lock buttons, clip style, output meter, version line and the maker's logo. */
class BottomUIBar : public juce::Component, private juce::Button::Listener
{
public:
    BottomUIBar (MorrowgladeAudioProcessor& processor, PresetBrowserState& browserState,
                 ModulationHighlighter& highlighter, ModSlotSkin* skin);
    ~BottomUIBar() override;

    void resized() override;

    MorrowgladeAudioProcessor* const processor;
    PresetBrowserState* const browserState;
    ModulationHighlighter* const highlighter;

private:
    using Amounts = std::array<ModulationButton::StereoAmounts, 8>;

    Amounts mainOutAmounts, dryWetAmounts;

public:
    ImageBinary browserOpenImage;
    MonocolorTitleButton logoButton { "Ambertide", false };
    MorrowgladeLevelMeterMain levelMeter;
    BasicMeterLegend meterLegend;
    ImageBinary background;
    StatusBar statusBar;
    MorrowgladeSimpleKnob mainOutKnob;
    MorrowgladeSimpleKnob dryWetKnob;
    DefaultSizeLabel dryWetLabel { "DRY/WET" };
    DefaultSizeLabel mainOutLabel { "MAIN OUT" };
    ModulationButton mainOutModButton;
    ModulationButton dryWetModButton;
    PresetLockButton mainOutLock;
    PresetLockButton dryWetLock;
    MorrowgladeClipButton clipButton;
    MorrowgladePresetTransportButton nextButton { false };
    MorrowgladePresetTransportButton previousButton { true };
    MorrowgladePresetBrowseButton browseButton;
    PresetInitButton initButton;

private:
    void buttonClicked (juce::Button*) override;
    void browserShown (bool shown);

    TypedListener<bool> listener;

    JUCE_DECLARE_NON_COPYABLE (BottomUIBar)
};

#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/WriteErrors.h"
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
    while the settings screen is open. While a write of the process has failed it shows that instead,
    on its own background in a wider area, until a click dismisses it or the file is written. */
class StatusBar : public BaseColoredComponent, public juce::SettableTooltipClient
{
public:
    StatusBar();

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;

    bool showsWriteError() const noexcept { return ! shownError.failure.isEmpty(); }
    /** The line shown for a failure: whole at the font's natural width, the names shortened in their
        middles when it would be wider than width. */
    static juce::String fittedWriteError (const WriteFailure& failure, const juce::Font& font, float width);

    /** Called when a write error comes or goes, so the bar can move the line. */
    std::function<void()> onWriteErrorShownOrGone;

    float fontHeight = 10.0f;
    juce::Colour textColour;
    int justification = juce::Justification::centred;
    juce::GlyphArrangement glyphs;
    juce::String versionText;
    juce::String extraText;

private:
    void writeErrorChanged();
    juce::Rectangle<float> closeMarkArea() const;

    juce::SharedResourcePointer<WriteErrorRecord> writeErrorRecord;
    WriteErrorRecord::Entry shownError;
    TypedListener<void> writeErrorListener;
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
    void placeStatusBar();

    TypedListener<bool> listener;

    JUCE_DECLARE_NON_COPYABLE (BottomUIBar)
};

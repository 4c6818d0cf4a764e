/*
 * Gives browser tests a complete processor whose files live in a temporary home and whose file
 * dialogs are fakes. Preset work runs in background jobs, so setup, teardown and the storing
 * helper each wait for the list to finish before going on.
 */
#pragma once

#include "../shell/SettingsTestSupport.h"

#include "harness/MessagePump.h"
#include "harness/TemporaryHome.h"
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "presets/PresetTestSupport.h"
#include "ui/browser/PresetBrowserSkin.h"

#include <gtest/gtest.h>

/** A processor on a temporary home with answered file dialogs, and the browser skin. */
class BrowserRig : public testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<MorrowgladeAudioProcessor>();
        auto d = std::make_unique<FakeFileDialogs>();
        /* Taken before the move below hands ownership to the processor; the pointer is good only
           while the processor lives. */
        dialogs = d.get();
        processor->setFileDialogs (std::move (d));
        waitForJobs (list());
        /* Tests start with an empty undo history, whatever setup put there. */
        processor->getUndoManager().clearUndoHistory();
    }

    void TearDown() override
    {
        waitForJobs (list());
        processor.reset();
    }

    MorrowgladeAudioProcessor& proc() { return *processor; }
    VelaPresetList& list() { return *processor->presetList; }
    juce::UndoManager& undo() { return processor->getUndoManager(); }
    VelaParam& param (int index) { return *proc().getFlatParameterList()[(size_t) index]; }

    /** A stored user preset whose parameter `index` holds value. */
    VelaPreset storePreset (const std::string& name, int index = 3, float value = 0.5f)
    {
        auto preset = proc().captureCurrentPreset (name);
        preset->parameters[param (index).paramID.toStdString()] = value;
        /* savePreset() takes the preset away, so the copy to return is made first. */
        VelaPreset copy (*preset);
        list().savePreset (std::move (preset));
        waitForJobs (list());
        /* Run after the save has finished, so that the filter works on a list that already holds
           the new preset. */
        proc().presetFilter.update();
        return copy;
    }

    juce::Array<juce::File> presetFiles()
    {
        return home.presetsFolder().findChildFiles (juce::File::findFiles, true, "*.preset");
    }

    /* Declared before the processor, so it exists before the processor is made and is removed
       after it. */
    TemporaryHome home;
    LookAndFeelScope lookAndFeel;
    MyPresetBrowserSkin skin;
    std::unique_ptr<MorrowgladeAudioProcessor> processor;
    FakeFileDialogs* dialogs = nullptr;
};

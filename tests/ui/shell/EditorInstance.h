#pragma once

#include "SettingsTestSupport.h"

#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/shell/MorrowgladeAudioProcessorEditor.h"

#include <memory>

/** A real instance whose preferences have been read, so its editor opens as in a host. */
struct Instance
{
    Instance()
    {
        processor.setFileDialogs (std::make_unique<FakeFileDialogs>());
        for (int i = 0; i < 400 && ! preferences::isUsableDocument (processor.getPluginPreferences().getDocument()); ++i)
            pumpMessages (5);
    }

    MorrowgladeAudioProcessorEditor* open()
    {
        editor.reset (static_cast<MorrowgladeAudioProcessorEditor*> (processor.createEditor()));
        pumpMessages (10);
        return editor.get();
    }

    MorrowgladeAudioProcessor processor;
    std::unique_ptr<MorrowgladeAudioProcessorEditor> editor;
};

/** The characters a glyph arrangement shows, in order. */
inline juce::String glyphText (juce::GlyphArrangement& glyphs) // getGlyph is not const
{
    juce::String text;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        text << juce::String::charToString (glyphs.getGlyph (i).getCharacter());
    return text;
}

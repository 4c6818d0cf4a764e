#pragma once

#include <juce_core/juce_core.h>

/** Names of the 128 MIDI notes ("C-1" .. "G9"), sharp and flat spellings, and the reverse lookup. */
class NoteNumberToName
{
public:
    NoteNumberToName();

    /** The note number of a typed name (any case, no trimming), or -1. */
    int noteNameToNumber (const juce::String& name) const;

    juce::StringArray sharpNames;
    juce::StringArray flatNames; // flats written with an upper-case B ("DB4") to match upper-cased input
};

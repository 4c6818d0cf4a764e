/*
 * Turns typed note names into MIDI note numbers by their position in two comma-separated lists,
 * split once at construction.
 */
#include "NoteNumberToName.h"

namespace
{
// Position is the note number, so both lists must keep all 128 entries in order: C-1 is 0 and C4
// is 60.
const char* const sharpNoteNames = "C-1,C#-1,D-1,D#-1,E-1,F-1,F#-1,G-1,G#-1,A-1,A#-1,B-1,C0,C#0,D0,D#0,E0,F0,F#0,G0,G#0,A0,A#0,B0,C1,C#1,D1,D#1,E1,F1,F#1,G1,G#1,A1,A#1,B1,C2,C#2,D2,D#2,E2,F2,F#2,G2,G#2,A2,A#2,B2,C3,C#3,D3,D#3,E3,F3,F#3,G3,G#3,A3,A#3,B3,C4,C#4,D4,D#4,E4,F4,F#4,G4,G#4,A4,A#4,B4,C5,C#5,D5,D#5,E5,F5,F#5,G5,G#5,A5,A#5,B5,C6,C#6,D6,D#6,E6,F6,F#6,G6,G#6,A6,A#6,B6,C7,C#7,D7,D#7,E7,F7,F#7,G7,G#7,A7,A#7,B7,C8,C#8,D8,D#8,E8,F8,F#8,G8,G#8,A8,A#8,B8,C9,C#9,D9,D#9,E9,F9,F#9,G9";
const char* const flatNoteNames = "C-1,DB-1,D-1,EB-1,E-1,F-1,GB-1,G-1,AB-1,A-1,BB-1,B-1,C0,DB0,D0,EB0,E0,F0,GB0,G0,AB0,A0,BB0,B0,C1,DB1,D1,EB1,E1,F1,GB1,G1,AB1,A1,BB1,B1,C2,DB2,D2,EB2,E2,F2,GB2,G2,AB2,A2,BB2,B2,C3,DB3,D3,EB3,E3,F3,GB3,G3,AB3,A3,BB3,B3,C4,DB4,D4,EB4,E4,F4,GB4,G4,AB4,A4,BB4,B4,C5,DB5,D5,EB5,E5,F5,GB5,G5,AB5,A5,BB5,B5,C6,DB6,D6,EB6,E6,F6,GB6,G6,AB6,A6,BB6,B6,C7,DB7,D7,EB7,E7,F7,GB7,G7,AB7,A7,BB7,B7,C8,DB8,D8,EB8,E8,F8,GB8,G8,AB8,A8,BB8,B8,C9,DB9,D9,EB9,E9,F9,GB9,G9";
} // namespace

NoteNumberToName::NoteNumberToName()
{
    sharpNames.addTokens (sharpNoteNames, ",", "");
    flatNames.addTokens (flatNoteNames, ",", "");
}

int NoteNumberToName::noteNameToNumber (const juce::String& name) const
{
    const auto upper = name.toUpperCase();
    // The search is case-sensitive, hence the upper-casing: "db4" becomes "DB4", misses the sharps
    // and is found at 61 among the flats. Spellings in neither list, such as "E#4", give -1.
    if (const int i = sharpNames.indexOf (upper); i >= 0)
        return i;
    return flatNames.indexOf (upper);
}

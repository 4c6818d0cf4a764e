/*
 * Holds constant data for rounding semitones to a scale, and the labels of the choices. The two
 * lists are matched by position, so a new scale must go into both at the same index. Names 25 to
 * 29 have no row, so those values must not index the table.
 */
#include "ModulatorRules.h"

namespace modulator
{
const ScaleTable& scaleTable() noexcept
{
    // The column is a semitone above the root and the entry is the semitone that replaces it: in
    // the major row, slot 6 gives 5 and slot 10 gives 9. Entries never fall along a row, and 12 is
    // the root an octave up.
    static const ScaleTable table { {
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },   // chromatic
        { 0, 1, 1, 3, 4, 4, 6, 7, 7, 9, 10, 10 },   // octatonic a
        { 0, 0, 2, 3, 3, 5, 6, 6, 8, 9, 9, 11 },    // octatonic b
        { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 },    // major
        { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 10, 10 },   // minor
        { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 9, 11 },    // melodic
        { 0, 0, 2, 2, 4, 4, 4, 7, 7, 9, 9, 9 },     // maj pent
        { 0, 0, 2, 2, 2, 5, 5, 7, 7, 7, 11, 11 },   // raag pent
        { 0, 0, 2, 2, 5, 5, 5, 7, 7, 7, 10, 10 },   // sus pent
        { 0, 0, 0, 3, 3, 5, 5, 5, 8, 8, 10, 10 },   // man pent
        { 0, 0, 2, 2, 5, 5, 5, 7, 7, 9, 9, 9 },     // yo pent
        { 0, 0, 0, 3, 3, 5, 5, 7, 7, 7, 10, 10 },   // min pent
        { 0, 1, 1, 1, 5, 5, 7, 7, 8, 8, 8, 12 },    // in pent
        { 0, 1, 1, 1, 5, 5, 5, 7, 7, 7, 10, 10 },   // kokin pent
        { 0, 0, 2, 2, 5, 5, 7, 7, 8, 8, 8, 12 },    // han pent
        { 0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10 },   // whole tone
        { 0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9 },     // diminished
        { 0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8 },     // augmented
        { 0, 0, 0, 0, 4, 4, 4, 7, 7, 7, 7, 12 },    // maj triad
        { 0, 0, 0, 3, 3, 3, 3, 7, 7, 7, 7, 12 },    // min triad
        { 0, 0, 2, 2, 2, 2, 7, 7, 7, 7, 12, 12 },   // sus2
        { 0, 0, 0, 0, 5, 5, 5, 7, 7, 7, 7, 12 },    // sus4
        { 0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7 },     // fifths
        { 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 12, 12 },  // octaves
    } };
    return table;
}

const char* quantizeName (int index) noexcept
{
    static const char* const names[] = {
        "off", "chromatic", "octatonic a", "octatonic b", "major", "minor", "melodic", "maj pent",
        "raag pent", "sus pent", "man pent", "yo pent", "min pent", "in pent", "kokin pent", "han pent",
        "whole tone", "diminished", "augmented", "maj triad", "min triad", "sus2", "sus4", "fifths",
        "octaves", "switch 6", "switch 5", "switch 4", "switch 3", "switch 2",
    };
    // Out of range gives an empty string rather than null; the literal 30 must follow the length
    // of the list.
    return index >= 0 && index < 30 ? names[index] : "";
}
} // namespace modulator

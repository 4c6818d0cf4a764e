/*
 * Builds the table of filter types from literals: names, categories, knob and slider definitions
 * and descriptive texts. The constructor fills the categories first, because records take pointers
 * into that array, then the tick lists, and then runs the add methods, which append finished
 * records to definedTypes in stepping order. Next it copies each record into typesById at the
 * place given by its id, with Bypass filling the gaps, and empties the tick lists. The lookups
 * work on these two vectors: typeForId and idOf go by place in typesById, while the stepping
 * methods search definedTypes.
 */
#include "FilterCatalogue.h"

#include "catalogue/FilterIcons.h"

#include <functional>

namespace
{
using Def = FilterParamDefinition;
using SA = juce::StringArray;

// These values are places in FilterCatalogue::categories, and the plain enum converts to an index
// without a cast. The last one, granular, is 6 and the array holds seven entries, so a further
// category also needs a larger array in the header.
enum Category
{
    classic,
    multiPeak,
    phasers,
    comb,
    nonFilters,
    delay,
    granular
};

// These lists are built during static initialisation. A catalogue that is itself a static in
// another source file could be constructed before them and read lists that do not exist yet, so it
// has to be created later, at run time.
const SA zeroToHundred { "0", "50", "100" };
const SA bipolarHundred { "-100", "0", "100" };
// Holds one entry, so its size is 1, unlike the {} passed to setTexts elsewhere, which has size 0.
const SA oneEmpty { "" };

// Joins a name and a colour with the icon of a type id. The colour is packed as alpha, red, green,
// blue: 0xFFFA7481 is opaque with a red part of 0xFA.
FilterCategory makeCategory (const char* name, juce::uint32 argb, int iconId)
{
    // The icon bytes belong to a static table that lives until the program exits. The pointer
    // handed on here therefore outlasts the catalogue's normal use and must not be freed.
    const auto icon = filtericons::iconForId (iconId);
    return { name, juce::Colour (argb), icon.data, icon.size };
}
} // namespace

// The steps in the body depend on each other: categories, tick lists, add methods, id table,
// names. blankType starts as a placeholder without a category and receives the finished Bypass
// record before anything is copied from it.
FilterCatalogue::FilterCatalogue()
    : blankType ("Bypass", nullptr, bypassId)
{
    // The last argument is the type id whose drawing the category borrows: 8 is Ripples and 16 is
    // Next Phase. Delay and Granular both use the drawing of type 41.
    categories[classic] = makeCategory ("Classic", 0xFFFA7481, 0);
    categories[multiPeak] = makeCategory ("Multi Peak", 0xFFFAC074, 8);
    categories[phasers] = makeCategory ("Phasers", 0xFFDBFA73, 16);
    categories[comb] = makeCategory ("Comb", 0xFF81FA74, 24);
    categories[nonFilters] = makeCategory ("Non Filters", 0xFF7481FA, 35);
    categories[delay] = makeCategory ("Delay", 0xFFC074FA, 41);
    categories[granular] = makeCategory ("Granular", 0xFFFA74DB, 41);

    // Eleven labels, 12 apart, which puts 0 in the middle place.
    lists.cutoff = { "-60", "-48", "-36", "-24", "-12", "0", "12", "24", "36", "48", "60" };
    // This list has 13 places for 0 to 12, the linear one 11 places for 0 to 10. Records that use
    // selfResonance pass true as the last argument of setSecondKnob, and those that use
    // linearResonance pass false, so change the list and the flag together.
    lists.selfResonance = { "0", "", "2", "", "4", "", "6", "", "8", "", "10", "", "12" };
    lists.linearResonance = { "0", "", "2", "", "4", "", "6", "", "8", "", "10" };
    // The two time lists differ only in their last place, 0 here and 128 in the other. Zozezidi
    // uses this one, the other delays use time128.
    lists.zeroTime = { "2", "1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64", "0" };
    lists.time128 = { "2", "1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64", "128" };

    FilterTypeRecord bypass ("Bypass", &categories[nonFilters], bypassId);
    bypass.setFirstKnob ("--", lists.none);
    bypass.setSecondKnob ("--", lists.none, false);
    bypass.colour = juce::Colour (0xFF999999);
    // Every slider slot is reset to an empty definition, so Bypass offers no sliders of its own.
    for (auto& s : bypass.sliders)
        s = Def();
    bypass.setTexts ("Bypass filter, will not affect the sound. allows panning, phase and volume.", "", oneEmpty, "", {});
    // Has to happen before typesById is filled, because ids without a type receive copies of
    // blankType.
    blankType = bypass;

    addClassic();
    addMultiPeak();
    addPhasers();
    addCombs();
    addNonFilters();
    addDelays();
    // Bypass goes in after the add methods, which makes it the last entry in stepping order, at
    // place 25 of 26.
    definedTypes.push_back (bypass);

    // All 64 places start as Bypass and the defined types then overwrite their own. No add method
    // uses id 5, so typesById[5] keeps the Bypass contents, including the id 63. A record with an
    // id outside 0 to 63 would stay in definedTypes but be left out here, and of two records with
    // the same id the later one would win.
    typesById.assign ((size_t) numTypeIds, blankType);
    for (const auto& r : definedTypes)
        if (r.id >= 0 && r.id < (int) typesById.size())
            typesById[(size_t) r.id] = r;

    // Walks typesById and not definedTypes, so that a name's place is its type id: typeNames[10]
    // is Dueling Bands and typeNames[5] is Bypass. Repeated names are kept, otherwise the places
    // after them would shift.
    for (const auto& r : typesById)
        typeNames.add (r.name);

    // The tick lists serve the add methods and are released once those have run. An add method
    // called after this point would give its knobs empty lists.
    lists = Lists();
}

// Returns a reference into the catalogue, valid as long as the catalogue lives and its vectors are
// left alone. Callers need no failure check: -1 and 64 both give blankType.
const FilterTypeRecord& FilterCatalogue::typeForId (int id) const noexcept
{
    if (id >= 0 && id < (int) typesById.size())
        return typesById[(size_t) id];
    return blankType;
}

// If the record lies inside the storage of typesById, its distance from the start is the id. The
// record from typeForId (5) thus gives 5 although its own id field says 63. Entries of
// definedTypes live in other storage, as does blankType, and give the id they carry.
int FilterCatalogue::idOf (const FilterTypeRecord& record) const noexcept
{
    const auto* first = typesById.data();
    const auto* end = first + typesById.size();
    // The record may belong to no array of this catalogue. The library function objects give a
    // consistent order for unrelated pointers, which the plain operators do not promise. The end
    // lies one past the last record and is excluded.
    if (std::greater_equal<const FilterTypeRecord*>() (&record, first) && std::less<const FilterTypeRecord*>() (&record, end))
        return (int) (&record - first);
    return record.id;
}

// Searches from the front and returns the first match. Place and id are different things, since
// types are not defined in numeric order: id 10 is at place 7 and id 8 at place 9.
int FilterCatalogue::definitionIndexOf (int id) const noexcept
{
    for (size_t i = 0; i < definedTypes.size(); ++i)
        if (definedTypes[i].id == id)
            return (int) i;
    return -1;
}

// Steps in definition order, so id 7 is followed by 10 and not by 8. From Bypass, (25 + 1) % 26
// gives 0 and leads back to Swiss Army Knife. The constructor adds Bypass without condition, so n
// is not zero after construction and the modulo is defined.
int FilterCatalogue::nextTypeId (int id) const noexcept
{
    const int n = (int) definedTypes.size();
    const int p = definitionIndexOf (id);
    return definedTypes[(size_t) (p < 0 ? 0 : (p + 1) % n)].id;
}

// One test covers two cases: place 0 wraps to the end, and -1 for an unlisted id goes there too.
// Both reach place 25, which is Bypass.
int FilterCatalogue::previousTypeId (int id) const noexcept
{
    const int n = (int) definedTypes.size();
    const int p = definitionIndexOf (id);
    return definedTypes[(size_t) (p <= 0 ? n - 1 : p - 1)].id;
}

// Each block fills one record and appends a copy of it, so a change made to r after push_back
// would not reach the catalogue. Slider slots are fixed places: an unused slot gets an empty
// definition and later sliders do not move up. The order of the blocks is the order of stepping,
// and each id may be used once only.
void FilterCatalogue::addClassic()
{
    const auto* cat = &categories[classic];
    // One definition shared by the four saturating types below, each of which puts it in slot 2.
    // The three types without the saturating flag have no DRIVE slider.
    const Def drive = makeParamDefinition ("DRIVE", 0, 100, 0, zeroToHundred);

    {
        FilterTypeRecord r ("Swiss Army Knife", cat, 0);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.selfResonance, true);
        // The sliders have to be set before setTexts, which is given their tick labels. Called
        // earlier, it would receive the labels of sliders that are not filled in yet.
        r.sliders[0] = makeParamDefinition ("TYPE", 1, 5, 0, { "LP", "BR", "BP", "PK", "HP" });
        r.sliders[1] = makeParamDefinition ("POLES", 2, 4, 0, { "2", "4" });
        r.sliders[2] = drive;
        r.sliders[3] = Def();
        r.setTexts ("A state variable filter with a juicy sound. Pushing gain against the internal saturation will cause a displacement of the resonance with the audio - and a generally fatter sound.",
                    "Types", r.sliders[0].tickLabels, "Poles", r.sliders[1].tickLabels);
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Bread & Butter", cat, 1);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.selfResonance, true);
        r.sliders[0] = makeParamDefinition ("TYPE", 1, 3, 0, { "LP", "BP", "HP" });
        r.sliders[1] = makeParamDefinition ("POLES", 1, 4, 0, { "1", "2", "3", "4" });
        r.sliders[2] = drive;
        r.sliders[3] = Def();
        r.setTexts ("Ladder filter design with a sweet sound. Adding resonance will slightly reduce the amplitude of the low end - leaving more headroom for the resonance peak.",
                    "Types", r.sliders[0].tickLabels, "Poles", r.sliders[1].tickLabels);
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Evil", cat, 2);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.selfResonance, true);
        r.sliders[0] = makeParamDefinition ("TYPE", 1, 3, 0, { "LP", "BP", "HP" });
        // The fourth argument is 0 or equal to the number of tick labels throughout these
        // definitions, here 6. When labels are added or removed, that number and the range need to
        // follow.
        r.sliders[1] = makeParamDefinition ("POLES", 1, 6, 6, { "Fizz", "Spit", "Howl", "Glug", "Phat", "Warp" });
        r.sliders[2] = drive;
        r.sliders[3] = makeParamDefinition ("DAMAGE", -100, 100, 0, bipolarHundred);
        // The ticks of this POLES slider are words, so the text gets its own list of the numbers 1
        // to 6 in the same order.
        r.setTexts ("Sallen-Key filter design with a gnarly sound. Every pole is it own world of non linearities and distortion mayhem. Break the filter using the damage control.",
                    "Types", r.sliders[0].tickLabels, "Poles", { "1", "2", "3", "4", "5", "6" });
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Deep Cutter", cat, 3);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.selfResonance, true);
        r.sliders[0] = makeParamDefinition ("TYPE", 1, 3, 0, { "LP", "BP", "HP" });
        // The value is a position and not the number on the label: 1 to 6 pair with 2, 4, 6, 8, 12
        // and 16, so value 5 reads as 12.
        r.sliders[1] = makeParamDefinition ("POLES", 1, 6, 6, { "2", "4", "6", "8", "12", "16" });
        r.sliders[2] = drive;
        r.sliders[3] = Def();
        r.setTexts ("Butterworth filter design with an intense, sharp sound. Using the higher poles introduces a substantial amount of phase shift, causing a pitch shifting effect when modulated.",
                    "Types", r.sliders[0].tickLabels, "Poles", r.sliders[1].tickLabels);
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Brick Wall", cat, 4);
        // This type, Equalize and Clear Glass do not set the saturating flag, and all three take
        // the linear resonance list.
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.linearResonance, false);
        r.sliders[0] = makeParamDefinition ("TYPE", 1, 2, 2, { "LP", "HP" });
        r.sliders[1] = makeParamDefinition ("POLES", 1, 2, 2, { "6", "12" });
        r.sliders[2] = Def();
        r.sliders[3] = Def();
        r.setTexts ("Brick wall filter, has an extremely steep slope, with a linear amplitude response and does not saturate.",
                    "Types", r.sliders[0].tickLabels, "Poles", r.sliders[1].tickLabels);
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Equalize", cat, 6);
        r.setFirstKnob ("FREQUENCY", lists.cutoff);
        r.setSecondKnob ("Q", lists.linearResonance, false);
        r.sliders[0] = makeParamDefinition ("TYPE", 1, 3, 0, { "LO", "BELL", "HI" });
        r.sliders[1] = Def();
        r.sliders[2] = Def();
        // GAIN stays in slot 3 although slots 1 and 2 are empty. Its range is in the unit of its
        // labels, so -18 is the value at -18db.
        r.sliders[3] = makeParamDefinition ("GAIN", -18, 18, 0, { "-18db", "0", "18db" });
        r.setTexts ("Simple high quality linear Equalizer filter for surgical sclupting of the sound.",
                    "Types", r.sliders[0].tickLabels, "", {});
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Clear Glass", cat, 7);
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.linearResonance, false);
        r.sliders[0] = makeParamDefinition ("TYPE", 1, 3, 0, { "LP", "PK", "HP" });
        r.sliders[1] = Def();
        r.sliders[2] = Def();
        r.sliders[3] = Def();
        r.setTexts ("Clear Glass, 12dB filter. When open - it is bypassed. This filter is meant to be used on a master track but also has a distinct sound of it's own thanks to its chunky resonance width.",
                    "Types", r.sliders[0].tickLabels, "", {});
        definedTypes.push_back (r);
    }
}

// The records are appended in the id order 10, 12, 8, 9, and stepping follows that order. The
// first two use the self-resonance list, the last two the linear one.
void FilterCatalogue::addMultiPeak()
{
    const auto* cat = &categories[multiPeak];
    const Def drive = makeParamDefinition ("DRIVE", 0, 100, 0, zeroToHundred);

    {
        FilterTypeRecord r ("Dueling Bands", cat, 10);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.selfResonance, true);
        r.sliders[0] = makeParamDefinition ("POLES", 1, 4, 0, { "1", "2", "3", "4" });
        r.sliders[1] = makeParamDefinition ("SPREAD", 0, 100, 0, zeroToHundred);
        r.sliders[2] = drive;
        r.sliders[3] = Def();
        r.setTexts ("Dueling Bands blends two band-pass filters, one of which is phase-inverted. When their cutoff frequencies come close to each other, the filters cancel each other out, leaving a very narrow bandpass.",
                    "Poles", r.sliders[0].tickLabels, "", {});
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Vowel", cat, 12);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.selfResonance, true);
        r.sliders[0] = makeParamDefinition ("LIPS", 1, 3, 0, { "Close", "Mid", "Open" });
        r.sliders[1] = makeParamDefinition ("TONGUE", 1, 3, 0, { "Back", "Mid", "Front" });
        r.sliders[2] = drive;
        // TYPE sits in slot 3 in this record, so the list for the text comes from sliders[3] and
        // not from sliders[0] as in the classic types.
        r.sliders[3] = makeParamDefinition ("TYPE", 1, 4, 0, { "LP", "PK", "BP", "HP" });
        r.setTexts ("This filter models a mouth and allows to position it in a way that it can produce most known vowels. The Cutoff knob controls the 'formant shift' of the filter. Adding more resonance makes the vowels more defined.",
                    "Type", r.sliders[3].tickLabels, "", {});
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Ripples", cat, 8);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.linearResonance, false);
        r.sliders[0] = makeParamDefinition ("TYPE", 1, 2, 2, { "LP", "HP" });
        // The range starts at 2, so the place of a label is the value minus 2: value 5 is at place
        // 3, labelled 5.
        r.sliders[1] = makeParamDefinition ("PEAKS", 2, 6, 5, { "2", "3", "4", "5", "6" });
        r.sliders[2] = drive;
        r.sliders[3] = Def();
        r.setTexts ("Ripples is a Chebyshev-type filter. Its resonance boosts multiple peaks to create a wave-like ripple effect across the frequency spectrum that converges towards the cutoff frequency.",
                    "Types", r.sliders[0].tickLabels, "Poles", r.sliders[1].tickLabels);
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Double-Slit", cat, 9);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.linearResonance, false);
        // Carries the same five labels as the TYPE slider of Swiss Army Knife, but over 0 to 100
        // instead of 1 to 5. The value therefore cannot serve as a label position.
        r.sliders[0] = makeParamDefinition ("TYPE", 0, 100, 0, { "LP", "BR", "BP", "PK", "HP" });
        r.sliders[1] = makeParamDefinition ("PEAKS", 2, 4, 3, { "2", "3", "4" });
        r.sliders[2] = drive;
        r.sliders[3] = makeParamDefinition ("SPREAD", -100, 100, 0, bipolarHundred);
        r.setTexts ("The Double-Slit filter, combines two mirroring Ripple filters to create an analogy of interference patterns resulting in complex phase interactions between the filters.",
                    "Types", r.sliders[0].tickLabels, "Poles", r.sliders[1].tickLabels);
        definedTypes.push_back (r);
    }
}

void FilterCatalogue::addPhasers()
{
    const auto* cat = &categories[phasers];
    {
        FilterTypeRecord r ("Next Phase", cat, 16);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.linearResonance, false);
        r.sliders[0] = makeParamDefinition ("PEAKS", 2, 8, 7, { "2", "3", "4", "5", "6", "7", "8" });
        r.sliders[1] = makeParamDefinition ("SPREAD", 0, 100, 0, zeroToHundred);
        r.sliders[2] = Def();
        // Outside the delays, ranges that go below zero sit in slot 3, as this one does.
        r.sliders[3] = makeParamDefinition ("DEPTH", -100, 100, 0, bipolarHundred);
        r.setTexts ("Next Phase is a modern phaser. It creates multiple peaks and notches around the cutoff frequency that can be stretched, emphesized and deepened. It has Internal Saturation that adds warmth and character to the signal.",
                    "Peaks", r.sliders[0].tickLabels, "", {});
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Zazedoded", cat, 19);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.linearResonance, false);
        r.sliders[0] = makeParamDefinition ("NESTS", 1, 6, 6, { "1", "2", "3", "4", "5", "6" });
        // The labels are odd numbers, twice the value minus one: value 4 reads as 7 and value 6 as
        // 11.
        r.sliders[1] = makeParamDefinition ("PEAKS", 1, 6, 6, { "1", "3", "5", "7", "9", "11" });
        r.sliders[2] = makeParamDefinition ("DEPTH", 0, 100, 0, zeroToHundred);
        r.sliders[3] = makeParamDefinition ("PINCH", -100, 100, 0, bipolarHundred);
        r.setTexts ("The Zazedoded is a super nested phaser, with 6 allpass filters nested within 6 allpass filters. It's recursive architecture allows for a total of 66 peaks. It can also be used as a dispersing filter.",
                    "Peaks", r.sliders[0].tickLabels, "Nests", r.sliders[1].tickLabels);
        definedTypes.push_back (r);
    }
}

// DAMP has slot 1 in all of these records, whatever the other slots hold.
void FilterCatalogue::addCombs()
{
    const auto* cat = &categories[comb];
    {
        FilterTypeRecord r ("Flange", cat, 24);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.selfResonance, true);
        // The ticks use short forms, so setTexts below is given the full words separately, in the
        // same order.
        r.sliders[0] = makeParamDefinition ("TYPE", 1, 2, 0, { "Pos", "Neg" });
        r.sliders[1] = makeParamDefinition ("DAMP", 0, 100, 0, zeroToHundred);
        r.sliders[2] = makeParamDefinition ("CROSS FB", 0, 100, 0, zeroToHundred);
        r.sliders[3] = Def();
        r.setTexts ("Flange is a classic flanger filter. It is made of a comb filter - which is essentially a delay that is fed-back onto itself.",
                    "Types", { "Positive", "Negative" }, "", {});
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Vezeruz", cat, 25);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.selfResonance, true);
        // Each label doubles the one before, so values 1 to 4 read as 1, 2, 4 and 8.
        r.sliders[0] = makeParamDefinition ("POLES", 1, 4, 0, { "1", "2", "4", "8" });
        r.sliders[1] = makeParamDefinition ("DAMP", 0, 100, 0, zeroToHundred);
        r.sliders[2] = Def();
        r.sliders[3] = Def();
        r.setTexts ("Vaccumb is a special high passed comb that is cascaded for an extra pronounced vaccum like effect.",
                    "Poles", { "1", "2", "4", "8" }, "", {});
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Strings", cat, 27);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.linearResonance, false);
        r.sliders[0] = makeParamDefinition ("POSITION", 0, 100, 0, zeroToHundred);
        r.sliders[1] = makeParamDefinition ("DAMP", 0, 100, 0, zeroToHundred);
        r.sliders[2] = makeParamDefinition ("TIMBRE", 0, 100, 0, zeroToHundred);
        r.sliders[3] = makeParamDefinition ("DETUNE", -100, 100, 0, bipolarHundred);
        r.setTexts ("Physicaly modeled strings model based on wavegude synthesis. Warning: This filter might self resonate if audio-rate modulation is applied.",
                    "", oneEmpty, "", {});
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Robo Comb", cat, 26);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.linearResonance, false);
        // Twenty positions, of which only the first of each group has a tick label. Value 11 is
        // place 10, where the group 3:3 begins; the groups start at places 0, 5, 10, 14, 17 and
        // 19.
        r.sliders[0] = makeParamDefinition ("TYPE", 1, 20, 20,
                                            { "1:2", "", "", "", "", "2:2", "", "", "", "", "3:3", "", "", "", "4:4", "", "", "5:5", "", "6:6" });
        // Names every one of the 20 positions, place for place with the tick labels above. Both
        // lists must keep the same length and order, so that for example place 14 is 4:4 in each.
        r.sliders[0].secondLabels = { "1:2", "1:3", "1:4", "1:5", "1:6", "2:2", "2:3", "2:34", "2:5", "2:6",
                                      "3:3", "3:4", "3:5", "3:6", "4:4", "4:5", "4:6", "5:5", "5:6", "6:6" };
        r.sliders[1] = makeParamDefinition ("DAMP", 0, 100, 0, zeroToHundred);
        r.sliders[2] = makeParamDefinition ("SYMMETRY", 0, 100, 0, zeroToHundred);
        r.sliders[3] = makeParamDefinition ("STRETCH", -100, 100, 0, bipolarHundred);
        r.setTexts ("Two layers of comb filters nested within each other's signal path. With six comb filters in each layer for a maximum total of 36 filters.",
                    "Types", { "20 Different topologies" }, "", {});
        definedTypes.push_back (r);
    }
}

// Bypass belongs to this category too, but the constructor builds it and appends it after the
// delays.
void FilterCatalogue::addNonFilters()
{
    const auto* cat = &categories[nonFilters];
    {
        FilterTypeRecord r ("Space", cat, 35);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.linearResonance, false);
        r.sliders[0] = makeParamDefinition ("DIFFUSE", 0, 100, 0, zeroToHundred);
        r.sliders[1] = makeParamDefinition ("DAMP", 0, 100, 0, zeroToHundred);
        r.sliders[2] = makeParamDefinition ("DETUNE", 0, 100, 0, zeroToHundred);
        // The range is not in the unit of the labels: the negative side is labelled with note
        // values, the positive side with plain times, and 0 lies between them.
        r.sliders[3] = makeParamDefinition ("PRE DELAY", -100, 100, 0, { "1/1", "1/8d", "0", "250", "2s" });
        // Repeats the type id given to the constructor of this record.
        r.sliders[3].ownerId = 35;
        r.setTexts ("Space is a unique adaptation of our renowned Skeld Reverb. However, it functions more like a filter than a traditional reverb effect. Lower frequencies provide larger simulated spaces.",
                    "", oneEmpty, "", {});
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Coils", cat, 34);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.linearResonance, false);
        r.sliders[0] = makeParamDefinition ("TWIST", 0, 100, 0, zeroToHundred);
        r.sliders[1] = makeParamDefinition ("DAMP", 0, 100, 0, zeroToHundred);
        r.sliders[2] = makeParamDefinition ("STEREO", 0, 100, 0, zeroToHundred);
        // There are six labels for a range that spans seven whole numbers, so a label's place is
        // not simply the value plus 3.
        r.sliders[3] = makeParamDefinition ("TYPE", -3, 3, 6, { "-8", "-6", "-4", "3", "5", "7" });
        r.setTexts ("Models the behavior of the coils of a physical spring by summing multiple detuned comb filters together.  When the comb filter's frequencies are close together, a characteristic sweep is heard thanks to the rate of the frequency difference between the filters.",
                    "", oneEmpty, "Types", r.sliders[3].tickLabels);
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Decimate", cat, 32);
        r.saturating = true;
        r.setFirstKnob ("CUTOFF", lists.cutoff);
        r.setSecondKnob ("RESONANCE", lists.linearResonance, false);
        r.sliders[0] = makeParamDefinition ("INTRPL", 1, 10, 0, { "Sqr", "Saw", "Stp", "Crv", "Lin", "Smt", "Sin", "Sx3", "Sx5", "Sx7" });
        r.sliders[1] = makeParamDefinition ("SMPL", 1, 4, 4, { "S&H", "SHF", "AV", "AVF" });
        // The range runs downwards, with one place for each whole number from 16 to 1. A label's
        // place is 16 minus the value: 12 is at place 4, 8 at place 8 and 1 at place 15.
        r.sliders[2] = makeParamDefinition ("CRUSH", 16, 1, 0, { "Off", "", "", "", "12", "", "", "", "8", "", "", "", "4", "", "", "1" });
        r.sliders[2].ownerId = 32;
        r.sliders[3] = makeParamDefinition ("POS", 1, 6, 6, { "PrL", "PrE", "PoL", "PoE", "BoL", "BoE" });
        r.setTexts ("Decimator reduces the sample rate with variable interpolators, svarious sample-and-hold techniques and a bitcrusher to impart a gritty and crunchy texture.",
                    "Intrpl", { "10 Interpolation types" }, "Smpl", { "4 Sampling types" });
        definedTypes.push_back (r);
    }
    {
        FilterTypeRecord r ("Raverizer", cat, 36);
        r.saturating = true;
        r.setFirstKnob ("SIZE", lists.cutoff);
        // The only second knob with its own tick list outside Bypass: nine places from 0 to 200 in
        // steps of 25. The first knob keeps the cutoff ticks under the name SIZE.
        r.setSecondKnob ("CABINATE", { "0%", "25", "50", "75", "100%", "125", "150", "175", "200" }, false);
        // Ten models share a range of 0 to 100, so the value is not a model number as it would be
        // with a range of 1 to 10.
        r.sliders[0] = makeParamDefinition ("MODEL", 0, 100, 10, { "Vx3", "S100", "Jm80", "Jc12", "Dlx", "Twd", "Pv5", "Rect", "Bamp", "Bmes" });
        r.sliders[1] = makeParamDefinition ("MIC", 0, 100, 0, { "Near", "Mid", "Far" });
        r.sliders[2] = makeParamDefinition ("GAIN", 0, 100, 0, zeroToHundred);
        r.sliders[3] = makeParamDefinition ("TONE", -2, 2, 0, { "Vintg", "Honk", "Flat", "Smile", "Scoop" });
        r.setTexts ("A guitar and bass amp simulator, with 10 amp models, room-mic simmulation and tone sculting capabilities. The last two amp models are bass amps.",
                    "Type", { "10 Amp models" }, "", {});
        definedTypes.push_back (r);
    }
}

// The definitions and the helper at the top hold what several delays have in common; each block
// then adds its own sliders and texts.
void FilterCatalogue::addDelays()
{
    const auto* cat = &categories[delay];
    const Def damp = makeParamDefinition ("DAMP", 0, 100, 0, zeroToHundred);
    const Def pitch = makeParamDefinition ("PITCH", -24, 24, 0, { "-24", "-12", "0", "12", "24" });
    const Def div = makeParamDefinition ("DIV", 1, 3, 0, { "d", "-", "t" });

    // Returns a record with category, saturation flag and both knobs already set, leaving sliders
    // and texts to the caller. It reads lists through this, so it only works while the constructor
    // has not yet emptied them.
    const auto start = [this, cat] (const char* name, int id, const SA& timeTicks)
    {
        FilterTypeRecord r (name, cat, id);
        r.saturating = true;
        r.setFirstKnob ("TIME", timeTicks);
        r.setSecondKnob ("FEEDBACK", lists.selfResonance, true);
        return r;
    };

    {
        auto r = start ("Zozezidi", 41, lists.zeroTime);
        r.sliders[0] = makeParamDefinition ("LO DAMP", 0, 100, 0, zeroToHundred);
        r.sliders[1] = makeParamDefinition ("HI DAMP", 0, 100, 0, zeroToHundred);
        r.sliders[2] = makeParamDefinition ("CROSS FB", 0, 100, 0, zeroToHundred);
        // Built separately from the shared div because the fourth argument is 3 here and 0 there;
        // range and labels are the same.
        r.sliders[3] = makeParamDefinition ("DIV", 1, 3, 3, { "d", "-", "t" });
        r.setTexts ("A tempo delay that smoothly crossfades between tempo divisions. Modulating the delay time is possible - and it will always stay on time. The feedback path of this delay is clean until -3db at which point it starts to saturate.",
                    "", oneEmpty, "", {});
        definedTypes.push_back (r);
    }
    {
        auto r = start ("Rizarov", 42, lists.time128);
        r.sliders[0] = makeParamDefinition ("PATTERN", 1, 8, 0, { "LR", "X", "LCR", "X", "LCRC", "X", "LLRR", "X" });
        r.sliders[1] = damp;
        // The range runs from 100 down to -100, so LR belongs to the positive end, RL to the
        // negative end and C to 0.
        r.sliders[2] = makeParamDefinition ("STEREO", 100, -100, 0, { "LR", "C", "RL" });
        r.sliders[3] = div;
        r.setTexts ("A tempo-synced ping-pong delay. 'Ping-pong' is a term for a delay where successive repeats alternate between the left and right sides of the stereo picture. Rizarov expands upon this with a number of parameters that let you determine the ping-pong behavior with great precision.",
                    "Pattern", { "8 Delay Patterns" }, "", {});
        definedTypes.push_back (r);
    }
    {
        auto r = start ("RurOrire", 45, lists.time128);
        r.sliders[0] = pitch;
        r.sliders[1] = damp;
        r.sliders[2] = makeParamDefinition ("CROSS FB", 0, 100, 0, zeroToHundred);
        r.sliders[3] = div;
        r.setTexts ("A granular delay that is tempo-synchronized, with pitch shifting capabilities. Use the phase slider to adjust the timing of the reversed grains. The pitch shifter resides within the feedback path allowing for cascading pitch shifting effects.",
                    "", oneEmpty, "", {});
        definedTypes.push_back (r);
    }
    {
        auto r = start ("yaleD opmeT", 46, lists.time128);
        r.sliders[0] = pitch;
        r.sliders[1] = damp;
        // Nine labels, 90 apart, cover two full turns with 0 in the middle.
        r.sliders[2] = makeParamDefinition ("PHASE", -360, 360, 0, { "-360", "-270", "-180", "-90", "0", "90", "180", "270", "360" });
        r.sliders[3] = div;
        r.setTexts ("A granular reverse delay that is tempo-synchronized, with pitch shifting capabilities. Use the phase slider to adjust the timing of the reversed grains. The pitch shifter resides within the feedback path allowing for cascading pitch shifting effects.",
                    "", oneEmpty, "", {});
        definedTypes.push_back (r);
    }
}

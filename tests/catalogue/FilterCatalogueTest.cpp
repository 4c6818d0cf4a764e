/*
 * Checks the filter type table against values written out by hand: names, stepping order,
 * categories, flags, knob labels and slider ranges. The catalogue tests read one shared const
 * FilterCatalogue, mostly by passing an id to typeForId and comparing the record it returns, so
 * they can run in any order. The last two tests build a slider definition and a type record of
 * their own, because they modify them. A deliberate change to the catalogue has to be made in
 * these tables too.
 */
#include "catalogue/FilterCatalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Built on the first call and then shared, so the tests here construct the catalogue once, and not
// during static initialisation. The const reference keeps one test from altering what another
// reads.
const FilterCatalogue& catalogue()
{
    static const FilterCatalogue c;
    return c;
}

// The 26 ids that have a type of their own; the other 38 ids below 64 have to act as Bypass. A new
// type must be added to this set, the name table and the order list together.
const std::set<int> definedIds { 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 16, 19, 24, 25, 26, 27, 32, 34, 35, 36, 41, 42, 45, 46, 63 };
} // namespace

TEST (FilterCatalogue, SixtyFourNamesWithBypassForUnusedIds)
{
    const auto& c = catalogue();
    // ASSERT ends the test on a wrong size, before the loops below index typeNames by id.
    ASSERT_EQ (c.typeNames.size(), 64);
    ASSERT_EQ (c.typesById.size(), 64u);

    const std::pair<int, const char*> named[] = {
        { 0, "Swiss Army Knife" }, { 1, "Bread & Butter" }, { 2, "Evil" }, { 3, "Deep Cutter" }, { 4, "Brick Wall" },
        { 6, "Equalize" }, { 7, "Clear Glass" }, { 8, "Ripples" }, { 9, "Double-Slit" }, { 10, "Dueling Bands" },
        { 12, "Vowel" }, { 16, "Next Phase" }, { 19, "Zazedoded" }, { 24, "Flange" }, { 25, "Vezeruz" },
        { 26, "Robo Comb" }, { 27, "Strings" }, { 32, "Decimate" }, { 34, "Coils" }, { 35, "Space" },
        { 36, "Raverizer" }, { 41, "Zozezidi" }, { 42, "Rizarov" }, { 45, "RurOrire" }, { 46, "yaleD opmeT" }, { 63, "Bypass" }
    };
    for (const auto& [id, name] : named)
    {
        EXPECT_EQ (c.typeNames[id], name) << id;
        EXPECT_EQ (c.typeForId (id).id, id);
    }

    for (int id = 0; id < 64; ++id)
    {
        if (definedIds.count (id) != 0)
            continue;
        // An unused id inside the range gives a record that carries the bypass id, not the id
        // asked for: typeForId (5).id is 63.
        const auto& r = c.typeForId (id);
        EXPECT_EQ (c.typeNames[id], "Bypass") << id;
        EXPECT_EQ (r.name, "Bypass");
        EXPECT_EQ (r.id, 63);
        EXPECT_EQ (r.colour, juce::Colour (0xFF999999));
        // Compares addresses: the record has to point at this catalogue's own "Non Filters" entry,
        // not at an equal copy.
        EXPECT_EQ (r.category, &c.categories[4]);
    }

    // 64 is the first id past the end and -1 lies below the start. Both must return the blankType
    // object itself, hence the address comparison.
    for (int id : { 64, 1000, -1 })
    {
        const auto& r = c.typeForId (id);
        EXPECT_EQ (&r, &c.blankType);
        EXPECT_EQ (r.name, "Bypass");
        EXPECT_EQ (r.description, "Bypass filter, will not affect the sound. allows panning, phase and volume.");
        EXPECT_EQ (r.firstKnobLabel, "--");
        EXPECT_EQ (r.firstKnobModRange, 120);
        EXPECT_EQ (r.firstFeatureValues, juce::StringArray { "" });
    }
}

TEST (FilterCatalogue, DefinitionOrderAndStepping)
{
    const auto& c = catalogue();
    // The definition order is not ascending: 10 and 12 come before 8 and 9, and 27 before 26.
    // Stepping follows this list, so reordering the definitions changes what nextTypeId and
    // previousTypeId return.
    const int order[] = { 0, 1, 2, 3, 4, 6, 7, 10, 12, 8, 9, 16, 19, 24, 25, 27, 26, 35, 34, 32, 36, 41, 42, 45, 46, 63 };
    ASSERT_EQ (c.definedTypes.size(), std::size (order));
    for (size_t i = 0; i < std::size (order); ++i)
        EXPECT_EQ (c.definedTypes[i].id, order[i]) << i;

    // Stepping wraps at both ends, 63 being the last entry and 0 the first.
    EXPECT_EQ (c.nextTypeId (63), 0);
    EXPECT_EQ (c.previousTypeId (0), 63);
    // 10 follows 7 in the list, although 8 is the next defined id by number.
    EXPECT_EQ (c.nextTypeId (7), 10);
    EXPECT_EQ (c.nextTypeId (9), 16);
    EXPECT_EQ (c.previousTypeId (16), 9);
    EXPECT_EQ (c.nextTypeId (25), 27);
    EXPECT_EQ (c.nextTypeId (26), 35);
    EXPECT_EQ (c.previousTypeId (24), 19);
    // 5 is not in the list, so there is no position to step from: next gives the first entry and
    // previous the last.
    EXPECT_EQ (c.nextTypeId (5), 0);
    EXPECT_EQ (c.previousTypeId (5), 63);
}

TEST (FilterCatalogue, CategoriesAndColours)
{
    const auto& c = catalogue();
    const std::pair<const char*, juce::uint32> cats[] = { { "Classic", 0xFFFA7481 }, { "Multi Peak", 0xFFFAC074 },
                                                           { "Phasers", 0xFFDBFA73 }, { "Comb", 0xFF81FA74 },
                                                           { "Non Filters", 0xFF7481FA }, { "Delay", 0xFFC074FA },
                                                           { "Granular", 0xFFFA74DB } };
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ (c.categories[i].name, cats[i].first);
        EXPECT_EQ (c.categories[i].colour, juce::Colour (cats[i].second));
        EXPECT_NE (c.categories[i].iconData, nullptr);
    }

    for (const auto& r : c.definedTypes)
    {
        // "Granular" is present as a category, but no defined type may belong to it.
        EXPECT_NE (r.category, &c.categories[6]) << r.name;
        // Bypass is exempt because it does not take its category's colour: it is grey, 0xFF999999,
        // while "Non Filters" is 0xFF7481FA.
        if (r.id != 63)
            EXPECT_EQ (r.colour, r.category->colour) << r.name;
        // Decoding the icon bytes catches data that is present but yields no shape.
        juce::Path p;
        p.loadPathFromData (r.iconData, (size_t) r.iconSize);
        EXPECT_FALSE (p.isEmpty()) << r.name;
        EXPECT_TRUE (r.textsSet && r.firstKnobLabelSet && r.secondKnobLabelSet) << r.name;
    }
    EXPECT_EQ (c.typeForId (35).iconData, c.categories[4].iconData);
}

TEST (FilterCatalogue, FlagsAndResonanceKnobs)
{
    const auto& c = catalogue();
    // These two sets do not overlap. Type 2 is self-resonating and saturating, type 8 is in
    // neither set and so only saturates, and type 4 does neither.
    const std::set<int> selfResonating { 0, 1, 2, 3, 10, 12, 24, 25, 41, 42, 45, 46 };
    const std::set<int> linear { 4, 6, 7, 63 };
    for (int id : definedIds)
    {
        const auto& r = c.typeForId (id);
        const bool self = selfResonating.count (id) != 0;
        EXPECT_EQ (r.selfResonating, self) << r.name;
        EXPECT_EQ (r.saturating, linear.count (id) == 0) << r.name;
        EXPECT_EQ (r.secondKnobTickCount, self ? 37 : 41) << r.name;
        EXPECT_EQ (r.secondKnobMarkedTicks, self ? 7 : 0) << r.name;
        EXPECT_EQ (r.firstKnobTickCount, 41);
        EXPECT_EQ (r.firstKnobModRange, 120);
        // The label counts fit the tick counts: 37 ticks have 36 gaps for 12 label steps, 3 each,
        // and 41 ticks have 40 gaps for 10 steps, 4 each. Types 36 and 63 do not have to follow
        // this.
        if (id != 36 && id != 63)
            EXPECT_EQ (r.secondKnobTicks.size(), self ? 13 : 11) << r.name;
    }
}

TEST (FilterCatalogue, LabelsPerType)
{
    const auto& c = catalogue();
    struct Row
    {
        int id;
        const char* first;
        const char* second;
        const char* sliderNames[4];
        const char* lastFirstTick;
    };
    const Row rows[] = {
        { 0, "CUTOFF", "RESONANCE", { "TYPE", "POLES", "DRIVE", "" }, "60" },
        { 2, "CUTOFF", "RESONANCE", { "TYPE", "POLES", "DRIVE", "DAMAGE" }, "60" },
        { 6, "FREQUENCY", "Q", { "TYPE", "", "", "GAIN" }, "60" },
        { 12, "CUTOFF", "RESONANCE", { "LIPS", "TONGUE", "DRIVE", "TYPE" }, "60" },
        { 19, "CUTOFF", "RESONANCE", { "NESTS", "PEAKS", "DEPTH", "PINCH" }, "60" },
        { 26, "CUTOFF", "RESONANCE", { "TYPE", "DAMP", "SYMMETRY", "STRETCH" }, "60" },
        { 35, "CUTOFF", "RESONANCE", { "DIFFUSE", "DAMP", "DETUNE", "PRE DELAY" }, "60" },
        { 36, "SIZE", "CABINATE", { "MODEL", "MIC", "GAIN", "TONE" }, "60" },
        { 41, "TIME", "FEEDBACK", { "LO DAMP", "HI DAMP", "CROSS FB", "DIV" }, "0" },
        { 42, "TIME", "FEEDBACK", { "PATTERN", "DAMP", "STEREO", "DIV" }, "128" },
        { 46, "TIME", "FEEDBACK", { "PITCH", "DAMP", "PHASE", "DIV" }, "128" },
    };
    for (const auto& row : rows)
    {
        const auto& r = c.typeForId (row.id);
        EXPECT_EQ (r.firstKnobLabel, row.first) << r.name;
        EXPECT_EQ (r.secondKnobLabel, row.second) << r.name;
        EXPECT_EQ (r.firstKnobTicks[r.firstKnobTicks.size() - 1], row.lastFirstTick) << r.name;
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ (r.sliders[(size_t) s].name, row.sliderNames[s]) << r.name << " slider " << s;
    }

    // Feature rows: copies of slider labels, lists of their own, or a single empty value.
    EXPECT_EQ (c.typeForId (2).secondFeatureValues, (juce::StringArray { "1", "2", "3", "4", "5", "6" }));
    // Slider 1 is labelled with words, so the numbers "1" to "6" above are a separate list and not
    // a copy of its labels.
    EXPECT_EQ (c.typeForId (2).sliders[1].tickLabels[0], "Fizz");
    EXPECT_EQ (c.typeForId (6).secondFeatureCaption, "");
    EXPECT_TRUE (c.typeForId (6).secondFeatureValues.isEmpty());
    EXPECT_EQ (c.typeForId (19).firstFeatureValues, c.typeForId (19).sliders[0].tickLabels);
    EXPECT_EQ (c.typeForId (34).secondFeatureCaption, "Types");
    EXPECT_EQ (c.typeForId (34).secondFeatureValues, c.typeForId (34).sliders[3].tickLabels);
    EXPECT_EQ (c.typeForId (27).firstFeatureValues, juce::StringArray { "" });
    EXPECT_EQ (c.typeForId (36).secondKnobTicks[0], "0%");
    // The two spaces are part of the expected text; tidying the description would fail this check.
    EXPECT_TRUE (c.typeForId (34).description.contains ("together.  When"));
}

TEST (FilterCatalogue, SliderDefinitions)
{
    const auto& c = catalogue();
    struct Row
    {
        int id, slider;
        double start, end;
        int steps;
        // The type's own id or -1. A record's constructor stamps its id on its sliders, but
        // assigning a definition over one replaces that with the definition's ownerId.
        int ownerId;
    };
    // Ranges may run downwards, which makes the length negative: slider 2 of type 32 goes from 16
    // to 1, length -15. The step count does not follow from the range: 1 to 6 and -3 to 3 both
    // have 6.
    const Row rows[] = {
        { 0, 0, 1, 5, 0, -1 }, { 0, 3, 0, 1, -1, -1 }, { 2, 1, 1, 6, 6, -1 }, { 4, 0, 1, 2, 2, -1 },
        { 8, 1, 2, 6, 5, -1 }, { 9, 1, 2, 4, 3, -1 }, { 16, 0, 2, 8, 7, -1 }, { 26, 0, 1, 20, 20, -1 },
        { 32, 2, 16, 1, 0, 32 }, { 32, 1, 1, 4, 4, -1 }, { 34, 3, -3, 3, 6, -1 }, { 35, 3, -100, 100, 0, 35 },
        { 36, 0, 0, 100, 10, -1 }, { 41, 3, 1, 3, 3, -1 }, { 42, 2, 100, -100, 0, -1 }, { 46, 2, -360, 360, 0, -1 },
        { 63, 0, 0, 1, -1, -1 },
    };
    for (const auto& row : rows)
    {
        const auto& d = c.typeForId (row.id).sliders[(size_t) row.slider];
        SCOPED_TRACE (testing::Message() << row.id << " slider " << row.slider);
        EXPECT_EQ (d.start, row.start);
        EXPECT_EQ (d.end, row.end);
        EXPECT_EQ (d.length, row.end - row.start);
        // Exact comparison works because the bounds are whole numbers that float holds without
        // rounding.
        EXPECT_EQ (d.lengthFloat, (float) row.end - (float) row.start);
        EXPECT_EQ (d.steps, row.steps);
        EXPECT_EQ (d.ownerId, row.ownerId);
    }

    const auto& robo = c.typeForId (26).sliders[0];
    EXPECT_EQ (robo.tickLabels.size(), 20);
    EXPECT_EQ (robo.secondLabels.size(), 20);
    EXPECT_EQ (robo.tickLabels[1], "");
    EXPECT_EQ (robo.secondLabels[7], "2:34");
    EXPECT_EQ (c.typeForId (0).sliders[0].secondLabels, c.typeForId (0).sliders[0].tickLabels);
    EXPECT_EQ (c.typeForId (6).sliders[3].tickLabels[2], "18db");
}

TEST (FilterParamDefinition, CopyRecomputesLengths)
{
    auto d = makeParamDefinition ("X", 2.0, 7.25, 0, { "a" });
    // Spoils the derived fields on purpose. The copy must work them out again from start and end,
    // 7.25 - 2.0 = 5.25, while ownerId and name are carried over as they are.
    d.length = 99.0;
    d.lengthFloat = 99.0f;
    d.startFloat = 42.0f;
    d.ownerId = 5;
    const FilterParamDefinition copy (d);
    EXPECT_EQ (copy.length, 5.25);
    EXPECT_EQ (copy.lengthFloat, 5.25f);
    EXPECT_EQ (copy.startFloat, 2.0f);
    EXPECT_EQ (copy.ownerId, 5);
    EXPECT_EQ (copy.name, "X");
}

TEST (FilterTypeRecord, ConstructorDefaultsAndKnobs)
{
    FilterCategory cat { "Cat", juce::Colour (0xFF112233), nullptr, 0 };
    FilterTypeRecord r ("T", &cat, 17);
    EXPECT_TRUE (r.description.isEmpty());
    EXPECT_EQ (r.firstKnobTickCount, 41);
    EXPECT_EQ (r.secondKnobTickCount, 41);
    // A new record starts at 1, while the defined catalogue types have 120, so the range has to be
    // set after construction.
    EXPECT_EQ (r.firstKnobModRange, 1);
    EXPECT_EQ (r.secondKnobMarkedTicks, 0);
    EXPECT_FALSE (r.selfResonating || r.saturating);
    for (const auto& s : r.sliders)
        EXPECT_EQ (s.ownerId, 17);
    EXPECT_EQ (r.colour, cat.colour);

    // Assignment takes the owner from the right-hand side, so the 17 stamped by the constructor is
    // lost.
    r.sliders[0] = FilterParamDefinition();
    EXPECT_EQ (r.sliders[0].ownerId, -1);

    // The second call must undo the first completely: tick count, marked ticks and flag all return
    // to their constructor values.
    r.setSecondKnob ("R", {}, true);
    r.setSecondKnob ("R", {}, false);
    EXPECT_EQ (r.secondKnobTickCount, 41);
    EXPECT_EQ (r.secondKnobMarkedTicks, 0);
    EXPECT_FALSE (r.selfResonating);
}

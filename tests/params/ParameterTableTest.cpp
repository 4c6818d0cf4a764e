/*
 * Checks the static parameter table without building a processor: ids and indices, group sizes,
 * flags, special defaults and the sequencer patterns. The rows are read in two orders. Creation
 * order is the list of rows itself, while host order is a list of pointers to rows arranged group
 * by group. Hosts can refer to a parameter by its index or its id, so a row added to one group
 * shifts the index of everything registered after it.
 */
#include "params/ParameterRow.h"
#include "params/VelaParamModulators.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Id, name and label are separate texts and may differ: index 16 has the id "F1  Type", the name
// "F1  Slider A" and the label "Type".
struct IndexCase
{
    int index;
    // Compared character by character, so leading spaces, double spaces and dots belong to the id.
    const char* id;
    const char* name;
    const char* label;
};

// Host indices, IDs, names and labels the plug-in must keep.
const IndexCase indexCases[] = {
    { 0, " Filter Routing", " Filter Routing", "Routing" },
    { 5, ".Power Btn", " Power", "Power" },
    { 6, " Voice Retrig", " Voice Retrig", "Voice Retrig" },
    { 10, ".Panic", " Panic", "Panic" },
    { 11, "F1 Filter Power", "F1 Filter Power", "Filter Power" },
    { 12, "F1 Selected Filter", "F1 Selected Filter", "Selected Filter" },
    { 14, "F1  Cutoff", "F1  Cutoff", "F1  Cutoff" },
    { 16, "F1  Type", "F1  Slider A", "Type" },
    { 18, "F1  Bandwidth", "F1  Slider C", "Depth" },
    { 53, "F1 Cutoff Mod 1 Stereo", "F1 Cutoff Mod 1 Stereo", "Cutoff Mod 1 Stereo" },
    { 56, "F1 Poles Mod 1 Stereo", "F1 Slider B Mod 1 Stereo", "Poles Mod 1" },
    { 59, "F1 Filter In Mod 1 Stereo", "F1 Filter In Mod 1 Stereo", " Filter In Mod 1" },
    { 269, "F1  Cutoff Mod1 Left", "F1  Cutoff Mod1 Left", "Cutoff Mod1 Left" },
    { 270, "F1  Resonance Mod1 Left", "F1  Resonance Mod1 Left", "Resonance Mod1" },
    { 279, "F1  Cutoff Mod1 Right", "F1  Cutoff Mod1 Right", "Cutoff Mod1 Right" },
    { 748, "F3  Wet Mod8 Right", "F3  Wet Mod8 Right", "Wet Mod8" },
    { 749, "M1  Meta Knob", "M1  Meta Knob", "Meta Knob" },
    { 753, "M1 Meta Knob Mod 1", "M1 Meta Knob Mod 1", "Meta X-mod1" },
    { 845, "M1 Follower A", "M1 Follower A", "Attack" },
    { 934, "M1  Seq Sync", "M1  Seq Tempo", "Tempo" },
    { 1061, "M1 Seq Step1", "M1 Seq Step1", "Step 1" },
    { 1189, "M1  Rand Retrig", "M1  Rand Retrig", "Retrig" },
    { 1190, "M1  Rand Sync", "M1  Rand Tempo", "Tempo" },
    { 1205, "M1 Rand Rate Mod 8", "M1 Rand Rate Mod 8", "Rate Xmod8" },
    { 1206, "M2  Rand Retrig", "M2  Rand Retrig", "Retrig" },
    { 1324, "M8 Rand Rate Mod 8", "M8 Rand Rate Mod 8", "Rate Xmod8" },
    { 1325, "MG Pitch Detector Glide", "MG Pitch Detector Glide", "Glide" },
    { 1328, "MG Pitch Detector Boost", "MG Pitch Detector Boost", "Boost" },
    { 1329, "Slot 1 Mod 2", "Slot 1 Mod 2", "X-mod 2" },
    { 1385, "M1  Mod. Power", "M1  Mod. Power", "Power" },
    { 1401, "MG Main Out Mod1 Stereo", "MG Main Out Mod1 Stereo", "MG  Main Out Mod1" },
    { 1417, "MG Main Out Mod1 Left", "MG Main Out Mod1 Left", "MG Main Out Mod1 Left" },
    { 1449, " Selected Tab", " Selected Tab", "Selected Tab" },
    { 1450, " Expanded Modslot", " Expanded Modslot", "Expanded Modslot" },
    { 1451, "M1  Osc Coarse", "M1  Osc Coarse", "Coarse" },
    { 1463, "M1 Osc Coarse Mod 1", "M1 Osc Coarse Mod 1", "Coarse Xmod1" },
    { 1930, "M8 Osc Pan Send Mod 8", "M8 Osc Pan Send Mod 8", "Pan Send Xmod8" },
};
} // namespace

TEST (ParameterTable, HasEveryParameterOnceInHostOrder)
{
    const auto host = ParameterTable::hostOrder();
    // Asserted first because the cases below index the list directly, up to 1930.
    ASSERT_EQ ((int) host.size(), ParameterTable::expectedCount);

    std::set<juce::String> ids;
    for (const auto* s : host)
        EXPECT_TRUE (ids.insert (s->id).second) << "duplicate ID \"" << s->id << "\"";

    for (const auto& c : indexCases)
    {
        SCOPED_TRACE (c.index);
        EXPECT_EQ (host[(size_t) c.index]->id, juce::String (c.id));
        EXPECT_EQ (host[(size_t) c.index]->name, juce::String (c.name));
        EXPECT_EQ (host[(size_t) c.index]->label, juce::String (c.label));
    }
}

TEST (ParameterTable, GroupSizesMatchTheRegistrationTable)
{
    // Entry i belongs to the group at registrationOrder()[i]. The running sum gives each group's
    // first host index: 11 + 3 * 14 = 53 is the first stereo mode, 53 + 3 * 72 = 269 the first
    // filter depth, and 269 + 3 * 160 = 749 the first meta knob.
    const int expected[] = { 11, 14, 14, 14, 72, 72, 72, 160, 160, 160, 96, 32, 40, 16, 128, 128, 136, 4, 56, 16, 16, 32, 2, 480 };
    const auto& order = ParamGroupInfo::registrationOrder();
    ASSERT_EQ ((int) order.size(), ParamGroupInfo::numGroups);
    for (size_t i = 0; i < order.size(); ++i)
    {
        int n = 0;
        // Goes through the whole list for each group, since creation order does not follow the
        // order of the groups.
        for (const auto& s : ParameterTable::creationOrder())
            n += s.group == order[i] ? 1 : 0;
        EXPECT_EQ (n, expected[i]) << ParamGroupInfo::groupId (order[i]);
    }
    EXPECT_EQ (ParamGroupInfo::groupId (order.front()), "Global");
    EXPECT_EQ (ParamGroupInfo::groupId (order.back()), "Oscillator");
    EXPECT_EQ (ParamGroupInfo::groupName (ParamGroupInfo::pitchDetect), "Pitch Detect");
    // The argument counts filters from zero, so 2 means F3 here and 1 means F2 below.
    EXPECT_EQ (ParamGroupInfo::groupId (ParamGroupInfo::destinationGroup (2)), "g_modDestinations[F3]");
    EXPECT_EQ (ParamGroupInfo::groupName (ParamGroupInfo::stereoModeGroup (1)), "Mod Amount F2 Stereo");
}

TEST (ParameterTable, CreationStartsWithTheFilterSlotsAndEndsWithThePitchDetector)
{
    // The first row created is not the first for the host: "F1 Filter Power" has host index 11,
    // and the last one created has index 1328. The two orders cannot stand in for each other.
    const auto& all = ParameterTable::creationOrder();
    EXPECT_EQ (all.front().name, "F1 Filter Power");
    EXPECT_EQ (all.back().name, "MG Pitch Detector Boost");
}

TEST (ParameterTable, FlagsAndSpecialDefaults)
{
    int locked = 0, notAutomatable = 0, meta = 0;
    for (const auto& s : ParameterTable::creationOrder())
    {
        locked += s.locked ? 1 : 0;
        notAutomatable += s.automatable ? 0 : 1;
        meta += s.meta ? 1 : 0;
    }
    EXPECT_EQ (locked, 4);
    EXPECT_EQ (notAutomatable, 5);
    // 216 and 16 are the sizes of the stereo mode groups, 3 * 72 for the filters and 16 for the
    // main outputs.
    EXPECT_EQ (meta, 216 + 16 + 8 + 8);

    const auto host = ParameterTable::hostOrder();
    // The return type is spelled out because a lambda would otherwise return a copy of the row
    // instead of a reference.
    auto byId = [&] (const char* id) -> const ParameterRow&
    {
        for (const auto* s : host)
            if (s->id == id)
                return *s;
        ADD_FAILURE() << "missing " << id;
        return *host.front();
    };

    EXPECT_EQ (byId ("F1 Filter Power").defaultValue, 1.0);
    EXPECT_EQ (byId ("F2 Filter Power").defaultValue, 0.0);
    EXPECT_EQ (byId ("M3  Selected Modulator").defaultValue, 2.0);
    EXPECT_EQ (byId (" Wet").defaultValue, 0.5);
    // Starting value and default are separate columns: Wet starts at practically 1.0 but reports
    // 0.5 as its default.
    EXPECT_EQ (byId (" Wet").value, 0.9999999776482582);
    // This is the single-precision 0.07 written out as a double. The comparison is exact, so a
    // plain 0.07 would fail.
    EXPECT_EQ (byId ("M4 Envelope A").defaultValue, 0.07000000029802322);
    EXPECT_EQ (byId ("M4 Envelope R").defaultValue, 0.30000001192092896);
    EXPECT_EQ (byId ("M4 Follower A").defaultValue, 0.20000000298023224);
    EXPECT_EQ (byId ("M1  Seq Rate").defaultValue, 0.3400000035762787);
    EXPECT_EQ (byId ("M2 Seq Step5").defaultValue, 1.0);
    EXPECT_EQ (byId ("M2 Seq Step13").defaultValue, -1.0);
    // A step default comes from a 0 to 1 figure v as 2v - 1, here -0.92388. Step 14 on the other
    // side of the trough gives -0.923879, so the two are not exact mirror images and must not be
    // made equal.
    EXPECT_EQ (byId ("M2 Seq Step12").defaultValue, 2.0 * 0.03806 - 1.0);
    EXPECT_EQ (byId ("M2 Seq Step14").defaultValue, 2.0 * 0.0380605 - 1.0);
    // From 0 to 2400 in ones, with both ends counted.
    EXPECT_EQ (byId (" Wheel Up").steps, 2401);
}

TEST (ShapeSequencerPatterns, GivenRowsAndValueRange)
{
    // A row holds sixteen steps at indices 0 to 15 and one further value at index 16. Row 20 shows
    // the split: its ramp i / 15 ends at 1.0, then 0.25 follows.
    const auto& t = shapeSequencerPatterns();
    EXPECT_EQ (t[0][4], 1.0);
    EXPECT_EQ (t[0][16], 0.0);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ (t[20][(size_t) i], i / 15.0);
    EXPECT_EQ (t[20][16], 0.25);

    const double row30[] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0.5 };
    const double row50[] = { 1, 0, 0.75, 0, 0.5, 0, 0.25, 0.5, 1, 0, 0.75, 0, 0.5, 0, 0.25, 0.5, 0.5 };
    for (int i = 0; i < 17; ++i)
    {
        EXPECT_EQ (t[30][(size_t) i], row30[i]);
        EXPECT_EQ (t[50][(size_t) i], row50[i]);
    }

    // Patterns are stored in the normalised range although the steps run from -1 to 1, so a
    // bipolar figure entered here would be caught. A NaN fails as well, since both comparisons are
    // false for it.
    for (const auto& r : t)
        for (double v : r)
            EXPECT_TRUE (v >= 0.0 && v <= 1.0);

}

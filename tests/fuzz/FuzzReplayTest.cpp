// Replays the fuzz targets' seed corpora and the hostile inputs through the targets' own entry
// points, so a reader that breaks on one of them fails here (and under the sanitizer build).
#include "FuzzEntryPoints.h"
#include "harness/Fixtures.h"
#include "harness/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
fuzzing::Session& session()
{
    static fuzzing::Session s;
    return s;
}

class FuzzReplay : public testing::TestWithParam<std::string>
{
public:
    static void TearDownTestSuite() { pumpMessages (20); }
};

TEST_P (FuzzReplay, EverySeedPasses)
{
    const auto folder = fixtures::fuzzCorpus().getChildFile (GetParam());
    const auto seeds = folder.findChildFiles (juce::File::findFiles, false);
    EXPECT_FALSE (seeds.isEmpty()) << "no seeds in " << folder.getFullPathName();
    for (const auto& seed : seeds)
        EXPECT_EQ (session().run (GetParam(), fixtures::bytesOf (seed)), "") << seed.getFileName();
}

INSTANTIATE_TEST_SUITE_P (Targets, FuzzReplay, testing::ValuesIn (fuzzing::Session::targetNames()),
                          [] (const auto& info)
                          {
                              auto name = info.param;
                              std::replace (name.begin(), name.end(), '-', '_');
                              return name;
                          });

// Restored into the instance that saved it, this state once saved a lower resonance: the type's
// resonance range arrived after the resonance.
TEST (FuzzReplayRegressions, HostStateWhoseTypeLimitsItsResonance)
{
    const auto seed = fixtures::bytesOf (fixtures::fuzzCorpus().getChildFile ("host-state/state2.json"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (session().run ("host-state", seed), "") << "round " << i;
}

TEST (FuzzReplayHostileInputs, EachPassesTheReaderItBroke)
{
    const std::pair<const char*, const char*> cases[] = {
        { "bom-only.preset", "preset-text" },
        { "bom-only.preset", "host-state" },
        { "bom-only-entry.zip", "zip-import" },
        { "favorites-bom-only.txt", "favourites" },
        { "favourites-roundtrip.txt", "favourites" },
        { "pinned-tags-bom-only.json", "pinned-tags" },
        { "scala-huge-period-float-cast.scl", "scala" },
        { "scala-long-exponent.scl", "scala" },
        { "preferences-leading-nul.prf", "preferences" },
    };
    for (const auto& [file, target] : cases)
        EXPECT_EQ (session().run (target, fixtures::bytesOf (fixtures::hostileInput (file))), "") << file << " through " << target;

    for (const char* typed : { "nan", "inf", "-inf", "1e9999999999", "NaN dB", "-1e400 %" })
        EXPECT_EQ (session().run ("typed-text", typed), "") << typed;
}
} // namespace

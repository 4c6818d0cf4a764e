#include "catalogue/PublishedFilterType.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

namespace
{
const FilterCatalogue& catalogue()
{
    static const FilterCatalogue c;
    return c;
}
} // namespace

TEST (PublishedFilterType, EveryIdGivesItsRecordAndBackItsId)
{
    PublishedFilterType type (catalogue());
    EXPECT_EQ (type.typeId(), FilterCatalogue::bypassId) << "starts on the blank type";

    struct Case
    {
        int id, publishedId;
        const FilterTypeRecord* record;
        double ceiling;
    };
    const auto& c = catalogue();
    const Case cases[] = {
        { 2, 2, &c.typesById[2], 1.2 },
        { 4, 4, &c.typesById[4], 1.0 },
        // Ids without a type share the blank record's contents, yet keep their own id.
        { 57, 57, &c.typesById[57], 1.0 },
        { 5, 5, &c.typesById[5], 1.0 },
        { 63, 63, &c.typesById[63], 1.0 },
        // Ids outside the catalogue read the blank record, whose id is the bypass id.
        { 64, 63, &c.blankType, 1.0 },
        { -7, 63, &c.blankType, 1.0 },
    };
    for (const auto& k : cases)
    {
        type.publish (k.id);
        EXPECT_EQ (&type.record(), k.record) << k.id;
        EXPECT_EQ (type.typeId(), k.publishedId) << k.id;
        EXPECT_DOUBLE_EQ (type.resonanceCeiling(), k.ceiling) << k.id;
    }
}

TEST (PublishedFilterType, ValuesNameTheirTypeByRounding)
{
    PublishedFilterType type (catalogue());
    std::atomic<double> value;
    const std::pair<double, int> cases[] = { { 12.4, 12 }, { 12.5, 13 }, { 1.5e9, 63 }, { std::numeric_limits<double>::quiet_NaN(), 63 } };
    for (const auto& [v, id] : cases)
    {
        value = v;
        type.publishFrom (value);
        EXPECT_EQ (type.typeId(), id) << v;
    }
}

// Two writers each store a value and publish from it, started together round after round: the record
// left published is always that of the value left stored.
TEST (PublishedFilterType, TwoWritersLeaveTheRecordOfTheValueLeftStored)
{
    PublishedFilterType type (catalogue());
    std::atomic<double> value { 0.0 };
    constexpr int rounds = 20000;
    std::atomic<int> round { -1 }, done { 0 };

    const auto writer = [&] (int which)
    {
        for (int r = 0; r < rounds; ++r)
        {
            while (round.load() < r)
                std::this_thread::yield();
            value.store ((r + which) % 2 == 0 ? 2.0 : 57.0);
            type.publishFrom (value);
            done.fetch_add (1);
        }
    };
    std::thread a (writer, 0), b (writer, 1);

    int disagreements = 0;
    for (int r = 0; r < rounds; ++r)
    {
        round.store (r);
        while (done.load() < 2 * (r + 1))
            std::this_thread::yield();
        if (&type.record() != &catalogue().typeForId (filterTypeIdOf (value.load())))
            ++disagreements;
    }
    a.join();
    b.join();
    EXPECT_EQ (disagreements, 0);
}

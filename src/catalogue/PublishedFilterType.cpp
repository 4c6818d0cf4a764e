#include "PublishedFilterType.h"

PublishedFilterType::PublishedFilterType (const FilterCatalogue& c) noexcept
    : catalogue (c), published (&c.typeForId (FilterCatalogue::bypassId))
{
}

void PublishedFilterType::publish (int typeId) noexcept
{
    published.store (&catalogue.typeForId (typeId));
}

void PublishedFilterType::publishFrom (const std::atomic<double>& value) noexcept
{
    // Two writers may each store a value and publish its record; the one that read its value first can
    // publish last, leaving a record that is not the value's. So every writer reads the value again after
    // its store and publishes again until the two agree. All four operations are sequentially
    // consistent: whichever store of the record comes last in their single order is followed by a read
    // of the value that comes after every store of the value (a writer stores its value before it
    // publishes), so that writer sees the value left stored and ends on its record.
    const FilterTypeRecord* record = recordOf (value.load());
    for (;;)
    {
        published.store (record);
        const FilterTypeRecord* again = recordOf (value.load());
        if (again == record)
            return;
        record = again;
    }
}

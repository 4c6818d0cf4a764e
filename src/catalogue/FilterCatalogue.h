#pragma once

#include "catalogue/FilterTypeRecord.h"

#include <vector>

/** The compiled-in table of filter types: seven categories, the defined types in definition order,
    a record for each of the 64 type ids (Bypass for ids without a type of their own) and their names.
    Built once with the processor and read-only afterwards, so any thread may read it without a lock. */
class FilterCatalogue
{
public:
    static constexpr int numTypeIds = 64;
    static constexpr int bypassId = 63;

    FilterCatalogue();
    FilterCatalogue (const FilterCatalogue&) = delete; // records point into categories
    FilterCatalogue& operator= (const FilterCatalogue&) = delete;

    /** The record of a type id: 0..63 by id; any other id reads the blank (Bypass) record. */
    const FilterTypeRecord& typeForId (int id) const noexcept;

    /** The id of a record of this catalogue: its place in typesById (ids without a type of their own
        share the blank record's contents, not its address), or the record's own id for any other. */
    int idOf (const FilterTypeRecord& record) const noexcept;

    /** Stepping through definedTypes (wrapping); an id not in the list steps to the first (next) or
        the last (previous) entry. */
    int nextTypeId (int id) const noexcept;
    int previousTypeId (int id) const noexcept;

    /** Position of an id in definedTypes, or -1. */
    int definitionIndexOf (int id) const noexcept;

    std::array<FilterCategory, 7> categories;
    std::vector<FilterTypeRecord> definedTypes;
    std::vector<FilterTypeRecord> typesById;
    juce::StringArray typeNames;
    FilterTypeRecord blankType;

private:
    void addClassic();
    void addMultiPeak();
    void addPhasers();
    void addCombs();
    void addNonFilters();
    void addDelays();

    struct Lists
    {
        juce::StringArray cutoff, selfResonance, linearResonance, zeroTime, time128, none;
    };
    Lists lists;
};

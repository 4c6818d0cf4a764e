#pragma once

#include "catalogue/FilterCatalogue.h"

#include <atomic>
#include <cmath>

/** The type id a type selector's value names: floor (value + 0.5); -1 when the value is not finite.
    Ids outside 0..63 read the catalogue's blank record. */
inline int filterTypeIdOf (double value) noexcept
{
    const double n = std::floor (value + 0.5);
    if (! std::isfinite (n))
        return -1;
    return (int) (n < -1.0 ? -1.0 : (n > 1.0e6 ? 1.0e6 : n));
}

/** One filter slot's type, published whole: an atomic pointer to one of the catalogue's records. The
    record holds the four slider definitions and the self-resonance that sets the resonance range, and
    its place in the catalogue gives the type id, so every reader (the sliders, the resonance, the slot
    and its builder, the editor) sees one type, never parts of two. Publishing neither locks nor
    allocates: any thread may publish, the audio thread included. The catalogue outlives this. */
class PublishedFilterType
{
public:
    /** Starts on the record of the blank type id. */
    explicit PublishedFilterType (const FilterCatalogue& catalogue) noexcept;

    /** Publishes the record of a type id. For a type with one writer (a slot of its own, tests, tools). */
    void publish (int typeId) noexcept;

    /** Publishes the record of the type that a selector value names. Call it after storing the value
        (sequentially consistent): when several threads store and publish at once, the record left
        published is that of the value left stored. */
    void publishFrom (const std::atomic<double>& value) noexcept;

    /** The published record (sequentially consistent, for the same reason). */
    const FilterTypeRecord& record() const noexcept { return *published.load(); }
    /** The id of the published record. */
    int typeId() const noexcept { return catalogue.idOf (record()); }
    /** End of the resonance range of the published record: 1.2 self-resonating, else 1.0. */
    double resonanceCeiling() const noexcept { return resonanceCeilingFor (record().selfResonating); }

    const FilterCatalogue& getCatalogue() const noexcept { return catalogue; }

private:
    const FilterTypeRecord* recordOf (double value) const noexcept { return &catalogue.typeForId (filterTypeIdOf (value)); }

    const FilterCatalogue& catalogue;
    std::atomic<const FilterTypeRecord*> published;

    JUCE_DECLARE_NON_COPYABLE (PublishedFilterType)
};

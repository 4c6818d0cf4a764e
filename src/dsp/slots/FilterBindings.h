#pragma once

#include "dsp/filters/FilterBaseClass.h"

#include <memory>

struct TransportInfo;

/** The slot values one channel's filter binds (pointers into the slot, valid for the slot's life). */
struct SlotChannelValues
{
    const double* input = nullptr;   // the channel's filter input
    double* output = nullptr;        // the channel's filter output
    const double* cutoffKnob = nullptr;
    const double* cutoffBipolar = nullptr;
    const double* cutoffNormalised = nullptr;
    const double* resonance = nullptr;
    const double* sliderA = nullptr;
    const double* sliderB = nullptr;
    const double* sliderC = nullptr;
    const double* sliderD = nullptr;
};

/** What a binding entry may hand the filters it builds. */
struct FilterBuildContext
{
    SlotChannelValues channel[2];
    const double* reverbQuarter = nullptr;  // the slot's constant 0.25
    const double* reverbMinusOne = nullptr; // the slot's constant -1.0
    DelayMemoryPool* pool = nullptr;
    const TransportInfo* transport = nullptr;
};

struct FilterPair
{
    std::unique_ptr<FilterBaseClass> left, right;
};

/** One row of the builder's table: how to build and bind the pair of a type id. */
struct FilterClassBinding
{
    int typeId = -1;
    FilterPair (*build) (const FilterBuildContext&) = nullptr;
    bool usesDelayPool = false;
    int oversamplingPolicy = 0; // 0 full rate, 1 host rate, 2 half rate
    const char* className = "BlankFilter";
    /** Doubles the pair takes from the pool when its filters run at factor x sampleRate (null: none). */
    int (*delayMemory) (int factor, double sampleRate) = nullptr;
};

namespace filterbindings
{
/** The row for a type id, or nullptr when the id builds the blank filter. */
const FilterClassBinding* find (int typeId) noexcept;

/** As find (typeId), in another table of count rows. */
const FilterClassBinding* find (const FilterClassBinding* rows, int count, int typeId) noexcept;

/** The sub-samples per host sample that a type of this policy runs at, for a voice factor. */
int effectiveFactor (int policy, int voiceFactor) noexcept;

/** Doubles of delay memory the pair of a row takes at a voice factor and host rate (0 for rows that
    do not use the pool, and for no row). */
int delayMemoryFor (const FilterClassBinding* row, int voiceFactor, double sampleRate) noexcept;

/** The most any row of a table takes at a voice factor and host rate: what a slot's pool holds so that
    no type change has to wait for memory. */
int largestDelayMemory (const FilterClassBinding* rows, int count, int voiceFactor, double sampleRate) noexcept;

/** The builder's own table. */
const FilterClassBinding* table() noexcept;
int tableSize() noexcept;

/** A pass-through pair bound to the slot's filter input and output values. */
FilterPair buildBlank (const FilterBuildContext& context);

/** Constructs both instances, then calls bind (self, other, channelValues, channelIndex) for the left
    and the right one, so that partner pointers into the other instance can be set. */
template <typename FilterClass, typename Bind>
FilterPair makePair (const FilterBuildContext& context, Bind&& bind)
{
    auto left = std::make_unique<FilterClass>();
    auto right = std::make_unique<FilterClass>();
    bind (*left, *right, context.channel[0], 0);
    bind (*right, *left, context.channel[1], 1);
    return { std::move (left), std::move (right) };
}
} // namespace filterbindings

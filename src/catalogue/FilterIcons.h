#pragma once

#include <cstdint>

namespace filtericons
{
/** A type's icon: a juce::Path in serialised form (juce::Path::loadPathFromData reads it). */
struct Icon
{
    const unsigned char* data = nullptr;
    std::int64_t size = 0;
};

/** The icon of a type id (0..63); ids without a drawing of their own share the Bypass icon. The data
    lives for the whole program. */
Icon iconForId (int id) noexcept;
} // namespace filtericons

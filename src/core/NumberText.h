#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

/** Numbers read from outside text (typed values, tuning files), without regard to the locale. */
namespace NumberText
{
/** atoi without overflow: white space, one sign, digits; saturates at the int range. */
int readInt (const juce::String& text) noexcept;

/** The number at the start of outside text after white space, read from a copy of at most 64
    characters without regard to the locale: one sign, digits, a point, an exponent, or the words
    inf, infinity and nan. An exponent beyond the double range gives an infinity (or zero when
    negative); text without a number gives 0. */
double readNumber (const juce::String& text) noexcept;
double readNumber (std::string_view text) noexcept;
inline constexpr int maxNumberChars = 64;
} // namespace NumberText

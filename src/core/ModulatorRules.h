#pragma once

#include <array>
#include <cstddef>
#include <limits>

/** Rules shared by the modulator kinds: the glide smoother and the scale table. */
namespace modulator
{
using ScaleTable = std::array<std::array<double, 12>, 25>;

/** 25 rows of semitone slot -> scale degree; row 0 repeats row 1. */
const ScaleTable& scaleTable() noexcept;

/** Names of the "Meta Quantize" values 0..29 ("Rand Quantize" uses the first 25). */
const char* quantizeName (int index) noexcept;

/** One-pole glide: k = 1 / (g^3 sr + 1); time constant about g^3 seconds. */
struct Glide
{
    double state = 0.0;

    double process (double input, double glide, double sampleRate) noexcept
    {
        // The coefficient is worked out again only when the glide time or the rate moved.
        if (! (glide == lastGlide && sampleRate == lastRate))
        {
            lastGlide = glide;
            lastRate = sampleRate;
            k = 1.0 / (glide * glide * glide * sampleRate + 1.0);
            rest = 1.0 - k;
        }
        state = k * input + rest * state;
        return state;
    }

    double lastGlide = std::numeric_limits<double>::quiet_NaN(), lastRate = 0.0;
    double k = 1.0, rest = 0.0;
};

/** Bend of the smoothed pitch wheel (-1..1) in note-pitch units, by the range of its direction; NaN bends nothing. */
inline double wheelBend (double wheel, double up, double down) noexcept
{
    if (wheel >= 0.0)
        return wheel * up * 0.1;
    if (wheel < 0.0)
        return wheel * down * 0.1;
    return 0.0;
}

/** Frequency of MIDI note 76 in equal temperament at 440 Hz; pitch sources measure octaves from it. */
constexpr double note76Frequency = 659.2551138257398;
} // namespace modulator

#pragma once

#include "ui/filters/FilterVisualBase.h"

#include <cmath>

/** The snapshot fields as the figure pictures read them: finite and inside their ranges even when a
    picture is handed values the painter did not sanitise, so no NaN reaches a path or an index. */
struct PictureInputs
{
    float cut, res, r, sA, sB, sC, sD, D2;
    float W, H, hW, hH;

    explicit PictureInputs (const FilterVisualBase& v) noexcept
        : cut (unit (v.cutoff)),
          res (finite (v.resonance) ? juce::jlimit (0.0f, FilterVisualSnapshot::maxResonance, v.resonance) : 0.0f),
          r (res * 0.8333333f),
          sA (unit (v.paramA)),
          sB (unit (v.paramB)),
          sC (unit (v.paramC)),
          sD (unit (v.paramD)),
          D2 (sD * 2.0f - 1.0f),
          W (side (v.areaWidth)),
          H (side (v.areaHeight)),
          hW (W * 0.5f),
          hH (H * 0.5f)
    {
    }

    /** False when the drawing area is empty: the pictures then draw nothing. */
    bool hasArea() const noexcept { return W > 0.0f && H > 0.0f; }

    static bool finite (float x) noexcept { return std::isfinite (x); }
    static float unit (float x) noexcept { return finite (x) ? juce::jlimit (0.0f, 1.0f, x) : 0.0f; }

    /** A drawing-area side, bounded like the painter's sizes so step counts stay small. */
    static float side (float x) noexcept
    {
        return finite (x) ? juce::jlimit (-8.0f, FilterVisualSnapshot::maxSize - 8.0f, x) : 0.0f;
    }

    /** A table row from a real-valued position: truncated, clamped to 0..last (0 when not finite). */
    static int row (float position, int last) noexcept
    {
        if (! finite (position))
            return 0;
        return (int) juce::jlimit (0.0f, (float) last, position);
    }

    /** An alpha byte from a 0..1 amount (clamped, rounded). */
    static juce::uint8 alphaByte (float amount) noexcept
    {
        return (juce::uint8) juce::roundToInt (unit (amount) * 255.0f);
    }
};

/*
 * Draws a small icon for each of the 64 type ids and hands it out as serialised path data.
 * drawingFor picks a formula for the id, curve samples it into a polyline, and IconTable strokes
 * that line and writes the outline into a memory block. The table is built whole on the first
 * request and kept until the program exits, so iconForId only looks up a block and returns a
 * pointer into it.
 */
#include "FilterIcons.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>
#include <functional>

namespace
{
// Icons are drawn as small response-like strokes in a 24 x 24 box and stored as stroked outlines.
constexpr float box = 24.0f;

// Samples y at points + 1 places over 0 to 1 and maps them into the box with a margin of 2. Screen
// y grows downwards, so a value of 0 lands at 22, 0.5 at 12 and 1 at 2.
juce::Path curve (const std::function<float (float)>& y, int points = 48)
{
    juce::Path p;
    for (int i = 0; i <= points; ++i)
    {
        const float x = (float) i / (float) points;
        // Formulas may leave the range 0 to 1, as falling slopes do; the limit keeps them inside
        // the margin.
        const float v = juce::jlimit (0.0f, 1.0f, y (x));
        const juce::Point<float> pt (2.0f + x * (box - 4.0f), box - 2.0f - v * (box - 4.0f));
        if (i == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }
    return p;
}

// A bell shape that reaches height at the centre and half of it one width away.
float peak (float x, float centre, float width, float height)
{
    const float d = (x - centre) / width;
    return height / (1.0f + d * d);
}

// Level at 0.6 up to the corner, then falling. For id 0 the value at the corner is 0.6 + 0.25 =
// 0.85.
float lowpass (float x, float corner, float res, float slope)
{
    const float base = x < corner ? 0.6f : 0.6f - (x - corner) * slope;
    return base + peak (x, corner, 0.05f, res);
}

juce::Path drawingFor (int id)
{
    switch (id)
    {
        case 0: return curve ([] (float x) { return lowpass (x, 0.55f, 0.25f, 1.5f); });
        case 1: return curve ([] (float x) { return lowpass (x, 0.5f, 0.15f, 1.2f); });
        case 2: return curve ([] (float x) { return lowpass (x, 0.5f, 0.3f, 1.6f) + 0.04f * std::sin (x * 60.0f); });
        case 3: return curve ([] (float x) { return lowpass (x, 0.45f, 0.2f, 3.0f); });
        case 4: return curve ([] (float x) { return x < 0.6f ? 0.6f : 0.0f; }, 60);
        case 6: return curve ([] (float x) { return 0.4f + peak (x, 0.5f, 0.1f, 0.3f); });
        case 7: return curve ([] (float x) { return 0.5f + peak (x, 0.6f, 0.15f, 0.15f) - (x > 0.7f ? (x - 0.7f) : 0.0f); });
        // Formulas with fast ripples ask for more than the default 48 segments, or their shape
        // would be lost between samples.
        case 8: return curve ([] (float x) { return 0.4f + 0.1f * std::sin (x * 30.0f) * x + (x > 0.8f ? -(x - 0.8f) * 2.0f : 0.0f); }, 96);
        case 9: return curve ([] (float x) { return 0.4f + 0.12f * std::sin (x * 25.0f) * std::sin (x * 3.0f); }, 96);
        case 10: return curve ([] (float x) { return 0.2f + peak (x, 0.4f, 0.06f, 0.5f) + peak (x, 0.6f, 0.06f, 0.5f); }, 96);
        case 12: return curve ([] (float x) { return 0.2f + peak (x, 0.25f, 0.05f, 0.5f) + peak (x, 0.55f, 0.05f, 0.35f) + peak (x, 0.8f, 0.05f, 0.25f); }, 96);
        case 16: return curve ([] (float x) { return 0.7f - 0.5f * std::pow (std::abs (std::sin (x * 12.0f)), 8.0f); }, 120);
        case 19: return curve ([] (float x) { return 0.7f - 0.5f * std::pow (std::abs (std::sin (x * 20.0f * x)), 6.0f); }, 120);
        case 24: return curve ([] (float x) { return 0.3f + 0.4f * std::abs (std::cos (x * 16.0f)); }, 120);
        case 25: return curve ([] (float x) { return x * (0.3f + 0.4f * std::abs (std::cos (x * 16.0f))) + 0.1f; }, 120);
        case 26: return curve ([] (float x) { return 0.3f + 0.2f * std::abs (std::cos (x * 16.0f)) + 0.2f * std::abs (std::cos (x * 27.0f)); }, 160);
        case 27: return curve ([] (float x) { return 0.5f + 0.4f * std::exp (-3.0f * x) * std::sin (x * 40.0f); }, 160);
        case 32: return curve ([] (float x) { return std::floor ((0.5f + 0.4f * std::sin (x * 6.3f)) * 6.0f) / 6.0f; }, 96);
        case 34: return curve ([] (float x) { return 0.5f + 0.35f * std::sin (x * 50.0f * (1.0f - 0.5f * x)) * (1.0f - x); }, 160);
        case 35: return curve ([] (float x) { return 0.8f * std::exp (-4.0f * x) + 0.05f * std::sin (x * 90.0f) * (1.0f - x); }, 160);
        case 36: return curve ([] (float x) { return 0.5f + 0.4f * std::tanh (3.0f * std::sin (x * 12.6f)); }, 96);
        case 41: return curve ([] (float x) { return std::fmod (x * 4.0f, 1.0f) < 0.1f ? 0.8f * (1.0f - x) : 0.05f; }, 160);
        case 42: return curve ([] (float x) { const float f = std::fmod (x * 4.0f, 1.0f); return f < 0.08f ? 0.8f : (f > 0.5f && f < 0.58f ? 0.4f : 0.05f); }, 160);
        case 45: return curve ([] (float x) { return std::fmod (x * 3.0f, 1.0f) * 0.7f * (1.0f - 0.5f * x) + 0.05f; }, 120);
        case 46: return curve ([] (float x) { return (1.0f - std::fmod (x * 3.0f, 1.0f)) * 0.7f * (1.0f - 0.5f * x) + 0.05f; }, 120);
        // Ids without a drawing, such as 5 and 63, get a flat middle line.
        default: return curve ([] (float) { return 0.5f; }, 2);
    }
}

struct IconTable
{
    IconTable()
    {
        for (int id = 0; id < 64; ++id)
        {
            juce::Path outline;
            juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, drawingFor (id));
            // The stream trims the block to the written size when it is destroyed at the end of
            // each pass.
            juce::MemoryOutputStream out (blocks[(size_t) id], false);
            outline.writePathToStream (out);
        }
    }

    std::array<juce::MemoryBlock, 64> blocks;
};

const IconTable& table()
{
    // Initialised once, even when several threads ask at the same time.
    static const IconTable t;
    return t;
}
} // namespace

namespace filtericons
{
// Ids out of range share the icon of 63. The bytes stay owned by the table.
Icon iconForId (int id) noexcept
{
    if (id < 0 || id > 63)
        id = 63;
    const auto& block = table().blocks[(size_t) id];
    return { static_cast<const unsigned char*> (block.getData()), (std::int64_t) block.getSize() };
}
} // namespace filtericons

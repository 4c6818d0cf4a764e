#pragma once

#include "core/DisplayStore.h"
#include "ui/shell/TextFitting.h"
#include "ui/shell/VelaLnF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <initializer_list>

/** Small drawing helpers shared by the controls. */
namespace controlDrawing
{
/** The outline of path stroked thickness wide with curved joints and rounded ends, to be filled. */
inline juce::Path strokedOutline (const juce::Path& path, float thickness = 1.0f, float extraAccuracy = 1.0f)
{
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, path, {}, extraAccuracy);
    return outline;
}

/** A line through the points, closed back to the first when closed is set. */
inline juce::Path polyline (std::initializer_list<juce::Point<float>> points, bool closed = false)
{
    juce::Path p;
    bool first = true;
    for (auto pt : points)
    {
        if (first)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
        first = false;
    }
    if (closed && ! first)
        p.closeSubPath();
    return p;
}

/** One line of text in the current font, fitted whole (narrowed, then a little smaller); only a text
    far too long for the area ends in an ellipsis. */
inline void drawNarrowedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                              juce::Justification justification)
{
    textfit::drawLine (g, text, area, justification, true);
}

/** The look-and-feel's default font height (13 under another look-and-feel), kept to 0.1..10000. */
inline float defaultFontHeight (const juce::Component& c)
{
    auto* lnf = dynamic_cast<VelaLnF*> (&c.getLookAndFeel());
    return juce::jlimit (0.1f, 10000.0f, lnf != nullptr ? lnf->getDefaultFontHeight() : 13.0f);
}

/** The look-and-feel's secondary font height (10 under another look-and-feel). */
inline float secondaryFontHeight (const juce::Component& c)
{
    auto* lnf = dynamic_cast<VelaLnF*> (&c.getLookAndFeel());
    return lnf != nullptr ? lnf->getSecondaryFontHeight() : 10.0f;
}

/** col with alpha 0x33. */
inline juce::Colour faint (juce::Colour col) noexcept { return juce::Colour ((col.getARGB() & 0x00ffffffu) | 0x33000000u); }

/** The midpoint of a and b. */
inline juce::Colour blend (juce::Colour a, juce::Colour b) noexcept { return a.interpolatedWith (b, 0.5f); }

/** A value from the engine made safe to draw: not finite gives 0, then clamped to lo..hi. */
inline float sanitised (double v, float lo, float hi) noexcept
{
    const auto f = (float) v;
    return std::isfinite (f) ? juce::jlimit (lo, hi, f) : 0.0f;
}

/** One whole read of a value the audio thread writes, made safe to draw as sanitised does. */
template <typename T>
inline float readLive (const T* source, float lo, float hi) noexcept
{
    return sanitised ((double) display::load (source), lo, hi);
}
} // namespace controlDrawing

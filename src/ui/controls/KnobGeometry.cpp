/*
 * Supplies the knobs' font height from the look-and-feel and converts stroked lines into outlines
 * that can be filled.
 */
#include "KnobGeometry.h"

#include "ui/shell/VelaLnF.h"

namespace knobs
{
float defaultFontHeight (juce::Component& c)
{
    auto* lnf = dynamic_cast<VelaLnF*> (&c.getLookAndFeel());
    // Any look-and-feel other than VelaLnF gives 13.
    return juce::jlimit (0.1f, 10000.0f, lnf != nullptr ? lnf->getDefaultFontHeight() : 13.0f);
}

juce::Path strokedOutline (const juce::Path& path, float thickness, float extraAccuracy)
{
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, path, {}, extraAccuracy);
    return outline;
}
} // namespace knobs

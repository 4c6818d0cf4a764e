#pragma once

#include "ui/filters/FilterVisualBase.h"
#include "ui/filters/FilterVisualPainter.h"

#include <cmath>
#include <vector>

/** Helpers for picture tests: snapshots from knob positions, and a render that checks every coordinate
    it is asked to draw. */
namespace pictures
{
struct Knobs
{
    float cut = 0.5f, res = 0.0f, a = 0.0f, b = 0.0f, c = 0.0f, d = 0.5f;
};

/** A snapshot of a w x h painter as it is, not sanitised: pictures must cope with whatever they are handed. */
inline FilterVisualSnapshot rawSnapshotFor (const Knobs& k, float w = 108.0f, float h = 108.0f, float scale = 1.0f)
{
    FilterVisualSnapshot s;
    s.values = { k.cut, k.res, k.a, k.b, k.c, k.d };
    s.width = w;
    s.height = h;
    s.scale = scale;
    s.mainColour = juce::Colours::red;
    s.secondColour = juce::Colours::blue;
    return s;
}

/** A sanitised snapshot, as the painter makes them, of a w x h painter. */
inline FilterVisualSnapshot snapshotFor (const Knobs& k, float w = 108.0f, float h = 108.0f, float scale = 1.0f)
{
    auto s = rawSnapshotFor (k, w, h, scale);
    s.sanitise();
    return s;
}

/** Counts coordinates that are not finite in a path. */
inline int nonFiniteIn (const juce::Path& p)
{
    int bad = 0;
    juce::Path::Iterator it (p);
    while (it.next())
        for (const float v : { it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 })
            bad += std::isfinite (v) ? 0 : 1;
    return bad;
}

inline int nonFiniteIn (const juce::AffineTransform& t)
{
    int bad = 0;
    for (const float v : { t.mat00, t.mat01, t.mat02, t.mat10, t.mat11, t.mat12 })
        bad += std::isfinite (v) ? 0 : 1;
    return bad;
}

/** The software renderer, counting every non-finite coordinate of what it is given to fill, clip to or
    fill with. */
class CheckingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    int nonFinite = 0;

    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        nonFinite += nonFiniteIn (p) + nonFiniteIn (t);
        LowLevelGraphicsSoftwareRenderer::fillPath (p, t);
    }
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        nonFinite += nonFiniteIn (p) + nonFiniteIn (t);
        LowLevelGraphicsSoftwareRenderer::clipToPath (p, t);
    }
    void fillRect (const juce::Rectangle<float>& r) override
    {
        for (const float v : { r.getX(), r.getY(), r.getWidth(), r.getHeight() })
            nonFinite += std::isfinite (v) ? 0 : 1;
        LowLevelGraphicsSoftwareRenderer::fillRect (r);
    }
    void setFill (const juce::FillType& f) override
    {
        if (f.isGradient())
            for (const auto& pt : { f.gradient->point1, f.gradient->point2 })
                nonFinite += std::isfinite (pt.x) && std::isfinite (pt.y) ? 0 : 1;
        nonFinite += nonFiniteIn (f.transform);
        LowLevelGraphicsSoftwareRenderer::setFill (f);
    }
    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        nonFinite += nonFiniteIn (t);
        LowLevelGraphicsSoftwareRenderer::drawImage (image, t);
    }
};

struct CheckedRender
{
    juce::Image image; // invalid when the snapshot has no area
    int nonFinite = 0; // drawn coordinates plus those left in the picture's paths
};

/** One render as the painter does it (snapshot, updatePaths, draw at the snapshot's scale), checked. */
inline CheckedRender renderChecked (FilterVisualBase& visual, const FilterVisualSnapshot& s)
{
    CheckedRender result;
    visual.applySnapshot (s);
    visual.updatePaths();
    for (const auto* p : { &visual.fillPath, &visual.outlinePath, &visual.extraPath })
        result.nonFinite += nonFiniteIn (*p);

    const int w = s.imageWidth(), h = s.imageHeight();
    if (w <= 0 || h <= 0)
        return result;
    result.image = juce::Image (juce::Image::ARGB, w, h, true);
    {
        CheckingContext context (result.image);
        juce::Graphics g (context);
        g.addTransform (juce::AffineTransform::scale (s.scale));
        visual.draw (g);
        result.nonFinite += context.nonFinite;
    }
    return result;
}

/** Pixels with any coverage at all. */
inline int drawnPixels (const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return n;
}

/** Centres of the runs of strongly drawn pixels along one image row. */
inline std::vector<float> runCentres (const juce::Image& image, int y, int minAlpha = 200)
{
    std::vector<float> centres;
    int start = -1;
    for (int x = 0; x <= image.getWidth(); ++x)
    {
        const bool on = x < image.getWidth() && image.getPixelAt (x, y).getAlpha() >= minAlpha;
        if (on && start < 0)
            start = x;
        else if (! on && start >= 0)
        {
            centres.push_back (0.5f * (float) (start + x - 1));
            start = -1;
        }
    }
    return centres;
}
} // namespace pictures

/*
 * Draws three filter pictures as rows of bands. addBandCurve works around the middle of the area,
 * so each createCurve adds a band, shifts the whole path left until that band's right end lies
 * where the next band will start, then adds the next. The shifts are summed where the final
 * translation needs them to bring a band back to the cutoff. Closing comes last, because its edges
 * belong to the drawing area and must not move with the bands.
 */
#include "ui/filters/MultiBandCurves.h"

#include "ui/filters/FilterPictureGuards.h"

#include <cmath>

using ResponseCurve::addBandCurve;
using ResponseCurve::closeCurveArea;
using ResponseCurve::morphLookup;

namespace
{
void shiftLeft (juce::Path& path, float dx) { path.applyTransform (juce::AffineTransform::translation (-dx, 0.0f)); }

// Even-odd filling leaves out places that are covered twice, which DoubleSlitVisualizer relies on
// for its overlap.
juce::Path evenOddPath()
{
    juce::Path p;
    p.setUsingNonZeroWinding (false);
    return p;
}
} // namespace

juce::Path RipplesVisualizer::createCurve()
{
    blendFillByC = true;
    if (! FilterPicture::canDraw (*this))
        return {};

    const float W = areaWidth, H = areaHeight, r = resonanceNorm;
    // The snapped value goes back into the member, so there is no blend between the two types:
    // 0.49 becomes 0 (low-pass) and 0.5 becomes 1 (high-pass).
    paramA = paramA >= 0.5f ? 1.0f : 0.0f;
    const bool highPass = paramA > 0.0f;
    const int N = 2 + FilterPicture::tableIndex (4.0f * paramB + 0.5f, 5); // 2..6 bands
    const float step = 0.014f * W;
    const float h = 1.0f - 0.2f * r;

    auto path = evenOddPath();
    float total = 0.0f;
    for (int i = 0; i < N; ++i)
    {
        // Low-pass half-widths start at 7 and shrink, high-pass ones grow and end at 7: three
        // bands give 7, 6, 5 or 5, 6, 7.
        const int k = highPass ? i - N + 8 : 7 - i; // this band's half-width in steps
        const int next = highPass ? i - N + 9 : 6 - i;
        const float left = highPass && i == 0 ? 0.0f : h;
        const float right = ! highPass && i == N - 1 ? 0.0f : h;
        addBandCurve (path, W, H, H * 0.5f, r, (float) k * step, left, (float) k * step, right, 1.0f, 1.0f);
        if (i < N - 1)
        {
            // A shift of k steps brings this band's right end to the middle, and the further next
            // steps bring it to where the next band starts.
            const float dx = (float) (k + next) * step;
            shiftLeft (path, dx);
            total += dx;
        }
    }

    // The last band now stands in the middle. For low-pass that is the narrowest one; for
    // high-pass the first is the narrowest, so total moves the row back to it.
    path.applyTransform (juce::AffineTransform::translation (cutoff * W - W * 0.5f + (highPass ? total : 0.0f), 0.0f));
    closeCurveArea (path, W, H);
    return path;
}

juce::Path DoubleSlitVisualizer::createCurve()
{
    blendFillByC = true;
    if (! FilterPicture::canDraw (*this))
        return {};

    const float W = areaWidth, H = areaHeight, r = resonanceNorm;
    const int N = 2 + FilterPicture::tableIndex (2.0f * paramB + 0.5f, 3); // 2..4 bands per set
    const float step = 0.025f * W;
    const float h = 1.0f - 0.2f * r;

    // Five levels spread evenly over paramA: 0.125 lies halfway between the first two entries.
    firstLevels = { h, 1.0f, 0.0f, h, 0.0f };
    innerLevels = { h, 1.0f - r, h, h, h };
    lastLevels = { 0.0f, 1.0f, 0.0f, h, h };
    const float first = morphLookup (firstLevels, paramA);
    const float inner = morphLookup (innerLevels, paramA);
    const float last = morphLookup (lastLevels, paramA);

    // One set of bands, newest at the centre; halfWidth (i) in steps.
    const auto set = [&] (auto halfWidth, float& total) {
        auto p = evenOddPath();
        for (int i = 0; i < N; ++i)
        {
            const float w = (float) halfWidth (i) * step;
            addBandCurve (p, W, H, H * 0.5f, r, w, i == 0 ? first : inner, w, i == N - 1 ? last : inner, 1.0f, 1.0f);
            if (i < N - 1)
            {
                const float dx = (float) (halfWidth (i) + halfWidth (i + 1)) * step;
                shiftLeft (p, dx);
                total += dx;
            }
        }
        return p;
    };

    // In the first set the widest band comes last and already stands in the middle, so its sum of
    // shifts is not needed.
    float unused = 0.0f, total = 0.0f;
    auto result = set ([N] (int i) { return 6 - N + i; }, unused); // narrowing to the left
    result.applyTransform (juce::AffineTransform::translation ((cutoff - bipolarD * 0.5f) * W - W * 0.5f, 0.0f));
    closeCurveArea (result, W, H);

    auto second = set ([] (int i) { return 5 - i; }, total); // narrowing to the right
    // In this set the widest band comes first, so total brings it back. With bipolarD at 0 the
    // widest bands of both sets stand on the cutoff.
    second.applyTransform (juce::AffineTransform::translation ((cutoff + bipolarD * 0.5f) * W - W * 0.5f + total, 0.0f));
    closeCurveArea (second, W, H);

    result.addPath (second); // even-odd: the overlap cancels
    return result;
}

juce::Path PhaserVisualizer::createCurve()
{
    if (! FilterPicture::canDraw (*this))
        return {};

    const float W = areaWidth, H = areaHeight, r = resonanceNorm;
    const int n = 2 + FilterPicture::tableIndex (6.0f * paramA + 0.5f, 7); // 2..8 stages
    const int K = 2 * n - 1;
    // The stage count in the divisor narrows the bands: at paramB = 1 the factor is 40 / 43 + 0.1
    // for two stages and 40 / 55 + 0.1 for eight. The 0.1 keeps some width at paramB = 0.
    const float step = 0.01f * W * (40.0f * paramB / (float) (2 * n - 1 + 40) + 0.1f);

    const float f = morphLookup (peakLevels, paramD);
    const float h = morphLookup (outerLevels, paramD);

    const bool negative = bipolarD < 0.0f;
    const float bNeg = negative ? bipolarD : 0.0f;
    const float E = (negative ? 81.0f : 9.0f) * step;
    const float I = negative ? 0.0f : 9.0f * step;
    // At bipolarD = -1 this is 2r - 1 while the odd bands get -1; from 0 upwards it is r and the
    // odd bands have a q of 0.
    const float peak = (1.0f - bNeg) * r + bNeg;
    // The half-width is 8 steps at both ends and 9 - n in the centre: n = 3 gives 8, 7, 6, 7, 8.
    const auto bandWidth = [&] (int i) { return (float) (std::abs (n - 1 - i) + 9 - n) * step; };

    auto path = evenOddPath();
    addBandCurve (path, W, H, H * 0.5f, 0.0f, E, h, I, f, 1.0f, 1.0f);
    float total = 8.0f * step + I;
    shiftLeft (path, total);

    for (int i = 0; i < K; ++i)
    {
        const float w = bandWidth (i);
        addBandCurve (path, W, H, H * 0.5f, i % 2 == 0 ? peak : bNeg, w, f, w, f, 1.0f, 1.0f);
        const float dx = i < K - 1 ? w + bandWidth (i + 1) : w + I;
        shiftLeft (path, dx);
        total += dx;
    }

    addBandCurve (path, W, H, H * 0.5f, 0.0f, I, f, E, h, 1.0f, 1.0f);
    // The row is symmetrical, so half the summed shift puts its middle band on the cutoff.
    path.applyTransform (juce::AffineTransform::translation (cutoff * W - W * 0.5f + total * 0.5f, 0.0f));
    closeCurveArea (path, W, H);
    return path;
}

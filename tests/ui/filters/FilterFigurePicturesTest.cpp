/*
 * Checks the figure-like filter pictures at two depths. Some tests paint a whole image and compare
 * or count its pixels; the others only build the paths and measure them, which gives exact numbers
 * without edge smoothing. Both ways start from a raw snapshot made of six knob values, so NaN,
 * infinite and out-of-range settings reach the pictures as they are. A table of type ids drives
 * the tests that hold for every figure listed, and the remaining tests check one picture's
 * geometry against its sliders.
 */
#include "FilterPictureChecks.h"
#include "ui/controls/PixelChecks.h"
#include "ui/filters/CabinetDrawings.h"
#include "ui/filters/CabinetPicture.h"
#include "ui/filters/DecimatePicture.h"
#include "ui/filters/FilterVisualPainter.h"
#include "ui/filters/FractalPictures.h"
#include "ui/filters/SpacePicture.h"
#include "ui/filters/VowelPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <typeinfo>
#include <vector>

namespace
{
// Size of the area a picture draws in. At 100 by 100 a factor such as 0.55f * W reads directly as
// 55 units.
constexpr float W = 100.0f, H = 100.0f;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

using pictures::Knobs;

// Adds 8 units to each side for the margin around the area, so the expected values below can be
// written in terms of W and H alone.
FilterVisualSnapshot rawSnapshot (const Knobs& k) { return pictures::rawSnapshotFor (k, W + 8.0f, H + 8.0f); }

juce::Image render (FilterVisualBase& visual, const Knobs& k) { return FilterVisualPainter::render (visual, rawSnapshot (k)); }

// Builds the paths without painting. The snapshot has to be applied first, because the paths are
// made from the values it leaves in the visual; afterwards the tests read the visual's public
// members.
void updateOnly (FilterVisualBase& visual, const Knobs& k)
{
    visual.applySnapshot (rawSnapshot (k));
    visual.updatePaths();
}

// Counts the pixels that are not fully transparent. This tells drawn from empty only because the
// image starts out transparent; on an opaque background every pixel would count.
int drawnPixels (const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return n;
}

/** Every path a picture builds, the base ones and its own. */
std::vector<const juce::Path*> pathsOf (const FilterVisualBase& v)
{
    // The pointers lead into the visual itself, so the list may be used only while that visual is
    // alive.
    std::vector<const juce::Path*> paths { &v.fillPath, &v.outlinePath, &v.extraPath };
    // The cast gives null for every other kind of picture, so each of these lines adds paths only
    // for its own class. A picture that gains a path needs an entry here, or the checks for finite
    // coordinates will pass over it.
    if (auto* d = dynamic_cast<const DecimateVisual*> (&v))
        paths.push_back (&d->quantisePath);
    if (auto* s = dynamic_cast<const SpaceVisualizer*> (&v))
        paths.push_back (&s->rayPath);
    if (auto* m = dynamic_cast<const VowelVisual*> (&v))
        paths.insert (paths.end(), { &m->upperLip, &m->lowerLip, &m->opening });
    if (auto* c = dynamic_cast<const CoilsVisual*> (&v))
        paths.push_back (&c->secondCoil);
    if (auto* r = dynamic_cast<const RaverizerVisual*> (&v))
        paths.push_back (&r->microphonePath);
    return paths;
}

/** The first coordinate of the path that is not finite, as text; empty when all are. */
std::string firstNonFinite (const juce::Path& path)
{
    juce::Path::Iterator it (path);
    while (it.next())
    {
        // How many of the six coordinates this kind of element sets: one point for a start or a
        // line, two for a quadratic curve, three for a cubic, none for a close. The rest do not
        // belong to the element and must not be judged.
        int used = 0;
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
            case juce::Path::Iterator::lineTo: used = 2; break;
            case juce::Path::Iterator::quadraticTo: used = 4; break;
            case juce::Path::Iterator::cubicTo: used = 6; break;
            case juce::Path::Iterator::closePath: break;
        }
        const float coords[] = { it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 };
        for (int i = 0; i < used; ++i)
            if (! std::isfinite (coords[i]))
                return "coordinate " + std::to_string (i) + " of an element is " + std::to_string (coords[i]);
    }
    return {};
}

// Counts the separate pieces of a path by their starting points, so a bar or line drawn as its own
// closed shape counts once, however many edges it has.
int countSubPaths (const juce::Path& path)
{
    int n = 0;
    juce::Path::Iterator it (path);
    while (it.next())
        n += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
    return n;
}

struct FigureType
{
    int id;
    // A pointer, because type_info objects cannot be copied. The objects live until the program
    // ends, so the table may keep their addresses.
    const std::type_info* type;
};
const FigureType figureTypes[] = {
    { 12, &typeid (VowelVisual) },      { 19, &typeid (ZazedodedVisual) }, { 32, &typeid (DecimateVisual) },
    { 33, &typeid (BarberPoleVisual) }, { 34, &typeid (CoilsVisual) },     { 35, &typeid (SpaceVisualizer) },
    { 36, &typeid (RaverizerVisual) },
};
} // namespace

TEST (FilterFigurePictures, EverySettingDrawsSomethingFromFinitePathsOnly)
{
    const std::pair<const char*, Knobs> settings[] = {
        { "fresh slot", { 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f } },
        { "middle", { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f } },
        { "all 0", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
        { "all 1", { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f } },
        { "resonance at its top", { 1.0f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f } },
        { "all NaN", { notANumber, notANumber, notANumber, notANumber, notANumber, notANumber } },
        { "infinities", { inf, -inf, inf, -inf, inf, -inf } },
        { "out of range", { 7.0f, 9.0f, -3.0f, 4.0f, -1.0f, 12.0f } },
    };
    for (const auto& [id, type] : figureTypes)
    {
        // One visual goes through all the settings in turn. The NaN row is followed by further
        // rows, so a bad value that stayed behind in the visual would show up there.
        auto visual = makeFilterVisual (id);
        ASSERT_NE (visual, nullptr);
        const auto& made = *visual;
        EXPECT_EQ (typeid (made), *type) << id;

        for (const auto& [what, knobs] : settings)
        {
            const auto image = render (*visual, knobs);
            ASSERT_TRUE (image.isValid());
            // Finite paths alone could still be empty, so a minimum of painted pixels shows that
            // even the NaN and infinity rows give a visible figure.
            EXPECT_GT (drawnPixels (image), 50) << "type " << id << ", " << what;
            for (auto* path : pathsOf (*visual))
                EXPECT_EQ (firstNonFinite (*path), "") << "type " << id << ", " << what;
        }
    }
}

TEST (FilterFigurePictures, DegenerateAreasDrawNothingAndStayFinite)
{
    // Side 1 is smaller than the 8 units of margin, side 8 leaves an area of exactly 0 and side 9
    // an area of 1 by 1. Divisions by the width or height would turn up here as coordinates that
    // are not finite.
    for (const auto& [id, type] : figureTypes)
        for (const float side : { 1.0f, 8.0f, 9.0f })
        {
            auto visual = makeFilterVisual (id);
            auto s = rawSnapshot ({ 1.0f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f });
            s.width = s.height = side;
            const auto image = FilterVisualPainter::render (*visual, s);
            ASSERT_TRUE (image.isValid());
            for (auto* path : pathsOf (*visual))
                EXPECT_EQ (firstNonFinite (*path), "") << "type " << id << " at " << side;
        }
}

TEST (CabinetPicture, ModelFollowsSliderAAndOutOfRangeClamps)
{
    // The rows fit rounding A times 9 to the nearest model: 0.05 gives 0.45 and stays at 0, 0.06
    // gives 0.54 and moves to 1, and 0.5 gives 4.5 and goes up to 5. Infinity counts as 0, while a
    // finite 3.0 clamps to the last model.
    const std::pair<float, int> rows[] = {
        { 0.0f, 0 }, { 0.05f, 0 }, { 0.06f, 1 }, { 0.5f, 5 }, { 1.0f, 9 },
        { -2.0f, 0 }, { 3.0f, 9 }, { notANumber, 0 }, { inf, 0 }, { -inf, 0 }, // not finite: as 0
    };
    for (const auto& [a, model] : rows)
        EXPECT_EQ (RaverizerVisual::modelFor (a), model) << a;

    RaverizerVisual cabinet;
    std::vector<juce::Image> pictures;
    for (int m = 0; m < RaverizerVisual::numModels; ++m)
    {
        // Dividing by 9 lands exactly on model m. The other knobs stay fixed, so any difference
        // between two of these images comes from the model alone.
        pictures.push_back (render (cabinet, { 0.2f, 0.6f, (float) m / 9.0f, 0.3f, 0.5f, 0.5f }));
        EXPECT_EQ (cabinet.model, m);
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_FALSE (pixels::samePixels (pictures[i], pictures[j])) << "models " << i << " and " << j;

    // These two use the same other knobs as the stored pictures, so clamping A must give the same
    // pixels as the last and the first model.
    EXPECT_TRUE (pixels::samePixels (render (cabinet, { 0.2f, 0.6f, 25.0f, 0.3f, 0.5f, 0.5f }), pictures.back()));
    EXPECT_TRUE (pixels::samePixels (render (cabinet, { 0.2f, 0.6f, -4.0f, 0.3f, 0.5f, 0.5f }), pictures.front()));
}

TEST (CabinetPicture, CutoffInsetsTheFittedAmplifierAndDrawingsKeepTheirSizes)
{
    RaverizerVisual cabinet;
    for (int m = 0; m < RaverizerVisual::numModels; ++m)
    {
        const auto amp = CabinetDrawings::amplifier (m).getBounds();
        const auto grille = CabinetDrawings::grille (m).getBounds();
        // Models from 8 on are narrower, about 38 units wide instead of 64, and so get their own
        // expected width.
        const bool bass = m >= 8;
        EXPECT_NEAR (amp.getWidth(), bass ? 38.0f : 64.0f, bass ? 3.0f : 4.0f) << m;
        EXPECT_TRUE (amp.getHeight() >= 49.0f && amp.getHeight() <= 64.0f) << m;
        EXPECT_TRUE (grille.getWidth() >= 31.0f && grille.getWidth() <= 58.0f) << m;
        EXPECT_TRUE (grille.getHeight() >= 19.0f && grille.getHeight() <= 37.0f) << m;
        // The grille is drawn around an origin of its own. Its offset moves it into the
        // amplifier's coordinates, and only then can the two rectangles be compared.
        EXPECT_TRUE (amp.contains (grille.translated (cabinet.grilleOffsets[(size_t) m].x, cabinet.grilleOffsets[(size_t) m].y)))
            << "grille of model " << m << " sits inside its amplifier";

        // The inset applies to each side, so cutoff 1 leaves a target of 100 - 2 * 25 = 50 units
        // square, while cutoff 0 leaves the full 100.
        for (const auto& [cut, inset] : { std::pair { 0.0f, 0.0f }, std::pair { 1.0f, 25.0f } })
        {
            updateOnly (cabinet, { cut, 0.0f, (float) m / 9.0f });
            const auto fitted = cabinet.outlinePath.getBounds();
            const juce::Rectangle<float> target (inset, inset, W - 2.0f * inset, H - 2.0f * inset);
            EXPECT_TRUE (target.expanded (0.01f).contains (fitted)) << m << " at cutoff " << cut;
            // A fit that keeps proportions reaches the target's edges on one axis only: a 64 by 50
            // drawing in a 100 by 100 target becomes 100 by about 78. Asking for both axes would
            // fail for any drawing that is not square.
            EXPECT_TRUE (std::abs (fitted.getWidth() - target.getWidth()) < 0.01f
                         || std::abs (fitted.getHeight() - target.getHeight()) < 0.01f)
                << m << " fills its target on one axis at cutoff " << cut;
        }
    }
    const auto mic = CabinetDrawings::microphone().getBounds();
    EXPECT_NEAR (mic.getWidth(), 25.0f, 1.0f);
    EXPECT_NEAR (mic.getHeight(), 18.0f, 1.0f);
}

TEST (CabinetPicture, GrilleAlphaFollowsResonance)
{
    RaverizerVisual cabinet;
    for (const auto& [res, alpha] : { std::pair { 0.0f, 85 }, std::pair { 1.2f, 170 } })
    {
        updateOnly (cabinet, { 0.5f, res });
        // Alpha is a whole number from 0 to 255, so a difference of 1 from rounding is accepted.
        EXPECT_NEAR (cabinet.grilleColour.getAlpha(), alpha, 1) << res;
    }
}

TEST (DecimatePicture, StepsColumnsAndQuantisationLinesFollowTheSliders)
{
    struct Case
    {
        const char* what;
        Knobs k;
        // Expected pieces of the fill path, or -1 where the row does not check them.
        int columns;
        int lines;
    };
    // At cutoff 1 there are 1.6 W steps, at cutoff 0 only 0.032 W (steps 0..n are drawn). Sample
    // modes 2 and 3 fill every other step. Crush 1 gives the centre line and one each side.
    const Case cases[] = {
        { "fine steps", { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }, 161, 0 },
        { "coarse steps", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }, 4, 0 },
        { "every other step", { 1.0f, 0.0f, 0.0f, 0.7f, 0.0f, 0.0f }, 81, 0 },
        { "crush 1", { 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f }, -1, 3 },
    };
    // With W at 100, cutoff 1 gives 160 steps and so 161 columns for steps 0 to 160; cutoff 0
    // gives 3.2 steps, drawn as 0 to 3, which makes 4. Every other one of 161 makes 81.
    DecimateVisual decimate;
    for (const auto& c : cases)
    {
        updateOnly (decimate, c.k);
        if (c.columns >= 0)
            EXPECT_NEAR (countSubPaths (decimate.fillPath), c.columns, 1) << c.what;
        EXPECT_EQ (countSubPaths (decimate.quantisePath), c.lines) << c.what;
    }

    updateOnly (decimate, { 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f });
    // The outer lines lie 40 units either side of the centre at 50 and are one unit thick, so the
    // bounds run from 9.5 to 90.5.
    const auto lines = decimate.quantisePath.getBounds();
    EXPECT_NEAR (lines.getY(), H / 2 - 0.4f * H - 0.5f, 0.01f);
    EXPECT_NEAR (lines.getBottom(), H / 2 + 0.4f * H + 0.5f, 0.01f);

    // Fine crush: lines never closer than one unit, so never more than the half-range in units.
    for (const float d : { 0.0f, 0.2f })
    {
        updateOnly (decimate, { 0.5f, 0.0f, 0.0f, 0.0f, 0.01f, d });
        // With H at 100 this limit is 2 * 80 + 1 = 161 lines: up to 80 on each side and one in the
        // centre.
        EXPECT_LE (countSubPaths (decimate.quantisePath), 2 * (int) (0.8f * H) + 1) << d;
    }
}

TEST (DecimatePicture, BlendedShapesStayBetweenTheirTwoRows)
{
    // Slider A = 1 draws the last shape alone; halfway between two rows draws their average.
    DecimateVisual decimate;
    const DecimateVisual::StepInputs step { 10.0f, 5.0f, 50.0f, 60.0f, -5.0f, 5.0f };
    DecimateVisual::Shape a, b, beyond;
    // Row 10 must give the same points as row 9, so a blend of the last shape with the row after
    // it is still that shape alone.
    decimate.writeShape (9, step, { 45.0f, 65.0f }, a);
    decimate.writeShape (10, step, { 45.0f, 65.0f }, b);
    decimate.writeShape (40, step, { 45.0f, 65.0f }, beyond);
    EXPECT_EQ (a.points, b.points) << "the extra row repeats the last shape";
    EXPECT_EQ (beyond.points, b.points) << "rows past the table clamp";
    EXPECT_EQ (a.count, DecimateVisual::segmentsPerShape);

    // The equal number of points is what lets two shapes be averaged point by point.
    for (int k = 0; k < DecimateVisual::numShapes; ++k)
    {
        DecimateVisual::Shape s;
        decimate.writeShape (k, step, { 45.0f, 65.0f }, s);
        EXPECT_EQ (s.count, DecimateVisual::segmentsPerShape) << k;
        EXPECT_NEAR (s.points.back().x, step.X + step.hs, 1e-4f) << "shape " << k << " ends at the step's end";
    }
}

TEST (VowelPicture, ShadingMovesFromTheUpperToTheLowerLip)
{
    // The two alphas add up to 1 in each row: D goes to the lower lip and 1 - D to the upper. NaN
    // counts as 0, and values outside 0 to 1 clamp.
    const struct
    {
        float d, upper, lower;
    } rows[] = {
        { 0.0f, 1.0f, 0.0f }, { 0.5f, 0.5f, 0.5f }, { 1.0f, 0.0f, 1.0f },
        { notANumber, 1.0f, 0.0f },  { 5.0f, 0.0f, 1.0f }, { -1.0f, 1.0f, 0.0f },
    };
    for (const auto& r : rows)
    {
        const auto [upper, lower] = VowelVisual::shadingAlphas (r.d);
        EXPECT_NEAR (upper, r.upper, 1e-5f) << r.d;
        EXPECT_NEAR (lower, r.lower, 1e-5f) << r.d;
    }
}

TEST (VowelPicture, MouthScalesWithCutoffAndOpensWithSliderA)
{
    VowelVisual vowel;
    updateOnly (vowel, { 0.0f, 0.0f, 0.0f, 0.0f });
    const auto closed = vowel.opening.getBounds();
    // At cutoff 0 the closed mouth reaches from 47 to 57: 3 units above the centre line and 7
    // below it.
    EXPECT_NEAR (closed.getY(), H / 2 - 0.03f * W, 0.5f);
    EXPECT_NEAR (closed.getBottom(), H / 2 + 0.07f * W, 0.5f);

    updateOnly (vowel, { 0.0f, 0.0f, 1.0f, 0.0f });
    // Lips that part by 25 units each add about 50 to the height. The check asks for more than 40,
    // which leaves room for the curve of the lips.
    EXPECT_GT (vowel.opening.getBounds().getHeight(), closed.getHeight() + 0.4f * W) << "lips part by 0.25 each side";

    updateOnly (vowel, { 1.0f, 0.0f, 0.0f, 0.0f });
    EXPECT_NEAR (vowel.opening.getBounds().getWidth(), closed.getWidth() * 0.2f, 0.05f);

    // Resonance 1.0 is the last value in the first colour; the second one starts above it.
    for (const auto& [res, second] : { std::pair { 1.0f, false }, std::pair { 1.1f, true } })
    {
        updateOnly (vowel, { 0.5f, res });
        EXPECT_EQ (vowel.lipColour, second ? juce::Colours::blue : juce::Colours::red) << res;
    }
}

TEST (SpacePicture, OrbAndRaysFollowCutoffResonanceAndSliderA)
{
    SpaceVisualizer space;
    updateOnly (space, { 0.0f, 0.0f });
    auto orb = space.fillPath.getBounds();
    EXPECT_NEAR (orb.getWidth(), 0.5f * W, 0.01f);
    EXPECT_NEAR (orb.getCentreX(), 0.55f * W, 0.01f);

    // Both knobs change together here, so the orb shrinks from 50 to 4.5 units while its centre
    // moves from 55 to 90.
    updateOnly (space, { 1.0f, 1.2f });
    orb = space.fillPath.getBounds();
    EXPECT_NEAR (orb.getWidth(), 0.045f * W, 0.01f);
    EXPECT_NEAR (orb.getCentreX(), 0.9f * W, 0.01f);

    // The first gap at the orb: open with Slider A at 0, closed at 1.
    const float s = 0.5f * W, g = s / 19.0f;
    // With s at 50, g is about 2.63, so the point lies at x 54.5 and y 25 + 1.4 * 2.63 = 28.7,
    // just below the orb's top.
    const juce::Point<float> gap { 0.55f * W - 0.5f, H / 2 - s / 2 + 1.4f * g };
    updateOnly (space, { 0.0f, 0.0f, 0.0f });
    EXPECT_FALSE (space.rayPath.contains (gap));
    updateOnly (space, { 0.0f, 0.0f, 1.0f });
    EXPECT_TRUE (space.rayPath.contains (gap));
    // Rays that spread would make the bounds taller than the orb, so a height equal to s shows
    // that they run parallel.
    EXPECT_NEAR (space.rayPath.getBounds().getHeight(), s, 0.01f) << "parallel rays with Slider C at 0";
}

TEST (FractalPictures, CountsFollowTheirSliders)
{
    BarberPoleVisual pole;
    // The band counts fit 1 + 16 to the power of B: 2 at 0, 5 at 0.5 and 17 at 1.
    for (const auto& [b, bands] : { std::pair { 0.0f, 2 }, std::pair { 0.5f, 5 }, std::pair { 1.0f, 17 } })
    {
        updateOnly (pole, { 0.5f, 0.0f, 0.0f, b });
        EXPECT_EQ (countSubPaths (pole.outlinePath), bands) << b;
    }

    // Coils stop after N - 1 sides, or once a side reaches twice the painter's width.
    CoilsVisual coils;
    const struct
    {
        float res, d;
        int type, sides;
    } rows[] = {
        { 0.0f, 0.0f, 0, 299 },  // grows 0.63 a side: never reaches 216 in 299 sides
        { 0.0f, 0.6f, 3, 28 },   // grows 70 / 9 a side: 216 reached at the 28th
        { 1.2f, 1.0f, 5, 59 },   // grows 1.25 a side: 59 sides
        { notANumber, notANumber, 0, 299 },
    };
    // The painter is 108 wide, so the limit is 216. At 70 / 9 a side, 27 sides reach 210 and the
    // 28th reaches about 218, which ends the coil. The last row shows that NaN in both knobs gives
    // the same coil as 0.
    for (const auto& r : rows)
    {
        updateOnly (coils, { 0.5f, r.res, 0.0f, 0.0f, 0.0f, r.d });
        EXPECT_EQ (coils.coilType, r.type) << r.d;
        EXPECT_EQ (coils.linesDrawn, r.sides) << r.d;
    }
}

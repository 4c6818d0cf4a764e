/*
 * Places three shared line drawings in the picture area and fills them in colours derived from the
 * inputs. updatePaths copies the drawings into this object's own paths, positions the grille and
 * microphone while everything is still in design units, then sends all three through one fit
 * transform, so their relative places survive a change of area size. draw fills what the last
 * updatePaths left behind.
 */
#include "ui/filters/CabinetPicture.h"

#include "ui/filters/CabinetDrawings.h"
#include "ui/filters/PictureInputs.h"

RaverizerVisual::RaverizerVisual()
    : grilleOffsets { { { 5.0f, 21.0f }, { 4.6f, 31.55f }, { 7.0f, 33.0f }, { 5.0f, 17.0f }, { 4.5f, 18.7f },
                        { 5.0f, 11.0f }, { 2.0f, 25.5f }, { 5.0f, 6.0f }, { 2.0f, 21.5f }, { 0.0f, 15.0f } } },
      microphoneFactors { { { 0.1f, 0.7f }, { 0.05f, 0.8f }, { 0.2f, 0.65f }, { 0.05f, 0.7f }, { 0.05f, 0.68f },
                            { 0.0f, 0.65f }, { 0.2f, 0.6f }, { 0.25f, 0.35f }, { 0.0f, 0.5f }, { 0.0f, 0.46f } } }
{
    microphonePath.setUsingNonZeroWinding (true);
}

int RaverizerVisual::modelFor (float sliderA) noexcept
{
    // Adding 0.5 before the cut to a whole row picks the nearest model: slider 0.5 gives 4.5 + 0.5
    // = 5. The two end models get half as much slider travel as the others.
    return PictureInputs::row (PictureInputs::unit (sliderA) * 9.0f + 0.5f, numModels - 1);
}

void RaverizerVisual::updatePaths()
{
    const PictureInputs in (*this);
    model = modelFor (in.sA);
    const auto row = (size_t) model;

    outlinePath = CabinetDrawings::amplifier (model);
    fillPath = CabinetDrawings::grille (model);
    fillPath.applyTransform (juce::AffineTransform::translation (grilleOffsets[row]));

    // Fit the amplifier into the area inset by a quarter width at full cutoff, aspect kept.
    const float inset = in.cut * in.hW * 0.5f;
    const juce::Rectangle<float> target (inset, inset, juce::jmax (in.W - 2.0f * inset, 0.0f),
                                         juce::jmax (in.H - 2.0f * inset, 0.0f));
    const auto source = outlinePath.getBounds();
    juce::AffineTransform fit;
    // With an empty target or source the transform stays the identity and the drawings keep their
    // design size.
    if (target.getWidth() > 0.0f && target.getHeight() > 0.0f && source.getWidth() > 0.0f && source.getHeight() > 0.0f)
        fit = juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (source, target);
    outlinePath.applyTransform (fit);

    // The microphone grows about a point near its lower left and sits by the grille's top. Its offset is
    // in area units while the drawings are still in design units, so a far microphone can leave the glow.
    microphonePath = CabinetDrawings::microphone();
    const auto mic = microphonePath.getBounds();
    const auto grille = fillPath.getBounds();
    const auto factors = microphoneFactors[row];
    const float grow = 1.0f + 2.0f * in.sB;
    // For model 0 with sB = 0.5 and hW = 100, q = 100 * (0.1 + 0.5 * 0.7) = 45; the microphone
    // moves right and up by that same amount.
    const float q = in.hW * (factors.x + in.sB * factors.y);
    microphonePath.applyTransform (juce::AffineTransform::scale (grow, grow, mic.getX() + 5.0f, mic.getBottom() - 5.0f)
                                       .translated (grille.getCentreX() + q, grille.getY() - q)
                                       .followedBy (fit));
    // The grille may be fitted only after its design-unit bounds were read for the microphone.
    fillPath.applyTransform (fit);

    grilleColour = mainColour.interpolatedWith (secondColour, in.sC).withAlpha (PictureInputs::unit (0.33333f * in.r + 0.33333f));
    amplifierColour = mainColour.withRotatedHue (-0.1f * in.D2);
}

void RaverizerVisual::draw (juce::Graphics& g)
{
    beginDraw (g);
    if (! g.isClipEmpty())
    {
        g.setColour (grilleColour);
        g.fillPath (fillPath);
        g.setColour (amplifierColour);
        g.fillPath (outlinePath);
        g.setColour (mainColour.withAlpha ((juce::uint8) 0xaa));
        g.fillPath (microphonePath);
    }
    endDraw (g);
}

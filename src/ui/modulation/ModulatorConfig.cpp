/*
 * Turns a slot's share of the parameters into eight modulator configs, which build their panels on
 * demand, and draws the icons of the kinds. The constructors pick entries out of Params and keep
 * pointers or references to them, so Params must outlive the configs. The create methods later
 * hand these fields, or the config itself, to a new panel that the caller owns. Three things have
 * to agree for each kind: its place in the createConfigs list, the number its constructor passes
 * to Config, and its case in kindIcon.
 */
#include "ui/modulation/ModulatorConfig.h"

#include "ui/controls/ControlDrawing.h"
#include "ui/modulation/AdsrUI.h"
#include "ui/modulation/EnvFollowerUI.h"
#include "ui/modulation/MetaKnobUI.h"
#include "ui/modulation/MidiUI.h"
#include "ui/modulation/OscillatorPanel.h"
#include "ui/modulation/PitchPanel.h"
#include "ui/modulation/RandomPanel.h"
#include "ui/modulation/SequencerPanel.h"

namespace Modulator
{
namespace
{
// Nothing here is indexed by slot: the pointers lead to the data of all slots, and the flag goes
// by address so that a later change can be seen. The values must follow the field order of
// SlotShared. slotNames is set here, which the create templates rely on when they dereference it.
SlotShared sharedOf (Params& p)
{
    return { p.modPower, p.liveModValues, &p.slotNames, &p.knobRotationFlag };
}

// Makes a fillable outline from a centre line, so that strokes and solid shapes can share one path
// drawn with a single fill.
juce::Path stroked (const juce::Path& centreLine, float width = 3.0f)
{
    return controlDrawing::strokedOutline (centreLine, width);
}

using controlDrawing::polyline;

juce::Path segment (float x1, float y1, float x2, float y2) { return polyline ({ { x1, y1 }, { x2, y2 } }); }

constexpr float pi = juce::MathConstants<float>::pi;
} // namespace

// Coordinates are placed by hand in the design box, with y growing downwards. Where a case assigns
// to icon, it does so before adding shapes, since a later assignment would discard what was added.
juce::Path kindIcon (int kind)
{
    juce::Path icon;
    switch (kind)
    {
        case 0: // knob ring open at the bottom, pointer at the top
        {
            juce::Path ring;
            // JUCE measures arc angles clockwise from the top, so -0.8 pi to 0.8 pi sweeps 288
            // degrees and leaves a gap of 72 degrees at the bottom.
            ring.addCentredArc (25.0f, 27.0f, 17.0f, 17.0f, 0.0f, -0.8f * pi, 0.8f * pi, true);
            icon = stroked (ring, 4.0f);
            icon.addRoundedRectangle (23.0f, 6.0f, 4.0f, 14.0f, 2.0f);
            break;
        }
        case 1: // rounded peak above five dashes, a falling curve below
        {
            juce::Path peak;
            peak.startNewSubPath (6.0f, 20.0f);
            peak.cubicTo (16.0f, 20.0f, 18.0f, 4.0f, 25.0f, 4.0f);
            peak.cubicTo (32.0f, 4.0f, 34.0f, 20.0f, 44.0f, 20.0f);
            icon = stroked (peak);
            // The dashes start at 5, 13.4, 21.8, 30.2 and 38.6, with gaps of 2.4, and the row ends
            // at 44.6.
            for (int i = 0; i < 5; ++i)
                icon.addRoundedRectangle (5.0f + (float) i * 8.4f, 24.0f, 6.0f, 3.0f, 1.5f);
            juce::Path fall;
            fall.startNewSubPath (6.0f, 32.0f);
            fall.quadraticTo (14.0f, 46.0f, 44.0f, 45.0f);
            icon.addPath (stroked (fall));
            break;
        }
        case 2: // attack, decay, sustain, release
            icon = stroked (polyline ({ { 4, 44 }, { 14, 7 }, { 23, 24 }, { 35, 24 }, { 46, 44 } }), 3.5f);
            break;
        case 3: // three bars above a wave
        {
            // Bars at x = 11, 22 and 33, each 6 wide, span 11 to 39 and so sit centred on 25.
            for (int i = 0; i < 3; ++i)
                icon.addRoundedRectangle (11.0f + (float) i * 11.0f, 5.0f, 6.0f, 20.0f, 3.0f);
            juce::Path wave;
            wave.startNewSubPath (5.0f, 38.0f);
            wave.cubicTo (15.0f, 26.0f, 20.0f, 26.0f, 25.0f, 38.0f);
            wave.cubicTo (30.0f, 50.0f, 35.0f, 50.0f, 45.0f, 38.0f);
            icon.addPath (stroked (wave));
            break;
        }
        case 4: // three step bars joined by curves
        {
            // Each bar runs from its top down to y = 44, which gives heights of 16, 34 and 24.
            const float tops[] = { 28.0f, 10.0f, 20.0f };
            for (int i = 0; i < 3; ++i)
                icon.addRoundedRectangle (4.0f + (float) i * 15.0f, tops[i], 12.0f, 44.0f - tops[i], 2.0f);
            // One join fewer than there are bars, because each one reads tops[i + 1].
            for (int i = 0; i < 2; ++i)
            {
                juce::Path join;
                join.startNewSubPath (10.0f + (float) i * 15.0f, tops[i] - 4.0f);
                // The control point lies 10 above the higher of the two bars, so the curve arches
                // over them: the first join goes from (10, 24) to (25, 6) with its control point
                // at (17.5, 0).
                join.quadraticTo (17.5f + (float) i * 15.0f, juce::jmin (tops[i], tops[i + 1]) - 10.0f,
                                  25.0f + (float) i * 15.0f, tops[i + 1] - 4.0f);
                icon.addPath (stroked (join, 2.0f));
            }
            break;
        }
        case 5: // scattered strokes and dots
        {
            const float strokes[][4] = { { 6, 10, 16, 14 }, { 30, 6, 42, 12 }, { 8, 38, 20, 32 }, { 32, 40, 44, 36 } };
            for (const auto& s : strokes)
                icon.addPath (stroked (segment (s[0], s[1], s[2], s[3]), 3.0f));
            // These are centres; taking off 2.5 gives the corner of each 5 x 5 dot.
            const float dots[][2] = { { 24, 24 }, { 12, 24 }, { 38, 24 }, { 24, 12 }, { 24, 42 } };
            for (const auto& d : dots)
                icon.addEllipse (d[0] - 2.5f, d[1] - 2.5f, 5.0f, 5.0f);
            break;
        }
        case 6: // a pulse wave
            icon = stroked (polyline ({ { 4, 36 }, { 14, 36 }, { 14, 14 }, { 25, 14 }, { 25, 36 }, { 36, 36 }, { 36, 14 }, { 46, 14 } }), 3.5f);
            break;
        case 7: // a meter arc with a needle
        {
            juce::Path arc;
            // The arc covers 144 degrees centred on the top. The needle drawn next is about 20.1
            // long, so its tip reaches this radius of 20.
            arc.addCentredArc (25.0f, 36.0f, 20.0f, 20.0f, 0.0f, -0.4f * pi, 0.4f * pi, true);
            icon = stroked (arc, 4.0f);
            icon.addPath (stroked (segment (25.0f, 36.0f, 34.0f, 18.0f), 3.0f));
            icon.addEllipse (21.0f, 32.0f, 8.0f, 8.0f);
            icon.addRoundedRectangle (10.0f, 42.0f, 30.0f, 3.0f, 1.5f);
            break;
        }
        // An unknown kind leaves the path empty, which getIcon checks for before it scales.
        default:
            break;
    }
    // Shapes overlap, such as the pointer and the ring of kind 0; even-odd filling would leave
    // holes where they cross.
    icon.setUsingNonZeroWinding (true);
    return icon;
}

std::vector<juce::Path> Config::getIcon (juce::Rectangle<float> area) const
{
    auto icon = kindIcon (kindIndex);
    const auto bounds = icon.getBounds();
    // The scale is taken from the drawn bounds and not from the design box, so the margin around a
    // shape is not carried into area.
    if (! bounds.isEmpty() && ! area.isEmpty())
        icon.applyTransform (icon.getTransformToScaleToFit (area, true, juce::Justification::centred));
    return { icon };
}

// s is used as an index without a check, here and in the constructors down to Oscillator_V1, so it
// must lie within the Params arrays. metaKnobMod[s] is a row of parameters, while an entry such as
// metaKnob[s] is a single one.
MetaKnob::MetaKnob (Params& p, int s)
    : Config (0, "Meta Knob", "META"), metaKnob (p.metaKnob[s]), polarity (p.metaPolarity[s]), knobName (&p.metaKnobNames[s]),
      quantize (p.metaQuantize[s]), glide (p.metaGlide[s]), liveValue (&p.modulationDisplay.metaKnob[s]),
      modDepthRow (p.metaKnobMod[s]), shared (sharedOf (p)), colours (p.modSlotColours), slotIndex (s)
{
}
// A definition in this source file is enough, because the three calls below are what instantiates
// it. Each panel type used with it must accept these arguments in this order.
template <typename Panel>
std::unique_ptr<UI> MetaKnob::create()
{
    return std::make_unique<Panel> (metaKnob, polarity, knobName, quantize, glide, liveValue, modDepthRow, shared.powerParams,
                                    shared.liveModValues, *shared.slotNames, shared.knobRotationFlag, colours, slotIndex);
}
std::unique_ptr<UI> MetaKnob::createUI() { return create<MetaKnobUI>(); }
std::unique_ptr<UI> MetaKnob::createExpandedUI() { return create<MetaKnobUIExpanded>(); }
std::unique_ptr<UI> MetaKnob::createCompactUI() { return create<MetaKnobUICompact>(); }

EnvFollower_V1::EnvFollower_V1 (Params& p, int s)
    : Config (1, "Env. Follower", "ENVF"), inputSource (p.followerInput[s]), threshold (p.followerThresh[s]),
      attack (p.followerAttack[s]), release (p.followerRelease[s]), liveLevel (&p.modulationDisplay.followerLevel[s]),
      colours (p.modSlotColours), slotIndex (s)
{
}
std::unique_ptr<UI> EnvFollower_V1::createUI()
{
    // withOutputChannels is read when a panel is made, not when the config is, so a change in
    // between takes effect.
    return std::make_unique<EnvFollowerUI_V1> (inputSource, threshold, attack, release, liveLevel, colours, slotIndex,
                                               withOutputChannels);
}
std::unique_ptr<UI> EnvFollower_V1::createCompactUI()
{
    return std::make_unique<EnvFollowerUICompact_V1> (inputSource, threshold, attack, release, liveLevel, colours,
                                                      slotIndex, withOutputChannels);
}

Adsr_V1::Adsr_V1 (Params& p, int s)
    : Config (2, "ADSR", "ADSR"), attack (p.envAttack[s]), decay (p.envDecay[s]), sustain (p.envSustain[s]),
      release (p.envRelease[s]), velocitySensitivity (p.envVelSens[s]), colours (p.modSlotColours), slotIndex (s)
{
}
std::unique_ptr<UI> Adsr_V1::createUI()
{
    return std::make_unique<AdsrUI_V1> (attack, decay, sustain, release, velocitySensitivity, colours, slotIndex);
}
std::unique_ptr<UI> Adsr_V1::createCompactUI()
{
    return std::make_unique<AdsrUICompact_V1> (attack, decay, sustain, release, velocitySensitivity, colours, slotIndex);
}

// Needs only the rotation flag from the data common to all slots, so it stores that address
// directly and has no SlotShared.
Midi_V2::Midi_V2 (Params& p, int s)
    : Config (3, "MIDI / CV", "MIDI"), source (p.midiSource[s]), glide (p.midiGlide[s]), knobRotationFlag (&p.knobRotationFlag),
      colours (p.modSlotColours), slotIndex (s)
{
}
std::unique_ptr<UI> Midi_V2::createUI()
{
    return std::make_unique<MidiUI_V2> (source, glide, knobRotationFlag, colours, slotIndex);
}
std::unique_ptr<UI> Midi_V2::createExpandedUI()
{
    return std::make_unique<MidiUIExpanded_V2> (source, glide, knobRotationFlag, colours, slotIndex);
}
std::unique_ptr<UI> Midi_V2::createCompactUI()
{
    return std::make_unique<MidiUICompact_V2> (source, glide, knobRotationFlag, colours, slotIndex);
}

Sequencer_V2::Sequencer_V2 (Params& p, int s)
    : Config (4, "Sequencer", "SEQ"), steps (p.seqStep[s]), shape (p.seqShape[s]), retrigger (p.seqRetrig[s]),
      tempoSync (p.seqTempo[s]), unipolar (p.seqUnipolar[s]), pattern (p.seqPattern[s]), rate (p.seqRate[s]),
      livePhase (&p.modulationDisplay.sequencerPhase[s]), swing (p.seqSwing[s]), length (p.seqLength[s]),
      rateModRow (p.seqRateMod[s]), shared (sharedOf (p)), colours (p.modSlotColours), slotIndex (s)
{
}
// The order differs from MetaKnob::create: slotNames comes before liveModValues. livePhase follows
// swing and length, although the class declares it ahead of them.
template <typename Panel>
std::unique_ptr<UI> Sequencer_V2::create()
{
    return std::make_unique<Panel> (steps, shape, retrigger, tempoSync, unipolar, pattern, rate, swing, length, livePhase,
                                    rateModRow, shared.powerParams, *shared.slotNames, shared.liveModValues, colours, slotIndex);
}

// The default and the expanded view use the same panel type, but each call builds a separate
// panel.
std::unique_ptr<UI> Sequencer_V2::createUI() { return create<SequencerUIExpanded_V2>(); }
std::unique_ptr<UI> Sequencer_V2::createExpandedUI() { return create<SequencerUIExpanded_V2>(); }
std::unique_ptr<UI> Sequencer_V2::createCompactUI() { return create<SequencerUICompact_V2>(); }

// liveDivision points into randCurrentDivision and not into modulationDisplay, where kinds 0, 1
// and 4 find their live values.
Random_V2::Random_V2 (Params& p, int s)
    : Config (5, "Random", "RAND"), retrigger (p.randRetrig[s]), tempoSync (p.randTempo[s]), rate (p.randRate[s]),
      glide (p.randGlide[s]), rhythm (p.randRhythm[s]), division (p.randDivision[s]), quantize (p.randQuantize[s]),
      range (p.randRange[s]), unipolar (p.randUnipolar[s]), rateModRow (p.randRateMod[s]), shared (sharedOf (p)),
      liveDivision (&p.randCurrentDivision[s]), colours (p.modSlotColours), slotIndex (s)
{
}
// Both panel types are built from this one argument list, so a parameter added here has to be
// added to both of their constructors.
template <typename Panel>
std::unique_ptr<UI> Random_V2::create()
{
    return std::make_unique<Panel> (retrigger, tempoSync, rate, glide, rhythm, division, quantize, range, unipolar, rateModRow,
                                    shared.powerParams, *shared.slotNames, shared.liveModValues, shared.knobRotationFlag,
                                    liveDivision, colours, slotIndex);
}

std::unique_ptr<UI> Random_V2::createUI() { return create<RandomUIExpanded_V2>(); }
std::unique_ptr<UI> Random_V2::createExpandedUI() { return create<RandomUIExpanded_V2>(); }
std::unique_ptr<UI> Random_V2::createCompactUI() { return create<RandomUICompact_V2>(); }

// Six of the twelve parameters also have a modulation row: coarse, shape, formant, phase, send and
// panSend.
Oscillator_V1::Oscillator_V1 (Params& p, int s)
    : Config (6, "Oscillator", "OSC"), coarse (p.oscCoarse[s]), fine (p.oscFine[s]), partial (p.oscPartial[s]),
      glide (p.oscGlide[s]), midi (p.oscMidi[s]), table (p.oscTable[s]), shape (p.oscShape[s]), formant (p.oscFormant[s]),
      phase (p.oscPhase[s]), retrigger (p.oscRetrigger[s]), send (p.oscSend[s]), panSend (p.oscPanSend[s]),
      coarseModRow (p.oscCoarseMod[s]), shapeModRow (p.oscShapeMod[s]), formantModRow (p.oscFormantMod[s]),
      phaseModRow (p.oscPhaseMod[s]), sendModRow (p.oscSendMod[s]), panSendModRow (p.oscPanSendMod[s]),
      shared (sharedOf (p)), colours (p.modSlotColours), slotIndex (s)
{
}
// These panels receive the whole config instead of single fields, so a new field reaches them
// without a change to the calls.
std::unique_ptr<UI> Oscillator_V1::createUI() { return std::make_unique<OscillatorUIExpanded_V1> (slotIndex, *this); }
std::unique_ptr<UI> Oscillator_V1::createExpandedUI() { return std::make_unique<OscillatorUIExpanded_V1> (slotIndex, *this); }
std::unique_ptr<UI> Oscillator_V1::createCompactUI() { return std::make_unique<OscillatorUICompact_V1> (slotIndex, *this); }

// Parameters and live values are not indexed by s: the configs of all slots point at the same
// ones, so an edit made from one slot applies to the others too. Only slotIndex differs between
// them.
PitchDetector::PitchDetector (Params& p, int s)
    : Config (7, "Pitch Detect", "PTCH"), glide (p.pitchDetectorGlide), input (p.pitchDetectorInput),
      range (p.pitchDetectorRange), liveValue (&p.modulationDisplay.pitchLevel), liveFrequency (&p.pitchDetectorDisplay.frequency),
      liveNote (&p.pitchDetectorDisplay.note), liveCents (&p.modulationDisplay.pitchCents),
      liveActive (&p.pitchDetectorDisplay.active), knobRotationFlag (&p.knobRotationFlag), colours (p.modSlotColours),
      slotIndex (s)
{
}
std::unique_ptr<UI> PitchDetector::createUI() { return std::make_unique<PitchDetectorUI> (slotIndex, *this); }
std::unique_ptr<UI> PitchDetector::createCompactUI() { return std::make_unique<PitchDetectorUICompact> (slotIndex, *this); }

std::vector<std::unique_ptr<Config>> createConfigs (Params& params, int slot)
{
    // The pushes follow the numbers 0 to 7 that the constructors pass to Config. Nothing here
    // checks this, so a kind inserted in the middle means renumbering the ones after it and the
    // cases in kindIcon.
    std::vector<std::unique_ptr<Config>> list;
    list.push_back (std::make_unique<MetaKnob> (params, slot));
    list.push_back (std::make_unique<EnvFollower_V1> (params, slot));
    list.push_back (std::make_unique<Adsr_V1> (params, slot));
    list.push_back (std::make_unique<Midi_V2> (params, slot));
    list.push_back (std::make_unique<Sequencer_V2> (params, slot));
    list.push_back (std::make_unique<Random_V2> (params, slot));
    list.push_back (std::make_unique<Oscillator_V1> (params, slot));
    list.push_back (std::make_unique<PitchDetector> (params, slot));
    return list;
}
} // namespace Modulator

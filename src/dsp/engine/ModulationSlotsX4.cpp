/*
 * Runs the modulation slots: once per block updateBlock copies parameters, aims the ramps, follows
 * kind changes and lists the sources that matter, and process then walks just those lists for each
 * sample. A sample goes through four stages: raw modulator values, cross-modulation into outputs,
 * family sums that modulate the modulators' own parameters, and the stereo oscillator send. Family
 * results are computed after the modulators have run, so they can reach a modulator no earlier
 * than the next sample. The lists, held flags and buffered oscillator samples stay valid only
 * while targets and kinds hold, which is why each block renews or checks them.
 */
#include "ModulationSlotsX4.h"

#include "core/DisplayStore.h"
#include "core/OutputStage.h"
#include "dsp/engine/NoteManager.h"
#include "dsp/filters/FiniteInput.h"
#include "params/Params.h"

#include <algorithm>
#include <cmath>
#include <cstring>


//==============================================================================
void ModulationSlotsX4::retargetFamily (int family, int k) noexcept
{
    auto& f = families[family];
    // Coarse has a result range of -2..2, so its amounts are doubled: a curved depth of 0.5
    // becomes 1.0, and a modulator at 1 then moves the sum by 1.
    const double scale = family == oscCoarse ? 2.0 : 1.0;
    for (int j = 0; j < numSlots; ++j)
        f.amount[k][j].setTarget (scale * outputstage::depthCurve (*slotParams[k].familyAmount[family][j]));
}

// The base is passed on unscaled; process divides the coarse base by 60 when it uses it.
void ModulationSlotsX4::retargetBase (int family, int k) noexcept
{
    families[family].base[k].setTarget (*slotParams[k].familyBase[family]);
}

// Moves slot k to the kind its parameters now ask for. An unchanged kind returns early, so the
// start and alignment work below happens on a change and does not disturb a running modulator.
void ModulationSlotsX4::updateSlotType (int k) noexcept
{
    if (k < 0 || k >= numSlots || ! wired)
        return;

    const auto& s = slotParams[k];
    // The mirror holds "Selected Modulator" within 0..7, so every kind is one of the eight or off.
    const int kind = *s.power > 0.5 ? (int) (*s.selected + 0.5) : off;
    if (kind == slotTypes[k])
        return;
    slotTypes[k] = kind;
    // Makes updateBlock collect the active amounts again even when no parameter value moved.
    kindsMoved = true;
    // Keeps the lists in step with slotTypes at once, and clears the output of a slot that has
    // just gone off, because process no longer writes it.
    collectSlotLists();

    for (int j = 0; j < numSlots; ++j)
        if (j != k)
            crossModAmount[k][j].setTarget (*s.crossMod[j]);

    // Sequencer and random slots are aligned on a kind change only while the host is playing.
    const bool hostPlaying = params->transport.isPlaying;
    switch (kind)
    {
        case metaKnobKind:
            activeModulator[k] = &metaKnobs[k];
            retargetFamily (metaKnob, k);
            break;
        case followerKind: activeModulator[k] = &followers[k]; break;
        case envelopeKind: activeModulator[k] = &envelopes[k]; break;
        case midiCvKind: activeModulator[k] = &midiControls[k]; break;
        case sequencerKind:
            activeModulator[k] = &sequencers[k];
            retargetFamily (seqRate, k);
            if (hostPlaying)
                sequencers[k].alignToHost();
            break;
        case randomKind:
            activeModulator[k] = &randoms[k];
            retargetFamily (randRate, k);
            retargetBase (randRate, k);
            if (hostPlaying)
                randoms[k].alignToHost();
            break;
        case oscillatorKind:
            oscillators[k].start(); // aligns its phase to the host while playing
            activeModulator[k] = &oscillators[k];
            for (int f : { oscCoarse, oscSend, oscPanSend, oscPhase, oscShape })
            {
                retargetFamily (f, k);
                retargetBase (f, k);
            }
            break;
        // Every pitch slot points at the same detector, so code that runs or resets it has to do
        // so once for all of them.
        case pitchKind: activeModulator[k] = &pitchDetector; break;
        default: activeModulator[k] = &dummyModulator; break;
    }
}

//==============================================================================
void ModulationSlotsX4::updatePitchDisplay() noexcept
{
    auto& disp = params->pitchDetectorDisplay;
    const float f = display::load (&disp.frequency);

    // A NaN frequency beats no distance, so note 60 stays selected and the cents below stay 0.
    int nearest = 60;
    float best = 100000.0f;
    for (int n = 0; n < 128; ++n)
    {
        const float d = std::abs (f - (float) noteFrequency (n));
        if (d < best)
        {
            best = d;
            nearest = n;
        }
    }

    int cents = 0;
    // The constant is log10 (2), so the quotient is the distance in octaves: a ratio of 1.01 gives
    // 17 cents after truncation. The finite and positive test keeps the logarithm of 0 or a NaN
    // from being cast to int.
    const double ratio = f / noteFrequency (nearest);
    if (ratio > 0.0 && std::isfinite (ratio))
        cents = (int) (1200.0 * std::log10 (ratio) / 0.3010299956639812);

    display::store (&disp.note, nearest);
    display::store (&params->modulationDisplay.pitchCents, cents);
}

void ModulationSlotsX4::updateBlock() noexcept
{
    if (! wired)
        return;

    // A slot that is off reads none of its entries and takes none of their targets; they are copied again
    // (and any change retargets) in the block it comes on.
    bool copiesMoved = mirror.refresh (0, sharedEntries);
    // The refresh call stands left of the || on purpose: the other way round, the first change
    // found would skip the refresh of all later slots and leave their copies old.
    for (int k = 0; k < numSlots; ++k)
        if (*slotParams[k].power > 0.5)
            copiesMoved = mirror.refresh (slotEntries[k].begin, slotEntries[k].end) || copiesMoved;
    // retargetAll forces one full retarget even when no copy changed, and is cleared after it has
    // been taken into account here.
    const bool valuesMoved = copiesMoved || retargetAll;
    dropHeldOutputs(); // none are left: announced samples end at a block's end
    retargetAll = false;

    const int retrig = (int) (*voiceRetrig + 0.5);
    // The mode is set and the notes are reset only when the rounded setting changes; doing it in
    // each block would keep resetting the note manager.
    if (retrig != lastVoiceRetrig)
    {
        lastVoiceRetrig = retrig;
        if (noteManager != nullptr)
        {
            noteManager->mode = retrig == 0 ? 2 : 1;
            noteManager->reset();
        }
    }

    // These loops still see the kinds of the previous block, because updateSlotType runs further
    // down. A slot that becomes a sequencer or random slot in this block is aligned there instead.
    for (int k = numSlots - 1; k >= 0; --k)
        if (slotTypes[k] == sequencerKind)
        {
            sequencers[k].syncToHost();
            display::store (&params->modulationDisplay.sequencerPhase[k], (float) sequencers[k].phaseOut);
        }

    for (int k = numSlots - 1; k >= 0; --k)
        if (slotTypes[k] == randomKind)
            randoms[k].syncToHost();

    // Retargeting with the values of the last block would change no ramp.
    if (valuesMoved)
    {
        for (int k = 0; k < numSlots; ++k)
            for (int j = 0; j < numSlots; ++j)
                if (j != k)
                    crossModAmount[k][j].setTarget (*slotParams[k].crossMod[j]);

        for (int k = 0; k < numSlots; ++k)
        {
            for (int f = 0; f < numFamilies; ++f)
                retargetFamily (f, k);
            // Relies on the enumerators from randRate to oscShape being the families with a base;
            // process adds none for metaKnob and seqRate.
            for (int f = randRate; f <= oscShape; ++f)
                retargetBase (f, k);
        }
    }

    // The wheel ranges are in cents and the modulators want octaves, so 200 becomes about 0.167.
    const double up = *wheelUp / 1200.0;
    const double down = *wheelDown / 1200.0;
    bool pitchDone = false;
    for (int k = 0; k < numSlots; ++k)
    {
        switch (slotTypes[k])
        {
            case followerKind: followers[k].meter.peak = 0.0; break;
            case midiCvKind:
                midiControls[k].bendUp = up;
                midiControls[k].bendDown = down;
                break;
            case oscillatorKind:
                oscillators[k].syncToHost();
                oscillators[k].bendUp = up;
                oscillators[k].bendDown = down;
                break;
            case pitchKind:
                // With several pitch slots the shared detector is still set up, and the 128 notes
                // searched for the display, just once per block.
                if (! pitchDone)
                {
                    pitchDone = true;
                    pitchDetector.meter.peak = 0.0;
                    pitchDetector.applyRange();
                    updatePitchDisplay();
                }
                break;
            default: break;
        }
    }

    for (int k = 0; k < numSlots; ++k)
        updateSlotType (k);

    // Unchanged targets, kinds and settled ramps give the same active sources as the last collection.
    if (valuesMoved || kindsMoved || ! amountsSettled)
        collectActiveAmounts();
    // Runs in each block, unlike the collection above, because a base ramp can settle without any
    // value, kind or amount having moved. It needs the source counts that collection leaves.
    collectHeldFamilies();
}

// Finds the slots whose family results cannot change during the block, so process may compute them
// on the first sample and skip them afterwards.
void ModulationSlotsX4::collectHeldFamilies() noexcept
{
    // A family without active amounts sums to 0; a base that is not ramping gives its target every sample.
    const auto held = [this] (int family, int k, bool withBase)
    { return familySources[family][k].count == 0 && (! withBase || families[family].base[k].remaining == 0); };
    for (int k = 0; k < numSlots; ++k)
    {
        switch (slotTypes[k])
        {
            case metaKnobKind: familiesHeld[k] = held (metaKnob, k, false); break;
            case sequencerKind: familiesHeld[k] = held (seqRate, k, false); break;
            case randomKind: familiesHeld[k] = held (randRate, k, true); break;
            case oscillatorKind:
                // All five families have to be still, because process skips the slot as a whole.
                familiesHeld[k] = held (oscCoarse, k, true) && held (oscSend, k, true) && held (oscPanSend, k, true)
                                  && held (oscPhase, k, true) && held (oscShape, k, true);
                break;
            default: familiesHeld[k] = false; break;
        }
    }
    // Makes the next process call compute the held families once with this block's values.
    firstSampleOfBlock = true;
}

//==============================================================================
double ModulationSlotsX4::pitchValueNow() noexcept
{
    ++pitchDetectorRuns;
    const double d = pitchDetector.process();
    display::store (&params->pitchDetectorDisplay.active, pitchDetector.detection() > 0.5);

    // The logarithm is taken only when the detector reports a new value; in between, the stored
    // pitch is returned.
    if (d != lastDetectorValue)
    {
        lastDetectorValue = d;
        // The detector value is a fraction of half the sample rate, so 0.02 at 44100 Hz means 441
        // Hz. The result is in octaves from note 76: twice its frequency gives 1, half gives -1.
        const double ratio = d * sampleRate * 0.5 / noteFrequency (76);
        // No frequency (0, negative or broken) holds the last pitch instead of sending -inf on.
        if (ratio > 0.0 && std::isfinite (ratio))
            pitchValue = std::log2 (ratio);
    }
    return pitchValue;
}

// Sums the slot outputs weighted by their amounts. Each call also steps the amount ramps, so it
// may run only once per sample for a family and slot. Sources left off the list are settled at
// zero and would add nothing.
double ModulationSlotsX4::familySum (int family, int k, const double* modulated) noexcept
{
    auto* amounts = families[family].amount[k];
    const auto& active = familySources[family][k];
    double sum = 0.0;
    for (int n = 0; n < active.count; ++n)
    {
        const int j = active.source[n];
        sum += modulated[j] * amounts[j].getNextValue();
    }
    return sum;
}

// Lists, for each slot, the sources whose amount is not resting at zero. A ramp that reaches zero
// during a block stays listed until the next collection, which costs time but changes no result.
void ModulationSlotsX4::collectActiveAmounts() noexcept
{
    const auto settledAtZero = [] (const LinearSmoother& s) { return s.remaining == 0 && s.target == 0.0 && s.current == 0.0; };
    const auto settled = [] (const LinearSmoother& s) { return s.remaining == 0 && s.current == s.target; };
    bool allSettled = true;
    for (int k = 0; k < numSlots; ++k)
    {
        // Ramps of an off slot are not stepped by process and could stay unsettled for good,
        // forcing a collection in each block; they count again once the slot comes on, which sets
        // kindsMoved.
        if (slotTypes[k] != off)
            for (int j = 0; j < numSlots; ++j)
            {
                allSettled = allSettled && (j == k || settled (crossModAmount[k][j]));
                for (const auto& f : families)
                    allSettled = allSettled && settled (f.amount[k][j]);
            }

        auto& cross = crossSources[k];
        cross.count = 0;
        for (int j = 0; j < numSlots; ++j)
            if (j != k && ! settledAtZero (crossModAmount[k][j]))
                cross.source[cross.count++] = j;

        for (int f = 0; f < numFamilies; ++f)
        {
            auto& active = familySources[f][k];
            active.count = 0;
            for (int j = 0; j < numSlots; ++j)
                if (! settledAtZero (families[f].amount[k][j]))
                    active.source[active.count++] = j;
        }
    }
    // While this is false, updateBlock collects again in the next block, so that finished ramps
    // drop out of the lists.
    amountsSettled = allSettled;
    kindsMoved = false;
    collectSlotLists();
}

void ModulationSlotsX4::collectSlotLists() noexcept
{
    onSlots.count = oscillatorSlots.count = 0;
    for (int k = 0; k < numSlots; ++k)
    {
        if (slotTypes[k] != off)
            onSlots.slot[onSlots.count++] = k;
        else
            outputs[k] = 0.0; // what an off slot gives every sample; nothing else writes it
        if (slotTypes[k] == oscillatorKind)
            oscillatorSlots.slot[oscillatorSlots.count++] = k;

        // An amount from a slot that is off only steps its ramp; one on its target steps to itself.
        crossOn[k].count = crossOff[k].count = 0;
        // Splits the cross sources by whether the source slot is on, so process needs no such test
        // per sample.
        for (int n = 0; n < crossSources[k].count; ++n)
        {
            const int j = crossSources[k].source[n];
            const auto& a = crossModAmount[k][j];
            if (slotTypes[j] >= 0)
                crossOn[k].source[crossOn[k].count++] = j;
            else if (! (a.remaining == 0 && a.current == a.target))
                crossOff[k].source[crossOff[k].count++] = j;
        }
    }
}

// With next equal to count, process finds nothing buffered and computes afresh, so no sample made
// from earlier settings is played.
void ModulationSlotsX4::dropHeldOutputs() noexcept
{
    for (auto& h : heldOscillator)
        h.next = h.count = 0;
}

// Computes several oscillator samples in one go where possible, returns the first and leaves the
// rest for process to hand out. If ahead is 5 and maxHeld allows it, the next four calls read
// values 1 to 4.
double ModulationSlotsX4::oscillatorValue (int k, int ahead) noexcept
{
    // After the block's first sample a held slot's coarse, shape and phase results stand for the block; the
    // notes, the wheel and the mirror's copies hold until the announced samples end.
    const int n = std::min (ahead, MorphingClassicOsc::maxHeld);
    auto& held = heldOscillator[k];
    // processHeld comes last, so it runs only when the other conditions allow it; when it returns
    // false, the single-sample path below takes over.
    if (n > 1 && familiesHeld[k] && ! firstSampleOfBlock && oscillators[k].processHeld (held.values, n))
    {
        held.count = n;
        held.next = 1;
        return held.values[0];
    }
    return oscillators[k].process();
}

double ModulationSlotsX4::process() noexcept
{
    const int ahead = samplesAhead; // this sample and the announced ones after it
    // Counts the announced samples down to 0, so with 3 announced the calls see 3, 2 and 1, and a
    // buffered run cannot reach past the announcement.
    samplesAhead = std::max (ahead - 1, 0);

    // Every slot off: every output and send is 0, as the full pass below would give.
    if (onSlots.count == 0)
    {
        for (int k = 0; k < numSlots; ++k)
            outputs[k] = 0.0;
        *sendLeft = *sendRight = 0.0;
        return 0.0;
    }

    // The slots that are off give 0 (the dummy modulator) and take no cross-modulation.
    double raw[numSlots];
    bool pitchReady = false;
    double pitch = 0.0;
    for (int n = 0; n < onSlots.count; ++n)
    {
        const int k = onSlots.slot[n];
        double v;
        if (slotTypes[k] == pitchKind)
        {
            // Running the shared detector once per pitch slot would advance it several times
            // within one sample.
            if (! pitchReady)
            {
                pitch = pitchValueNow();
                pitchReady = true;
            }
            v = pitch;
        }
        else if (slotTypes[k] == oscillatorKind)
        {
            auto& held = heldOscillator[k];
            v = held.next < held.count ? held.values[held.next++] : oscillatorValue (k, ahead);
        }
        else
        {
            v = activeModulator[k]->process();
        }
        // A NaN or infinity from one modulator would otherwise spread through cross-modulation and
        // the family sums.
        raw[k] = std::isfinite (v) ? v : 0.0;
    }

    for (int n = 0; n < onSlots.count; ++n)
    {
        const int k = onSlots.slot[n];
        double out = raw[k];
        // Reads raw rather than outputs, so the result does not depend on the order of the slots.
        // The raw entries of off slots are never filled, and crossOn does not list them.
        const auto& on = crossOn[k];
        for (int i = 0; i < on.count; ++i)
        {
            const int j = on.source[i];
            const double a = crossModAmount[k][j].getNextValue();
            // Fades between no effect and full multiplication: amount 0 gives a factor of 1,
            // amount 1 gives the source itself, and amount 0.5 with a source of 0.4 gives 0.2 +
            // 0.5 = 0.7. A negative amount inverts the source.
            out *= raw[j] * a + 1.0 - std::abs (a);
        }
        const auto& offSources = crossOff[k];
        for (int i = 0; i < offSources.count; ++i)
            crossModAmount[k][offSources.source[i]].getNextValue();
        outputs[k] = out;
    }

    const bool firstSample = firstSampleOfBlock;
    firstSampleOfBlock = false;
    for (int n = 0; n < onSlots.count; ++n)
    {
        const int k = onSlots.slot[n];
        if (familiesHeld[k] && ! firstSample)
            continue; // the same results as the block's first sample
        switch (slotTypes[k])
        {
            case metaKnobKind:
                metaKnobValue[k] = *slotParams[k].metaKnob;
                families[metaKnob].result[k] = familySum (metaKnob, k, outputs);
                break;
            case sequencerKind: families[seqRate].result[k] = familySum (seqRate, k, outputs); break;
            case randomKind:
            {
                auto& f = families[randRate];
                const double s = familySum (randRate, k, outputs);
                f.result[k] = clampOrLow (s + f.base[k].getNextValue(), 0.0, 1.0);
                break;
            }
            case oscillatorKind:
            {
                const double base = families[oscCoarse].base[k].getNextValue();
                // Compares bits to save the division while the base stands still; with != a NaN
                // would count as changed on each sample.
                if (std::memcmp (&base, &coarseBaseHeld[k], sizeof base) != 0)
                {
                    coarseBaseHeld[k] = base;
                    coarseBaseSixtieth[k] = base / 60.0;
                }
                double s = familySum (oscCoarse, k, outputs);
                families[oscCoarse].result[k] = clampOrLow (s + coarseBaseSixtieth[k], -2.0, 2.0);
                s = familySum (oscSend, k, outputs);
                families[oscSend].result[k] = clampOrLow (s + families[oscSend].base[k].getNextValue(), 0.0, 1.0);
                s = familySum (oscPanSend, k, outputs);
                // The pan range of -1..1 is twice as wide as 0..1, so its sum is doubled.
                families[oscPanSend].result[k] = clampOrLow (2.0 * s + families[oscPanSend].base[k].getNextValue(), -1.0, 1.0);
                s = familySum (oscPhase, k, outputs);
                families[oscPhase].result[k] = clampOrLow (s + families[oscPhase].base[k].getNextValue(), 0.0, 1.0);
                s = familySum (oscShape, k, outputs);
                families[oscShape].result[k] = clampOrLow (s + families[oscShape].base[k].getNextValue(), 0.0, 1.0);
                break;
            }
            default: break;
        }
    }

    double left = 0.0, right = 0.0;
    for (int n = 0; n < oscillatorSlots.count; ++n)
    {
        const int k = oscillatorSlots.slot[n];
        const double p = families[oscPanSend].result[k];
        const double level = outputs[k] * families[oscSend].result[k];
        // Pan only lowers the opposite side: 0 leaves both at full level, 0.5 gives left 0.5 and
        // right 1, and -1 silences the right.
        left += level * std::min (1.0, 1.0 - p);
        right += level * std::min (1.0, 1.0 + p);
    }
    *sendLeft = left;
    *sendRight = right;
    return 0.0;
}

void ModulationSlotsX4::updateMeters() noexcept
{
    bool pitchUsed = false;
    for (int k = 0; k < numSlots; ++k)
    {
        if (slotTypes[k] == followerKind)
            followers[k].meter.process();
        pitchUsed = pitchUsed || slotTypes[k] == pitchKind;
    }
    // One call serves all pitch slots, since they share the detector and its meter.
    if (pitchUsed)
        pitchDetector.meter.process();
}

// True when any follower slot listens to the voice's own output, which does not exist yet for
// samples rendered ahead; FilterVoice must then not pipeline the block.
bool ModulationSlotsX4::readsVoiceOutput() const noexcept
{
    for (int k = 0; k < numSlots; ++k)
        if (slotTypes[k] == followerKind && followers[k].readsOutput())
            return true;
    return false;
}

#pragma once

#include "dsp/filters/EvilFilter1.h"
#include "dsp/filters/EvilFilter2.h"
#include "dsp/filters/EvilFilter3.h"
#include "dsp/filters/EvilFilter4.h"
#include "dsp/filters/EvilFilter5.h"
#include "dsp/filters/EvilFilter6.h"
#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/ModelCrossfade.h"

#include <array>

/** "Evil": passes the signal through one of six models ("Fizz", "Spit", "Howl", "Glug", "Phat", "Warp")
    chosen by POLES. Model changes go through the model cross-fade; the incoming model starts from
    a reset. */
class EvilFilter final : public FilterBaseClass
{
public:
    EvilFilter();

    /** The slot's values for this channel; partner is the other channel's filter input. Must run before
        the first updateCoefficients. */
    void bindParameters (const double* input, double* output, const double* cutoff, const double* resonance,
                         const double* sliderA, const double* sliderB, const double* sliderC, const double* sliderD,
                         const double* partner);

    double process() override;
    /** Both channels in lanes while both play "Glug" at one TYPE index. */
    void processStereo (FilterBaseClass& right) override;
    /** Under the same condition a run goes through "Glug" stage by stage (EvilFilter4::runPair). */
    void processStereoRun (FilterBaseClass& right, const StereoRun& run) override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    const double* sliderB = nullptr; // model selector
    double* output = nullptr;
    std::array<EvilModel*, 6> models;

    EvilFilter1 fizz;
    EvilFilter2 spit;
    EvilFilter3 howl;
    EvilFilter4 glug;
    EvilFilter5 phat;
    EvilFilter6 warp;

    ModelCrossfade crossfade;

private:
    /** The other instance when both channels play "Glug" at one TYPE index, else nullptr. */
    EvilFilter* glugPartner (FilterBaseClass& right) noexcept;
};

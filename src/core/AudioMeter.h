#pragma once

#include "core/DSPCap.h"

/** Peak meter with an exponential release, updated once per block from the block's peak. Writes its
    level and a sticky clip flag into display memory that the editor polls. */
class AudioMeter : public DSPCap
{
public:
    /** -80 dB: no meter draws a level at or below this, so the display value is 0 there. The release
        would otherwise step the stored float for half a minute after a sound, each step waking the
        editor; the level itself (what process returns) keeps its exact decay. */
    static constexpr float silentLevel = 1.0e-4f;

    AudioMeter() = default;

    void setOutputs (float* levelDestination, bool* clipDestination) noexcept
    {
        levelOut = levelDestination;
        clipOut = clipDestination;
    }

    /** Recomputes the release coefficient for a rate of blocks per second. */
    void setBlockRate (double blocksPerSecond) noexcept
    {
        blockRate = blocksPerSecond;
        coefficient = 1000.0 / (releaseMs * blockRate);
    }

    /** Raises the block's peak with one sample. */
    inline void addSample (double absoluteValue) noexcept
    {
        if (absoluteValue > peak)
            peak = absoluteValue;
    }

    double process() override;

    double peak = 0.0;
    double level = 0.0;
    double coefficient = 0.006449987402368355;
    double blockRate = 344.53125;
    double releaseMs = 450.0;

private:
    float* levelOut = nullptr;
    bool* clipOut = nullptr;
};

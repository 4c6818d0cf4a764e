#pragma once

struct TransportInfo;

/** The cycle phase of the tempo-synced delays: runs through [-1, 1) at a given rate per oversampled
    sample. While the host plays it follows the song position: a start or a jump snaps it, an error
    within one sample's increment is taken at once, a larger drift is removed over 0.3 s along a
    smoothstep. A change of rate cancels a running correction. */
class HostSyncedPhase
{
public:
    /** Sets the correction length (0.3 s) for the oversampled rate. */
    void setOversampledRate (double oversampledRate) noexcept;

    /** Once per host block: compares the phase with the host position (only while the host plays). */
    void syncToHost (const TransportInfo& transport, double rate, int oversamplingFactor) noexcept;

    /** Once per oversampled sample: advances by rate, applies the running correction and returns the
        phase wrapped into [-1, 1). */
    double advance (double rate) noexcept
    {
        // The common case inline: rate held, no correction running, no wrap.
        if (rate != lastRate || correcting)
            return advanceChanging (rate);
        phase += rate;
        if (! (phase >= -1.0 && phase < 1.0))
            rewrap();
        return phase;
    }

    /** The phase the host position asks for at this rate, in [-1, 1); NaN when the position is unusable. */
    static double hostTarget (const TransportInfo& transport, double rate, int oversamplingFactor) noexcept;

    /** True when every field holds the same bits as in `other`: both then advance alike. */
    bool sameStateAs (const HostSyncedPhase& other) const noexcept;

    double getPhase() const noexcept { return phase; }
    bool isCorrecting() const noexcept { return correcting; }
    void setPhase (double newPhase) noexcept;

private:
    double advanceChanging (double rate) noexcept;
    void rewrap() noexcept;

    double phase = 0.0;
    double lastRate = 0.1;
    double error = 0.0;
    double lastApplied = 0.0;
    double progress = 1.0;
    double step = 1.0 / (0.3 * 44100.0);
    bool correcting = false;
};

#pragma once

/** A running envelope segment from start to end along 3u / (2u + 1), u = elapsed / duration. */
struct EnvelopeSegment
{
    double segmentStart = 0.0;
    double segmentEnd = 0.0;
    double sampleCount = 0.0;
    double increment = 0.0;

    static double curve (double u) noexcept { return u / ((2.0 / 3.0) * u + 1.0 / 3.0); }

    void begin (double from, double to) noexcept
    {
        segmentStart = from;
        segmentEnd = to;
        sampleCount = 0.0;
    }

    /** One step of a segment lasting seconds at sampleRate; returns the value. */
    double advance (double seconds, double sampleRate) noexcept
    {
        increment = 1.0 / (sampleRate * seconds);
        double u = sampleCount * increment;
        if (u > 1.0)
            u = 1.0;
        sampleCount += 1.0;
        return segmentStart + (segmentEnd - segmentStart) * curve (u);
    }
};

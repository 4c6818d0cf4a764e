#pragma once

/** The linear ramp used for every smoothed parameter value and modulation amount in the engine.
    A new target starts a full-length ramp from the current value; repeating the target changes nothing. */
class LinearSmoother
{
public:
    /** Returns true when the target changed (and a ramp started). */
    bool setTarget (double v) noexcept
    {
        if (v == target) // NaN on either side counts as a change
            return false;
        target = v;
        remaining = length;
        step = (v - current) * inverseLength;
        return true;
    }

    double getNextValue() noexcept
    {
        if (remaining > 0)
        {
            --remaining;
            current += step;
        }
        else
        {
            current = target;
        }
        return current;
    }

    /** Steps per ramp; any running ramp ends on its target. */
    void setRampLength (int n) noexcept
    {
        length = n > 0 ? n : 1;
        inverseLength = 1.0 / length;
        current = target;
        remaining = 0;
    }

    double current = 0.0;
    double target = 0.0;
    double step = 0.0;
    double inverseLength = 0.01;
    int remaining = 0;
    int length = 100;
};

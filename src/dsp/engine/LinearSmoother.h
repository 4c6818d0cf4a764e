#pragma once

/** A linear ramp to a target over a fixed number of steps (50 ms at the current rate in the engine). */
class LinearSmoother
{
public:
    inline double next() noexcept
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

    void setTarget (double t) noexcept
    {
        target = t;
        remaining = length;
        step = (t - current) * inverseLength;
    }

    /** Starts a ramp only when the target changed; a running ramp to the same target continues. */
    void setTargetIfChanged (double t) noexcept
    {
        if (t != target)
            setTarget (t);
    }

    void setLength (int steps) noexcept
    {
        length = steps > 0 ? steps : 1;
        inverseLength = 1.0 / length;
    }

    /** Ends any ramp at the target. */
    void snap() noexcept
    {
        remaining = 0;
        current = target;
    }

    double getCurrent() const noexcept { return current; }
    double getTarget() const noexcept { return target; }
    int getRemaining() const noexcept { return remaining; }
    int getLength() const noexcept { return length; }

private:
    double current = 0.0;
    double target = 0.0;
    double step = 0.0;
    double inverseLength = 0.01;
    int remaining = 0;
    int length = 100;
};

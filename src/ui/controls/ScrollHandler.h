#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Mouse-wheel step sizes, as fractions of a parameter's range. Free mode moves in proportion to
    the wheel's movement; step mode moves one step per wheel event. */
class ScrollHandler
{
public:
    virtual ~ScrollHandler() = default;

    /** Step mode with normalSteps and fineSteps steps of 1 / (count - 1); count is at least 2. */
    virtual void setSteps (int normalSteps, int fineSteps, int count)
    {
        stepMode = true;
        normalStep = (float) normalSteps / (float) (count - 1);
        fineStep = (float) fineSteps / (float) (count - 1);
    }

    /** The change, as a fraction of the range, of one wheel event (fine with shift). A wheel event
        without vertical movement (a sideways scroll) changes nothing. */
    float wheelDelta (const juce::MouseWheelDetails& wheel, bool fine) const noexcept
    {
        if (wheel.deltaY == 0.0f)
            return 0.0f;
        const float step = fine ? fineStep : normalStep;
        float d = stepMode ? (wheel.deltaY > 0.0f ? step : -step) : step * wheel.deltaY;
        return wheel.isReversed ? -d : d;
    }

    bool stepMode = false;
    float fineStep = 0.02f;
    float normalStep = 0.2f;
};

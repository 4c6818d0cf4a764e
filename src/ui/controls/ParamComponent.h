#pragma once

#include "core/GlobalTimer.h"
#include "ui/controls/OpenGesture.h"
#include "ui/shell/ColourSlots.h"

/** A coloured component that polls on the shared 16 ms timer while its own visible flag is set.
    pollRateHz 60 polls every tick, 30 every second tick; 0 or less never polls. */
class TimerComponent : public BaseColoredComponent
{
public:
    explicit TimerComponent (int pollRateHz);
    ~TimerComponent() override;

    virtual void timerCallback() {}

    void visibilityChanged() override;

    bool isPolling() const noexcept { return polling; }

    const int pollRateHz;

private:
    void tick();

    GlobalTimerClient pollClient;
    int ticksPerPoll;
    int tickCount = 0;
    bool polling = false;

    JUCE_DECLARE_NON_COPYABLE (TimerComponent)
};

/** A polling component that watches a value and repaints when update reports a visible change.
    Host automation, presets, undo and learned controllers reach the screen by this one road.
    It also owns the change gesture a press opens, ending it if the control is hidden or deleted mid-drag. */
class ParamComponent : public TimerComponent
{
public:
    explicit ParamComponent (int pollRateHz = 60) : TimerComponent (pollRateHz) {}
    ~ParamComponent() override { openGesture.end(); }

    void timerCallback() override
    {
        if (update (false))
            repaint();
    }

    /** Re-reads the watched value; returns whether something visible changed (always re-reads when forced). */
    virtual bool update (bool force) = 0;

    void visibilityChanged() override
    {
        TimerComponent::visibilityChanged();
        if (! isVisible())
            openGesture.end();
    }

    bool isGestureOpen() const noexcept { return openGesture.isOpen(); }

protected:
    OpenGesture openGesture;
};

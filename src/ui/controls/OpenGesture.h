#pragma once

#include "ui/controls/ControlGesture.h"

/** The change gesture a press opened on a control. It is ended exactly once: by the release,
    whatever modifiers or buttons changed in between, or when the control is hidden or deleted
    mid-drag. One-shot writes made while it is open join it instead of nesting a gesture. */
class OpenGesture
{
public:
    OpenGesture() = default;
    ~OpenGesture() { end(); }

    /** Records a gesture that the strategy (or, without one, the parameter itself) has begun. */
    void began (VelaParam& p, ControlGesture* strategy = nullptr) noexcept
    {
        end();
        param = &p;
        owner = strategy;
    }

    /** Begins a plain change gesture on p, ending any earlier one first. */
    void begin (VelaParam& p)
    {
        end();
        p.beginChangeGesture();
        began (p);
    }

    void end()
    {
        if (param == nullptr)
            return;
        auto* p = std::exchange (param, nullptr);
        if (auto* g = std::exchange (owner, nullptr))
            g->endGesture (*p);
        else
            p->endChangeGesture();
    }

    bool isOpen() const noexcept { return param != nullptr; }
    bool isOpenedBy (const ControlGesture* strategy) const noexcept { return isOpen() && owner == strategy; }

    /** A one-shot write (wheel, reset, typed value): part of the open gesture, else its own gesture. */
    void write (VelaParam& p, float realValue)
    {
        if (isOpen())
            p.setRealValueNotifyingHost (realValue);
        else
            p.setRealValueWithGesture (realValue);
    }

private:
    VelaParam* param = nullptr;
    ControlGesture* owner = nullptr;

    JUCE_DECLARE_NON_COPYABLE (OpenGesture)
};

/*
 * Lets tests call a component's mouse handlers directly, without a window or a real pointer.
 * press() stores where the button went down, and the events built later carry that point, so call
 * it before drag(). The object sends nothing itself: the test passes each event to the handler it
 * wants.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Builds mouse events for one component as JUCE would deliver them: a press fixes the press
    position, later events report whether the pointer has moved since. */
class SyntheticMouse
{
public:
    explicit SyntheticMouse (juce::Component& target) : component (target) {}

    static constexpr int left = juce::ModifierKeys::leftButtonModifier;
    static constexpr int right = juce::ModifierKeys::rightButtonModifier;
    static constexpr int shift = juce::ModifierKeys::shiftModifier;
    static constexpr int ctrl = juce::ModifierKeys::ctrlModifier;

    /* The one builder that changes state: it moves downPos for the events that follow. */
    juce::MouseEvent press (float x, float y, int mods = left, int clicks = 1)
    {
        downPos = { x, y };
        return make ({ x, y }, mods, clicks, false);
    }

    juce::MouseEvent drag (float x, float y, int mods = left) const
    {
        /* Exact comparison with the press point, without a minimum distance: 1 px counts as moved,
           and a drag back to the start as not moved. The other builders pass false. */
        return make ({ x, y }, mods, 1, juce::Point<float> (x, y) != downPos);
    }

    /** A release, or a move without buttons when mods has none. */
    juce::MouseEvent at (float x, float y, int mods = 0, int clicks = 1) const { return make ({ x, y }, mods, clicks, false); }

    juce::MouseEvent wheelEvent (float x, float y, int mods = 0, juce::int64 timeMs = 1000) const
    {
        return make ({ x, y }, mods, 1, false, timeMs);
    }

    static juce::MouseWheelDetails wheel (float deltaY, bool reversed = false, float deltaX = 0.0f)
    {
        /* The braces zero the fields not set below, so the wheel is neither smooth nor inertial. */
        juce::MouseWheelDetails w {};
        w.deltaX = deltaX;
        w.deltaY = deltaY;
        w.isReversed = reversed;
        return w;
    }

private:
    juce::MouseEvent make (juce::Point<float> pos, int mods, int clicks, bool dragged, juce::int64 timeMs = 1000) const
    {
        /* The component is both the event's target and its origin, so positions are in its own
           coordinates. Press time and event time are equal, so a hold has no measurable length. */
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, juce::ModifierKeys (mods),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                                 juce::Time (timeMs), downPos, juce::Time (timeMs), clicks, dragged);
    }

    /* Held by reference: the component must outlive this object. */
    juce::Component& component;
    /* (0, 0) until the first press. */
    juce::Point<float> downPos;
};

#pragma once

#include "core/ChangeMark.h"

#include <juce_core/juce_core.h>

#include <utility>

/** A juce::String that one thread may replace while others read it (a host may restore a state
    on its own thread while the editor shows the text). Reads copy the string under a spin lock,
    which only bumps its reference count; a replaced string is released outside the lock.
    Not for the audio thread. */
class SharedString
{
public:
    SharedString() = default;
    explicit SharedString (juce::String initial) : text (std::move (initial)) {}

    juce::String get() const
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        return text;
    }

    /** A text that differs marks the editor's shared timer, so whatever shows it polls at the next frame. */
    void set (juce::String newText)
    {
        {
            const juce::SpinLock::ScopedLockType sl (lock);
            if (text == newText)
                return;
            std::swap (text, newText);
        }
        // newText now holds the old string and lets it go here, outside the lock.
        ChangeMark::set();
    }

    /** Exchanges the texts of two shared strings (each side is replaced whole). */
    void swapWith (SharedString& other)
    {
        if (&other == this)
            return;
        auto mine = get();
        set (other.get());
        other.set (std::move (mine));
    }

private:
    mutable juce::SpinLock lock;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE (SharedString)
};

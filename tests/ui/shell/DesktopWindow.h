#pragma once

#include "harness/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>
#include <optional>
#include <utility>

/** Puts a component on the desktop as a focusable window for focus tests under xvfb-run. A bare X
    server has no window manager, so some atoms JUCE sets on windows do not exist there; JUCE installs
    no X error handler outside a standalone app, and Xlib's default one would end the process. */
inline void showOnDesktop (juce::Component& window)
{
    static const bool tolerant = []
    {
        using Handler = int (*) (void*, void*);
        using Setter = Handler (*) (Handler);
        if (auto* lib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
            if (auto set = reinterpret_cast<Setter> (dlsym (lib, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });
        return true;
    }();
    juce::ignoreUnused (tolerant);

    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window.setVisible (true);
    window.toFront (true);
    pumpMessages (50);
}

/** Sends one real mouse event (pos in the window's coordinates) through a window's peer and lets it arrive. */
inline void sendMouseThroughPeer (juce::ComponentPeer& peer, juce::Point<float> pos, int mods, juce::int64 time)
{
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, juce::ModifierKeys (mods),
                           juce::MouseInputSource::defaultPressure, 0.0f, time);
    pumpMessages (20);
}

/** Sends a real press and release through the window's peer, at a point of target (its centre when none
    is given), so focus and the mouse sources' state move as they do for a user. */
inline void clickThroughPeer (juce::Component& window, juce::Component& target,
                              std::optional<juce::Point<int>> at = std::nullopt)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
    {
        ADD_FAILURE() << "the window is not on the desktop";
        return;
    }
    const auto pos = window.getLocalPoint (&target, at.value_or (target.getLocalBounds().getCentre())).toFloat();
    const auto t = (juce::int64) juce::Time::getMillisecondCounter();
    for (auto [mods, time] : { std::pair<int, juce::int64> (juce::ModifierKeys::leftButtonModifier, t), { 0, t + 50 } })
        sendMouseThroughPeer (*peer, pos, mods, time);
}

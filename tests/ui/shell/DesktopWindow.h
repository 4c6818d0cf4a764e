#pragma once

#include "harness/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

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

// Linked into the Standalone only (not the shared library): before JUCE starts its windowing, make
// sure an X display can be opened. Without one JUCE's window code crashes; say what is missing instead.
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace
{
bool canOpenDisplay()
{
    // libX11 is loaded the way JUCE loads it, at run time.
    void* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return false;

    using OpenDisplay = void* (*) (const char*);
    using CloseDisplay = int (*) (void*);
    const auto open = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    const auto close = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
    void* display = open != nullptr ? open (nullptr) : nullptr;
    if (display != nullptr && close != nullptr)
        close (display);
    dlclose (x11);
    return display != nullptr;
}

struct DisplayCheck
{
    DisplayCheck()
    {
        if (canOpenDisplay())
            return;

        const char* name = std::getenv ("DISPLAY");
        if (name == nullptr || *name == 0)
            std::fprintf (stderr, "Morrowglade: no X display (DISPLAY is not set).\n");
        else
            std::fprintf (stderr, "Morrowglade: cannot open the X display \"%s\".\n", name);
        std::fprintf (stderr, "Set DISPLAY to a running X server, or run it headless under xvfb-run:\n"
                              "    xvfb-run -a Morrowglade\n");
        std::_Exit (2);
    }
};

const DisplayCheck displayCheck;
} // namespace

#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_MAC
 #include <csignal>
 #include <sys/resource.h>
#endif

/** Lowers the process's file-size limit while it lives: a write past it stops short, then fails, as on a
    full disk (the signal that would end the process is ignored meanwhile). Every thread of the process
    meets the limit, the pool threads included. Where the system has no such limit, isApplied() is false. */
class FileSizeLimit
{
public:
#if JUCE_LINUX || JUCE_MAC
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto small = saved;
        small.rlim_cur = bytes;
        applied = setrlimit (RLIMIT_FSIZE, &small) == 0;
    }

    ~FileSizeLimit() { lift(); }

    bool isApplied() const { return applied; }

    void lift()
    {
        if (! active)
            return;
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
        active = false;
    }

private:
    rlimit saved {};
    void (*previousHandler) (int) = SIG_DFL;
    bool applied = false, active = true;
#else
    explicit FileSizeLimit (long long) {}
    bool isApplied() const { return false; }
    void lift() {}
#endif
};

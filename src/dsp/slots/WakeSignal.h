#pragma once

#if defined(__APPLE__)
    #include <dispatch/dispatch.h>
#else
    #include <semaphore.h>

    #include <cerrno>
    #include <ctime>
#endif

/** Wakes a worker thread from any thread, the audio thread included: post takes no lock, never waits and
    allocates nothing (a counting semaphore: one atomic step, and a system call only while the worker sleeps;
    POSIX, or dispatch on macOS, which has no unnamed POSIX semaphores).
    The worker sleeps in wait until a post or its timeout, so it costs nothing while nothing is asked of it. */
class WakeSignal
{
public:
#if defined(__APPLE__)
    WakeSignal() noexcept : semaphore (dispatch_semaphore_create (0)) {}
    ~WakeSignal() { dispatch_release (semaphore); }

    void post() noexcept { dispatch_semaphore_signal (semaphore); }

    /** Worker: returns after a post (every post made so far is consumed) or after timeoutMs. */
    void wait (int timeoutMs) noexcept
    {
        dispatch_semaphore_wait (semaphore, dispatch_time (DISPATCH_TIME_NOW, (int64_t) timeoutMs * 1000000));
        while (dispatch_semaphore_wait (semaphore, DISPATCH_TIME_NOW) == 0)
        {
        }
    }

private:
    dispatch_semaphore_t semaphore;
#else
    WakeSignal() noexcept { sem_init (&semaphore, 0, 0); }
    ~WakeSignal() { sem_destroy (&semaphore); }

    void post() noexcept { sem_post (&semaphore); }

    /** Worker: returns after a post (every post made so far is consumed) or after timeoutMs. */
    void wait (int timeoutMs) noexcept
    {
        timespec until {};
        clock_gettime (CLOCK_REALTIME, &until);
        until.tv_sec += timeoutMs / 1000;
        until.tv_nsec += (long) (timeoutMs % 1000) * 1000000L;
        if (until.tv_nsec >= 1000000000L)
        {
            ++until.tv_sec;
            until.tv_nsec -= 1000000000L;
        }
        while (sem_timedwait (&semaphore, &until) != 0 && errno == EINTR)
        {
        }
        while (sem_trywait (&semaphore) == 0)
        {
        }
    }

private:
    sem_t semaphore;
#endif

    WakeSignal (const WakeSignal&) = delete;
    WakeSignal& operator= (const WakeSignal&) = delete;
};

#pragma once

#include <memory>

/** Two banks of uninitialised doubles from which a filter pair carves its delay lines. Clearing all
    delay memory is a bank switch: lines taken afterwards start on the other bank and read unwritten
    taps as silence, so no memory is ever zeroed. */
class DelayMemoryPool
{
public:
    /** Memory for a pool, allocated off the audio thread and handed over with adopt(). */
    struct Banks
    {
        std::unique_ptr<double[]> bank[2];
        int capacity = 0;

        /** Allocates two banks of n doubles (not cleared). Returns false, holding nothing, on failure. */
        bool allocate (int n) noexcept;
        void release() noexcept;
    };

    DelayMemoryPool() = default;
    DelayMemoryPool (const DelayMemoryPool&) = delete;
    DelayMemoryPool& operator= (const DelayMemoryPool&) = delete;

    /** Doubles per bank that a slot needs at this voice factor and host rate. */
    static int requiredCapacity (int voiceFactor, double sampleRate) noexcept;

    /** Installs new banks (bank 0 active, counters cleared); the old banks are left in `incoming` so
        that the caller can free them on another thread. */
    void adopt (Banks& incoming) noexcept;

    /** Flips the active bank and clears the counters; the mark of the bank just left becomes 0. */
    void switchBank() noexcept;

    /** The next n doubles of the active bank, or nullptr when the bank has no room. */
    double* take (int n) noexcept;

    int getCapacity() const noexcept { return capacity; }

    int activeBank = 0;
    int otherBank = 1;
    double* banks[2] = { nullptr, nullptr };
    int capacity = 0;
    int used = 0;
    int lineCount = 0;
    int bankMarks[2] = { 0, 0 };

private:
    Banks owned;
};

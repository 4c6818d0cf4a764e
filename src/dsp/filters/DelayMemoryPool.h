#pragma once

#include <memory>

/** The memory from which a filter pair carves its delay lines. Clearing all delay memory is a bank switch:
    lines taken afterwards start again at the beginning and read what they have not yet written as silence
    (the first-pass guard of DelayLine), so no memory is ever zeroed on the audio thread. Because of that
    guard a clear needs no second block: both bank pointers name the one block the pool holds. */
class DelayMemoryPool
{
public:
    /** Memory for a pool, allocated and touched off the audio thread and handed over with adopt(). */
    struct Block
    {
        std::unique_ptr<double[]> data;
        int capacity = 0;
        int touched = 0; // doubles from the start that have been written once, so their pages are resident

        /** Allocates n doubles (not cleared). Returns false, holding nothing, on failure. */
        bool allocate (int n) noexcept;
        void release() noexcept;

        /** Writes the doubles from `touched` up to n (at most the capacity), so that delay lines using them
            later do not fault pages in. What lies below `touched` is never written: lines may be using it. */
        void touch (int n) noexcept;
    };

    DelayMemoryPool() = default;
    DelayMemoryPool (const DelayMemoryPool&) = delete;
    DelayMemoryPool& operator= (const DelayMemoryPool&) = delete;

    /** Installs a new block (bank 0 active, counters cleared); the old block is left in `incoming` so that
        the caller can free it on another thread. */
    void adopt (Block& incoming) noexcept;

    /** Touches the installed block up to n doubles (off the audio thread, see Block::touch). */
    void touch (int n) noexcept { owned.touch (n); }

    /** Counts what the lines have taken as touched, so that a later touch never writes under a line (its
        pages fault in on first use instead when nothing touched them before). */
    void claimUsed() noexcept
    {
        if (used > owned.touched)
            owned.touched = used;
    }

    /** Flips the active bank and clears the counters; the mark of the bank just left becomes 0. */
    void switchBank() noexcept;

    /** The next n doubles of the active bank, or nullptr when the bank has no room. */
    double* take (int n) noexcept;

    int getCapacity() const noexcept { return capacity; }
    int getTouched() const noexcept { return owned.touched; }

    int activeBank = 0;
    int otherBank = 1;
    double* banks[2] = { nullptr, nullptr };
    int capacity = 0;
    int used = 0;
    int lineCount = 0;
    int bankMarks[2] = { 0, 0 };

private:
    Block owned;
};

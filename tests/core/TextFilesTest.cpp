#include "core/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
/** Stands in for a file whose reads fail from failAt on (a bad sector, a network drive gone), as a file
    stream does: read answers nothing more and the position stays short of the length. */
struct FailingStream : juce::InputStream
{
    FailingStream (std::string d, size_t failAfter, bool lengthKnown) : data (std::move (d)), failAt (failAfter), knownLength (lengthKnown) {}

    juce::int64 getTotalLength() override { return knownLength ? (juce::int64) data.size() : -1; }
    bool isExhausted() override { return position >= data.size(); }
    juce::int64 getPosition() override { return (juce::int64) position; }
    bool setPosition (juce::int64 p) override
    {
        position = (size_t) p;
        return true;
    }

    int read (void* dest, int numBytes) override
    {
        const auto available = std::min (data.size(), failAt) - std::min (position, failAt);
        const auto n = std::min (available, (size_t) numBytes);
        if (n == 0)
            return position < data.size() ? -1 : 0;
        std::memcpy (dest, data.data() + position, n);
        position += n;
        return (int) n;
    }

    std::string data;
    size_t failAt, position = 0;
    bool knownLength;
};
} // namespace

// A read that stops before the end of its stream is a failure, never the whole content: whatever takes
// the bytes (a copy aside, a document that replaces the file) must not act on a part.
TEST (TextFiles, ABoundedReadStoppedByAReadErrorIsReportedAsOne)
{
    using Result = TextFiles::ReadResult;
    const std::string text (20000, 'x');
    const struct
    {
        const char* what;
        size_t failAt;
        bool lengthKnown;
        juce::int64 limit;
        Result result;
    } cases[] = {
        { "read to the end", text.size(), true, 100000, Result::whole },
        { "error mid-file", 12000, true, 100000, Result::failed },
        { "error at the first read", 0, true, 100000, Result::failed },
        { "error one byte before the end", text.size() - 1, true, 100000, Result::failed },
        { "error mid-stream, length unknown", 12000, false, 100000, Result::failed },
        { "read to the end, length unknown", text.size(), false, 100000, Result::whole },
        { "too large", text.size(), true, 1000, Result::tooLarge },
        { "too large, length unknown", text.size(), false, 1000, Result::tooLarge },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FailingStream in (text, c.failAt, c.lengthKnown);
        juce::MemoryBlock bytes;
        EXPECT_EQ (TextFiles::readBounded (in, c.limit, bytes), c.result);
        if (c.result == Result::whole)
            EXPECT_EQ (bytes.getSize(), text.size());
    }
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/** The readers of outside input, each driven by one byte string: the libFuzzer targets call these,
    and the tests replay the checked-in seeds and hostile inputs through the same calls. */
namespace fuzzing
{
/** What the targets share: a scratch folder below $HOME, a preset list and, made on first use,
    one prepared processor. JUCE must be initialised on this thread for as long as it exists. */
class Session
{
public:
    Session();
    ~Session();

    /** Feeds one input to a target. Returns an empty text when the reader behaved, else what went
        wrong (the sanitizers catch memory faults and undefined behaviour on their own). */
    std::string run (const std::string& target, const std::uint8_t* data, std::size_t size);
    std::string run (const std::string& target, const std::string& bytes);

    /** "preset-text", "host-state", "scala", "zip-import", "preferences", "favourites",
        "pinned-tags", "typed-text". */
    static const std::vector<std::string>& targetNames();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
} // namespace fuzzing

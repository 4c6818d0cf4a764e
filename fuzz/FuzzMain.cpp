// One libFuzzer target: MORROWGLADE_FUZZ_TARGET names the reader it drives.
#include "FuzzEntryPoints.h"
#include "harness/TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

namespace
{
fuzzing::Session* session = nullptr;
int inputsSincePump = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Never torn down: libFuzzer leaves through exit(), and the preset folders stay out of the user's home.
    new TemporaryHome();
    new juce::ScopedJuceInitialiser_GUI();
    session = new fuzzing::Session();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto problem = session->run (MORROWGLADE_FUZZ_TARGET, data, size);
    if (! problem.empty())
    {
        std::fprintf (stderr, "%s: %s\n", MORROWGLADE_FUZZ_TARGET, problem.c_str());
        std::abort();
    }

    // Async updates the readers trigger are delivered now and then, so they do not pile up.
    if (++inputsSincePump == 64)
    {
        inputsSincePump = 0;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return 0;
}

#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Files the tests read from the source tree. */
namespace fixtures
{
/** tests/fixtures/hostile-inputs/<name>: inputs our fuzzing found to break readers. */
juce::File hostileInput (const juce::String& name);

/** fuzz/corpus: one folder of seed inputs per fuzz target. */
juce::File fuzzCorpus();

/** The whole content of a file as bytes. */
std::string bytesOf (const juce::File& file);
} // namespace fixtures

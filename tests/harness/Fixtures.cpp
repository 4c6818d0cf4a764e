/*
 * Builds fixture paths from two folder macros, MORROWGLADE_TESTS_DIR and MORROWGLADE_SOURCE_DIR,
 * and reads files whole, passing the size explicitly so that NUL bytes survive in the string.
 */
#include "Fixtures.h"

namespace fixtures
{
juce::File hostileInput (const juce::String& name)
{
    return juce::File (MORROWGLADE_TESTS_DIR).getChildFile ("fixtures/hostile-inputs").getChildFile (name);
}

juce::File fuzzCorpus()
{
    return juce::File (MORROWGLADE_SOURCE_DIR).getChildFile ("fuzz/corpus");
}

std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}
} // namespace fixtures

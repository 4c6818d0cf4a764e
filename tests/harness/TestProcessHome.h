#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** Points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME of the whole test process at a fresh temporary folder,
    removed again with this object: processors create the preset folder and the preferences file, and a
    test run must neither read nor write the real ones. Construct it in main, before any processor. */
class TestProcessHome
{
public:
    TestProcessHome()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("morrowglade-tests-" + juce::Uuid().toString()))
    {
        root.createDirectory();
        setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", root.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    }

    ~TestProcessHome() { root.deleteRecursively(); }

    TestProcessHome (const TestProcessHome&) = delete;
    TestProcessHome& operator= (const TestProcessHome&) = delete;

    const juce::File root;
};

#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>
#include <vector>

/** Points HOME, XDG_CONFIG_HOME and XDG_DATA_HOME at a fresh temporary folder, and back again with this
    object. Each test process makes one in main, so that no test reads or writes the real preset folder and
    preferences; tests that look at the files make their own. */
class TemporaryHome
{
public:
    TemporaryHome()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("morrowglade-tests-" + juce::Uuid().toString()))
    {
        root.createDirectory();
        remember ("HOME", root);
        remember ("XDG_CONFIG_HOME", configHome());
        remember ("XDG_DATA_HOME", dataHome());
    }

    ~TemporaryHome()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        {
            if (it->hadValue)
                setenv (it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv (it->name.c_str());
        }
        root.deleteRecursively();
    }

    juce::File configHome() const { return root.getChildFile ("config"); }
    juce::File dataHome() const { return root.getChildFile ("data"); }
    juce::File productFolder() const { return configHome().getChildFile ("Ambertide/Morrowglade"); }
    juce::File presetsFolder() const { return productFolder().getChildFile ("presets"); }

    const juce::File root;

private:
    struct Saved
    {
        std::string name, value;
        bool hadValue;
    };

    void remember (const char* name, const juce::File& value)
    {
        const char* old = std::getenv (name);
        saved.push_back ({ name, old != nullptr ? old : "", old != nullptr });
        setenv (name, value.getFullPathName().toRawUTF8(), 1);
    }

    std::vector<Saved> saved;
};

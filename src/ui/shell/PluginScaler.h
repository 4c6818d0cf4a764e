#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/PluginPreferences.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>

class PresetFileDialogs;

/** Zoom and screenshots of the editor. Applies the "scale" preference (the content keeps its logical
    layout under a uniform transform; the editor takes the scaled size), steps it with ctrl+= / ctrl+-
    and writes the content at six scales as PNG files on ctrl+`. The editor registers it as its key and
    component listener and must remove it from both before its own members go. */
class PluginScaler : public juce::KeyListener,
                     public juce::ComponentListener
{
public:
    /** dialogs gives the instance's current dialogs (null: no screenshots). */
    PluginScaler (PluginPreferences& preferences, juce::Component& editor, juce::Component& content,
                  std::function<PresetFileDialogs*()> dialogs);
    ~PluginScaler() override;

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void componentChildrenChanged (juce::Component& component) override;

    /** Reads "scale" and, when it changed, resizes the editor and transforms the content. */
    void applyScale();
    /** Stores a new "scale"; the listener applies it when the change is delivered. */
    void setScale (int percent);
    /** Snapshots the content now, asks for a folder and writes the six files there. */
    void captureScreen();

    static int zoomInFrom (int percent) noexcept;
    static int zoomOutFrom (int percent) noexcept;

    struct Screenshot
    {
        const char* fileName;
        float scale;
    };
    static constexpr std::array<Screenshot, 6> screenshots { { { "half_size.png", 0.5f },
                                                               { "75percent_size.png", 0.75f },
                                                               { "full_size.png", 1.0f },
                                                               { "150percent_size.png", 1.5f },
                                                               { "double_size.png", 2.0f },
                                                               { "Quad_size.png", 4.0f } } };

    /** Writes one image per screenshot into folder, replacing files of the same names (a file that
        cannot be written whole leaves the older one as it was). Returns the names that could not be
        written (a folder in the way, no permission, a full disk). */
    static juce::StringArray writeScreenshots (const juce::File& folder, const std::array<juce::Image, 6>& images);

    static constexpr int logicalWidth = 960, logicalHeight = 514;
    static constexpr int defaultScale = 100;
    static constexpr int minimumShownScale = 50;

    /** The last applied "scale" as read (before the 50 % floor); none until the first apply. */
    std::optional<int> currentScale;

private:
    PluginPreferences& preferences;
    const PreferenceEntry<int> scaleEntry { "scale", defaultScale };
    juce::Component& editor;
    juce::Component& content;
    std::function<PresetFileDialogs*()> dialogs;
    TypedListener<void> listener;

    JUCE_DECLARE_NON_COPYABLE (PluginScaler)
};

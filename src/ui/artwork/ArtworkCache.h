#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <mutex>

/** Process-wide store of rendered pictures, freed at JUCE's shutdown. Rendering happens under the
    lock, so a picture is drawn once even when two threads ask for it together. */
class ArtworkCache : private juce::DeletedAtShutdown
{
public:
    ~ArtworkCache() override { clearSingletonInstance(); }

    /** The picture named key, made by make the first time it is asked for. */
    juce::Image get (const juce::String& key, const std::function<juce::Image()>& make);

    /** A width x height transparent software image (safe on any thread) with paint run on it after
        scaling by scale, so paint works in logical units. */
    static juce::Image render (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint);

    JUCE_DECLARE_SINGLETON (ArtworkCache, false)

private:
    std::mutex lock;
    std::map<juce::String, juce::Image> images;
};

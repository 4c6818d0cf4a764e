/*
 * Renders pictures on demand and keeps them by key for later callers.
 */
#include "ui/artwork/ArtworkCache.h"

JUCE_IMPLEMENT_SINGLETON (ArtworkCache)

juce::Image ArtworkCache::get (const juce::String& key, const std::function<juce::Image()>& make)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (auto it = images.find (key); it != images.end())
        return it->second;

    // Runs with the lock held, and std::mutex is not recursive, so make must not call get. If make
    // throws, nothing is stored.
    auto image = make();
    images[key] = image;
    return image;
}

juce::Image ArtworkCache::render (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** A full-size container for one child that exists only while shown: show builds it with the
    factory, hide deletes it. Clicks reach the child, never the hider itself. */
template <typename T>
class ComponentHider : public juce::Component
{
public:
    ComponentHider() { setInterceptsMouseClicks (false, true); }

    ~ComponentHider() override
    {
        factory = nullptr;
        content.reset();
    }

    bool isShown() const noexcept { return content != nullptr; }

    void show()
    {
        if (content != nullptr || factory == nullptr)
            return;
        content = factory();
        if (content == nullptr)
            return;
        addAndMakeVisible (*content);
        content->setBounds (getLocalBounds());
    }

    void hide()
    {
        if (content == nullptr)
            return;
        removeChildComponent (content.get());
        content.reset();
    }

    void resized() override
    {
        if (content != nullptr)
            content->setBounds (getLocalBounds());
    }

    std::function<std::unique_ptr<T>()> factory;
    std::unique_ptr<T> content;
};

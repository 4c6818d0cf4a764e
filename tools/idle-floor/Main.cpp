// An empty window of the editor's size and nothing else: what JUCE's own window machinery costs while
// idle on the same display, the floor under tools/idle-cpu.sh's figure for the Standalone.
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
struct EmptyWindow : juce::DocumentWindow
{
    EmptyWindow() : juce::DocumentWindow ("Idle floor", juce::Colours::black, allButtons)
    {
        setUsingNativeTitleBar (true);
        auto* content = new juce::Component();
        content->setSize (960, 514);
        setContentOwned (content, true);
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::quit(); }
};

struct IdleFloorApp : juce::JUCEApplication
{
    const juce::String getApplicationName() override { return "Idle floor"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    void initialise (const juce::String&) override { window = std::make_unique<EmptyWindow>(); }
    void shutdown() override { window.reset(); }

    std::unique_ptr<EmptyWindow> window;
};
} // namespace

START_JUCE_APPLICATION (IdleFloorApp)

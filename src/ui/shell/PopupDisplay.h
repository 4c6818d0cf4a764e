#pragma once

#include "ui/shell/ShadowEffect.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The main window's popup layer: a transparent child covering the whole window that shows one
    popup at a time, keeps it inside the window, gives it keyboard focus and closes it as soon as
    focus leaves it. The popup just closed is not re-opened within 100 ms, so the click that took
    focus away from it cannot open it again at once. */
class PopupDisplay : public juce::Component
{
public:
    static constexpr juce::int64 reopenGuardMs = 100;

    PopupDisplay();
    ~PopupDisplay() override;

    /** Shows popup with its top-left corner at position (display coordinates), taking it out of the
        caller's pointer, unless the re-open guard refuses it (then the caller keeps it). */
    void show (const juce::String& name, std::unique_ptr<juce::Component>& popup, juce::Point<int> position,
               bool withShadow);

    /** Shows popup at offset from target's top-left corner, without shadow; a refused popup is deleted.
        Misuse (no popup, or the display not visible) is a programming error: asserts and shows nothing. */
    void launch (const juce::String& name, std::unique_ptr<juce::Component>& popup, juce::Point<int> offset,
                 juce::Component* target);

    void focusOfChildComponentChanged (FocusChangeType cause) override;

    /** Takes the shown popup off the layer; the display keeps owning it, so a popup may hide itself
        from its own callbacks. */
    void hide();

    /** Puts the shown popup's top-left corner at position and moves its shadow along. */
    void movePopup (juce::Point<int> position);

    bool isShowing() const noexcept { return showing; }
    juce::Component* getCurrentPopup() const noexcept { return currentPopup.get(); }
    const juce::String& getLastPopupName() const noexcept { return lastPopupName; }

    /** Milliseconds for the re-open guard; the wall clock unless a test substitutes its own. */
    std::function<juce::int64()> clock = [] { return juce::Time::currentTimeMillis(); };

    /** The popup display of the nearest PopupDisplayLauncher among c's ancestors (c excluded), or null. */
    static PopupDisplay* findFor (const juce::Component* c);

private:
    void close();

    std::unique_ptr<juce::Component> currentPopup;
    juce::int64 lastCloseTime = 0;
    juce::String lastPopupName;
    bool showing = false;
    ShadowEffect shadow { 0.2f, 5.0f, 4, 4 };

    JUCE_DECLARE_NON_COPYABLE (PopupDisplay)
};

/** A base of the component that hosts the popup layer (the main window). It adds the display as its
    topmost, always-on-top child covering its whole area; what callers look for among a component's
    ancestors. The owner calls layOutPopupDisplay from its resized. */
class PopupDisplayLauncher
{
public:
    explicit PopupDisplayLauncher (juce::Component& host);
    virtual ~PopupDisplayLauncher() = default;

    /** The nearest launcher among c's ancestors (c excluded), or null. */
    static PopupDisplayLauncher* findFor (const juce::Component* c);

    /** Gives the display the host's whole area and keeps it on top of every other child. */
    void layOutPopupDisplay();

    PopupDisplay popupDisplay;

private:
    juce::Component& hostComponent;
};

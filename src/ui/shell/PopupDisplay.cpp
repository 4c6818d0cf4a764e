/*
 * Shows one popup at a time on a layer over its host and closes it when keyboard focus leaves it.
 * Callers find the layer through the nearest launcher above their component; launch() converts the
 * position and hands over to show(), which swaps the popup in. The showing flag keeps focus
 * changes during the swap from closing anything. Closing detaches the popup and records the time,
 * by which a quick reopening under the same name is refused.
 */
#include "ui/shell/PopupDisplay.h"

PopupDisplay::PopupDisplay()
{
    // Clicks pass through the empty layer to the window; only the popup takes them.
    setInterceptsMouseClicks (false, true);
    shadow.setInterceptsMouseClicks (false, false);
}

PopupDisplay::~PopupDisplay()
{
    // Children are members or owned here: detach them before they go.
    showing = false;
    removeAllChildren();
}

void PopupDisplay::show (const juce::String& name, std::unique_ptr<juce::Component>& popup, juce::Point<int> position,
                         bool withShadow)
{
    if (popup == nullptr)
        return;

    const auto elapsed = clock() - lastCloseTime;
    const int w = popup->getWidth(), h = popup->getHeight();
    // On a layer 960 wide, a popup 100 wide asked for at 900 goes to 860, and one asked for at -30
    // goes to 0.
    const int x = position.x < 0 ? 0 : juce::jmin (position.x, getWidth() - w);
    const int y = position.y < 0 ? 0 : juce::jmin (position.y, getHeight() - h);

    // Refused before ownership moves, so the caller still holds the popup and the layer is
    // unchanged.
    if (name == lastPopupName && elapsed <= reopenGuardMs)
        return;

    showing = false;
    // Clears an earlier shadow too, and detaches the old popup before the assignment below deletes
    // it.
    for (int i = getNumChildComponents(); --i >= 0;)
        removeChildComponent (i);
    currentPopup = std::move (popup);

    currentPopup->setBounds (x, y, w, h);
    currentPopup->setWantsKeyboardFocus (true);
    addAndMakeVisible (*currentPopup);

    if (withShadow)
    {
        addAndMakeVisible (shadow, 0);
        shadow.setBounds (shadow.boundsFor (currentPopup->getBounds()));
    }

    lastPopupName = name;
    showing = true;
    currentPopup->grabKeyboardFocus();
}

void PopupDisplay::launch (const juce::String& name, std::unique_ptr<juce::Component>& popup, juce::Point<int> offset,
                           juce::Component* target)
{
    // A mouse handler must never throw: misuse is caught in debug builds and ignored otherwise.
    if (popup == nullptr || target == nullptr)
    {
        jassertfalse;
        return;
    }
    if (! isVisible())
    {
        jassertfalse; // the launcher did not set up its display
        popup.reset();
        return;
    }

    auto* host = getParentComponent();
    const auto position = host != nullptr ? host->getLocalPoint (target, offset) : target->getPosition() + offset;

    setAlwaysOnTop (true);
    show (name, popup, position, false);
    // Frees a popup that show() refused; after a successful show the pointer is already empty.
    popup.reset();
}

void PopupDisplay::focusOfChildComponentChanged (FocusChangeType)
{
    // Nothing shown (or a show in progress clearing the layer): nothing to close.
    if (! showing || currentPopup == nullptr)
        return;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus on the popup or inside it keeps it open; focus nowhere counts as having left.
    if (focused == currentPopup.get() || currentPopup->isParentOf (focused))
        return;

    close();
}

void PopupDisplay::hide()
{
    // Cleared first, as removing a focused popup may report a focus change. The detached popup
    // stays owned until the next show or destruction.
    showing = false;
    for (int i = getNumChildComponents(); --i >= 0;)
        removeChildComponent (i);
}

void PopupDisplay::movePopup (juce::Point<int> position)
{
    if (currentPopup == nullptr)
        return;
    currentPopup->setTopLeftPosition (position);
    if (shadow.getParentComponent() == this)
        shadow.setBounds (shadow.boundsFor (currentPopup->getBounds()));
}

void PopupDisplay::close()
{
    lastCloseTime = clock();
    hide();
}

PopupDisplay* PopupDisplay::findFor (const juce::Component* c)
{
    auto* launcher = PopupDisplayLauncher::findFor (c);
    return launcher != nullptr ? &launcher->popupDisplay : nullptr;
}

PopupDisplayLauncher* PopupDisplayLauncher::findFor (const juce::Component* c)
{
    // Starts at the parent, so a launcher passed in is not its own result.
    for (auto* p = c != nullptr ? c->getParentComponent() : nullptr; p != nullptr; p = p->getParentComponent())
        if (auto* launcher = dynamic_cast<PopupDisplayLauncher*> (p))
            return launcher;
    return nullptr;
}

PopupDisplayLauncher::PopupDisplayLauncher (juce::Component& host) : hostComponent (host)
{
    hostComponent.addAndMakeVisible (popupDisplay);
    popupDisplay.setAlwaysOnTop (true);
}

void PopupDisplayLauncher::layOutPopupDisplay()
{
    popupDisplay.setBounds (hostComponent.getLocalBounds());
    popupDisplay.toFront (false);
}

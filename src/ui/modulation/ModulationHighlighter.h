#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <unordered_set>

class ModulationButton;

/** While the pointer is over any part of modulation slot k (a component carrying the property "slot"),
    lights every registered modulation button that slot k modulates. Attached as a mouse listener to
    each slot with nested children; the buttons are registered and removed by their owners. */
class ModulationHighlighter : public juce::MouseListener
{
public:
    void addComponent (ModulationButton* b) { registered.insert (b); }
    void removeComponent (ModulationButton* b) { registered.erase (b); }
    bool isRegistered (ModulationButton* b) const { return registered.count (b) > 0; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** The "slot" property of the component or its nearest ancestor that has one; -1 when none does. */
    static int findSlotIndex (juce::Component* c);

    /** Whether slot k reaches the button: its bar is active with a non-zero depth (the right depth
        counts only while the slot's stereo mode is 2). */
    static bool reaches (const ModulationButton& b, int slot);

    std::unordered_set<ModulationButton*> registered; // not owned
};

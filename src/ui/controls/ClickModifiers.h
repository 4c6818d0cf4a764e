#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The two kinds of special click every editor control tells apart. JUCE's "command" key is ctrl
    on Linux and Windows, so ctrl can only mean a learn click where command is a separate key. */
namespace clicks
{
/** A press that opens the MIDI-learn or context popup instead of editing: the right button, or
    ctrl where the platform has its own command key. Controls leave such presses alone. */
inline bool isLearnClick (const juce::ModifierKeys& mods) noexcept { return mods.isPopupMenu(); }
inline bool isLearnClick (const juce::MouseEvent& e) noexcept { return isLearnClick (e.mods); }

/** A press with the command key (ctrl here): add to a selection, exclude a tag, pin a step. */
inline bool isCommandClick (const juce::ModifierKeys& mods) noexcept { return mods.isCommandDown(); }
inline bool isCommandClick (const juce::MouseEvent& e) noexcept { return isCommandClick (e.mods); }

/** Shortcut modifiers: command alone (ctrl here), no shift or alt. */
inline bool isCommandShortcut (const juce::ModifierKeys& mods) noexcept
{
    return mods.withoutMouseButtons() == juce::ModifierKeys (juce::ModifierKeys::commandModifier);
}
} // namespace clicks

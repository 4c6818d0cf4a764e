#pragma once

#include "ui/artwork/Artwork.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The cursor of a browser drop target: while alt is held a drop removes (a tag, a favourite) instead of
    adding, and the pointer shows the removal badge. */
inline juce::MouseCursor dropTargetCursor (const juce::ModifierKeys& mods)
{
    if (mods.isAltDown())
        return juce::MouseCursor (juce::ScaledImage (Artwork::removalCursor(), 2.0), {});
    return juce::MouseCursor::NormalCursor;
}

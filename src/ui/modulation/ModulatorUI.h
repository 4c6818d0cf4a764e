#pragma once

#include "ui/modulation/ModSlotSkin.h"
#include "ui/shell/VelaSkinElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Modulator
{
/** Base of every modulator panel a modulation slot shows. It adopts the modulation skin of the
    nearest ancestor that has one as soon as the slot places it. */
class UI : public juce::Component, private VelaSkinElement<ModSlotSkin>
{
public:
    explicit UI (int slot) : VelaSkinElement<ModSlotSkin> (this), slotIndex (slot) {}

    ModSlotSkin* getModSkin() const noexcept { return getSkin(); }
    void setModSkin (ModSlotSkin* newSkin) { setSkin (newSkin); }

    /** The modulation slot (0..7) this panel belongs to. */
    const int slotIndex;

private:
    JUCE_DECLARE_NON_COPYABLE (UI)
};
} // namespace Modulator

#pragma once

#include "../controls/SyntheticMouse.h"
#include "params/GestureRecorder.h"
#include "params/ParameterBuilder.h"
#include "params/Params.h"
#include "params/VelaParam.h"
#include "ui/modulation/ModulatorConfig.h"
#include "ui/shell/MyLnF.h"

#include <gtest/gtest.h>

/** The expanded or compact panel that slot's descriptor of kind builds, as its panel class (null if it is another). */
template <typename Panel>
std::unique_ptr<Panel> panelFrom (Params& params, int slot, int kind, bool compact)
{
    auto configs = Modulator::createConfigs (params, slot);
    auto ui = compact ? configs[(size_t) kind]->createCompactUI() : configs[(size_t) kind]->createExpandedUI();
    return std::unique_ptr<Panel> (dynamic_cast<Panel*> (ui.release()));
}

/** Every parameter of the plug-in, the slot colours filled, and our look-and-feel: what the
    modulator panels are built with. */
struct PanelRig : testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::SharedResourcePointer<MyLnF> lnf;
    Params params;

    PanelRig()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lnf.get());
        buildParameters ({ params });
        auto& c = params.modSlotColours;
        for (juce::uint32 k = 0; k < 8; ++k)
        {
            const juce::Colour top (0xff3070d0u + 0x100000u * k), bottom (0xffd07030u - 0x1000u * k);
            c.slotSets.emplace_back (top, top.brighter(), bottom, bottom.brighter(), top, top, top, top, top, top, top, top);
        }
        c.backgroundColour = juce::Colour (0xff101014);
        c.filled = true;
    }
    ~PanelRig() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    template <typename Panel>
    std::unique_ptr<Panel> panelOf (int slot, int kind, bool compact)
    {
        return panelFrom<Panel> (params, slot, kind, compact);
    }

    /** Every visible child lies inside the panel (children a layout does not place are empty). */
    static void expectChildrenInside (const juce::Component& panel, const char* what)
    {
        for (auto* child : panel.getChildren())
            if (! child->getBounds().isEmpty())
                EXPECT_TRUE (panel.getLocalBounds().contains (child->getBounds()))
                    << what << ": " << child->getBounds().toString() << " in " << panel.getLocalBounds().toString();
    }
};

/** Records a parameter's values and gestures for the lifetime of the recorder. */
struct ScopedRecorder : GestureRecorder
{
    explicit ScopedRecorder (VelaParam& p) : param (p) { param.addListener (this); }
    ~ScopedRecorder() override { param.removeListener (this); }
    VelaParam& param;
};

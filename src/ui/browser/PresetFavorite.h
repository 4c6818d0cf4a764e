#pragma once

#include "ui/browser/PresetBrowserSkin.h"
#include "ui/shell/VelaSkinElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

class VelaPresetManager;

/** The heart of one preset: shows whether it is a favourite and toggles that on any press. It keeps no
    favourite state of its own; it asks the shared preset list at every paint and every press. */
class PresetFavorite : public juce::Component,
                       public VelaSkinElement<PresetBrowserSkin>
{
public:
    PresetFavorite (VelaPresetManager* manager, const std::string& presetId);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void skinChanged() override;

    bool isFavourite() const;

    VelaPresetManager* manager;
    /** The preset this heart stands for; the owner may change it at any time and then repaints. */
    std::string presetId;
    float margin = 9.0f;
    juce::Path heart;
};

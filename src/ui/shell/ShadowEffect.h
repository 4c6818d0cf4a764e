#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A translucent black rounded plate that its owner places behind a popup, shifted by the offset. */
class ShadowEffect : public juce::Component
{
public:
    ShadowEffect (float opacityToUse, float cornerSizeToUse, int offsetXToUse, int offsetYToUse);

    void resized() override;
    void paint (juce::Graphics& g) override;

    /** The popup's bounds moved by the offset: where the owner puts the shadow. */
    juce::Rectangle<int> boundsFor (juce::Rectangle<int> popupBounds) const
    {
        return popupBounds.translated (offsetX, offsetY);
    }

    float opacity;
    float cornerSize;
    int offsetX, offsetY;
    juce::Rectangle<float> plateArea;
    juce::Path platePath;
};

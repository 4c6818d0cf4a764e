#pragma once

#include "ui/shell/ColorPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The editor's look-and-feel: one embedded typeface for all text, two font heights, a corner size,
    eight base colours, the colour table every widget reads by id, and ten icon outlines. */
class VelaLnF : public juce::LookAndFeel_V4
{
public:
    /** The program's own colour ids (their last two hex digits count like decimal numbers). */
    enum ColourIds : int
    {
        levelMeterClipDark = 0x2000200,
        levelMeterClip = 0x2000201,
        coarseSliderAccent = 0x2001400,
        learnAccent = 0x2002000,
        learnText = 0x2002001,
        learnAlert = 0x2002002,
        learnIdle = 0x2002003,
        learnActive = 0x2002004,
        learnAlertBackground = 0x2002005,

        modShade = 0x2222000,
        modPanel = 0x2222001,
        modOutline = 0x2222002,
        modPanelDark = 0x2222003,
        modHighlight = 0x2222004,
        modDeep = 0x2222005,
        modText = 0x2222006,
        modAreaDark = 0x2331001,
        modAreaDim = 0x2331002,
        modTranslucent = 0x2331003,
        modulationBase = 0x3000000,

        knobBand0 = 0x2226006,
        knobBand1 = 0x2226007,
        knobBand2 = 0x2226008,
        knobBand3 = 0x2226009,
        knobFace0 = 0x2226012,
        knobFace1 = 0x2226013,

        statusBar = 0x2229001,
    };

    /** Icon indices of iconPaths. */
    enum Icon : int
    {
        saveIcon,
        swapIcon,
        deleteIcon,
        exportIcon,
        importIcon,
        undoIcon,
        redoIcon,
        pinIcon,
        searchIcon,
        initIcon,
        numIcons
    };

    VelaLnF();
    ~VelaLnF() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    /** A caret that blinks only while its field has the keyboard focus: an unfocused field keeps no timer. */
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;

    // Drawing of toolkit widgets (VelaLnFDrawing.cpp).
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    int getMenuWindowFlags() override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    virtual void setupColorScheme();
    virtual float getDefaultFontHeight() const { return 13.0f; }
    virtual float getSecondaryFontHeight() const { return 10.0f; }
    virtual float getCornerSize() const { return 6.0f; }
    virtual std::shared_ptr<void> getEmptyResource() const { return {}; }
    virtual juce::Colour getBackgroundColour() const;
    virtual juce::Colour getSecondaryColour() const;
    virtual juce::Colour getLightColour() const;
    virtual juce::Colour getForegroundColour() const;
    virtual juce::Colour getAccentColour() const;
    virtual juce::Colour getAccentDarkColour() const;
    virtual juce::Colour getAlertColour() const;
    virtual juce::Colour getAlertDarkColour() const;
    virtual juce::Colour brightenColour (juce::Colour colour) const;

    /** Appends the ten icons to iconPaths. */
    void loadIconPaths();

    /** Icon i, or an empty path for an index outside the list. */
    juce::Path getIcon (int index) const;

    /** The outline of icon i (0..9) in its design box. */
    static juce::Path buildIcon (int index);

    std::vector<juce::Path> iconPaths;

protected:
    static juce::Path drawIcon (int index);

    ColorPalette palette { *this };

private:
    // setupColorScheme runs from the constructor, before a subclass's overrides are in place, so it
    // reads these (the base's own colours) rather than the virtual accessors.
    static juce::Colour baseBackground();
    static juce::Colour baseForeground();
    static juce::Colour baseAccent();
    static juce::Colour baseAlert();
    static juce::Colour baseAlertDark();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelaLnF)
};

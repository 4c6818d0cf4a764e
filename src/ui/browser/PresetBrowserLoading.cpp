/*
 * Draws the waiting screen: a half-transparent veil, an opaque rounded panel with a caption, and a
 * small figure of turning stars. A timer, started when the component gains a parent and stopped
 * when it loses it, calls advance, which rebuilds the star path and asks for a repaint, so
 * painting just fills shapes that are ready. Skin changes supply the colours and gradient stops,
 * resizing supplies the positions.
 */
#include "ui/browser/PresetBrowserLoading.h"

PresetBrowserLoadingAnim::PresetBrowserLoadingAnim()
{
    setOpaque (true);
}

void PresetBrowserLoadingAnim::advance()
{
    struct Star
    {
        float inner, outer, turns;
    };
    static constexpr Star stars[] = { { 14.0f, 30.0f, 2.0f }, { 10.0f, 28.0f, -2.0f }, { 6.0f, 26.0f, 4.0f }, { 2.0f, 24.0f, -4.0f } };

    rays.clear();
    const juce::Point<float> centre ((float) getWidth() * 0.5f, (float) getHeight() * 0.5f);
    for (const auto& s : stars)
    {
        juce::Path star;
        star.addStar (centre, 24, s.inner, s.outer, s.turns * angle);
        rays.addPath (star.createPathWithRoundedCorners (1.0f));
    }
    rays.setUsingNonZeroWinding (true);

    angle += 0.0003f;
    // At pi the factors 2 and 4 have given turns of 2 pi and 4 pi, so the stars are back where
    // they started and the reset to zero makes no visible jump.
    if ((double) angle > juce::MathConstants<double>::pi)
        angle = 0.0f;
    repaint();
}

void PresetBrowserLoadingAnim::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (rayColour);
    g.fillPath (rays);
    g.setGradientFill (vignette);
    g.fillPath (disc);
}

void PresetBrowserLoadingAnim::resized()
{
    const float cx = (float) getWidth() * 0.5f, cy = (float) getHeight() * 0.5f;
    // The gradient ends 30 px from the centre, the radius of the disc, so its last stop falls on
    // the rim, where the tips of the largest star end.
    vignette.point1 = { cx, cy };
    vignette.point2 = { cx - 30.0f, cy };
    disc.clear();
    disc.addEllipse (cx - 30.0f, cy - 30.0f, 60.0f, 60.0f);
}

//==============================================================================
PresetBrowserLoading::PresetBrowserLoading() : VelaSkinElement<PresetBrowserSkin> (this)
{
    addAndMakeVisible (anim);
}

PresetBrowserLoading::~PresetBrowserLoading()
{
    stopTimer();
}

void PresetBrowserLoading::parentHierarchyChanged()
{
    if (getParentComponent() != nullptr)
        startTimer (frameMs);
    else
        stopTimer();
}

void PresetBrowserLoading::timerCallback()
{
    anim.advance();
}

void PresetBrowserLoading::skinChanged()
{
    panelColour = skin->listBackgroundColour;
    messageColour = skin->textColour;
    anim.rayColour = skin->textColour;
    anim.backgroundColour = skin->listBackgroundColour;

    // The old stops must go first, or each skin change would add three more. The rays stay clear
    // up to half the radius, then fade into the panel colour.
    anim.vignette.clearColours();
    anim.vignette.isRadial = true;
    anim.vignette.addColour (0.0, panelColour.withAlpha ((juce::uint8) 0));
    anim.vignette.addColour (0.5, panelColour.withAlpha ((juce::uint8) 0));
    anim.vignette.addColour (1.0, panelColour);
    repaint();
}

void PresetBrowserLoading::resized()
{
    const int w = getWidth(), h = getHeight();
    if (w < 1)
        return;

    loadingText.clear();
    loadingText.addJustifiedText (juce::Font (20.0f), "LOADING PRESETS", 0.0f, (float) (h / 2 - 30), (float) w,
                                  juce::Justification::horizontallyCentred);
    anim.setBounds (w / 2 - 40, h / 2 - 26, 80, 80);
    panelArea = juce::Rectangle<int> (w / 2 - 130, h / 2 - 60, 260, 120).toFloat();
}

void PresetBrowserLoading::paint (juce::Graphics& g)
{
    g.fillAll (panelColour.withAlpha ((juce::uint8) 0x80));
    g.setColour (panelColour);
    g.fillRoundedRectangle (panelArea, 5.0f);
    g.setColour (messageColour);
    loadingText.draw (g);
}

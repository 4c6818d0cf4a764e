#pragma once

#include "params/VelaParam.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A drag strategy: turns pointer movement over a control into values of a parameter. The press
    records what the drags need and begins the parameter's change gesture; every drag writes a
    clamped value with host notification; the owner ends the gesture on release (endGesture).
    Learn clicks are ignored by every operation. */
class ControlGesture
{
public:
    virtual ~ControlGesture() = default;

    /** Takes effect at the next drag event. */
    virtual void setSensitivity (float newSensitivity) noexcept { sensitivity = newSensitivity; }
    float getSensitivity() const noexcept { return sensitivity; }

    /** Records the press over area (owner coordinates) and begins the change gesture. Returns
        whether it began one: false for a learn click, which changes nothing. */
    virtual bool mouseDown (const juce::MouseEvent& e, VelaParam& p, const juce::Rectangle<int>& area) = 0;
    virtual void mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool inverted) = 0;

    /** Begins and ends the change gestures of the edited parameter (both of a two-parameter strategy). */
    virtual void beginGesture (VelaParam& p) { p.beginChangeGesture(); }
    virtual void endGesture (VelaParam& p) { p.endChangeGesture(); }

    /** Clamp in which anything not above lo (NaN included) becomes lo. */
    static float clampTo (float v, float lo, float hi) noexcept { return lo < v ? juce::jmin (v, hi) : lo; }
    static float clampToParam (float v, const VelaParam& p) noexcept { return clampTo (v, p.minimumF, p.maximumF); }

    /** 1 + k * max(0, |dx| - 20): moving sideways from the centre line slows a vertical drag. */
    static float horizontalDamping (float dx, float k) noexcept { return 1.0f + k * juce::jmax (0.0f, std::abs (dx) - 20.0f); }

protected:
    float sensitivity = 1.0f;
};

/** Shared press record of the relative vertical strategies. */
class VerticalGestureBase : public ControlGesture
{
public:
    bool mouseDown (const juce::MouseEvent& e, VelaParam& p, const juce::Rectangle<int>& area) override;

protected:
    /** Extra press record of a strategy, after the common one. */
    virtual void onPress (const juce::MouseEvent&) {}
    /** Rise since the last event as a fraction of the area's height, damped by the distance from the centre line. */
    float dampedRise (const juce::MouseEvent& e, float k) const noexcept;

    float lastY = 0.0f, invHeight = 0.0f, centreX = 0.0f;
};

/** Relative vertical drag: the area's full height moves through the whole range (1 % with shift). */
class CtrlGestVert : public VerticalGestureBase
{
public:
    void mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool inverted) override;

protected:
    /** Sensitivity of one drag event (the threshold slider scales it by the value). */
    virtual float effectiveSensitivity (const VelaParam&) const { return sensitivity; }
};

/** As CtrlGestVert, twice as fast at the top of the range as at the bottom. */
class CtrlGestThresh : public CtrlGestVert
{
protected:
    float effectiveSensitivity (const VelaParam& p) const override { return sensitivity / (2.0f - p.getValue()); }
};

/** Vertical drag in whole steps; slow movements add up in an accumulator. */
class CtrlGestVertIncremental : public VerticalGestureBase
{
public:
    explicit CtrlGestVertIncremental (float stepSizeToUse) : stepSize (stepSizeToUse) {}

    void mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool inverted) override;
    void onPress (const juce::MouseEvent&) override { accumulator = 0.0f; }

    float stepSize;
    float accumulator = 0.0f;
};

/** Vertical drag for button-like controls: nothing moves until the pointer leaves a dead zone. */
class CtrlGestVertWithButtonClick : public VerticalGestureBase
{
public:
    void mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool inverted) override;
    void onPress (const juce::MouseEvent& e) override;

    float threshold = 5.0f;
    float downY = 0.0f;
    bool dragStarted = false;
};

/** Coarse semitones and fine cents dragged as one pitch; shift moves the combined pitch finely. */
class CtrlGestPitch : public VerticalGestureBase
{
public:
    CtrlGestPitch (VelaParam& coarse, VelaParam& fine) : coarseParam (&coarse), fineParam (&fine) {}

    void mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool inverted) override;
    void beginGesture (VelaParam& p) override;
    void endGesture (VelaParam& p) override;

    VelaParam* coarseParam;
    VelaParam* fineParam;
};

/** Rotary drag: the value follows the pointer's angle over 288 degrees (with shift, a tenth of
    the angle's movement). */
class CtrlGestRound : public ControlGesture
{
public:
    bool mouseDown (const juce::MouseEvent& e, VelaParam& p, const juce::Rectangle<int>& area) override;
    void mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool inverted) override;

    /** 0 at 36 degrees clockwise from the bottom, 1 at 36 degrees before it. */
    float angleOf (juce::Point<int> pos) const noexcept;

    float centreX = 0.0f, centreY = 0.0f, lastAngle = 0.0f;
    float angleScale = 1.25f, angleOffset = 0.125f;

protected:
    /** The normalised value v (from the angle) for drag event e. */
    float targetFor (const juce::MouseEvent& e, float a, float startValue) const noexcept;
};

/** Rotary drag over a resonance parameter's own bounds. */
class CtrlGestMorrowgladeResRound : public CtrlGestRound
{
public:
    void mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool inverted) override;
};

/** Absolute vertical selector of a filter slot's type-specific slider: the press selects. */
class CtrlGestFilterVertSelect : public ControlGesture
{
public:
    bool mouseDown (const juce::MouseEvent& e, VelaParam& p, const juce::Rectangle<int>& area) override;
    void mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool inverted) override;

    float invHeight = 0.0f, top = 0.0f;
};

/** Horizontal drag snapping to a lattice of numSteps positions through the start value. */
class CtrlGestHorizStep : public ControlGesture
{
public:
    explicit CtrlGestHorizStep (int numStepsToUse) : numSteps (numStepsToUse) {}

    bool mouseDown (const juce::MouseEvent& e, VelaParam& p, const juce::Rectangle<int>& area) override;
    void mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool inverted) override;

    /** The position nearest to t (0 when there are none). */
    float nearestPosition (float t) const noexcept;

    juce::Array<float> positions;
    float downX = 0.0f, invWidth = 0.0f;
    int numSteps;
    float lastValue = 0.0f, range = 1.0f, minimum = 0.0f;
};

/** One drag sets two parameters, measured from the press: right raises X, up raises Y. */
class CtrlGestMapXY : public ControlGesture
{
public:
    CtrlGestMapXY (VelaParam& x, VelaParam& y) : xParam (&x), yParam (&y) {}

    bool mouseDown (const juce::MouseEvent& e, VelaParam& p, const juce::Rectangle<int>& area) override;
    void mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool inverted) override;
    void beginGesture (VelaParam& p) override;
    void endGesture (VelaParam& p) override;

    VelaParam* xParam;
    VelaParam* yParam;
    float startX = 0.0f, startY = 0.0f, invHeight = 0.0f, invWidth = 0.0f;
};

#pragma once

#include "core/ThreadSafeUpdatableValue.h"
#include "ui/controls/ParamComponent.h"
#include "ui/filters/FilterVisualBase.h"
#include "ui/filters/ParamUpdater.h"

#include <atomic>
#include <memory>

class VelaParam;

/** Shows one filter picture: renders it on its own worker thread whenever a display value, the size or the
    pixel scale changes, and blits the finished image. The worker touches only the picture object and the
    image hand-over; it is stopped and joined before anything it uses goes away. */
class FilterVisualPainter : public juce::Component
{
public:
    FilterVisualPainter (std::unique_ptr<FilterVisualBase> visualToUse, FilterVisualParams& paramsToUse);
    ~FilterVisualPainter() override;

    /** Message thread: queues a render of the current values (nothing before the first paint). */
    void update();

    void paint (juce::Graphics& g) override;
    void resized() override { update(); }

    /** The picture and the scale it was rendered at. */
    struct Rendered
    {
        juce::Image image;
        float scale = 1.0f;
    };

    /** The last image handed to the message thread (invalid until the first render arrives). */
    const Rendered& getRendered() const noexcept { return image.value; }
    /** Renders finished on the worker, delivered or not; stale jobs that returned early do not count. */
    int getNumRenders() const noexcept { return renders.load(); }
    /** True while jobs are queued or running. */
    bool isBusy() const noexcept { return pool.getNumJobs() > 0; }
    const FilterVisualBase& getVisual() const noexcept { return *visual; }
    /** Bumped by every update and by the destructor; a job whose generation is stale does not render. */
    int getGeneration() const noexcept { return generation.load(); }

    /** Renders one snapshot into an image at its scale (worker thread, or tests); an invalid image when
        the snapshot has no area, or when stop turned true before the last step. */
    static juce::Image render (FilterVisualBase& visual, const FilterVisualSnapshot& snapshot,
                               const std::atomic<bool>* stop = nullptr);

private:
    void renderJob (const FilterVisualSnapshot& snapshot, int jobGeneration);
    void endPoolThread();

    std::unique_ptr<FilterVisualBase> visual;
    juce::ThreadPool pool { 1 };
    std::atomic<int> generation { 0 };
    std::atomic<bool> stopping { false }; // set by the destructor: a running render ends at its next step
    std::atomic<int> renders { 0 };
    FilterVisualParams& params;
    MultiParamUpdater<double> updater;
    float renderScale = 4.0f;
    bool scaleKnown = false;
    ThreadSafeUpdatableValue<Rendered> image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterVisualPainter)
};

/** The panel's picture holder: watches the slot's filter type and replaces the painter, with a new
    picture object, when it changes. Colours come from the look-and-feel at every resize. */
class MorrowgladeVisuals : public ParamComponent
{
public:
    /** values: the slot's left display values of cutoff, resonance and Slider A..D. */
    MorrowgladeVisuals (VelaParam& typeParam, const std::array<const double*, FilterVisualParams::numValues>& values);
    ~MorrowgladeVisuals() override;

    /** Rebuilds the picture when the type changed (always when forced); never asks for a repaint. */
    bool update (bool force) override;
    void resized() override;

    int getCurrentType() const noexcept { return currentType; }
    FilterVisualPainter* getPainter() const noexcept { return painter.get(); }
    const FilterVisualParams& getVisualParams() const noexcept { return visualParams; }

    /** The type id a parameter value stands for; -1 (no picture) for values that are no type. */
    static int typeIdFor (double value) noexcept;

private:
    void createFilterVisual (int type);

    VelaParam& typeParam;
    FilterVisualParams visualParams;
    int currentType = 0;
    std::unique_ptr<FilterVisualPainter> painter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorrowgladeVisuals)
};

#include "ui/filters/FilterVisualPainter.h"

#include "params/VelaParam.h"
#include "ui/filters/ResponseCurvePictures.h"

#include <cmath>
#include <limits>

namespace
{
const double noValue = 0.0;

/** The watched values, a missing one standing in as a constant 0. */
std::vector<const double*> watchedValues (const FilterVisualParams& p)
{
    std::vector<const double*> watched;
    for (auto* v : p.values)
        watched.push_back (v != nullptr ? v : &noValue);
    return watched;
}

double readDisplayValue (const double* p) noexcept
{
    if (p == nullptr)
        return 0.0;
    double v;
    __atomic_load (p, &v, __ATOMIC_RELAXED);
    return v;
}

/** The pool's last job: asks its own thread to end once it returns, and says which thread that is. */
struct EndThreadJob : public juce::ThreadPoolJob
{
    EndThreadJob() : juce::ThreadPoolJob ("End Pool") {}

    JobStatus runJob() override
    {
        auto* own = juce::Thread::getCurrentThread();
        own->signalThreadShouldExit();
        thread = own;
        return jobHasFinished;
    }

    std::atomic<juce::Thread*> thread { nullptr };
};
} // namespace

//==============================================================================
FilterVisualPainter::FilterVisualPainter (std::unique_ptr<FilterVisualBase> visualToUse, FilterVisualParams& paramsToUse)
    : visual (visualToUse != nullptr ? std::move (visualToUse) : std::make_unique<EmptyVisualizer>()),
      params (paramsToUse),
      updater (watchedValues (paramsToUse), [this] { update(); }),
      image ([this] { repaint(); })
{
    setInterceptsMouseClicks (false, false);
    setPaintingIsUnclipped (true);
}

FilterVisualPainter::~FilterVisualPainter()
{
    // The stop comes first: a render that sees the new generation also sees it.
    stopping = true;
    ++generation; // queued jobs return at once
    // Joined before the hand-over is touched, so the worker never races with clearing it; an image it
    // posted meanwhile is cancelled with the hand-over. A running render stops at its next step, so
    // this wait is short however slow the machine.
    pool.removeAllJobs (true, -1);
    endPoolThread();
    image.setOnChange ({});
}

// The pool's own shutdown gives its thread 500 ms to end and then kills it, which a loaded machine can
// reach even with nothing left to do. So the thread is ended here, from inside, and joined without a
// time limit; the pool's shutdown then finds it gone.
void FilterVisualPainter::endPoolThread()
{
    EndThreadJob job;
    pool.addJob (&job, false);
    // Only a thread that never started leaves the job waiting: then the pool's shutdown has nothing to kill.
    constexpr int startLimitMs = 30000;
    if (! pool.waitForJobToFinish (&job, startLimitMs))
        pool.removeJob (&job, false, -1);

    if (auto* thread = job.thread.load())
        thread->waitForThreadToExit (-1);
}

void FilterVisualPainter::update()
{
    const int newGeneration = ++generation;
    if (! scaleKnown)
        return;

    FilterVisualSnapshot s;
    for (size_t i = 0; i < s.values.size(); ++i)
        s.values[i] = (float) readDisplayValue (params.values[i]);
    s.width = (float) getWidth();
    s.height = (float) getHeight();
    s.mainColour = params.mainColour;
    s.secondColour = params.secondColour;
    s.scale = renderScale;
    s.sanitise();

    pool.addJob ([this, s, newGeneration] { renderJob (s, newGeneration); });
}

juce::Image FilterVisualPainter::render (FilterVisualBase& visual, const FilterVisualSnapshot& s, const std::atomic<bool>* stop)
{
    const auto stopped = [stop] { return stop != nullptr && stop->load(); };

    const int w = s.imageWidth(), h = s.imageHeight();
    if (w <= 0 || h <= 0 || stopped())
        return {};

    juce::Image result (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (result);
        g.addTransform (juce::AffineTransform::scale (s.scale));
        visual.applySnapshot (s);
        if (stopped())
            return {};
        visual.updatePaths();
        if (stopped())
            return {};
        visual.draw (g);
    }
    return stopped() ? juce::Image() : result;
}

void FilterVisualPainter::renderJob (const FilterVisualSnapshot& s, int jobGeneration)
{
    if (generation.load() != jobGeneration)
        return; // superseded, or the painter is going away

    auto rendered = render (*visual, s, &stopping);
    if (stopping)
        return; // going away: nothing to count or deliver
    ++renders;
    if (rendered.isValid())
        image.set ({ std::move (rendered), s.scale });
}

void FilterVisualPainter::paint (juce::Graphics& g)
{
    const auto& shown = image.value;
    if (shown.image.isValid() && ! g.isClipEmpty())
        g.drawImageTransformed (shown.image, juce::AffineTransform::scale (1.0f / shown.scale));

    float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! std::isfinite (scale) || scale <= 0.0f)
        scale = 1.0f; // a broken scale would otherwise re-render on every paint
    if (! scaleKnown || ! (scale == renderScale))
    {
        renderScale = scale;
        scaleKnown = true;
        update();
    }
}

//==============================================================================
MorrowgladeVisuals::MorrowgladeVisuals (VelaParam& typeParamToUse,
                                        const std::array<const double*, FilterVisualParams::numValues>& values)
    : ParamComponent (60), typeParam (typeParamToUse)
{
    visualParams.values = values;
    setInterceptsMouseClicks (false, false);
    setPaintingIsUnclipped (true);
    update (true);
}

MorrowgladeVisuals::~MorrowgladeVisuals() = default;

int MorrowgladeVisuals::typeIdFor (double value) noexcept
{
    if (! std::isfinite (value) || value < -0.5 || value >= (double) std::numeric_limits<int>::max())
        return -1;
    return (int) std::floor (value + 0.5);
}

bool MorrowgladeVisuals::update (bool force)
{
    const int type = typeIdFor (typeParam.get());
    if (force || type != currentType)
    {
        currentType = type;
        createFilterVisual (type);
    }
    return false;
}

void MorrowgladeVisuals::createFilterVisual (int type)
{
    auto next = std::make_unique<FilterVisualPainter> (makeFilterVisual (type), visualParams);
    removeAllChildren();
    painter = std::move (next); // the old painter joins its worker here
    addAndMakeVisible (*painter);
    painter->setBounds (getLocalBounds());
}

void MorrowgladeVisuals::resized()
{
    colourSlots.refreshAll();
    visualParams.mainColour = colourSlots.get (1, 1);   // 0x09901001
    visualParams.secondColour = colourSlots.get (11, 1); // 0x0990b001
    if (painter != nullptr)
    {
        painter->setBounds (getLocalBounds());
        painter->update(); // new colours even when the size stayed
    }
}

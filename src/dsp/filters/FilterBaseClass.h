#pragma once

#include "core/DSPCap.h"
#include "dsp/filters/LookupTables.h"

#include <vector>

class DelayMemoryPool;

/** One channel of a filter type. The slot binds the per-channel values through pointers, then drives:
    perBlockUpdate once per host block, updateCoefficients once per host sample, process once per
    oversampled sub-sample (left instance before right). */
class FilterBaseClass : public DSPCap
{
public:
    FilterBaseClass();
    ~FilterBaseClass() override = default;

    /** Reads *input, writes *output and returns the output sample. */
    double process() override = 0;
    /** One sub-sample of a pair: this (left) instance, then `right`. Classes whose channels are
        independent override it to run both in SIMD lanes when `right` is of their own class. */
    virtual void processStereo (FilterBaseClass& right)
    {
        process();
        right.process();
    }
    /** n sub-samples of a pair whose inputs read the two input cells and whose outputs write the two
        output cells: for each sub-sample the cells take in[ch][j], the pair runs, out[ch][j] takes what
        the output cells hold. The input cells are left holding the last sub-sample's inputs. */
    struct StereoRun
    {
        double* inputCell[2];
        const double* outputCell[2];
        const double* in[2];
        double* out[2];
        int n;

        /** The run's cells are these inputs and outputs (the pair's own). */
        bool onCells (const double* leftIn, const double* rightIn, const double* leftOut, const double* rightOut) const noexcept
        {
            return inputCell[0] == leftIn && inputCell[1] == rightIn && outputCell[0] == leftOut && outputCell[1] == rightOut;
        }

        /** Each sub-sample in turn: its inputs into the cells, step(), the cells' outputs out. */
        template <typename Step>
        void eachSubSample (Step&& step) const
        {
            for (int j = 0; j < n; ++j)
            {
                *inputCell[0] = in[0][j];
                *inputCell[1] = in[1][j];
                step();
                out[0][j] = *outputCell[0];
                out[1][j] = *outputCell[1];
            }
        }
    };
    /** The sub-samples of `run` through this (left) instance and `right`, as that many processStereo
        calls; classes with lanes override it to decide on the lanes once per run. */
    virtual void processStereoRun (FilterBaseClass& right, const StereoRun& run)
    {
        run.eachSubSample ([&] { processStereo (right); });
    }
    /** Clears all signal state. */
    virtual void reset() = 0;
    virtual void perBlockUpdate() {}
    virtual void updateCoefficients() {}
    virtual void sampleRateChanged (double /*newSampleRate*/) {}
    virtual void playStateChanged (bool /*playing*/) {}
    virtual void setDelayPool (DelayMemoryPool* /*pool*/) {}
    virtual void allocateDelayLines (int /*factor*/, double /*newSampleRate*/) {}
    virtual void clearDelayLines() {}

    /** Stores the rate fields, prepares every child in order, then calls sampleRateChanged. */
    void prepare (int blockSize, int factor, double newSampleRate);

    /** Registers a sub-filter (a member of this object) so that prepare reaches it. */
    void addChild (FilterBaseClass* child);
    void clearChildren() noexcept { children.clear(); }
    int getNumChildren() const noexcept { return (int) children.size(); }

    double tanLookup (double x) const noexcept { return lookup::tanLookup (tanTable, x); }

    TableRef tanTable;
    int hostBlockSize = 128;
    double sampleRate = 44100.0;
    double inverseSampleRate = 1.0 / 44100.0;
    int oversamplingFactor = 1;
    double inverseFactor = 1.0;
    double nyquistScale = 2.0 / 44100.0;

private:
    std::vector<FilterBaseClass*> children; // non-owning; members of the same object
};

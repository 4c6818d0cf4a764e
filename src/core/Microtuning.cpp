/*
 * Turns a scale, built in or read from Scala text, into one frequency ratio per key and answers
 * frequency questions from that table. A change copies the current scale under changeLock, edits
 * the copy and hands it to publish, which swaps it in under the spin lock, retunes and sends a
 * notification. Readers take just the spin lock, so they meet a finished table and wait no longer
 * than a swap or a short copy.
 */
#include "Microtuning.h"

#include "core/NumberText.h"
#include "core/TextFiles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double log10Of2 = 0.3010299956639812;

double ratioFromCents (double cents) { return std::pow (10.0, cents * log10Of2 / 1200.0); }

// The sign is dropped, so -3/2 reads as 3/2, about 701.955 cents. A ratio of 0 gives minus
// infinity.
double centsFromRatio (double ratio) { return 1200.0 * std::log10 (std::abs (ratio)) / log10Of2; }

// The point is looked for first: 701.955 is cents, 3/2 is a ratio, and a bare 2 is the ratio 2/1,
// so 1200 cents. A zero denominator gives infinity or NaN, which parseScala refuses.
double readDegree (const juce::String& line)
{
    if (line.containsChar ('.'))
        return NumberText::readNumber (line);

    if (line.containsChar ('/'))
    {
        const double n = NumberText::readNumber (line.upToFirstOccurrenceOf ("/", false, false));
        const double d = NumberText::readNumber (line.fromFirstOccurrenceOf ("/", false, false));
        return centsFromRatio (n / d);
    }

    return centsFromRatio (NumberText::readNumber (line));
}

// Keys of the keyboard one period spans, halves away from zero; -1 when that is not 0..maxDegrees
// (a huge, negative or non-finite period), so the count is never converted out of int's range.
int keysPerPeriod (double period)
{
    // 1200 cents span 12 keys, 1250 span 13 and 49 span 0.
    const double k = std::round (period / 100.0);
    return k >= 0.0 && k <= (double) TuningScale::maxDegrees ? (int) k : -1;
}
} // namespace

//==============================================================================
void TuningScale::setChromatic()
{
    name = "Chromatic";
    description = "12 Note Equal tempered scale";
    stepCount = 12;
    cents.fill (0.0);
    // The root is not stored: index 0 is the first degree above it and the last index is the
    // period.
    for (int i = 0; i < 12; ++i)
        cents[(size_t) i] = 100.0 * (i + 1);
    rebuildNoteTable (69);
    rootFrequency = 440.0;
}

// Overwrites the degrees with one per key of the period, then fills the ratios outwards from the
// root. The root note and step count are clamped first because both are used as indices.
void TuningScale::rebuildNoteTable (int newRootNote)
{
    rootNote = juce::jlimit (0, numNotes - 1, newRootNote);
    stepCount = juce::jlimit (0, maxDegrees, stepCount);

    int k = 0;
    if (stepCount > 0 && std::isfinite (cents[(size_t) stepCount - 1]))
        k = juce::jlimit (0, maxDegrees, keysPerPeriod (cents[(size_t) stepCount - 1]));

    // With no usable period every key gets ratio 1, so the whole keyboard sounds the root
    // frequency.
    if (k < 1)
    {
        stepCount = 0;
        ratios.fill (1.0);
        return;
    }

    // Each key of a period takes the degree strictly nearest to its 12-equal position.
    std::array<double, maxDegrees> mapped {};
    for (int j = 1; j <= k; ++j)
    {
        const double target = 100.0 * j;
        // Starting at 0 lets the root compete as a degree. With degrees 700 and 1200, keys 1 to 3
        // stay on 0, keys 4 to 9 take 700 and keys 10 to 12 take 1200. On a tie the earlier
        // candidate stays.
        double candidate = 0.0;
        for (int d = 0; d < stepCount; ++d)
            if (std::abs (cents[(size_t) d] - target) < std::abs (candidate - target))
                candidate = cents[(size_t) d];
        mapped[(size_t) j - 1] = candidate;
    }
    // Replaced only now, since the loop above still reads the old degrees and their count.
    stepCount = k;
    cents = mapped;

    ratios[(size_t) rootNote] = 1.0;

    // Ratio of the root copy that the current period starts from. In the chromatic scale the 12th
    // key up reaches 2.0, which becomes the base, so the 13th is 2.0 * 1.0595.
    double upBase = 1.0;
    for (int note = rootNote + 1, m = 1; note < numNotes; ++note, ++m)
    {
        const int index = (m - 1) % k;
        const double ratio = upBase * ratioFromCents (cents[(size_t) index]);
        ratios[(size_t) note] = ratio;
        if (index == k - 1)
            upBase = ratio;
    }

    if (rootNote > 0)
    {
        // Downwards, base is the root copy below the note and the degrees run backwards. In the
        // chromatic scale the first key down is 0.5 times the 1100 cent degree, about 0.944; the
        // 12th is 0.5 itself, and base then drops to 0.25. With one key per period the first
        // branch is always taken, so index k - 2 is never used.
        const double period = ratioFromCents (cents[(size_t) k - 1]);
        double base = 1.0 / period;
        for (int note = rootNote - 1, m = 1; note >= 0; --note, ++m)
        {
            const int i = (m - 1) % k;
            if (i == k - 1)
            {
                ratios[(size_t) note] = base;
                base /= period;
            }
            else
            {
                ratios[(size_t) note] = base * ratioFromCents (cents[(size_t) (k - 2 - i)]);
            }
        }
    }
}

//==============================================================================
Microtuning::Microtuning()
{
    scale.setChromatic();
    name = scale.name;
    description = scale.description;
    activeRatios = scale.ratios.data();
}

Microtuning::~Microtuning() = default;

// Notes outside the table use its nearest end. The lock keeps the root frequency and the ratio
// from the same published tuning.
double Microtuning::frequencyOfNote (int note) const noexcept
{
    const juce::SpinLock::ScopedLockType sl (publishedLock);
    return scale.rootFrequency * activeRatios[juce::jlimit (0, TuningScale::numNotes - 1, note)];
}

juce::String Microtuning::getScaleName() const
{
    const juce::SpinLock::ScopedLockType sl (publishedLock);
    return name;
}

juce::String Microtuning::getScaleDescription() const
{
    const juce::SpinLock::ScopedLockType sl (publishedLock);
    return description;
}

int Microtuning::getRootNote() const noexcept
{
    const juce::SpinLock::ScopedLockType sl (publishedLock);
    return scale.rootNote;
}

double Microtuning::getRootFrequency() const noexcept
{
    const juce::SpinLock::ScopedLockType sl (publishedLock);
    return scale.rootFrequency;
}

// One lock covers all the fields, so they belong to one tuning; separate getter calls could
// straddle a change.
TuningSnapshot Microtuning::getSnapshot() const
{
    TuningSnapshot snapshot;
    const juce::SpinLock::ScopedLockType sl (publishedLock);
    snapshot.name = name;
    snapshot.description = description;
    snapshot.rootNote = scale.rootNote;
    snapshot.rootFrequency = scale.rootFrequency;
    std::copy (activeRatios, activeRatios + TuningScale::numNotes, snapshot.ratios.begin());
    return snapshot;
}

TuningScale Microtuning::getScale() const
{
    const juce::SpinLock::ScopedLockType sl (publishedLock);
    return scale;
}

// The reference note sits at 0.5 with rangeOctaves on either side, and nothing is clamped. With a
// range of 5, one octave up gives (1/5 + 1) / 2 = 0.6, which frequencyFromNormalised turns back
// into twice the reference.
double Microtuning::normalisedFromFrequency (int referenceNote, double frequency, double rangeOctaves)
{
    return (std::log2 (frequency / frequencyOfNote (referenceNote)) / rangeOctaves + 1.0) * 0.5;
}

double Microtuning::frequencyFromNormalised (int referenceNote, double normalised, double rangeOctaves)
{
    return std::exp2 ((2.0 * normalised - 1.0) * rangeOctaves) * frequencyOfNote (referenceNote);
}

double Microtuning::normalisedFromNote (int note, int referenceNote, double rangeOctaves)
{
    return normalisedFromFrequency (referenceNote, frequencyOfNote (note), rangeOctaves);
}

//==============================================================================
bool Microtuning::parseScala (const juce::String& text, TuningScale& s)
{
    juce::StringArray lines;
    lines.addLines (text);

    // States: 0 awaits the description, 1 the degree count, 2 the degrees, 3 is complete. Only
    // lines starting with an exclamation mark are skipped, so an empty line counts as content, for
    // instance as an empty description.
    s.parseState = 0;
    s.parsedCount = 0;

    for (auto line : lines)
    {
        line = line.trim();
        if (line.startsWithChar ('!'))
            continue;

        switch (s.parseState)
        {
            case 0:
                s.description = line;
                s.parseState = 1;
                break;

            case 1:
            {
                const int count = NumberText::readInt (line);
                if (count < 0 || count >= 127)
                    return false; // negative, or more than the table holds
                s.stepCount = count;
                s.parseState = count == 0 ? 3 : 2; // no degrees: a flat table
                break;
            }

            case 2:
            {
                // Minus infinity (a ratio of 0, as a line without a number reads) is a degree no
                // key is ever nearer to; any other non-finite value refuses the file.
                const double c = readDegree (line);
                if (std::isnan (c) || c == std::numeric_limits<double>::infinity())
                    return false;
                // The state leaves 2 once the declared count is reached, which keeps this index
                // below stepCount.
                s.cents[(size_t) s.parsedCount++] = c;
                if (s.parsedCount >= s.stepCount)
                    s.parseState = 3;
                break;
            }

            default:
                break; // complete: the rest is ignored
        }
    }

    // The text ended before the count or before all the declared degrees.
    if (s.parseState != 3)
        return false;

    // A period below 50 cents maps onto no key: the note table turns flat, as for no degrees. A
    // period of minus infinity (or one too wide for the table) has no key count at all: refused.
    return s.stepCount == 0 || keysPerPeriod (s.cents[(size_t) s.stepCount - 1]) >= 0;
}

bool Microtuning::loadScalaFile (const juce::File& file, int rootNote)
{
    if (rootNote < 0 || rootNote >= TuningScale::numNotes)
        return false;
    if (! file.hasFileExtension ("scl") || ! file.existsAsFile() || file.getSize() > maxScalaFileBytes)
        return false;

    // Read before changeLock is taken, so a slow disk does not hold up other changes.
    juce::String text;
    if (! TextFiles::loadBoundedText (file, maxScalaFileBytes, text))
        return false;

    // Parse into a copy so that a refused file leaves the tuning as it was.
    const juce::ScopedLock cl (changeLock);
    TuningScale parsed = scale;
    parsed.cents.fill (0.0);
    if (! parseScala (text, parsed))
        return false;

    parsed.name = file.getFileNameWithoutExtension();
    parsed.rebuildNoteTable (rootNote);
    // Copied before the call: the order in which arguments are evaluated is not fixed, so parsed
    // could already be moved from when its name is read.
    auto newName = parsed.name;
    auto newDescription = parsed.description;
    publish (std::move (parsed), std::move (newName), std::move (newDescription));
    return true;
}

void Microtuning::resetToChromatic()
{
    const juce::ScopedLock cl (changeLock);
    TuningScale next = scale;
    next.setChromatic();
    auto newName = next.name;
    auto newDescription = next.description;
    publish (std::move (next), std::move (newName), std::move (newDescription));
}

void Microtuning::setRootNote (int newRootNote)
{
    // Held from the copy to the publish; otherwise two concurrent changes could start from the
    // same scale and one would be lost.
    const juce::ScopedLock cl (changeLock);
    TuningScale next = scale;
    next.rebuildNoteTable (newRootNote);
    // name and description can be read without the spin lock here, because publish writes them and
    // its callers hold changeLock.
    publish (std::move (next), name, description);
}

void Microtuning::setRootFrequency (double hz)
{
    if (! std::isfinite (hz) || hz <= 0.0)
        return;
    const juce::ScopedLock cl (changeLock);
    TuningScale next = scale;
    next.rootFrequency = hz;
    publish (std::move (next), name, description);
}

void Microtuning::restoreState (const juce::String& newName, const juce::String& newDescription, int rootNote, double rootFrequency,
                                const std::array<double, TuningScale::numNotes>* ratios)
{
    const juce::ScopedLock cl (changeLock);
    TuningScale next = scale;
    // The given ratios are used as they are, without a rebuild. Without them only the published
    // name and description change, which is why those are kept apart from the scale's own.
    if (ratios != nullptr)
    {
        next.rootNote = juce::jlimit (0, TuningScale::numNotes - 1, rootNote);
        next.ratios = *ratios;
        next.rootFrequency = rootFrequency;
        next.name = newName;
        next.description = newDescription;
    }
    publish (std::move (next), newName, newDescription);
}

// Call with changeLock held. The arguments are taken by value so that all copying is done before
// the spin lock.
void Microtuning::publish (TuningScale next, juce::String newName, juce::String newDescription)
{
    {
        // Only pointer and number swaps under the spin lock; the old strings go with the locals.
        const juce::SpinLock::ScopedLockType sl (publishedLock);
        std::swap (scale, next);
        std::swap (name, newName);
        std::swap (description, newDescription);
        activeRatios = scale.ratios.data();
    }
    // Outside the spin lock, which is not re-entrant: a call to frequencyOfNote from inside it
    // would wait forever.
    retune();
    tuningBroadcaster.sendUpdateAsync();
}

#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <unordered_set>
#include <utility>

/** The MIDI-learn table: controller number -> host parameter index, plus the fixed meanings of
    controllers 118 to 120. A base of the processor, which supplies the pure operations.
    handleControllerMessage runs on the audio thread; the table entries are whole integers shared
    with the editor and the state code without a lock. Every write that changes an entry marks the
    editor's shared timer (ChangeMark), so the learn buttons show it at the next frame. */
class MidiCCManager
{
public:
    static constexpr int numControllers = 128;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** A learn bound a controller to this parameter, or the table was restored (-1). Any thread. */
        virtual void midiMappingChanged (int parameterIndex) = 0;
    };

    MidiCCManager();
    virtual ~MidiCCManager();

    /** Sets host parameter parameterIndex to a normalised value as one host gesture. */
    virtual void setParameterFromMidi (int parameterIndex, float normalisedValue) = 0;
    /** Applies the preset assigned to controller value `value` (cc118Value unused). */
    virtual void loadPresetAssignedToCC (int value, int cc118Value) = 0;
    /** Applies the preset assigned to a note. */
    virtual void loadPresetAssignedToNote (int note) = 0;
    /** Resets every voice; nothing here. */
    virtual void resetAllVoices() {}

    /** One controller message (value 0..127): learn, binding, then the fixed meanings of 120, 119, 118. */
    void handleControllerMessage (int controllerNumber, int value);

    /** True when a pending learn would bind this controller (1..117, not 64). */
    static bool isLearnable (int controllerNumber) noexcept;

    /** Runs the learn and binding steps only (the synthesiser does this for controller 1). */
    void learnAndApply (int controllerNumber, int value);

    /** Bound parameter of a controller, -1 when unbound or out of range. */
    int getBinding (int controllerNumber) const noexcept;
    /** Writes one table entry (typed entry, restored state); out-of-range controllers are ignored. */
    void setBinding (int controllerNumber, int parameterIndex) noexcept;
    /** Unbinds every controller. */
    void clearBindings() noexcept;

    void setLearnTarget (int parameterIndex) noexcept { learnTarget.store (parameterIndex); }
    int getLearnTarget() const noexcept { return learnTarget.load(); }

    /** Tells every listener (used after the table was restored). */
    void notifyMappingChanged (int parameterIndex);

    void addListener (Listener* l);
    void removeListener (Listener* l);

    std::array<std::atomic<int>, numControllers> ccTable = unboundTable (std::make_index_sequence<numControllers>());
    std::atomic<int> learnTarget { -1 };
    std::atomic<int> lastCC118Value { 0 };

private:
    /** Every entry -1 from the start: an atomic is not initialised by default before C++20. */
    template <std::size_t... I>
    static std::array<std::atomic<int>, sizeof...(I)> unboundTable (std::index_sequence<I...>) noexcept
    {
        return { { ((void) I, -1)... } };
    }

    /** Stores one entry (negative: unbound); true when it changed. */
    bool writeEntry (int controllerNumber, int parameterIndex) noexcept;

    juce::CriticalSection listenerLock;
    std::unordered_set<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (MidiCCManager)
};

// The host state blob: one JSON document, UTF-8 text and a terminating zero byte.
#include "MorrowgladeAudioProcessor.h"

#include "TuningTableCodec.h"
#include "params/VelaParam.h"
#include "params/VelaParamSelectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace
{
using Json = nlohmann::ordered_json;
using Assignments = std::vector<std::pair<int, std::string>>;

// Null, {} and [] count as nothing to save; scalars pass, even 0 or false. When the preferences
// fail this test no key is written, and a later load of that blob leaves the instance's
// preferences as they are.
bool isUsable (const Json& value)
{
    return ! value.is_null() && ! ((value.is_object() || value.is_array()) && value.empty());
}

// Each pair becomes a two-element array, so (7, "x") is written as [7, "x"], the shape
// assignmentsFromJson accepts.
Json assignmentsToJson (const Assignments& assignments)
{
    auto array = Json::array();
    for (const auto& [number, id] : assignments)
        array.push_back (Json::array ({ number, id }));
    return array;
}

/** [integer, string] pairs; anything else in the array is skipped. */
Assignments assignmentsFromJson (const Json& array)
{
    Assignments result;
    if (! array.is_array())
        return result;
    for (const auto& element : array)
    {
        // The size test has to come before the indexing: operator[] on a const array does not
        // check its bounds.
        if (! element.is_array() || element.size() != 2 || ! element[0].is_number_integer() || ! element[1].is_string())
            continue;
        // Read wide and range-checked before narrowing; read straight into an int, 4294967303
        // would typically wrap to 7 and pass as a valid number.
        const auto number = element[0].get<long long>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            continue;
        result.emplace_back ((int) number, element[1].get<std::string>());
    }
    return result;
}

/** Everything a blob restores, read and checked before anything is applied. */
struct RestoredState
{
    VelaPreset preset { "" };
    // Empty means the blob had no usable preferences, and the current ones are then kept.
    std::optional<Json> preferences;
    // One parameter index per controller, -1 for unbound. The zeros set here would mean parameter
    // 0, so the reader has to write every entry.
    std::array<int, MidiCCManager::numControllers> ccTable {};
    std::vector<bool> lockKeys;
    Assignments ccAssignments, noteAssignments;

    struct Tuning
    {
        juce::String name, description;
        int rootNote = 69;
        double rootFrequency = 440.0;
        // Empty when the table text is missing or does not decode; restoreState then gets a null
        // pointer in place of the ratios.
        std::optional<std::array<double, TuningScale::numNotes>> ratios;
    };
    // Set only when the blob has "Microtuning-Name"; without that key the other tuning keys are
    // ignored and the tuning stays.
    std::optional<Tuning> tuning;
};
} // namespace

// Parameter values are captured live, while the identity comes from a copy of the current preset.
// Locks, MIDI assignments, controller bindings, tuning and preferences then join the preset's own
// keys at the top level of the same object.
void MorrowgladeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto current = getCurrentPresetCopy();
    auto preset = captureCurrentPreset (current.name);
    preset->takeIdentityFrom (current);

    Json doc;
    presetToJson (doc, *preset);

    // Only locked parameters get a key. The reader tests for the key alone, so writing false here
    // would lock the parameter on load.
    for (auto* p : parameters)
        if (p->isLocked())
            doc["Lock-" + p->paramID.toStdString()] = true;

    Assignments cc, note;
    getMidiAssignments (cc, note);
    std::sort (cc.begin(), cc.end()); // the same assignments always give the same text
    std::sort (note.begin(), note.end());
    doc["presetMIDIAssignments"] = Json { { "cc", assignmentsToJson (cc) }, { "note", assignmentsToJson (note) } };

    // A binding is saved as a position in the flat parameter list, not as an ID, so changing the
    // order of that list would point saved bindings at other parameters.
    for (int n = numControllers - 1; n >= 0; --n)
        if (const int binding = getBinding (n); binding != -1)
            doc["CC" + std::to_string (n)] = binding;

    const auto tuning = getSnapshot();
    doc["Microtuning-Name"] = tuning.name.toStdString();
    doc["Microtuning-Description"] = tuning.description.toStdString();
    doc["Microtuning-Root-Note"] = tuning.rootNote;
    doc["Microtuning-Root-Freq"] = tuning.rootFrequency;
    doc["Microtuning-Midi-Table"] = TuningTableCodec::encode (tuning.ratios.data()).toStdString();

    if (auto prefs = pluginPreferences.getDocument(); isUsable (prefs))
        doc[pluginPreferences.stateKey] = std::move (prefs);

    // With the replace handler, invalid UTF-8 in a name or description becomes a replacement
    // character; the strict one would throw out of this host callback.
    const auto text = doc.dump (4, ' ', false, Json::error_handler_t::replace);
    // One extra byte for the terminator. JSON text escapes control characters, so no earlier zero
    // can cut the document short when it is read back.
    destData.setSize (text.size() + 1, false);
    std::memcpy (destData.getData(), text.data(), text.size());
    static_cast<char*> (destData.getData())[text.size()] = 0;
}

void MorrowgladeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    // The text ends at the first zero byte, or at the given size when there is none, so padding
    // after the terminator does no harm.
    const auto* bytes = static_cast<const char*> (data);
    const auto* end = static_cast<const char*> (std::memchr (bytes, 0, (size_t) sizeInBytes));
    const std::string text (bytes, end != nullptr ? (size_t) (end - bytes) : (size_t) sizeInBytes);

    // Read and check everything first; a blob that fails anywhere here restores nothing.
    RestoredState state;
    try
    {
        const auto doc = Json::parse (text, nullptr, true, false);
        if (! doc.is_object())
            return;

        state.preset = presetFromJson (doc);
        // Finite values are limited to 0..1 (1.5 gives 1, -0.2 gives 0), which leaves -1 free as a
        // mark for non-finite ones. The marked entries are erased in a second loop, since erasing
        // inside a range-for would invalidate its iterator. applyPreset then uses the default for
        // them.
        for (auto& [id, value] : state.preset.parameters)
            if (! std::isfinite (value))
                value = -1.0f; // read as missing below
            else
                value = juce::jlimit (0.0f, 1.0f, value);
        for (auto it = state.preset.parameters.begin(); it != state.preset.parameters.end();)
            it = it->second < 0.0f ? state.preset.parameters.erase (it) : std::next (it);

        if (const auto it = doc.find (pluginPreferences.stateKey); it != doc.end() && preferences::isUsableDocument (*it))
            state.preferences = *it;

        // A missing, non-integer or out-of-range entry ends as -1, so a load also clears the
        // bindings the blob does not mention.
        for (int n = 0; n < numControllers; ++n)
        {
            state.ccTable[(size_t) n] = -1;
            const auto it = doc.find ("CC" + std::to_string (n));
            if (it != doc.end() && it->is_number_integer())
            {
                const auto index = it->get<long long>();
                if (index >= 0 && index < (long long) parameters.size())
                    state.ccTable[(size_t) n] = (int) index;
            }
        }

        state.lockKeys.resize (parameters.size());
        for (size_t i = 0; i < parameters.size(); ++i)
            state.lockKeys[i] = doc.contains ("Lock-" + parameters[i]->paramID.toStdString());

        if (const auto it = doc.find ("presetMIDIAssignments"); it != doc.end() && it->is_object())
        {
            if (const auto cc = it->find ("cc"); cc != it->end())
                state.ccAssignments = assignmentsFromJson (*cc);
            if (const auto note = it->find ("note"); note != it->end())
                state.noteAssignments = assignmentsFromJson (*note);
        }

        if (const auto it = doc.find ("Microtuning-Name"); it != doc.end())
        {
            // Each field falls back to the current tuning when missing or unusable.
            const auto current = getSnapshot();
            RestoredState::Tuning tuning { current.name, current.description, current.rootNote, current.rootFrequency, std::nullopt };
            if (it->is_string())
                tuning.name = juce::String::fromUTF8 (it->get<std::string>().c_str());
            if (const auto d = doc.find ("Microtuning-Description"); d != doc.end() && d->is_string())
                tuning.description = juce::String::fromUTF8 (d->get<std::string>().c_str());
            // Limited while still wide, then narrowed: 200 becomes 127 and -5 becomes 0.
            if (const auto r = doc.find ("Microtuning-Root-Note"); r != doc.end() && r->is_number_integer())
                tuning.rootNote = (int) juce::jlimit (0LL, 127LL, r->get<long long>());
            if (const auto f = doc.find ("Microtuning-Root-Freq"); f != doc.end() && f->is_number())
                if (const auto hz = f->get<double>(); std::isfinite (hz) && hz > 0.0)
                    tuning.rootFrequency = hz;
            if (const auto t = doc.find ("Microtuning-Midi-Table"); t != doc.end() && t->is_string() && ! t->get_ref<const std::string&>().empty())
                tuning.ratios = TuningTableCodec::decode (t->get_ref<const std::string&>());
            state.tuning = std::move (tuning);
        }
    }
    catch (const std::exception&)
    {
        return;
    }

    // From here on the instance changes, in a fixed order: locks may go before the values because
    // applyPreset is told to ignore them, and the filter slots come last because they read the
    // restored parameters.
    try
    {
        if (state.preferences)
            pluginPreferences.replaceDocument (*state.preferences);

        for (int n = numControllers - 1; n >= 0; --n)
            setBinding (n, state.ccTable[(size_t) n]);
        notifyMappingChanged (getLearnTarget());

        // Locks only accumulate: a parameter already locked stays locked even when the blob has no
        // key for it.
        for (size_t i = 0; i < parameters.size(); ++i)
            parameters[i]->setLocked (state.lockKeys[i] || parameters[i]->isLocked());

        setMidiAssignments (state.ccAssignments, state.noteAssignments);

        if (state.tuning)
        {
            auto& t = *state.tuning;
            restoreState (t.name, t.description, t.rootNote, t.rootFrequency, t.ratios ? &*t.ratios : nullptr);
        }

        // Ignoring locks matters here: otherwise the parameters locked just above would keep their
        // old values instead of the saved ones.
        applyPreset (state.preset, true);

        // Hands each slot's restored type to the synth, so it has to follow applyPreset. The value
        // is rounded to the nearest whole number, so 2.9999 gives 3 where plain truncation would
        // give 2.
        for (int s = 0; s < Params::numFilterSlots; ++s)
            if (auto* type = params.selectedFilter[s])
                synth.filterTypeChanged (s, std::floor (type->get() + 0.5));
    }
    catch (const std::exception&)
    {
        // Out of memory part-way: what was applied stays; nothing reaches the host.
    }
}

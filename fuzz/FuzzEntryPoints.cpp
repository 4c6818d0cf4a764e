#include "FuzzEntryPoints.h"

#include "core/Microtuning.h"
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "presets/PluginPreferences.h"
#include "presets/PresetFiles.h"
#include "presets/PresetJobs.h"
#include "presets/VelaPreset.h"
#include "presets/VelaPresetList.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace fuzzing
{
namespace
{
/** Typed parameter text longer than this is cut: a text box holds a short line. */
constexpr std::size_t maxTypedTextBytes = 256;

bool writeBytes (const juce::File& file, const std::uint8_t* data, std::size_t size)
{
    file.deleteFile();
    return file.create() && (size == 0 || file.appendData (data, size));
}

std::int64_t seconds (const std::tm& t) { return secondsFromLocalTime (t); }

/** True when the bytes hold a zero character (a zero unit after a UTF-16 byte-order mark): a reader's
    text ends there, so the file is read only in part. */
bool holdsZeroCharacter (const std::uint8_t* data, std::size_t size)
{
    const bool utf16 = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
    if (! utf16)
        return size > 0 && std::memchr (data, 0, size) != nullptr;
    for (std::size_t i = 2; i + 1 < size; i += 2)
        if (data[i] == 0 && data[i + 1] == 0)
            return true;
    return false;
}

/** What a start-up file's reader must leave: a backup holding the file's bytes when it read the file
    only in part, and no backup that differs from them. */
std::string checkBackup (const juce::File& backup, const std::uint8_t* data, std::size_t size)
{
    if (! backup.existsAsFile())
        return holdsZeroCharacter (data, size) ? "a file cut short by a zero character was read without a backup" : "";

    juce::MemoryBlock kept;
    if (! backup.loadFileAsData (kept) || kept.getSize() != size || (size > 0 && std::memcmp (kept.getData(), data, size) != 0))
        return "the backup differs from the file";
    return {};
}

juce::File backupOf (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".bak");
}

/** The differences between two preset records, or empty. */
std::string compare (const VelaPreset& a, const VelaPreset& b)
{
    if (a.id != b.id)
        return "id";
    if (a.name != b.name)
        return "name";
    if (a.parameters.size() != b.parameters.size())
        return "number of parameters";
    for (const auto& [key, value] : a.parameters)
    {
        const auto it = b.parameters.find (key);
        if (it == b.parameters.end())
            return "parameter " + key + " missing";
        if (! (it->second == value || (std::isnan (value) && std::isnan (it->second))))
            return "parameter " + key + " value";
    }
    if (a.metadata != b.metadata)
        return "metadata";
    if (a.tags != b.tags)
        return "tags";
    if (a.description != b.description || a.author != b.author)
        return "description or author";
    if (a.softwareId != b.softwareId || a.softwareVersion != b.softwareVersion)
        return "software";
    if (seconds (a.dateCreated) != seconds (b.dateCreated) || seconds (a.dateModified) != seconds (b.dateModified))
        return "dates";
    return {};
}

/** A saved state's text with its saving time, the one field two saves of the same state may differ in, left out. */
std::string withoutSavingTime (std::string text)
{
    const std::string key = "\"dateModified\": ";
    if (const auto at = text.find (key); at != std::string::npos)
    {
        const auto end = text.find_first_not_of ("0123456789", at + key.size());
        text.erase (at + key.size(), end - at - key.size());
    }
    return text;
}

/** A tuning whose table nobody plays. */
struct SilentTuning : Microtuning
{
    void retune() override {}
};
} // namespace

struct Session::Impl
{
    Impl()
        : scratch (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("fuzz-scratch")),
          list (scratch.getChildFile ("list"))
    {
        scratch.createDirectory();
        for (int i = 0; i < 400 && ! list.isLoaded(); ++i)
            juce::Thread::sleep (5);

        runners = {
            { "preset-text", [] (auto d, auto n) { return presetText (d, n); } },
            { "host-state", [this] (auto d, auto n) { return hostState (d, n); } },
            { "scala", [this] (auto d, auto n) { return scala (d, n); } },
            { "zip-import", [this] (auto d, auto n) { return zipImport (d, n); } },
            { "preferences", [this] (auto d, auto n) { return preferencesFile (d, n); } },
            { "favourites", [this] (auto d, auto n) { return favourites (d, n); } },
            { "pinned-tags", [this] (auto d, auto n) { return pinnedTags (d, n); } },
            { "typed-text", [this] (auto d, auto n) { return typedText (d, n); } },
        };
    }

    ~Impl()
    {
        if (processor != nullptr)
            processor->releaseResources();
        processor.reset();
        list.removeAllJobs (true, 5000);
    }

    using Runner = std::function<std::string (const std::uint8_t*, std::size_t)>;

    // Both preset readers: the file reader (simdjson, on text) and the host-state reader (nlohmann,
    // on a parsed document). They agree on every document the host-state reader takes, apart from
    // their two documented differences, which are evened out first: the host-state reader also takes
    // booleans as parameter values and dates. (Duplicate keys are gone once the document is parsed.)
    // A text the file reader takes is JSON to the other parser too, and what it takes is written and
    // read back unchanged.
    static std::string presetText (const std::uint8_t* data, std::size_t size)
    {
        const auto text = PresetFiles::decodeText (data, size);
        const auto fromFile = readPresetText (text);

        nlohmann::ordered_json json;
        bool parsed = false;
        try
        {
            json = nlohmann::ordered_json::parse (text, nullptr, true, false);
            parsed = true;
        }
        catch (const std::exception&)
        {
        }

        if (! fromFile->corrupt && ! parsed)
            return "the file reader accepts a text that is not JSON to the host-state reader";

        std::unique_ptr<VelaPreset> fromState;
        if (json.is_object())
        {
            try
            {
                fromState = std::make_unique<VelaPreset> (presetFromJson (json));
            }
            catch (const std::exception&)
            {
            }
        }

        if (fromState != nullptr)
        {
            auto even = json;
            for (auto& [key, value] : even["parameters"].items())
                if (value.is_boolean())
                    value = value.get<bool>() ? 1 : 0;
            for (const char* date : { "dateCreated", "dateModified" })
                if (even[date].is_boolean())
                    even[date] = even[date].get<bool>() ? 1 : 0;

            const auto again = readPresetText (even.dump (-1, ' ', false, nlohmann::json::error_handler_t::strict));
            if (again->corrupt)
                return "the host-state reader accepts a document the file reader refuses";
            if (const auto difference = compare (*fromState, *again); ! difference.empty())
                return "the readers disagree on the " + difference;
        }

        if (! fromFile->corrupt)
        {
            std::string written;
            try
            {
                written = presetToText (*fromFile);
            }
            catch (const std::exception& e)
            {
                return std::string ("an accepted preset cannot be written: ") + e.what();
            }
            const auto again = readPresetText (written);
            if (again->corrupt)
                return "a written preset is refused";
            auto expected = *fromFile;
            for (auto it = expected.parameters.begin(); it != expected.parameters.end();)
                it = std::isfinite (it->second) ? std::next (it) : expected.parameters.erase (it);
            if (const auto difference = compare (expected, *again); ! difference.empty())
                return "a written preset reads back with another " + difference;
        }
        return {};
    }

    MorrowgladeAudioProcessor& plugin()
    {
        if (processor == nullptr)
        {
            processor.reset (createPluginFilter());
            processor->setRateAndBufferSizeDetails (48000.0, blockSize);
            processor->prepareToPlay (48000.0, blockSize);
        }
        return dynamic_cast<MorrowgladeAudioProcessor&> (*processor);
    }

    // A host restores a session, then plays a block: the output must stay finite.
    std::string hostState (const std::uint8_t* data, std::size_t size)
    {
        auto& p = plugin();
        p.setStateInformation (data, (int) juce::jmin (size, (std::size_t) std::numeric_limits<int>::max()));

        juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), blockSize);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (i + 7 * ch)));
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        p.processBlock (buffer, midi);

        for (int ch = 0; ch < p.getTotalNumOutputChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return "a restored state renders a non-finite sample";

        // What it saves now, restored into the same instance, saves the same again.
        const auto save = [&p]
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            return withoutSavingTime (std::string (static_cast<const char*> (block.getData()), block.getSize() - 1));
        };
        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        p.setStateInformation (saved.getData(), (int) saved.getSize());
        const auto again = save();
        if (again != withoutSavingTime (std::string (static_cast<const char*> (saved.getData()), saved.getSize() - 1)))
            return "a saved state restored into the instance that saved it saves differently";
        return {};
    }

    // A refused file leaves the tuning as it was; an accepted one gives a finite, positive table.
    std::string scala (const std::uint8_t* data, std::size_t size)
    {
        const auto file = scratch.getChildFile ("input.scl");
        if (! writeBytes (file, data, size))
            return {};

        SilentTuning tuning;
        const double before = tuning.frequencyOfNote (81);
        if (! tuning.loadScalaFile (file, 60))
            return tuning.frequencyOfNote (81) == before ? std::string() : "a refused scale changed the tuning";

        for (int note = 0; note < TuningScale::numNotes; ++note)
            if (const double f = tuning.frequencyOfNote (note); ! std::isfinite (f) || f <= 0.0)
                return "an accepted scale gives note " + std::to_string (note) + " the frequency " + std::to_string (f);
        return {};
    }

    std::string zipImport (const std::uint8_t* data, std::size_t size)
    {
        const auto file = scratch.getChildFile ("input.zip");
        if (! writeBytes (file, data, size))
            return {};

        ImportPresetsWUndoJob job ({}, list, {}, nullptr);
        job.importArchive (file);
        for (const auto& preset : job.preparedPresets())
            if (preset->corrupt || ! isWellFormedPresetId (preset->id))
                return "an imported preset is corrupt or has an ill-formed id";
        return {};
    }

    // Whatever the file holds, a usable document comes back; a file that gave none, or gave one from only
    // part of its text, is kept as .bak.
    std::string preferencesFile (const std::uint8_t* data, std::size_t size)
    {
        const auto file = scratch.getChildFile ("Morrowglade-Preferences.prf");
        const auto backup = backupOf (file);
        backup.deleteFile();
        if (! writeBytes (file, data, size))
            return {};

        PresetFiles::PendingKeepAside keptAside;
        const auto doc = preferences::loadDocument (file, keptAside);
        if (! preferences::isUsableDocument (doc))
            return "the preferences document is unusable";

        if (const auto failure = checkBackup (backup, data, size); ! failure.empty())
            return failure;
        if (size == 0 && backup.existsAsFile())
            return "an empty file was copied aside";
        if (! backup.existsAsFile() && size > 0)
        {
            // No backup: only right when the file itself gave the document, or held nothing to keep.
            try
            {
                if (nlohmann::ordered_json::parse (PresetFiles::decodeText (data, size)) != doc)
                    return "an unreadable file was replaced without a backup";
            }
            catch (const std::exception&)
            {
                return "an unreadable file was replaced without a backup";
            }
        }
        return {};
    }

    // What the reader takes, the writer writes so that it reads back the same, whole; what the reader
    // could not take is kept aside first.
    std::string favourites (const std::uint8_t* data, std::size_t size)
    {
        const auto backup = backupOf (list.favouritesFile);
        backup.deleteFile();
        if (! writeBytes (list.favouritesFile, data, size))
            return {};
        InitVelaPresetListJob job (list, scratch.getChildFile ("no-presets"));
        job.loadFavourites();
        if (const auto failure = checkBackup (backup, data, size); ! failure.empty())
            return failure;
        const auto read = favouriteIds();

        backup.deleteFile();
        const auto text = PresetFiles::favouritesText (read);
        if (! writeBytes (list.favouritesFile, reinterpret_cast<const std::uint8_t*> (text.data()), text.size()))
            return {};
        job.loadFavourites();
        if (favouriteIds() != read)
            return "favourites saved and read again differ from the ones read";
        if (backup.existsAsFile())
            return "saved favourites were read back only in part";
        return {};
    }

    std::unordered_set<std::string> favouriteIds()
    {
        const juce::ScopedLock sl (list.favouritesLock);
        return list.favouriteIds;
    }

    std::string pinnedTags (const std::uint8_t* data, std::size_t size)
    {
        const auto backup = backupOf (list.pinnedTagsFile);
        backup.deleteFile();
        if (! writeBytes (list.pinnedTagsFile, data, size))
            return {};
        {
            const juce::ScopedLock sl (list.pinnedLock);
            list.pinnedTags.clear();
        }
        InitVelaPresetListJob job (list, scratch.getChildFile ("no-presets"));
        job.loadPinnedTags();
        if (const auto failure = checkBackup (backup, data, size); ! failure.empty())
            return failure;

        // What was read can be written again, and reads back the same.
        std::set<std::string> read;
        {
            const juce::ScopedLock sl (list.pinnedLock);
            read = list.pinnedTags;
        }
        std::string text;
        try
        {
            text = PresetFiles::pinnedTagsText (read);
        }
        catch (const std::exception&)
        {
            return "a pinned tag read from the file cannot be written";
        }

        backup.deleteFile();
        if (! writeBytes (list.pinnedTagsFile, reinterpret_cast<const std::uint8_t*> (text.data()), text.size()))
            return {};
        {
            const juce::ScopedLock sl (list.pinnedLock);
            list.pinnedTags.clear();
        }
        job.loadPinnedTags();
        if (backup.existsAsFile())
            return "saved pinned tags were read back only in part or refused";
        const juce::ScopedLock sl (list.pinnedLock);
        if (list.pinnedTags != read)
            return "pinned tags saved and read again differ from the ones read";
        return {};
    }

    // Text typed into any parameter's box gives a finite normalised value.
    std::string typedText (const std::uint8_t* data, std::size_t size)
    {
        // A host hands over a valid string; outside bytes become one the way the plug-in makes them.
        const auto text = PresetFiles::stringFromUtf8 (PresetFiles::decodeText (data, juce::jmin (size, maxTypedTextBytes)));

        for (auto* parameter : plugin().getParameters())
        {
            const float v = parameter->getValueForText (text);
            if (! std::isfinite (v))
                return "parameter " + parameter->getName (64).toStdString() + " takes a non-finite value";
            (void) parameter->getText (juce::jlimit (0.0f, 1.0f, v), 0);
        }
        return {};
    }

    static constexpr int blockSize = 256;

    const juce::File scratch;
    VelaPresetList list;
    std::unique_ptr<juce::AudioProcessor> processor;
    std::map<std::string, Runner> runners;
};

Session::Session() : impl (std::make_unique<Impl>()) {}

Session::~Session() = default;

std::string Session::run (const std::string& target, const std::uint8_t* data, std::size_t size)
{
    const auto it = impl->runners.find (target);
    if (it == impl->runners.end())
        return "no fuzz target named " + target;
    return it->second (data, size);
}

std::string Session::run (const std::string& target, const std::string& bytes)
{
    return run (target, reinterpret_cast<const std::uint8_t*> (bytes.data()), bytes.size());
}

const std::vector<std::string>& Session::targetNames()
{
    static const std::vector<std::string> names { "preset-text", "host-state", "scala", "zip-import",
                                                  "preferences", "favourites", "pinned-tags", "typed-text" };
    return names;
}
} // namespace fuzzing

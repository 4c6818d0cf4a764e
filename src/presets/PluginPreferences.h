#pragma once

#include "core/ThreadSafeUpdatableValue.h"
#include "core/TypedBroadcaster.h"
#include "presets/PresetFiles.h"
#include "presets/WriteErrors.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <string>

/** Names one preference: its JSON key and the value used when the document lacks it. */
template <typename T>
struct PreferenceEntry
{
    std::string key;
    T defaultValue;
};

namespace preferences
{
/** An object with at least one member; everything else counts as unusable. */
bool isUsableDocument (const nlohmann::ordered_json& doc);

/** The document written when the preferences file is missing or unusable. */
nlohmann::ordered_json newDefaultDocument();

/** Files larger than this are not read (they count as unreadable). */
inline constexpr juce::int64 maxFileBytes = 4 * 1024 * 1024;

/** Reads the preferences file. An existing file that gives no usable document, or one from only part of
    its text, is copied to "<name>.bak" first (through keptAside); a missing or unusable one is then written
    with the default document, which is returned. While the copy of what was read is owed the file is left
    unchanged. */
nlohmann::ordered_json loadDocument (const juce::File& file, PresetFiles::PendingKeepAside& keptAside);

/** Ambertide/Morrowglade/Morrowglade-Preferences.prf below the user's application-data folder. */
juce::File defaultPreferencesFile();

/** Reads a value of the entry's type; a missing key or a value of another JSON type gives the default. */
template <typename T>
T read (const nlohmann::ordered_json& doc, const PreferenceEntry<T>& entry)
{
    if (! isUsableDocument (doc))
        return entry.defaultValue;
    const auto it = doc.find (entry.key);
    if (it == doc.end())
        return entry.defaultValue;

    if constexpr (std::is_same_v<T, bool>)
        return it->is_boolean() ? it->template get<bool>() : entry.defaultValue;
    else if constexpr (std::is_integral_v<T>)
    {
        if (it->is_number_integer())
            return (T) it->template get<long long>();
        if (it->is_number_float())
        {
            const double d = it->template get<double>();
            return std::isfinite (d) && std::abs (d) < 1.0e9 ? (T) d : entry.defaultValue;
        }
        return entry.defaultValue;
    }
    else if constexpr (std::is_same_v<T, std::string>)
        return it->is_string() ? it->template get<std::string>() : entry.defaultValue;
    else
        return *it;
}
} // namespace preferences

/** The process-wide default document, loaded from and saved to the preferences file on its own pool thread. */
class DefaultPluginPreferences : public juce::ThreadPool
{
public:
    explicit DefaultPluginPreferences (juce::File preferencesFile = preferences::defaultPreferencesFile());
    ~DefaultPluginPreferences();

    /** Writes the default document to the file on the pool thread. */
    void save();

    /** The shared object, created by the first user (which queues the load) and deleted with the last. */
    static DefaultPluginPreferences* acquire();
    static void release();

    juce::SharedResourcePointer<WriteErrorRecord> writeErrorRecord; // where the jobs report, shown by every editor
    juce::String productName;
    juce::File file;
    PresetFiles::PendingKeepAside keptAside; // the file, read in part, still owes its copy aside
    TypedBroadcaster<void> broadcaster;
    ThreadSafeUpdatableValue<nlohmann::ordered_json> defaultPrefsJson;
};

/** One instance's preferences document: a copy of the defaults until it holds values of its own. */
class PluginPreferences
{
public:
    explicit PluginPreferences (DefaultPluginPreferences* sharedDefaults);
    virtual ~PluginPreferences() = default;

    template <typename T>
    T getValue (const PreferenceEntry<T>& entry) const
    {
        const juce::ScopedLock sl (lock);
        return preferences::read (prefs, entry);
    }

    /** Stores a value when the document is usable and announces the change; otherwise drops it. */
    void setValue (const std::string& key, const nlohmann::ordered_json& value);

    /** Copies the defaults into an unusable document; always announces. */
    void updateFromDefaults();

    bool differsFromDefault (const std::string& key) const;

    /** The whole document (host-state save); safe from any thread. */
    nlohmann::ordered_json getDocument() const;
    /** Replaces the document when the new one is usable (host-state restore); returns whether it did. */
    bool replaceDocument (const nlohmann::ordered_json& doc);

    DefaultPluginPreferences* defaults;
    const std::string stateKey = "pluginPrefs";
    TypedBroadcaster<void> broadcaster;

private:
    mutable juce::CriticalSection lock; // the host may save or restore state off the message thread
    nlohmann::ordered_json prefs;
    TypedListener<void> listener;
};

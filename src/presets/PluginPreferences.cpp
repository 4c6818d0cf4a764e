#include "PluginPreferences.h"

#include "presets/PresetFiles.h"
#include "presets/WriteErrors.h"
#include "presets/WriteJob.h"

namespace
{
const char* const productNameText = "Morrowglade";

juce::SpinLock defaultPreferencesLock;
std::unique_ptr<DefaultPluginPreferences> sharedDefaultPreferences;
int defaultPreferencesUsers = 0;

std::string dumpCompact (const nlohmann::ordered_json& doc)
{
    return doc.dump (-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

class LoadPluginPreferencesJob : public juce::ThreadPoolJob
{
public:
    LoadPluginPreferencesJob (ThreadSafeUpdatableValue<nlohmann::ordered_json>& t, juce::File f, PresetFiles::PendingKeepAside& aside)
        : juce::ThreadPoolJob ("Load Plugin Preferences"), target (t), file (std::move (f)), keptAside (aside)
    {
    }

    JobStatus runJob() override
    {
        if (shouldExit())
            return jobHasFinished;
        auto doc = preferences::loadDocument (file, keptAside);
        if (shouldExit())
            return jobHasFinished;
        target.set (std::move (doc));
        return jobHasFinished;
    }

private:
    ThreadSafeUpdatableValue<nlohmann::ordered_json>& target;
    juce::File file;
    PresetFiles::PendingKeepAside& keptAside;
};

class SavePluginPreferencesJob : public WriteJob
{
public:
    SavePluginPreferencesJob (std::string t, juce::File f, PresetFiles::PendingKeepAside& aside)
        : WriteJob ("Save Plugin Preferences"), text (std::move (t)), file (std::move (f)), keptAside (aside)
    {
    }

    WriteFailure failureIfDropped() const override { return WriteFailure::preferencesNotSaved (file); }

    JobStatus runJob() override
    {
        if (shouldExit())
            return jobHasFinished;
        if (! keptAside.mayReplace (file))
            writeErrors::reportFailure (WriteFailure::notKeptAside (file));
        else if (! PresetFiles::replaceFileAtomically (file, text))
            writeErrors::reportFailure (WriteFailure::preferencesNotSaved (file));
        else
            writeErrors::reportSuccess (file);
        return jobHasFinished;
    }

private:
    std::string text;
    juce::File file;
    PresetFiles::PendingKeepAside& keptAside;
};
} // namespace

namespace preferences
{
bool isUsableDocument (const nlohmann::ordered_json& doc)
{
    return doc.is_object() && ! doc.empty();
}

nlohmann::ordered_json newDefaultDocument()
{
    nlohmann::ordered_json doc;
    doc["Ambertide"] = "Plugin Preferences";
    doc["PluginName"] = productNameText;
    doc["PluginVersion"] = "1.0.1";
    return doc;
}

nlohmann::ordered_json loadDocument (const juce::File& file, PresetFiles::PendingKeepAside& keptAside)
{
    nlohmann::ordered_json doc;
    if (file != juce::File() && file.existsAsFile())
    {
        std::string text;
        juce::MemoryBlock bytes;
        bool whole = true;
        const bool read = PresetFiles::loadBoundedUtf8 (file, maxFileBytes, text, whole, bytes);
        if (read)
        {
            try
            {
                doc = nlohmann::ordered_json::parse (text, nullptr, true, false);
            }
            catch (const std::exception&)
            {
                doc = nullptr;
            }
        }

        // Keep what the user had before the defaults replace it: any existing file that did not
        // give a usable document, whether empty, cut, too large or not JSON; and one whose text stopped
        // at a zero, which the next save would cut there for good.
        if ((! isUsableDocument (doc) || ! whole) && ! keptAside.keepAside (file, read ? &bytes : nullptr))
            writeErrors::reportFailure (WriteFailure::notKeptAside (file));
    }

    if (! isUsableDocument (doc))
    {
        // Without its copy the file stays as it is; the defaults are used until a save can replace it.
        doc = newDefaultDocument();
        if (keptAside.isOwed())
            return doc;
        file.getParentDirectory().createDirectory();
        if (PresetFiles::replaceFileAtomically (file, dumpCompact (doc)))
            writeErrors::reportSuccess (file);
        else
            writeErrors::reportFailure (WriteFailure::preferencesNotSaved (file));
    }
    return doc;
}

juce::File defaultPreferencesFile()
{
    const auto name = juce::String (productNameText).removeCharacters (" ");
    return PresetFiles::productFolder().getChildFile (name + "-Preferences").withFileExtension ("prf");
}
} // namespace preferences

DefaultPluginPreferences::DefaultPluginPreferences (juce::File preferencesFile)
    : juce::ThreadPool (1, 0, juce::Thread::Priority::low),
      productName (juce::String (productNameText).removeCharacters (" ")),
      file (std::move (preferencesFile)),
      defaultPrefsJson ([this] { broadcaster.sendUpdateAsync(); })
{
    addJob (new LoadPluginPreferencesJob (defaultPrefsJson, file, keptAside), true);
}

DefaultPluginPreferences::~DefaultPluginPreferences()
{
    // Every queued save is written before the defaults go, and the load before it is let finish: it keeps
    // an unusable file aside before a save may replace it. The pool's own shutdown would kill a thread that
    // is still busy after 500 ms. (Low priority rather than background: an idle-class thread may not run at
    // all for that long on a loaded machine.)
    WriteJob::finishQueuedJobs (*this);
}

void DefaultPluginPreferences::save()
{
    addJob (new SavePluginPreferencesJob (dumpCompact (defaultPrefsJson.value), file, keptAside), true);
}

DefaultPluginPreferences* DefaultPluginPreferences::acquire()
{
    const juce::SpinLock::ScopedLockType sl (defaultPreferencesLock);
    if (defaultPreferencesUsers++ == 0)
        sharedDefaultPreferences = std::make_unique<DefaultPluginPreferences>();
    return sharedDefaultPreferences.get();
}

void DefaultPluginPreferences::release()
{
    std::unique_ptr<DefaultPluginPreferences> last;
    {
        const juce::SpinLock::ScopedLockType sl (defaultPreferencesLock);
        if (--defaultPreferencesUsers == 0)
            last = std::move (sharedDefaultPreferences);
    }
    // Deleted outside the spin lock: stopping the pool may wait for a running job.
}

PluginPreferences::PluginPreferences (DefaultPluginPreferences* sharedDefaults)
    : defaults (sharedDefaults),
      listener (sharedDefaults->broadcaster, [this] { updateFromDefaults(); })
{
    updateFromDefaults();
}

void PluginPreferences::setValue (const std::string& key, const nlohmann::ordered_json& value)
{
    {
        const juce::ScopedLock sl (lock);
        if (! preferences::isUsableDocument (prefs))
            return;
        prefs[key] = value;
    }
    broadcaster.sendUpdateAsync();
}

void PluginPreferences::updateFromDefaults()
{
    {
        const juce::ScopedLock sl (lock);
        if (! preferences::isUsableDocument (prefs))
            prefs = defaults->defaultPrefsJson.value;
    }
    broadcaster.sendUpdateAsync();
}

bool PluginPreferences::differsFromDefault (const std::string& key) const
{
    const juce::ScopedLock sl (lock);
    const auto& def = defaults->defaultPrefsJson.value;
    const bool mine = prefs.is_object() && prefs.contains (key);
    const bool theirs = def.is_object() && def.contains (key);
    if (mine && theirs)
        return prefs.at (key) != def.at (key);
    return mine != theirs;
}

nlohmann::ordered_json PluginPreferences::getDocument() const
{
    const juce::ScopedLock sl (lock);
    return prefs;
}

bool PluginPreferences::replaceDocument (const nlohmann::ordered_json& doc)
{
    if (! preferences::isUsableDocument (doc))
        return false;
    {
        const juce::ScopedLock sl (lock);
        prefs = doc;
    }
    broadcaster.sendUpdateAsync();
    return true;
}

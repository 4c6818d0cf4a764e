#pragma once

#include "core/TextFiles.h"
#include "presets/WriteErrors.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

/** File-system helpers of the preset store: folders, safe names, bounded reads, atomic writes, trash. */
namespace PresetFiles
{
/** Sizes beyond which a preset text, archive or archive entry is not read. */
inline constexpr juce::int64 maxPresetTextBytes = 4 * 1024 * 1024;
inline constexpr juce::int64 maxArchiveBytes = 256 * 1024 * 1024;
inline constexpr int maxArchiveEntries = 10000;
inline constexpr juce::int64 maxArchiveTextBytes = 64 * 1024 * 1024;

/** The user's application-data folder (Linux: $XDG_CONFIG_HOME, else ~/.config). */
juce::File applicationDataFolder();

/** "Ambertide" / "Morrowglade" inside the application-data folder. */
juce::File productFolder();

/** A preset name made into one file-name component: no separators, no leading '~',
    never empty, "." or "..". */
juce::String legalStem (const juce::String& presetName);

/** The first of name.preset, name1.preset, name2.preset ... in folder that is ownFile (a renamed preset's
    file that already carries the name), or that does not exist and that isTaken, when given, does not claim
    (a name recorded for another preset whose file has gone). */
juce::File presetFileFor (const juce::File& folder, const std::string& presetName,
                          const std::function<bool (const juce::File&)>& isTaken = nullptr,
                          const juce::File& ownFile = {});

/** The file of a path the list records (UTF-8). */
juce::File fileFromPath (const std::string& path);

/** Absolute path with every link resolved; empty when the file does not exist. */
juce::String resolvedPath (const juce::File& file);

/** True when a resolved path lies inside a resolved folder path. */
bool isInsideResolvedFolder (const juce::String& resolvedFile, const juce::String& resolvedFolder);

/** True when file, with links resolved, lies inside folder (links resolved too). */
bool isInsideFolder (const juce::File& file, const juce::File& folder);

/** True for the hidden temporary a write makes beside its target before it takes the target's name
    (".Bass_temp0123abcd.preset"), as a crash may leave it. */
bool isWriteTemporary (const juce::File& file);

// Bounded reads and outside text, as the preset store has always called them.
using TextFiles::decodeText;
using TextFiles::loadBoundedText;
using TextFiles::loadBoundedUtf8;
using TextFiles::readBounded;
using TextFiles::ReadResult;
using TextFiles::stringFromUtf8;
using TextFiles::textFromBytes;
using TextFiles::validUtf8;

/** The favourite ids in the text of "favorites.txt": each id ends at a comma; whatever follows the last
    comma is not an id and is returned in rest. */
std::vector<std::string> favouriteIdsFromText (const std::string& text, std::string& rest);

/** The text of "favorites.txt" for a set of ids, in ascending byte order, each followed by a comma, so
    that favouriteIdsFromText (through decodeText) gives the same set back. Ids that no file could give
    back (holding a comma or a zero byte) are left out; a text that would begin like a byte-order mark
    begins with a UTF-8 one, which decodeText drops. */
std::string favouritesText (const std::unordered_set<std::string>& ids);

/** The text of "pinned-tags.json": one object without white space whose only member "tags" is the
    array of the tags in ascending byte order. Tags that are not valid UTF-8, which no file could give
    back, are left out. */
std::string pinnedTagsText (const std::set<std::string>& tags);

/** Copies a start-up file that its reader refused, or read only in part, to the same name with ".bak"
    added, before a later save replaces it. True only when the copy holds every byte of the file; an empty
    file holds nothing to keep and is never copied (true, the ".bak" left as it is). */
bool keepAside (const juce::File& file);

/** Size and FNV-1a hash of a file's bytes: how a file too large to hold in memory is recognised again. */
struct Fingerprint
{
    juce::int64 size = 0;
    juce::uint64 hash = 14695981039346656037ull;

    void add (const char* data, size_t numBytes) noexcept;
    bool operator== (const Fingerprint& other) const noexcept { return size == other.size && hash == other.hash; }
};

/** Which file a path holds: its size, modification time and, where the system has them, device and inode. */
struct FileIdentity
{
    juce::int64 size = 0;
    juce::int64 modified = 0; // nanoseconds where the system keeps them
    juce::uint64 device = 0, inode = 0;

    /** None when nothing can be found at the path. */
    static std::optional<FileIdentity> of (const juce::File& file);
    bool operator== (const FileIdentity& other) const noexcept;
};

/** Whether a start-up file read only in part still owes its ".bak" copy. While it does, the file must not
    be replaced: its owner's saves leave it as it is until a copy succeeds. The debt covers only what was
    read: once the file is gone or no longer holds those bytes, nothing read in part is left to protect and
    the debt lapses. A retry never puts anything but those bytes into the ".bak". Touched on the owner's one
    pool thread (the kept bytes are not guarded); the flag is atomic all the same. */
class PendingKeepAside
{
public:
    /** Writes bytesRead, everything the reader took from the file, to "<name>.bak"; when that fails, the
        file owes the copy of those bytes. Without bytesRead (a file its reader could not take: too large,
        unreadable) it copies the file as it is; when that fails, the file owes the copy of the bytes it held
        then, known by their fingerprint, or, when not even those could be read, of the file seen now, known
        by its identity. Empty bytes or an empty file hold nothing to keep: no copy, nothing owed. Returns
        whether nothing is owed. */
    bool keepAside (const juce::File& file, const juce::MemoryBlock* bytesRead);

    /** True when the file may be replaced: it owes no copy; or it no longer holds what was read, or, when
        nothing of it was read, the path no longer holds the file seen (the debt lapses: a retry never copies
        another file over the ".bak"); or the copy it owes is made now. Between the check and the save another
        process may still change the file: that narrow race is not closed. */
    bool mayReplace (const juce::File& file);

    bool isOwed() const noexcept { return owed.load(); }

private:
    bool owe (std::optional<juce::MemoryBlock> bytes, std::optional<Fingerprint> fingerprint, std::optional<FileIdentity> identity);
    bool settle();

    std::atomic<bool> owed { false };
    std::optional<juce::MemoryBlock> bytesOwed; // what the reader took
    std::optional<Fingerprint> fingerprintOwed; // of a file the reader could not take
    std::optional<FileIdentity> identityOwed;   // of a file not even streamed to its end
};

/** Writes bytes into a temporary file beside target and renames it over target.
    On failure the old target is left as it was and false is returned. */
bool replaceFileAtomically (const juce::File& target, const void* data, size_t numBytes);
bool replaceFileAtomically (const juce::File& target, const std::string& text);

/** Moves a file to the user's trash (XDG trash on Linux); when that fails, into a "deleted"
    folder beside presetsFolder; when that fails too, deletes it. True when the file is gone. */
bool moveToTrash (const juce::File& file, const juce::File& presetsFolder);
} // namespace PresetFiles

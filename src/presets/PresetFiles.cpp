#include "presets/PresetFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <sys/stat.h>
#endif

namespace PresetFiles
{
namespace
{
juce::File absoluteFolderFromEnvironment (const char* variable)
{
    if (const char* value = std::getenv (variable))
        if (value[0] == '/')
            return juce::File (juce::CharPointer_UTF8 (value));
    return {};
}

juce::String percentEncodedPath (const juce::String& path)
{
    juce::String result;
    const auto* bytes = path.toRawUTF8();
    for (size_t i = 0; bytes[i] != 0; ++i)
    {
        const auto c = static_cast<unsigned char> (bytes[i]);
        if (juce::CharacterFunctions::isLetterOrDigit (static_cast<char> (c)) && c < 128)
            result += static_cast<char> (c);
        else if (c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            result += static_cast<char> (c);
        else
            result += "%" + juce::String::toHexString (static_cast<int> (c)).paddedLeft ('0', 2).toUpperCase();
    }
    return result;
}

bool moveToXdgTrash (const juce::File& file)
{
#if JUCE_LINUX || JUCE_BSD
    auto dataHome = absoluteFolderFromEnvironment ("XDG_DATA_HOME");
    if (dataHome == juce::File())
        dataHome = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");

    const auto trash = dataHome.getChildFile ("Trash");
    const auto filesFolder = trash.getChildFile ("files");
    const auto infoFolder = trash.getChildFile ("info");
    if (! filesFolder.createDirectory() || ! infoFolder.createDirectory())
        return false;

    auto target = filesFolder.getChildFile (file.getFileName());
    for (int i = 1; target.exists() || infoFolder.getChildFile (target.getFileName() + ".trashinfo").exists(); ++i)
    {
        if (i > 10000)
            return false;
        target = filesFolder.getChildFile (file.getFileNameWithoutExtension() + " " + juce::String (i) + file.getFileExtension());
    }

    const auto info = infoFolder.getChildFile (target.getFileName() + ".trashinfo");
    const auto now = juce::Time::getCurrentTime();
    const auto infoText = "[Trash Info]\nPath=" + percentEncodedPath (file.getFullPathName())
                          + "\nDeletionDate=" + now.formatted ("%Y-%m-%dT%H:%M:%S") + "\n";
    if (! info.replaceWithText (infoText, false, false, "\n"))
        return false;

    if (file.moveFileTo (target))
        return true;

    info.deleteFile();
    return false;
#else
    return file.moveToTrash() && ! file.existsAsFile();
#endif
}
} // namespace

juce::File applicationDataFolder()
{
#if JUCE_LINUX || JUCE_BSD
    const auto fromEnvironment = absoluteFolderFromEnvironment ("XDG_CONFIG_HOME");
    if (fromEnvironment != juce::File())
        return fromEnvironment;
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
#else
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#endif
}

juce::File productFolder()
{
    return applicationDataFolder().getChildFile ("Ambertide").getChildFile ("Morrowglade");
}

juce::String legalStem (const juce::String& presetName)
{
    auto stem = juce::File::createLegalFileName (presetName);

    juce::String printable;
    for (auto c : stem)
        if (c >= 32 && c != 127)
            printable += juce::String::charToString (c);

    stem = printable.trimStart();
    while (stem.startsWithChar ('~'))
        stem = stem.substring (1).trimStart();

    // Keep the component well under the usual 255-byte limit once a counter and ".preset" follow.
    while (stem.getNumBytesAsUTF8() > 200)
        stem = stem.dropLastCharacters (1);

    if (stem.trim().isEmpty() || stem == "." || stem == "..")
        return "Preset";
    return stem;
}

juce::File presetFileFor (const juce::File& folder, const std::string& presetName,
                          const std::function<bool (const juce::File&)>& isTaken, const juce::File& ownFile)
{
    const auto stem = legalStem (juce::String::fromUTF8 (presetName.data(), static_cast<int> (presetName.size())));

    for (int i = 0; i < 100000; ++i)
    {
        const auto candidate = folder.getChildFile (stem + (i == 0 ? juce::String() : juce::String (i)) + ".preset");
        if ((ownFile != juce::File() && candidate == ownFile) || (! candidate.exists() && ! (isTaken && isTaken (candidate))))
            return candidate;
    }
    return folder.getChildFile (stem + juce::Uuid().toString() + ".preset");
}

juce::File fileFromPath (const std::string& path)
{
    return juce::File (juce::String::fromUTF8 (path.data(), static_cast<int> (path.size())));
}

juce::String resolvedPath (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.exists() ? file.getFullPathName() : juce::String();
#else
    if (char* resolved = ::realpath (file.getFullPathName().toRawUTF8(), nullptr))
    {
        const juce::String result { juce::CharPointer_UTF8 (resolved) };
        std::free (resolved);
        return result;
    }
    return {};
#endif
}

bool isInsideResolvedFolder (const juce::String& resolvedFile, const juce::String& resolvedFolder)
{
    if (resolvedFolder.isEmpty() || resolvedFile.isEmpty())
        return false;
    const auto separator = juce::File::getSeparatorString();
    return resolvedFile.startsWith (resolvedFolder.endsWith (separator) ? resolvedFolder : resolvedFolder + separator);
}

bool isInsideFolder (const juce::File& file, const juce::File& folder)
{
    return isInsideResolvedFolder (resolvedPath (file), resolvedPath (folder));
}

bool isWriteTemporary (const juce::File& file)
{
    // As juce::TemporaryFile names it: "." + the target's stem + "_temp" + a hex number, then a counter
    // ("2", or "_2" after a digit) when that name was taken.
    const auto stem = file.getFileNameWithoutExtension();
    const auto marker = stem.lastIndexOf ("_temp");
    if (! stem.startsWithChar ('.') || marker < 1)
        return false;

    const auto number = stem.substring (marker + 5);
    const auto hex = number.upToFirstOccurrenceOf ("_", false, false);
    const auto counter = number.fromFirstOccurrenceOf ("_", false, false);
    return hex.isNotEmpty() && hex.containsOnly ("0123456789abcdef")
           && (counter.isEmpty() ? ! number.containsChar ('_') : counter.containsOnly ("0123456789"));
}

std::vector<std::string> favouriteIdsFromText (const std::string& text, std::string& rest)
{
    std::vector<std::string> ids;
    size_t start = 0;
    for (auto comma = text.find (','); comma != std::string::npos; comma = text.find (',', start))
    {
        ids.push_back (text.substr (start, comma - start));
        start = comma + 1;
    }
    rest = text.substr (start);
    return ids;
}

std::string favouritesText (const std::unordered_set<std::string>& ids)
{
    std::vector<std::string> sorted;
    for (const auto& id : ids)
        if (id.find_first_of (std::string (",\0", 2)) == std::string::npos)
            sorted.push_back (id);
    std::sort (sorted.begin(), sorted.end());

    std::string text;
    for (const auto& id : sorted)
        text += id + ",";

    const auto startsWith = [&text] (const char* mark) { return text.rfind (mark, 0) == 0; };
    if (startsWith ("\xFF\xFE") || startsWith ("\xFE\xFF") || startsWith ("\xEF\xBB\xBF"))
        text.insert (0, "\xEF\xBB\xBF");
    return text;
}

std::string pinnedTagsText (const std::set<std::string>& tags)
{
    auto array = nlohmann::ordered_json::array();
    for (const auto& tag : tags)
        if (validUtf8 (tag) == tag)
            array.push_back (tag);
    nlohmann::ordered_json json;
    json["tags"] = std::move (array);
    return json.dump (-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

void Fingerprint::add (const char* data, size_t numBytes) noexcept
{
    for (size_t i = 0; i < numBytes; ++i)
    {
        hash ^= static_cast<unsigned char> (data[i]);
        hash *= 1099511628211ull;
    }
    size += static_cast<juce::int64> (numBytes);
}

std::optional<FileIdentity> FileIdentity::of (const juce::File& file)
{
    FileIdentity identity;
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;
 #if JUCE_MAC
    const auto& time = info.st_mtimespec;
 #else
    const auto& time = info.st_mtim;
 #endif
    identity.size = static_cast<juce::int64> (info.st_size);
    identity.modified = static_cast<juce::int64> (time.tv_sec) * 1000000000 + static_cast<juce::int64> (time.tv_nsec);
    identity.device = static_cast<juce::uint64> (info.st_dev);
    identity.inode = static_cast<juce::uint64> (info.st_ino);
#else
    if (! file.exists())
        return std::nullopt;
    identity.size = file.getSize();
    identity.modified = file.getLastModificationTime().toMilliseconds() * 1000000;
#endif
    return identity;
}

bool FileIdentity::operator== (const FileIdentity& other) const noexcept
{
    return size == other.size && modified == other.modified && device == other.device && inode == other.inode;
}

namespace
{
juce::File backupOf (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".bak");
}

// MemoryBlock's own comparison hands memcmp a null pointer for an empty block.
bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

enum class CopyAside
{
    made,
    failed,
    differs
};

// Streams file into a temporary beside its ".bak" and gives the copy that name when it holds every byte
// and, when expected is given, bytes of that fingerprint, and, when seen is given, the path still holds the
// file seen (else: differs). An empty file holds nothing to keep: made, with the ".bak" left as it is.
// read receives the fingerprint of the whole file whenever it could be read to the end, whether or not the
// copy was made.
CopyAside streamAside (const juce::File& file, const Fingerprint* expected, const FileIdentity* seen, std::optional<Fingerprint>& read)
{
    read.reset();
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return CopyAside::failed;

    // Streamed, so that a file refused for its size is copied whole too. The stream's flush does not
    // report a short write, so the written size is checked before the copy takes the backup's name.
    const auto backup = backupOf (file);
    juce::TemporaryFile temp (backup, juce::TemporaryFile::useHiddenFile);
    Fingerprint copied;
    bool written = false;
    {
        juce::FileOutputStream out (temp.getFile());
        written = out.openedOk();

        constexpr int chunkBytes = 64 * 1024;
        std::vector<char> chunk (chunkBytes);
        while (! in.isExhausted())
        {
            const int numRead = in.read (chunk.data(), chunkBytes);
            if (numRead <= 0)
                return CopyAside::failed;
            copied.add (chunk.data(), static_cast<size_t> (numRead));
            written = written && out.write (chunk.data(), static_cast<size_t> (numRead));
        }
        if (in.getStatus().failed() || copied.size != in.getTotalLength())
            return CopyAside::failed;
        read = copied;

        if (written)
            out.flush();
        written = written && ! out.getStatus().failed();
    }
    if (expected != nullptr && ! (copied == *expected))
        return CopyAside::differs;
    if (seen != nullptr && ! (FileIdentity::of (file) == *seen)) // replaced while it was copied
        return CopyAside::differs;
    if (copied.size == 0)
        return CopyAside::made;
    return written && temp.getFile().getSize() == copied.size && temp.getFile().replaceFileIn (backup) ? CopyAside::made
                                                                                                         : CopyAside::failed;
}
} // namespace

bool keepAside (const juce::File& file)
{
    std::optional<Fingerprint> read;
    return streamAside (file, nullptr, nullptr, read) == CopyAside::made;
}

bool PendingKeepAside::keepAside (const juce::File& file, const juce::MemoryBlock* bytesRead)
{
    if (bytesRead != nullptr)
    {
        // Nothing to keep: an empty copy would only replace one kept at an earlier start.
        if (bytesRead->isEmpty() || replaceFileAtomically (backupOf (file), bytesRead->getData(), bytesRead->getSize()))
            return settle();
        return owe (*bytesRead, std::nullopt, std::nullopt);
    }

    const auto seen = FileIdentity::of (file);
    std::optional<Fingerprint> read;
    if (streamAside (file, nullptr, seen ? &*seen : nullptr, read) == CopyAside::made)
        return settle();
    return owe (std::nullopt, read, read.has_value() ? std::nullopt : seen);
}

bool PendingKeepAside::mayReplace (const juce::File& file)
{
    if (! owed.load())
        return true;

    // Gone, or holding other bytes (another process saved over it): nothing read in part is left there, and
    // a copy now would put other bytes over the ".bak" that may hold them.
    if (! file.existsAsFile())
        return settle();

    if (bytesOwed.has_value())
    {
        juce::FileInputStream in (file);
        if (! in.openedOk())
            return false;
        juce::MemoryBlock now;
        const auto result = readBounded (in, static_cast<juce::int64> (bytesOwed->getSize()), now);
        if (result == ReadResult::failed)
            return false; // what the file holds is not known: it stays as it is
        if (result == ReadResult::tooLarge || ! sameBytes (now, *bytesOwed))
            return settle();

        // The bytes read, not the file again: it may change under the copy.
        return replaceFileAtomically (backupOf (file), bytesOwed->getData(), bytesOwed->getSize()) && settle();
    }

    // Nothing of it was read: the copy is owed only while the path holds the very file seen then.
    if (! fingerprintOwed.has_value())
    {
        const auto now = FileIdentity::of (file);
        if (! identityOwed.has_value() || ! now.has_value() || ! (*now == *identityOwed))
            return settle();
    }

    std::optional<Fingerprint> read;
    const auto copy = streamAside (file, fingerprintOwed.has_value() ? &*fingerprintOwed : nullptr,
                                   identityOwed.has_value() ? &*identityOwed : nullptr, read);
    return copy != CopyAside::failed && settle();
}

bool PendingKeepAside::owe (std::optional<juce::MemoryBlock> bytes, std::optional<Fingerprint> fingerprint,
                            std::optional<FileIdentity> identity)
{
    bytesOwed = std::move (bytes);
    fingerprintOwed = fingerprint;
    identityOwed = identity;
    owed = true;
    return false;
}

// Paid by a copy, or lapsed with nothing read in part left to protect.
bool PendingKeepAside::settle()
{
    bytesOwed.reset();
    fingerprintOwed.reset();
    identityOwed.reset();
    owed = false;
    return true;
}

bool replaceFileAtomically (const juce::File& target, const void* data, size_t numBytes)
{
    if (target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return false;

    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temp.getFile());
        if (! out.openedOk() || (numBytes > 0 && ! out.write (data, numBytes)))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // The stream's flush does not report a short write (a full disk): a cut copy must not take the name.
    if (temp.getFile().getSize() != (juce::int64) numBytes)
        return false;
    return temp.overwriteTargetFileWithTemporary();
}

bool replaceFileAtomically (const juce::File& target, const std::string& text)
{
    return replaceFileAtomically (target, text.data(), text.size());
}

bool moveToTrash (const juce::File& file, const juce::File& presetsFolder)
{
    if (! file.existsAsFile())
        return true;

    if (moveToXdgTrash (file))
        return true;

    const auto deletedFolder = presetsFolder.getParentDirectory().getChildFile ("deleted");
    if (deletedFolder.createDirectory()
        && file.moveFileTo (deletedFolder.getNonexistentChildFile (file.getFileNameWithoutExtension(), file.getFileExtension(), false)))
        return true;

    return file.deleteFile();
}
} // namespace PresetFiles

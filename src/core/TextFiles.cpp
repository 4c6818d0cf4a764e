/*
 * Reads files and streams up to a byte limit and turns their bytes into text. Loading has two
 * stages: readBoundedFile accepts a file only when it was read to its end, then decodeText picks
 * the encoding from the leading byte-order mark and reports through whole whether the text holds
 * everything. Raw UTF-8 leaves decodeText unchecked, so the routes that end in a juce::String go
 * through stringFromUtf8, which repairs it first, while loadBoundedUtf8 hands it out as it came.
 */
#include "TextFiles.h"

#include <cstring>

namespace TextFiles
{
ReadResult readBounded (juce::InputStream& in, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    // The read below appends to the block, so old contents would count towards the limit.
    bytes.reset();
    if (in.getTotalLength() > maxBytes)
        return ReadResult::tooLarge;
    // The one byte beyond the limit tells a stream of exactly maxBytes from a longer one, also
    // when the length was unknown above.
    in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxBytes + 1));
    if (static_cast<juce::int64> (bytes.getSize()) > maxBytes)
        return ReadResult::tooLarge;

    // A read error looks like the end to the copy loop: the stream must have reached its end as well.
    const auto end = in.getTotalLength();
    // A known length is compared with the position; a negative one means the length is unknown,
    // and then only isExhausted can tell.
    return (end >= 0 ? in.getPosition() < end : ! in.isExhausted()) ? ReadResult::failed : ReadResult::whole;
}

namespace
{
bool readBoundedFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    juce::FileInputStream in (file);
    return in.openedOk() && readBounded (in, maxBytes, bytes) == ReadResult::whole;
}

void appendUtf8 (std::string& out, juce::uint32 c)
{
    if (c < 0x80)
        out += (char) c;
    else if (c < 0x800)
    {
        out += (char) (0xC0 | (c >> 6));
        out += (char) (0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        // U+20AC, for example, becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += (char) (0xE0 | (c >> 12));
        out += (char) (0x80 | ((c >> 6) & 0x3F));
        out += (char) (0x80 | (c & 0x3F));
    }
    else
    {
        out += (char) (0xF0 | (c >> 18));
        out += (char) (0x80 | ((c >> 12) & 0x3F));
        out += (char) (0x80 | ((c >> 6) & 0x3F));
        out += (char) (0x80 | (c & 0x3F));
    }
}

// UTF-16 code units after the mark; an unpaired surrogate becomes U+FFFD, an odd last byte is dropped.
// whole turns false when anything of the bytes did not reach the text.
std::string utf8FromUtf16 (const unsigned char* data, size_t size, bool bigEndian, bool& whole)
{
    std::string out;
    out.reserve (size);
    const auto unitAt = [&] (size_t i) -> juce::uint32
    {
        return bigEndian ? (juce::uint32) ((data[i] << 8) | data[i + 1]) : (juce::uint32) (data[i] | (data[i + 1] << 8));
    };

    whole = size % 2 == 0;
    for (size_t i = 0; i + 1 < size; i += 2)
    {
        auto c = unitAt (i);
        if (c == 0)
        {
            whole = false;
            break;
        }
        // Needs the whole second unit inside the data. Without a fitting partner i stays put, so
        // the next unit is decoded on its own.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < size)
        {
            const auto low = unitAt (i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // Joined pairs are 0x10000 or more by now, so this range holds only unpaired halves.
        if (c >= 0xD800 && c <= 0xDFFF)
        {
            c = 0xFFFD;
            whole = false;
        }
        appendUtf8 (out, c);
    }
    return out;
}
} // namespace

std::string validUtf8 (const std::string& text)
{
    static const char replacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve (text.size());
    const auto n = text.size();
    for (size_t i = 0; i < n;)
    {
        const auto c = (unsigned char) text[i];
        if (c < 0x80)
        {
            out += (char) c;
            ++i;
            continue;
        }

        size_t length = 0;
        juce::uint32 code = 0, lowest = 0;
        if ((c & 0xE0) == 0xC0)
            length = 2, code = c & 0x1Fu, lowest = 0x80;
        else if ((c & 0xF0) == 0xE0)
            length = 3, code = c & 0x0Fu, lowest = 0x800;
        else if ((c & 0xF8) == 0xF0)
            length = 4, code = c & 0x07u, lowest = 0x10000;

        // A length of 0 means no lead byte: a stray continuation byte, or F8 and above.
        bool ok = length > 0 && i + length <= n;
        for (size_t k = 1; ok && k < length; ++k)
        {
            const auto d = (unsigned char) text[i + k];
            ok = (d & 0xC0) == 0x80;
            code = (code << 6) | (d & 0x3Fu);
        }
        // The lowest value refuses overlong forms: C0 AF decodes to 0x2F, below the 0x80 a
        // two-byte sequence must reach.
        ok = ok && code >= lowest && code <= 0x10FFFF && ! (code >= 0xD800 && code <= 0xDFFF);

        if (ok)
        {
            out.append (text, i, length);
            i += length;
        }
        else
        {
            out += replacement;
            // Steps one byte only, so good text after a cut sequence survives: E2 82 41 gives two
            // replacements and then A.
            ++i;
        }
    }
    return out;
}

juce::String stringFromUtf8 (const std::string& text)
{
    // JUCE's UTF-8 reading assumes valid text (on invalid text it can run past the end), and the
    // copy handed over is zero-terminated.
    const auto valid = validUtf8 (text);
    return juce::String::fromUTF8 (valid.c_str(), (int) valid.size());
}

std::string decodeText (const void* data, size_t size)
{
    bool whole = true;
    return decodeText (data, size, whole);
}

std::string decodeText (const void* data, size_t size, bool& whole)
{
    whole = true;
    const auto* bytes = static_cast<const unsigned char*> (data);
    if (bytes == nullptr || size == 0)
        return {};

    // FF and FE never occur in valid UTF-8, so these marks cannot be mistaken for such text.
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return utf8FromUtf16 (bytes + 2, size - 2, false, whole);
    if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return utf8FromUtf16 (bytes + 2, size - 2, true, whole);

    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    {
        bytes += 3;
        size -= 3;
    }
    const auto* zero = static_cast<const unsigned char*> (std::memchr (bytes, 0, size));
    whole = zero == nullptr;
    return std::string (reinterpret_cast<const char*> (bytes), zero != nullptr ? (size_t) (zero - bytes) : size);
}

juce::String textFromBytes (const juce::MemoryBlock& bytes)
{
    return stringFromUtf8 (decodeText (bytes.getData(), bytes.getSize()));
}

bool loadBoundedText (const juce::File& file, juce::int64 maxBytes, juce::String& text)
{
    juce::MemoryBlock bytes;
    // On failure text keeps what the caller had in it.
    if (! readBoundedFile (file, maxBytes, bytes))
        return false;

    text = textFromBytes (bytes);
    return true;
}

bool loadBoundedUtf8 (const juce::File& file, juce::int64 maxBytes, std::string& text)
{
    bool whole = true;
    return loadBoundedUtf8 (file, maxBytes, text, whole);
}

bool loadBoundedUtf8 (const juce::File& file, juce::int64 maxBytes, std::string& text, bool& whole)
{
    juce::MemoryBlock bytes;
    return loadBoundedUtf8 (file, maxBytes, text, whole, bytes);
}

bool loadBoundedUtf8 (const juce::File& file, juce::int64 maxBytes, std::string& text, bool& whole, juce::MemoryBlock& bytes)
{
    // Stays true when the read fails, so whole means something only if the function returns true.
    whole = true;
    if (! readBoundedFile (file, maxBytes, bytes))
        return false;

    text = decodeText (bytes.getData(), bytes.getSize(), whole);
    return true;
}
} // namespace TextFiles

#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Bounded reads of files and streams from outside, and their text decoded into valid UTF-8. */
namespace TextFiles
{
/** How a bounded read ended. */
enum class ReadResult
{
    whole,    // bytes hold the rest of the stream
    tooLarge, // more than the limit
    failed    // the stream stopped before its end (a read error): bytes hold only a part
};

/** Reads the rest of a stream of at most maxBytes into bytes (a larger stream leaves its first
    maxBytes + 1 bytes there). */
ReadResult readBounded (juce::InputStream& in, juce::int64 maxBytes, juce::MemoryBlock& bytes);

/** Decodes bytes from outside (files, archive entries) into UTF-8 text without reading past size:
    a UTF-8 byte-order mark is dropped, UTF-16 with a byte-order mark is converted, and the text
    ends at the first zero character. Invalid UTF-8 is passed on for the readers to refuse. */
std::string decodeText (const void* data, size_t size);

/** decodeText, telling whether the text holds everything the bytes held: false when it stopped at a zero
    character before the end, or when UTF-16 had an odd last byte or an unpaired surrogate. A file read
    only in part must not be written back as if it had been read whole. */
std::string decodeText (const void* data, size_t size, bool& whole);

/** The text with every byte that does not start a valid UTF-8 sequence (cut, overlong, surrogate,
    beyond U+10FFFF) replaced by U+FFFD. */
std::string validUtf8 (const std::string& text);

/** UTF-8 text from outside as a JUCE string, through validUtf8. */
juce::String stringFromUtf8 (const std::string& text);

/** decodeText as a JUCE string (through stringFromUtf8). */
juce::String textFromBytes (const juce::MemoryBlock& bytes);

/** Reads a text file of at most maxBytes through decodeText.
    Returns false when the file cannot be opened, is too large or fails to read to its end. */
bool loadBoundedText (const juce::File& file, juce::int64 maxBytes, juce::String& text);
bool loadBoundedUtf8 (const juce::File& file, juce::int64 maxBytes, std::string& text);
bool loadBoundedUtf8 (const juce::File& file, juce::int64 maxBytes, std::string& text, bool& whole);
/** The same, also giving the bytes the text came from. */
bool loadBoundedUtf8 (const juce::File& file, juce::int64 maxBytes, std::string& text, bool& whole, juce::MemoryBlock& bytes);
} // namespace TextFiles

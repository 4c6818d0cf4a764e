/*
 * Converts the tuning's ratio table to text and back. Encoding streams fixed-size records and lets
 * JUCE produce the base-64; decoding unpacks the bits by hand into a zeroed block, then reads one
 * double per record and checks it. Both sides must agree on the record layout and the alphabet
 * order.
 */
#include "TuningTableCodec.h"

#include <cmath>
#include <cstring>

namespace TuningTableCodec
{
namespace
{
// A character's position is its six-bit value: '.' is 0, 'A' is 1, '+' is 63.
const char* const alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
} // namespace

juce::String encode (const double* ratios)
{
    juce::MemoryOutputStream out ((size_t) tableBytes);
    for (int n = 0; n < TuningScale::numNotes; ++n)
    {
        out.writeInt (0);
        out.writeInt (3);
        out.writeDouble (ratios[n]);
    }
    return out.getMemoryBlock().toBase64Encoding();
}

std::optional<std::array<double, TuningScale::numNotes>> decode (const std::string& text)
{
    const auto dot = text.find ('.');

    // Only the table's own bytes are ever read, so a larger count decodes the same.
    long long count = 0;
    // Stopping once the count passes the table size prevents overflow: "99999" stops at 9999,
    // which is then limited to 2048.
    if (dot != std::string::npos)
        for (size_t i = 0; i < dot && count <= tableBytes; ++i)
        {
            const char c = text[i];
            if (c < '0' || c > '9')
                break;
            count = count * 10 + (c - '0');
        }
    const int size = (int) juce::jlimit (0LL, (long long) tableBytes, count);

    std::array<unsigned char, tableBytes> block {};
    if (dot != std::string::npos)
    {
        size_t bit = 0;
        for (size_t i = dot + 1; i < text.size() && bit < (size_t) size * 8; ++i)
        {
            const char c = text[i];
            if (c < '+' || c > 'z')
                continue;
            const char* found = std::strchr (alphabet, c);
            const int value = found != nullptr ? (int) (found - alphabet) : 0;
            for (int b = 0; b < 6; ++b, ++bit)
            {
                const size_t byte = bit >> 3;
                // 2,731 characters carry 16,386 bits for 16,384, so the last two are dropped here.
                if (byte >= (size_t) size)
                    break;
                const auto mask = (unsigned char) (1u << (bit & 7));
                block[byte] = (unsigned char) ((value >> b) & 1 ? block[byte] | mask : block[byte] & ~mask);
            }
        }
    }

    std::array<double, TuningScale::numNotes> ratios {};
    for (int n = 0; n < TuningScale::numNotes; ++n)
    {
        juce::uint64 bits = 0;
        // Starts at the highest byte, so the little-endian double reads correctly on any host.
        // Note 69 uses bytes 1112 to 1119.
        for (int b = 7; b >= 0; --b)
            bits = (bits << 8) | block[(size_t) (n * recordBytes + 8 + b)];
        double ratio;
        std::memcpy (&ratio, &bits, sizeof (ratio));
        if (! std::isfinite (ratio) || ratio <= 0.0)
            return std::nullopt;
        ratios[(size_t) n] = ratio;
    }
    return ratios;
}
} // namespace TuningTableCodec

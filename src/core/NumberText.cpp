/*
 * Reads a number from the start of a text and ignores what follows it, so "12abc" gives 12 and
 * text without a number gives 0. Both forms of readNumber end in the string_view one, which does
 * the parsing.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace NumberText
{
int readInt (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();
    while (p.isWhitespace())
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    juce::int64 n = 0;
    while (p.isDigit())
    {
        // Clamping at every digit keeps the next multiplication far inside 64 bits. The sign comes
        // afterwards, so "-3000000000" gives -2147483647.
        n = std::min<juce::int64> (n * 10 + (*p - '0'), (juce::int64) std::numeric_limits<int>::max());
        ++p;
    }
    return (int) (negative ? -n : n);
}

double readNumber (const juce::String& text) noexcept
{
    char copy[maxNumberChars + 1] {};
    auto p = text.getCharPointer();
    while (p.isWhitespace())
        ++p;
    size_t n = 0;
    for (; n < (size_t) maxNumberChars && ! p.isEmpty(); ++n)
    {
        const auto c = p.getAndAdvance();
        // A non-ASCII character becomes one '?', which ends the number there.
        copy[n] = c < 0x80 ? (char) c : '?';
    }
    return readNumber (std::string_view (copy, n));
}

double readNumber (std::string_view text) noexcept
{
    size_t start = 0;
    while (start < text.size() && juce::CharacterFunctions::isWhitespace (text[start]))
        ++start;
    text = text.substr (start, (size_t) maxNumberChars);

    // from_chars takes no '+' and never looks at the locale.
    const bool negative = ! text.empty() && text.front() == '-';
    // "+-5" keeps its plus, so the parse fails and gives 0 instead of -5.
    if (! text.empty() && text.front() == '+' && (text.size() < 2 || text[1] != '-'))
        text.remove_prefix (1);

    double result = 0.0;
    const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), result, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
    {
        // On a range error from_chars leaves result untouched, so the exponent's sign tells the
        // direction: "-1e400" gives minus infinity, "1e-400" gives 0.
        const std::string_view parsed (text.data(), (size_t) (end - text.data()));
        const auto e = parsed.find_first_of ("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < parsed.size() && parsed[e + 1] == '-';
        const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -magnitude : magnitude;
    }
    return error == std::errc() ? result : 0.0;
}
} // namespace NumberText

/*
 * Hands out the font bytes compiled into the binary and builds each typeface from them, without
 * reading a font file.
 */
#include "ui/shell/EmbeddedTypeface.h"

#include <MorrowgladeBinaryData.h>

namespace EmbeddedTypeface
{
const void* data() noexcept
{
    return MorrowgladeBinary::MorrowgladeSans_ttf;
}

size_t size() noexcept
{
    return (size_t) MorrowgladeBinary::MorrowgladeSans_ttfSize;
}

juce::Typeface::Ptr create()
{
    return juce::Typeface::createSystemTypefaceFor (data(), size());
}
} // namespace EmbeddedTypeface

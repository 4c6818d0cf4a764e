#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's one typeface, embedded in the binary (a subset of DejaVu Sans, see
    tools/make-font-subset.py and src/resources/fonts/LICENSE-DejaVu.txt). */
namespace EmbeddedTypeface
{
/** A new typeface built from the embedded font bytes. Thread-safe: reads only immutable data. */
juce::Typeface::Ptr create();

/** The embedded font file. */
const void* data() noexcept;
size_t size() noexcept;
} // namespace EmbeddedTypeface

/*
 * Checks that the embedded font can draw what the editor shows and that the look-and-feel returns
 * it for quite different font requests. The first test decodes the font's own character map,
 * gathers characters from the filter catalogue and from parameters built without a processor, and
 * looks each one up in the map. The second examines the face that comes back for each request.
 */
#include "catalogue/FilterCatalogue.h"
#include "params/ParameterBuilder.h"
#include "ui/shell/EmbeddedTypeface.h"
#include "ui/shell/MyLnF.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Font files store numbers high byte first: bytes 01 02 give 258. The result is 32 bits wide so
// that sums of two values do not wrap at 65536.
juce::uint32 be16 (const juce::uint8* p) { return (juce::uint32) ((p[0] << 8) | p[1]); }
juce::uint32 be32 (const juce::uint8* p) { return (be16 (p) << 16) | be16 (p + 2); }

/** The characters the embedded font maps to a glyph, read from its format-4 cmap subtable. */
std::set<juce::juce_wchar> fontCharacters()
{
    const auto* font = static_cast<const juce::uint8*> (EmbeddedTypeface::data());
    const auto size = EmbeddedTypeface::size();
    std::set<juce::juce_wchar> result;

    const auto numTables = be16 (font + 4);
    const juce::uint8* cmap = nullptr;
    for (juce::uint32 t = 0; t < numTables; ++t)
    {
        // The table directory starts at byte 12 with 16 bytes a record: tag, checksum, offset,
        // length.
        const auto* rec = font + 12 + 16 * t;
        // A table that would run past the end of the data is skipped; the set then stays empty,
        // which the test asserts against.
        if (std::memcmp (rec, "cmap", 4) == 0 && be32 (rec + 8) + be32 (rec + 12) <= size)
            cmap = font + be32 (rec + 8);
    }
    if (cmap == nullptr)
        return result;

    for (juce::uint32 i = 0; i < be16 (cmap + 2); ++i)
    {
        // Records take 8 bytes, and the subtable offset in them counts from the start of the cmap
        // table, not of the file.
        const auto* rec = cmap + 4 + 8 * i;
        const auto* sub = cmap + be32 (rec + 4);
        if (be16 (sub) != 4)
            continue;

        // Twice the segment count, which is also the byte length of each parallel array. With 3
        // segments it is 6, so starts lies 8 bytes after ends: 6 for the array and 2 of padding.
        const auto segX2 = be16 (sub + 6);
        const auto* ends = sub + 14;
        const auto* starts = ends + segX2 + 2;
        const auto* deltas = starts + segX2;
        const auto* offsets = deltas + segX2;
        for (juce::uint32 s = 0; s < segX2 / 2; ++s)
        {
            const auto end = be16 (ends + 2 * s), start = be16 (starts + 2 * s);
            const auto delta = be16 (deltas + 2 * s), offset = be16 (offsets + 2 * s);
            // 0xffff closes the last segment and is no character.
            for (auto c = start; c <= end && c != 0xffff; ++c)
            {
                juce::uint32 glyph = 0;
                // Without an offset the glyph is c plus delta modulo 65536: 0x20 + 0xffe3 =
                // 0x10003 gives glyph 3. Otherwise the offset counts from its own place in the
                // array to a glyph entry, and a zero entry means no glyph, so delta is not added.
                if (offset == 0)
                    glyph = (c + delta) & 0xffff;
                else if (const auto g = be16 (offsets + 2 * s + offset + 2 * (c - start)); g != 0)
                    glyph = (g + delta) & 0xffff;
                if (glyph != 0)
                    result.insert ((juce::juce_wchar) c);
            }
        }
    }
    return result;
}

void collect (std::set<juce::juce_wchar>& chars, const juce::String& text)
{
    // Steps by code point, so an accented letter counts as one character and not as its UTF-8
    // bytes.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        chars.insert (p.getAndAdvance());
}

void collect (std::set<juce::juce_wchar>& chars, const juce::StringArray& texts)
{
    for (const auto& t : texts)
        collect (chars, t);
}
} // namespace

TEST (EmbeddedTypeface, CoversLatin1AndEveryEditorText)
{
    const auto covered = fontCharacters();
    ASSERT_FALSE (covered.empty());

    for (juce::juce_wchar c = 0x20; c <= 0xff; ++c)
    {
        // 0x7f to 0x9f are control characters and need no glyph.
        if (c <= 0x7e || c >= 0xa0)
            EXPECT_EQ (covered.count (c), 1u) << "U+" << std::hex << (int) c;
    }

    std::set<juce::juce_wchar> used;
    FilterCatalogue catalogue;
    for (const auto& category : catalogue.categories)
        collect (used, category.name);
    collect (used, catalogue.typeNames);
    for (const auto* list : { &catalogue.definedTypes, &catalogue.typesById })
        for (const auto& r : *list)
        {
            for (const auto& t : { r.name, r.description, r.firstFeatureCaption, r.secondFeatureCaption, r.firstKnobLabel,
                                   r.secondKnobLabel })
                collect (used, t);
            for (const auto* texts : { &r.firstFeatureValues, &r.secondFeatureValues, &r.firstKnobTicks, &r.secondKnobTicks })
                collect (used, *texts);
            for (const auto& s : r.sliders)
            {
                collect (used, s.name);
                collect (used, s.tickLabels);
                collect (used, s.secondLabels);
            }
        }

    // Every parameter as the builder makes it (no processor, so no threads to start and stop).
    Params params;
    buildParameters ({ params });
    std::vector<const Params::Group*> groups { &params.guiGroup, &params.globalGroup, &params.modAmountGlobalGroup,
                                               &params.modAmountGlobalStereoGroup, &params.metaKnobGroup,
                                               &params.followerGroup, &params.adsrGroup, &params.midiCvGroup,
                                               &params.sequencerGroup, &params.sequencerStepsGroup, &params.randomGroup,
                                               &params.oscillatorGroup, &params.pitchDetectGroup, &params.crossModGroup,
                                               &params.modulatorsGroup };
    for (int s = 0; s < Params::numFilterSlots; ++s)
        for (const auto* g : { &params.filterGroups[s], &params.modStereoModeGroups[s], &params.modDestinationGroups[s] })
            groups.push_back (g);

    juce::Array<juce::AudioProcessorParameter*> all;
    for (const auto* g : groups)
        if (*g != nullptr)
            all.addArray ((*g)->getParameters (true));
    // Null groups are skipped above, so without this floor the coverage check could pass on hardly
    // any text.
    EXPECT_GT (all.size(), 1900);

    for (auto* p : all)
    {
        collect (used, p->getName (1024));
        collect (used, p->getLabel());
        // Samples the normalised range at five points plus the default; repeated characters vanish
        // in the set.
        for (float v : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, p->getDefaultValue() })
            collect (used, p->getText (v, 1024));
    }

    used.erase ('\n');
    used.erase ('\r');
    used.erase ('\t');
    for (auto c : used)
        EXPECT_EQ (covered.count (c), 1u) << "no glyph for U+" << std::hex << (int) c;
}

TEST (EmbeddedTypeface, EveryFontRequestGetsTheEmbeddedFace)
{
    MyLnF lnf;
    for (auto font : { juce::Font (13.0f), juce::Font ("Comic Sans", 20.0f, juce::Font::bold | juce::Font::italic),
                       juce::Font (juce::Font::getDefaultMonospacedFontName(), 9.0f, juce::Font::plain) })
    {
        auto face = lnf.getTypefaceForFont (font);
        ASSERT_NE (face, nullptr);
        EXPECT_EQ (face->getName(), "Morrowglade Sans");
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        face->getGlyphPositions ("Morrowglade", glyphs, offsets);
        // One glyph for each of the 11 letters. The offsets are running positions, so the last one
        // is the width of the word.
        EXPECT_EQ (glyphs.size(), 11);
        EXPECT_GT (offsets.getLast(), 0.0f);
    }
}

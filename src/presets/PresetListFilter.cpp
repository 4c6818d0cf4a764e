/*
 * Turns the shared preset map into one ordered list of visible ids, with tag and property counts
 * for that list. update() does the whole rebuild: the constructor ties it to the list's
 * changeBroadcaster, toggleTag() calls it directly, and code that sets the public filter or sort
 * fields has to call it. It filters and sorts under presetsLock, using a short-lived sorter that
 * looks ids up in the same map, and then fires broadcaster.
 */
#include "presets/PresetListFilter.h"

#include "presets/VelaPresetList.h"

#include <algorithm>

namespace
{
// Zero lets everything through, a positive filter needs the property and a negative one needs its
// absence: with -1, a favourite fails and a non-favourite passes.
bool passesTriState (int32_t filter, bool hasProperty)
{
    return filter == 0 || (filter > 0 ? hasProperty : ! hasProperty);
}
} // namespace

PresetListFilter::PresetListFilter (VelaPresetList& list, PresetMidiInquirer* inquirer)
    : presetList (&list), midiInquirer (inquirer), listener (list.changeBroadcaster, [this] { update(); })
{
}

// Lowers ASCII letters only, 'Q' to 'q'; the bytes of multi-byte UTF-8 characters stay as they
// are, so accented capitals do not match their small forms.
std::string PresetListFilter::toLowerCopy (const std::string& text)
{
    auto result = text;
    for (auto& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char> (c - 'A' + 'a');
    return result;
}

// Only field is lowered here, so search must already be lower case: "pad" finds "Soft Pad", "Pad"
// finds nothing.
bool PresetListFilter::containsLowercase (const std::string& field, const std::string& search)
{
    return search.empty() || toLowerCopy (field).find (search) != std::string::npos;
}

void PresetListFilter::updateOnMessageThread()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    // Without a MessageManager there is no message loop to deliver a request, so the update runs
    // at once.
    if (mm == nullptr || mm->isThisTheMessageThread())
        update();
    else
        updateRequest.sendUpdateAsync();
}

void PresetListFilter::update()
{
    visiblePresetIds.clear();
    tagCounts.clear();
    {
        const juce::ScopedLock sl (presetList->pinnedLock);
        // Pinned tags start at zero so they stay in sortedTags even when no visible preset carries
        // them.
        for (const auto& tag : presetList->pinnedTags)
            tagCounts[tag] = 0;
    }
    favouriteCount = ccCount = noteCount = 0;

    {
        const juce::ScopedLock sl (presetList->presetsLock);
        visiblePresetIds.reserve (presetList->presets.size());

        for (const auto& [id, preset] : presetList->presets)
        {
            if (! searchText.empty() && ! containsLowercase (preset->name, searchText)
                && ! containsLowercase (preset->author, searchText))
                continue;

            const bool favourite = presetList->isFavourite (id);
            if (! passesTriState (favouriteFilter, favourite))
                continue;

            // Without an inquirer, cc and note are false for every preset, so a positive ccFilter
            // or noteFilter empties the list.
            const bool cc = midiInquirer != nullptr && midiInquirer->isPresetAssignedToCC (id);
            if (! passesTriState (ccFilter, cc))
                continue;

            const bool note = midiInquirer != nullptr && midiInquirer->isPresetAssignedToNote (id);
            if (! passesTriState (noteFilter, note))
                continue;

            const auto& tags = preset->tags;
            if (! std::all_of (includedTags.begin(), includedTags.end(), [&tags] (const auto& t) { return tags.count (t) > 0; }))
                continue;
            if (std::any_of (excludedTags.begin(), excludedTags.end(), [&tags] (const auto& t) { return tags.count (t) > 0; }))
                continue;

            visiblePresetIds.push_back (id);
            // Counting comes after the last filter, so the numbers describe visible presets only:
            // with favouriteFilter at -1, favouriteCount is 0.
            favouriteCount += favourite ? 1 : 0;
            ccCount += cc ? 1 : 0;
            noteCount += note ? 1 : 0;
            for (const auto& tag : tags)
                ++tagCounts[tag];
        }

        auto sortWith = [this] (PresetSorter&& sorter)
        {
            // std::sort may copy its comparator; the lambda holds the sorter by reference, so the
            // copies share one date cache and the derived compare() is called.
            std::sort (visiblePresetIds.begin(), visiblePresetIds.end(),
                       [&sorter] (const std::string& a, const std::string& b) { return sorter.compare (a, b); });
        };

        if (sortBy == 1)
            sortWith (PresetAuthorSorter (presetList, sortAscending));
        else if (sortBy == 2)
            sortWith (PresetDateSorter (presetList, sortAscending));
        else
            sortWith (PresetSorter (presetList, sortAscending));
    }

    sortedTags.clear();
    for (const auto& [tag, count] : tagCounts)
        sortedTags.emplace_back (count, tag);
    std::sort (sortedTags.begin(), sortedTags.end(), [] (const auto& a, const auto& b)
    {
        // Larger counts come first and equal counts go by byte order: (3, bass), (3, pad), (0,
        // lead).
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });

    broadcaster.sendUpdateAsync();
}

void PresetListFilter::toggleTag (const std::string& tag, bool include)
{
    // include matters only when the tag is in neither list, so an exclude click on an included tag
    // just clears it.
    if (auto it = std::find (includedTags.begin(), includedTags.end(), tag); it != includedTags.end())
        includedTags.erase (it);
    else if (auto ex = std::find (excludedTags.begin(), excludedTags.end(), tag); ex != excludedTags.end())
        excludedTags.erase (ex);
    else
        (include ? includedTags : excludedTags).push_back (tag);

    update();
}

std::string PresetListFilter::nextPresetId (const std::string& id) const
{
    if (visiblePresetIds.empty())
        return presetList->defaultPreset.id;

    const auto it = std::find (visiblePresetIds.begin(), visiblePresetIds.end(), id);
    // With a, b, c visible, b gives c, while c or an unknown id gives a.
    if (it == visiblePresetIds.end() || std::next (it) == visiblePresetIds.end())
        return visiblePresetIds.front();
    return *std::next (it);
}

bool PresetListFilter::isTagIncluded (const std::string& tag) const
{
    return std::find (includedTags.begin(), includedTags.end(), tag) != includedTags.end();
}

bool PresetListFilter::isTagExcluded (const std::string& tag) const
{
    return std::find (excludedTags.begin(), excludedTags.end(), tag) != excludedTags.end();
}

//==============================================================================
PresetListFilter::PresetSorter::PresetSorter (VelaPresetList* list, bool ascendingOrder)
    : presetList (list), ascending (ascendingOrder)
{
}

// An id missing from the map compares as the default preset. The reference points into the list,
// so the caller holds presetsLock while using it.
const VelaPreset& PresetListFilter::PresetSorter::lookUp (const std::string& id) const
{
    const auto it = presetList->presets.find (id);
    return it != presetList->presets.end() ? *it->second : presetList->defaultPreset;
}

int PresetListFilter::PresetSorter::compareText (const std::string& a, const std::string& b)
{
    const auto c = toLowerCopy (a).compare (toLowerCopy (b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int PresetListFilter::PresetSorter::compareDates (const VelaPreset& a, const VelaPreset& b)
{
    const auto seconds = [this] (const VelaPreset& p)
    {
        auto [it, isNew] = modifiedSeconds.try_emplace (&p, 0);
        if (isNew)
            it->second = secondsFromLocalTime (p.dateModified);
        return it->second;
    };
    const auto difference = seconds (a) - seconds (b);
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

bool PresetListFilter::PresetSorter::compare (const std::string& idA, const std::string& idB)
{
    // The lock is re-entrant, so taking it again inside update()'s sort does not block.
    const juce::ScopedLock sl (presetList->presetsLock);
    const auto& a = lookUp (idA);
    const auto& b = lookUp (idB);
    auto order = orderOf (compareText (a.name, b.name));
    if (order == 0)
        order = orderOf (compareDates (a, b));
    return order < 0;
}

bool PresetListFilter::PresetAuthorSorter::compare (const std::string& idA, const std::string& idB)
{
    const juce::ScopedLock sl (presetList->presetsLock);
    const auto& a = lookUp (idA);
    const auto& b = lookUp (idB);
    auto order = orderOf (compareText (a.author, b.author));
    if (order == 0)
        order = orderOf (compareText (a.name, b.name));
    // Equal records give 0 in either direction, so compare() is false both ways, as std::sort
    // requires.
    return order < 0;
}

bool PresetListFilter::PresetDateSorter::compare (const std::string& idA, const std::string& idB)
{
    const juce::ScopedLock sl (presetList->presetsLock);
    return orderOf (compareDates (lookUp (idA), lookUp (idB))) < 0;
}

#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/PresetMidiInquirer.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class VelaPresetList;
class VelaPreset;

/** One instance's filtered and sorted view of the shared preset list. Message thread only. */
class PresetListFilter
{
public:
    PresetListFilter (VelaPresetList& list, PresetMidiInquirer* inquirer);
    virtual ~PresetListFilter() = default;

    /** Rebuilds the visible ids, counts and tag list, then fires broadcaster. */
    void update();

    /** update() now on the message thread, or on its next turn when called from another thread (a
        processor built by a host's worker thread): the filter's lists belong to the message thread. */
    void updateOnMessageThread();

    /** A tag chip was clicked: clears the tag when filtered, else includes or excludes it. */
    void toggleTag (const std::string& tag, bool include);

    /** The visible id after id; the first one when id is last or not visible. */
    std::string nextPresetId (const std::string& id) const;

    bool isTagIncluded (const std::string& tag) const;
    bool isTagExcluded (const std::string& tag) const;

    static std::string toLowerCopy (const std::string& text);
    static bool containsLowercase (const std::string& field, const std::string& search);

    /** Orders ids by name, then modification date. Serves one sort, during which the records
        must not change (it keeps each record's converted date). */
    class PresetSorter
    {
    public:
        PresetSorter (VelaPresetList* list, bool ascending);
        virtual ~PresetSorter() = default;
        virtual bool compare (const std::string& idA, const std::string& idB);

    protected:
        const VelaPreset& lookUp (const std::string& id) const;
        /** -1, 0 or 1 in the chosen direction. */
        int orderOf (int ascendingComparison) const { return ascending ? ascendingComparison : -ascendingComparison; }
        static int compareText (const std::string& a, const std::string& b);
        int compareDates (const VelaPreset& a, const VelaPreset& b);

        VelaPresetList* presetList;
        bool ascending;

    private:
        /** Converting a local time is slow: each record's date is converted once. */
        std::unordered_map<const VelaPreset*, std::int64_t> modifiedSeconds;
    };

    /** Orders ids by author, then name. */
    class PresetAuthorSorter : public PresetSorter
    {
    public:
        using PresetSorter::PresetSorter;
        bool compare (const std::string& idA, const std::string& idB) override;
    };

    /** Orders ids by modification date. */
    class PresetDateSorter : public PresetSorter
    {
    public:
        using PresetSorter::PresetSorter;
        bool compare (const std::string& idA, const std::string& idB) override;
    };

    TypedBroadcaster<void> broadcaster;
    int32_t sortBy = 0;
    bool sortAscending = true;
    VelaPresetList* presetList;
    PresetMidiInquirer* midiInquirer;

    std::vector<std::string> visiblePresetIds;
    std::map<std::string, int> tagCounts;
    std::vector<std::pair<int, std::string>> sortedTags;
    std::string searchText;
    std::vector<std::string> includedTags;
    std::vector<std::string> excludedTags;
    int32_t favouriteFilter = 0, ccFilter = 0, noteFilter = 0;
    int32_t favouriteCount = 0, ccCount = 0, noteCount = 0;

    TypedListener<void> listener;
    TypedBroadcaster<void> updateRequest;
    TypedListener<void> updateRequestListener { updateRequest, [this] { update(); } };
};

/*
 * Turns the browser layout and the grid's sort order into one JSON object in the instance
 * preferences and reads it back. A save goes through PluginPreferences::setValue, whose broadcast
 * reaches the listener here, so each stored save is also read back through readFromPreferences.
 * That read limits the values, passes a changed sort order to the filter and announces on
 * stateBroadcaster. A stateBroadcaster listener that saves would therefore start an endless round
 * of messages.
 */
#include "presets/PresetBrowserState.h"

#include "presets/PresetListFilter.h"

#include <climits>
#include <cmath>

namespace
{
using Json = nlohmann::ordered_json;

/** A JSON number (truncated toward zero, limited to the int range) or a boolean; anything else leaves
    value unchanged. */
void readInt (const Json& object, const std::string& key, int& value, bool booleansToo)
{
    const auto it = object.find (key);
    if (it == object.end())
        return;
    // Unsigned comes first because is_number_integer() is also true for unsigned values:
    // 9223372036854775808 read as long long would turn negative and end at INT_MIN instead of
    // INT_MAX. Limiting before each cast keeps it defined; 300.9 gives 300.
    if (it->is_number_unsigned())
        value = (int) juce::jmin (it->get<unsigned long long>(), (unsigned long long) INT_MAX);
    else if (it->is_number_integer())
        value = (int) juce::jlimit ((long long) INT_MIN, (long long) INT_MAX, it->get<long long>());
    else if (it->is_number_float() && std::isfinite (it->get<double>()))
        value = (int) juce::jlimit ((double) INT_MIN, (double) INT_MAX, std::trunc (it->get<double>()));
    else if (booleansToo && it->is_boolean())
        value = it->get<bool>() ? 1 : 0;
}

void readBool (const Json& object, const std::string& key, bool& value)
{
    if (const auto it = object.find (key); it != object.end() && it->is_boolean())
        value = it->get<bool>();
}
} // namespace

// Nothing is read here, so the member defaults hold until the preferences announce or a caller
// reads. Both arguments are kept as pointers and must outlive this object.
PresetBrowserState::PresetBrowserState (PluginPreferences& p, PresetListFilter& f)
    : prefs (&p), filter (&f), listener (p.broadcaster, [this] { readFromPreferences(); })
{
}

Json PresetBrowserState::toJson() const
{
    Json object = Json::object();
    object[yKey] = browserY;
    object[tagsXKey] = tagsWidth;
    object[tagsOpenKey] = tagsOpen;
    object[infoXKey] = infoX;
    object[infoOpenKey] = infoOpen;
    object[presetSizeKey] = presetSize;
    object[sortByKey] = (int) filter->sortBy;
    object[sortAscKey] = filter->sortAscending;
    return object;
}

void PresetBrowserState::saveToPreferences()
{
    prefs->setValue (presetBrowserEntry.key, toJson());
}

void PresetBrowserState::setShown (bool newShown)
{
    if (newShown == shown)
        return;
    shown = newShown;
    shownBroadcaster.sendUpdateAsync (shown);
    stateBroadcaster.sendUpdateAsync();
}

void PresetBrowserState::readFromPreferences()
{
    // A missing entry comes back as null, which the object test below rejects.
    const auto value = prefs->getValue (presetBrowserEntry);
    if (! value.is_object() || value.empty())
        return;

    readInt (value, yKey, browserY, true);
    readInt (value, tagsXKey, tagsWidth, true);
    readBool (value, tagsOpenKey, tagsOpen);
    readInt (value, infoXKey, infoX, true);
    readBool (value, infoOpenKey, infoOpen);
    readInt (value, presetSizeKey, presetSize, true);

    // maxBrowserY is 514 - 46 - 36 = 432, so a stored 600 becomes 432 and -5 becomes 0.
    browserY = juce::jlimit (0, maxBrowserY, browserY);
    tagsWidth = juce::jlimit (0, windowWidth, tagsWidth);
    infoX = juce::jlimit (0, windowWidth, infoX);
    if (presetSize < 0 || presetSize > 2)
        presetSize = 0; // the grid shows any other size as small cells

    // Read into locals first, so that the filter is updated only when the order really differs,
    // not on every preference change.
    int sortBy = (int) filter->sortBy;
    bool ascending = filter->sortAscending;
    readInt (value, sortByKey, sortBy, false);
    readBool (value, sortAscKey, ascending);
    if (sortBy < 0 || sortBy > 2)
        sortBy = 0; // by name, as the filter treats any other value
    if (sortBy != (int) filter->sortBy || ascending != filter->sortAscending)
    {
        filter->sortBy = sortBy;
        filter->sortAscending = ascending;
        filter->update();
    }

    stateBroadcaster.sendUpdateAsync();
}

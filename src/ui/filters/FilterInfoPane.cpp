/*
 * Shows the details of one filter type: the hovered menu entry if there is one, otherwise the type
 * in the selected tab's slot. update compares a fresh reading of the tab, slot, type and hover
 * with the last one and lays the content out again when something differs. resized sets the areas
 * and then runs the same layout, which turns the catalogue record into strings and positioned
 * paths. paint only draws those stored results, so a change of record shows up only after a
 * layout.
 */
#include "ui/filters/FilterInfoPane.h"

#include "catalogue/FilterCatalogue.h"
#include "params/FilterTypeInfo.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/filters/FilterMenu.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

namespace
{
constexpr float smallText = 12.0f, largeText = 14.0f;
constexpr float descriptionLeft = 8.0f;
// drawMultiLineText takes a baseline, not a top edge; this one lies 12 below the bottom of
// nameArea at y 57.
constexpr int descriptionFirstBaseline = 69;

// Two spaces follow each value, the last included; an empty list gives an empty string.
juce::String joinedValues (const juce::StringArray& values)
{
    juce::String s;
    for (auto& v : values)
        s << v << "  ";
    return s;
}

// Measures at the size paint uses for the badge texts. The icons beside them are placed from this
// width, so both sizes have to change together.
float textWidth (const juce::String& text) { return juce::Font (smallText).getStringWidthFloat (text); }

juce::Path strokedAt (const juce::Path& drawing, float x, float y)
{
    auto p = controlDrawing::strokedOutline (drawing, 1.0f);
    p.applyTransform (juce::AffineTransform::translation (x, y));
    return p;
}
} // namespace

SelectedSlotReading SelectedSlotReading::read (const VelaParam* selectedTab, const FilterOrderTable& table,
                                               const FilterTypeParams& typeParams) noexcept
{
    SelectedSlotReading r;
    // A tab value from a preset or the host can be anything: round it and keep it inside the table.
    r.tab = juce::jmin (FilterOrderTable::numPositions - 1,
                        FilterOrderTable::orderFor (selectedTab != nullptr ? selectedTab->get() : 0.0));
    // The tab is a display position; the order table maps it to the slot that indexes the type
    // parameters. A slot without a parameter reads as type -1.
    r.slot = table.slotAtPosition (r.tab);
    const auto* typeParam = typeParams[(size_t) r.slot];
    r.type = typeParam != nullptr ? FilterTypeInfo::typeIdOf (typeParam->get()) : -1;
    return r;
}

//==============================================================================
FilterInfoPane::FilterInfoPane (VelaParam* selectedTab, const FilterTypeParams& typeParams, const FilterOrderTable* table,
                                const int* hovered, const FilterCatalogue& cat)
    : ParamComponent (60), selectedTabParam (selectedTab), filterTypeParams (typeParams), orderTable (table),
      hoveredIndex (hovered), catalogue (&cat)
{
    // Takes the current state as the starting point, so an unforced update reports only later
    // changes; the first layout can come from resized. Without a table, update does nothing.
    if (orderTable != nullptr)
    {
        const auto now = SelectedSlotReading::read (selectedTabParam, *orderTable, filterTypeParams);
        lastTab = now.tab;
        slot = now.slot;
        shownType = now.type;
    }
    lastHovered = hoveredIndex != nullptr ? *hoveredIndex : -1;

    addAndMakeVisible (closeButton);
    closeButton.addListener (this);
    getProperties().set (FilterMenu::menuProperty, true);
}

FilterInfoPane::~FilterInfoPane() { closeButton.removeListener (this); }

// Returns true when the content was laid out again. It does not repaint, so the caller has to act
// on the result. force skips the comparison but not the table check.
bool FilterInfoPane::update (bool force)
{
    if (orderTable == nullptr)
        return false;

    const auto now = SelectedSlotReading::read (selectedTabParam, *orderTable, filterTypeParams);
    const int hovered = hoveredIndex != nullptr ? *hoveredIndex : -1;
    // The slot is compared too, because reordering can put another slot under the same tab with
    // the same type.
    if (! force && now.tab == lastTab && now.type == shownType && hovered == lastHovered && now.slot == slot)
        return false;

    lastTab = now.tab;
    shownType = now.type;
    lastHovered = hovered;
    slot = now.slot;
    showsHovered = lastHovered >= 0;
    // Has to follow the assignments above, since shownRecord reads them.
    layoutInfoText();
    return true;
}

// The two lookups use different numbers: lastHovered is a position in definedTypes, shownType an
// id. A hovered position past the end of the list falls back to the selected type.
const FilterTypeRecord& FilterInfoPane::shownRecord() const noexcept
{
    const auto& defined = catalogue->definedTypes;
    if (showsHovered && lastHovered < (int) defined.size())
        return defined[(size_t) lastHovered];
    return catalogue->typeForId (shownType);
}

void FilterInfoPane::resized()
{
    colourSlots.refreshAll();
    const auto W = (float) getWidth(), H = (float) getHeight(), Y = (float) getY();

    iconArea = { 8.0f, 0.0f, 26.0f, 30.0f };
    categoryArea = { 42.0f, 0.0f, 90.0f, 30.0f };
    closeButton.setBounds (juce::roundToInt (W - 15.0f - 14.0f), 4, 14, 14);
    nameArea = { 8.0f, 27.0f, W - 24.0f, 30.0f };
    descriptionX = (int) descriptionLeft;
    descriptionBaseline = descriptionFirstBaseline;
    descriptionWidth = (int) (W - 24.0f);
    // The rows are measured from the pane's bottom edge in the menu's coordinates.
    const float bottom = Y + H;
    // The three rows are 20 high and touch, leaving 8 below the last. The value areas start at 44
    // and end 16 short of the pane's width, level with the name and description.
    feature1CaptionArea = { 8.0f, bottom - 68.0f, 36.0f, 20.0f };
    feature1ValuesArea = { 44.0f, bottom - 68.0f, W - 60.0f, 20.0f };
    feature2CaptionArea = { 8.0f, bottom - 48.0f, 36.0f, 20.0f };
    feature2ValuesArea = { 44.0f, bottom - 48.0f, W - 60.0f, 20.0f };
    badgeArea = { 8.0f, bottom - 28.0f, W - 60.0f, 20.0f };

    // Comes after the areas, because the layout fits the icon into iconArea and places the badges
    // from badgeArea.
    layoutInfoText();
    repaint();
}

void FilterInfoPane::layoutInfoText()
{
    const auto& record = shownRecord();

    iconPath = loadFilterIcon (record);
    const auto iconBounds = iconPath.getBounds();
    // An empty area or an icon without width or height has no usable scale, so the path then keeps
    // its own coordinates.
    if (! iconArea.isEmpty() && iconBounds.getWidth() > 0.0f && iconBounds.getHeight() > 0.0f)
        iconPath.applyTransform (iconPath.getTransformToScaleToFit (iconArea, true, juce::Justification::centred));

    categoryText = record.category != nullptr ? record.category->name.toUpperCase() : juce::String();
    nameText = record.name;
    descriptionText = record.description;
    feature1Caption = record.firstFeatureCaption;
    feature2Caption = record.secondFeatureCaption;
    feature1Values = joinedValues (record.firstFeatureValues);
    feature2Values = joinedValues (record.secondFeatureValues);
    badgeText = record.saturating ? "Saturating" : "Linear";

    // The badge icon starts 2 after its text. Its drawing is centred on y 15 of a 30-unit box,
    // hence the shift of 15 that centres it in the row.
    const float x0 = textWidth (badgeText) + badgeArea.getX() + 2.0f;
    const float yc = badgeArea.getY() + badgeArea.getHeight() * 0.5f;
    badgeIconPath = strokedAt (record.saturating ? saturatingBadge() : linearBadge(), x0, yc - 15.0f);

    selfResonatingText = "Self Resonating";
    // Starts 2 after the 30-wide badge box and ends at the description's right edge.
    selfResonatingArea = { x0 + 30.0f + 2.0f, badgeArea.getY(), descriptionLeft + (float) descriptionWidth - (x0 + 32.0f),
                           badgeArea.getHeight() };
    const float half = selfResonatingArea.getHeight() * 0.5f;
    // The icon is centred in a square as high as the row that begins 4 after the text. 8.5 is the
    // middle of the 17-unit drawing, so in a row 20 high it starts 5.5 after the text.
    selfResonatingIconPath = strokedAt (selfResonatingBadge(),
                                        textWidth (selfResonatingText) + selfResonatingArea.getX() + 4.0f + half - 8.5f,
                                        selfResonatingArea.getY() + half - 8.5f);
    showSelfResonating = record.selfResonating;
}

void FilterInfoPane::paint (juce::Graphics& g)
{
    const auto light = colourSlots.get (8, 1), muted = colourSlots.get (10, 1);
    const auto text = [&g] (const juce::String& s, juce::Rectangle<float> area)
    { textfit::drawLine (g, s, area, juce::Justification::centredLeft, true); };

    g.setColour (light);
    g.setFont (smallText);
    text (feature1Caption, feature1CaptionArea);
    text (feature2Caption, feature2CaptionArea);
    text (badgeText, badgeArea);
    if (showSelfResonating)
        text (selfResonatingText, selfResonatingArea);

    g.setFont (largeText);
    // Still in the light colour set above; everything after the next setColour is muted, including
    // both badge icons.
    text (nameText, nameArea);

    g.setColour (muted);
    text (categoryText, categoryArea);
    g.fillPath (iconPath);

    g.setFont (smallText);
    text (feature1Values, feature1ValuesArea);
    text (feature2Values, feature2ValuesArea);
    g.drawMultiLineText (descriptionText, descriptionX, descriptionBaseline, descriptionWidth, juce::Justification::left);

    g.fillPath (badgeIconPath);
    if (showSelfResonating)
        g.fillPath (selfResonatingIconPath);
}

// Outside a FilterMenu no parent is found and the click does nothing.
void FilterInfoPane::buttonClicked (juce::Button* b)
{
    if (b == &closeButton)
        if (auto* menu = findParentComponentOfClass<FilterMenu>())
            menu->close();
}

//==============================================================================
juce::Path FilterInfoPane::linearBadge()
{
    // A peak rising through a gap in the bottom edge of an open box.
    using controlDrawing::polyline;
    // The peak's sides cross y 15 at x 12 and 18, so the gap from 11.4 to 18.6 leaves 0.6 free on
    // each side.
    auto p = polyline ({ { 9.0f, 21.0f }, { 15.0f, 9.0f }, { 21.0f, 21.0f } });
    p.addPath (polyline ({ { 9.0f, 9.0f }, { 9.0f, 15.0f }, { 11.4f, 15.0f } }));
    p.addPath (polyline ({ { 18.6f, 15.0f }, { 21.0f, 15.0f }, { 21.0f, 9.0f } }));
    return p;
}

juce::Path FilterInfoPane::saturatingBadge()
{
    // An open box with a full bottom edge, and a half circle below it touching it.
    auto p = controlDrawing::polyline ({ { 9.0f, 9.0f }, { 9.0f, 15.0f }, { 21.0f, 15.0f }, { 21.0f, 9.0f } });
    p.startNewSubPath (9.0f, 21.0f);
    // Goes clockwise from 0.05 past the left end, where the sub-path starts, over the top at (15,
    // 15), which touches the box. The loop can stop short of the right end, so the last line
    // closes that distance.
    for (float a = 4.7623892f; a < 7.853982f; a += 0.05f)
        p.lineTo (15.0f + 6.0f * std::sin (a), 21.0f - 6.0f * std::cos (a));
    p.lineTo (21.0f, 21.000002f);
    return p;
}

juce::Path FilterInfoPane::selfResonatingBadge()
{
    // A flat line with a sharp resonance peak and a plus under it, inside a circle.
    juce::Path p;
    // Everything is centred on x 8.5, the middle of the circle; layoutInfoText relies on that 8.5
    // when placing the icon.
    p.startNewSubPath (0.5f, 9.5f);
    p.lineTo (4.50352f, 9.5f);
    p.cubicTo (5.39074f, 9.5f, 6.17191f, 8.9155f, 6.42226f, 8.06433f);
    p.lineTo (8.5f, 1.0f);
    p.lineTo (10.5777f, 8.06433f);
    p.cubicTo (10.8281f, 8.9155f, 11.6093f, 9.5f, 12.4965f, 9.5f);
    p.lineTo (16.5f, 9.5f);
    p.addPath (controlDrawing::polyline ({ { 8.5f, 10.5f }, { 8.5f, 14.5f } }));
    p.addPath (controlDrawing::polyline ({ { 6.5f, 12.5f }, { 10.5f, 12.5f } }));
    p.addEllipse (0.5f, 0.5f, 16.0f, 16.0f);
    return p;
}

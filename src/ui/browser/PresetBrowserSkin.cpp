/*
 * Draws the preset browser from a shared set of colours, gradients and icon paths. The base
 * constructor loads the colours and gradients, and the path builders fill the icons in fixed local
 * coordinates; a builder has to run before its icon can show, and the derived skin runs them all
 * at the end of its constructor. The draw operations take the component's state as arguments,
 * choose colours from it and paint in layers, so the order of the fills decides what stays
 * visible. Text areas for a preset cell are computed by layoutPresetButton and come back to
 * drawPresetButton as arguments. The derived skin replaces the tool bar and keeps its two tab
 * shapes after the first drawing.
 */
#include "ui/browser/PresetBrowserSkin.h"

#include "ui/controls/ControlDrawing.h"
#include "ui/shell/PaletteColours.h"
#include "ui/shell/TextFitting.h"

namespace
{
using namespace Palette::BrowserSkin;

// The gradient runs along a fixed line from (0, 0) to (150, 80) in the coordinates of the current
// graphics origin, not along the filled area. Past its end the second stop continues as a flat
// colour, so a large panel does not stretch the fade.
juce::ColourGradient linear (const Palette::argb (&stops)[2])
{
    return juce::ColourGradient (juce::Colour (stops[0]), 0.0f, 0.0f, juce::Colour (stops[1]), 150.0f, 80.0f, false);
}

// Insets all four sides but stops the size at zero: a width of 3 reduced by 2 gives 0 instead of
// -1, while x still moves by 2.
juce::Rectangle<float> reducedNonNegative (juce::Rectangle<float> r, float by)
{
    return { r.getX() + by, r.getY() + by, juce::jmax (0.0f, r.getWidth() - 2.0f * by),
             juce::jmax (0.0f, r.getHeight() - 2.0f * by) };
}

// Skips the fill when there is no shape or nothing can be painted, so callers may pass an icon
// whose path has not been built.
void fillIfAny (juce::Graphics& g, const juce::Path& p)
{
    if (! p.isEmpty() && ! g.getClipBounds().isEmpty())
        g.fillPath (p);
}

juce::Path roundedTriangle (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path p;
    p.addTriangle (a, b, c);
    return p.createPathWithRoundedCorners (2.0f);
}

// A tab with a vertical left side and a right side that slants outwards by 20 towards the bottom.
// With right = 392 the edge runs from x = 392 at the top to 412 at height h.
juce::Path slantedTab (float left, float right, float h)
{
    juce::Path p;
    p.startNewSubPath (left, 0.0f);
    p.lineTo (right, 0.0f);
    p.lineTo (right + 20.0f, h);
    // The extra 10 along the bottom gives the foot of the slant a following line, so that corner
    // is rounded too and the tab flares out.
    p.lineTo (right + 30.0f, h);
    // Rounding comes before the left side is added, which keeps both left corners square.
    p = p.createPathWithRoundedCorners (5.0f);
    p.lineTo (left, h);
    p.closeSubPath();
    return p;
}
} // namespace

// Sets colours and the two panel gradients but leaves every icon path empty. The palette gradients
// need their full names here because the members of the same name hide them.
PresetBrowserSkin::PresetBrowserSkin()
    : accentColour (accent), accentOutlineColour (accentOutline), textColour (text), dateTextColour (dateText),
      secondaryTextColour (secondaryText), listBackgroundColour (listBackground), toolBarColour (toolBar),
      scrollThumbColour (presetButton), activeColour (active), presetButtonColour (presetButton),
      selectedPresetButtonColour (selectedPresetButton), chipColour (chip), chipHoverColour (chipHover),
      highlightColour (highlight), drawerColour (drawer), drawerArrowColour (text),
      panelGradient (linear (Palette::BrowserSkin::panelGradient)),
      sectionGradient (linear (Palette::BrowserSkin::sectionGradient))
{
}

// Each builder writes its own paths, so none depends on another having run. The calls are virtual,
// but when this runs inside a constructor C++ uses the overrides of the class being constructed,
// not those of a class derived from it.
void PresetBrowserSkin::buildAllPaths()
{
    buildCellSizeIcons();
    buildSortArrows();
    buildHeartPath();
    buildMidiNoteIcon();
    buildMidiCCIcon();
    buildAddIcon();
}

//==============================================================================
void PresetBrowserSkin::buildCellSizeIcons()
{
    // One square grid of cells: columns is also the row count. The steps are one larger than the
    // cell size, which leaves a gap of 1 in both directions.
    struct Grid
    {
        juce::Path* path;
        float x0, w, h, step;
        int columns;
        float yStep;
    };
    // The three icons share one coordinate system, so the chooser can draw them without moving the
    // origin. They cover x 3 to 26, 32 to 55 and 61 to 84, and each covers y 6 to 17; for the
    // first, 3 + 3 * 6 + 5 = 26 and 6 + 3 * 3 + 2 = 17.
    const Grid grids[] = { { &smallCellsIcon, 3.0f, 5.0f, 2.0f, 6.0f, 4, 3.0f },
                           { &mediumCellsIcon, 32.0f, 7.0f, 3.0f, 8.0f, 3, 4.0f },
                           { &largeCellsIcon, 61.0f, 11.0f, 5.0f, 12.0f, 2, 6.0f } };
    for (const auto& grid : grids)
    {
        grid.path->clear();
        for (int row = 0; row < grid.columns; ++row)
            for (int col = 0; col < grid.columns; ++col)
                grid.path->addRoundedRectangle (grid.x0 + grid.step * (float) col, 6.0f + grid.yStep * (float) row,
                                                grid.w, grid.h, 1.0f);
    }
}

void PresetBrowserSkin::buildSortArrows()
{
    // y grows downwards, so low is the larger number. The difference of about 8.66 is the height
    // of an equilateral triangle with side 10, matching the base from x = 1 to 11.
    constexpr float low = 15.830127f, high = 7.169873f;
    sortAscendingArrow = roundedTriangle ({ 1.0f, low }, { 11.0f, low }, { 6.0f, high });
    sortDescendingArrow = roundedTriangle ({ 1.0f, high }, { 11.0f, high }, { 6.0f, low });
}

// The outline is in roughly unit size, x from 0.004 to 1 and y from -0.035 to 0.892, so it has to
// be scaled up before it is drawn as an icon.
void PresetBrowserSkin::buildHeartPath()
{
    auto& p = heartPath;
    p.clear();
    p.startNewSubPath (0.459f, 0.850f);
    p.cubicTo (0.250f, 0.700f, 0.004f, 0.500f, 0.004f, 0.290f);  // left side up to the widest point
    p.cubicTo (0.004f, 0.120f, 0.130f, 0.012f, 0.270f, 0.012f);  // left lobe top
    p.cubicTo (0.390f, 0.012f, 0.460f, 0.080f, 0.489f, 0.160f);  // into the notch
    p.lineTo (0.495f, 0.185f);
    p.lineTo (0.510f, 0.151f);
    p.cubicTo (0.560f, 0.030f, 0.630f, -0.035f, 0.730f, -0.035f); // right lobe top
    p.cubicTo (0.880f, -0.035f, 1.000f, 0.130f, 1.000f, 0.350f);  // right side, widest
    p.cubicTo (1.000f, 0.600f, 0.700f, 0.720f, 0.499f, 0.892f);   // down to the point
    // The curve ends at (0.499, 0.892), a little away from its start at (0.459, 0.850); closing
    // adds the short line between them that finishes the lower tip.
    p.closeSubPath();
    p.setUsingNonZeroWinding (true);
}

void PresetBrowserSkin::buildMidiCCIcon()
{
    // A knob: the disc of radius 5 with a slot from the rim (upper right) to a rounded end at the centre.
    auto& p = midiCCIconPath;
    p.clear();
    const float pi = juce::MathConstants<float>::pi;
    p.startNewSubPath (5.0f, 10.0f);
    // JUCE measures arc angles clockwise from the top, so pi is the bottom and 2 * pi + 0.585 lies
    // just past the top on the right, at about (7.76, 0.83). The last argument continues the
    // current outline instead of starting another.
    p.addCentredArc (5.0f, 5.0f, 5.0f, 5.0f, 0.0f, pi, 2.0f * pi + 0.5850f, false); // left, round the top
    // From the rim the slot runs at 45 degrees to the centre, turns there, and comes back parallel
    // about 2 units away.
    p.lineTo (4.54f, 4.05f);
    p.cubicTo (3.83f, 4.76f, 5.24f, 6.17f, 5.95f, 5.46f);
    p.lineTo (9.17f, 2.24f);
    // Angle 0.986 is the point (9.17, 2.24) where the slot's second side reached the rim, so the
    // arc joins on without a visible step and ends at the starting point (5, 10).
    p.addCentredArc (5.0f, 5.0f, 5.0f, 5.0f, 0.0f, 0.9860f, pi, false); // right side, back to the bottom
}

void PresetBrowserSkin::buildMidiNoteIcon()
{
    juce::Path keys;
    // Three keys, each 3 wide with gaps of 1, on an 11 by 7 area. Above y = 4 the sides facing a
    // neighbour are cut back by 1, which widens the gaps there to 3. The outlines have 6, 8 and 6
    // points, hence a list of lists.
    const std::vector<std::vector<juce::Point<float>>> outlines = {
        { { 0, 0 }, { 0, 7 }, { 3, 7 }, { 3, 4 }, { 2, 4 }, { 2, 0 } },
        { { 5, 0 }, { 5, 4 }, { 4, 4 }, { 4, 7 }, { 7, 7 }, { 7, 4 }, { 6, 4 }, { 6, 0 } },
        { { 9, 0 }, { 9, 4 }, { 8, 4 }, { 8, 7 }, { 11, 7 }, { 11, 0 } },
    };
    for (const auto& outline : outlines)
    {
        keys.startNewSubPath (outline.front());
        for (size_t i = 1; i < outline.size(); ++i)
            keys.lineTo (outline[i]);
        keys.closeSubPath();
    }
    midiNoteIconPath = keys.createPathWithRoundedCorners (1.0f);
}

void PresetBrowserSkin::buildAddIcon()
{
    // The outline of a plus drawn with a 4 wide round-ended pen from 10 to 40, as one closed shape, so that
    // with even-odd filling the whole plus (its crossing too) is a hole in the disc.
    juce::Path plus;
    const juce::Point<float> corners[] = { { 23, 8 },  { 27, 8 },  { 27, 23 }, { 42, 23 }, { 42, 27 }, { 27, 27 },
                                           { 27, 42 }, { 23, 42 }, { 23, 27 }, { 8, 27 },  { 8, 23 },  { 23, 23 } };
    plus.startNewSubPath (corners[0]);
    for (size_t i = 1; i < std::size (corners); ++i)
        plus.lineTo (corners[i]);
    plus.closeSubPath();

    // Radius 2 is half the arm width, so the two corners at each arm end meet in a round tip. The
    // disc is added afterwards and gives the icon its 50 by 50 bounds.
    addIconPath = plus.createPathWithRoundedCorners (2.0f);
    addIconPath.addEllipse (0.0f, 0.0f, 50.0f, 50.0f);
    addIconPath.setUsingNonZeroWinding (false);
}

//==============================================================================
void PresetBrowserSkin::drawFileDropOverlay (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    const auto b = bounds.toFloat();
    // A radial fade whose radius is half the diagonal, so it reaches full transparency in the
    // corners. For 400 by 300 the radius is 250, and the middle of the right edge, 200 from the
    // centre, still has a fifth of the opacity.
    g.setGradientFill (juce::ColourGradient (listBackgroundColour, b.getCentre(), listBackgroundColour.withAlpha (0.0f),
                                             b.getTopRight(), true));
    g.fillRect (bounds);

    if (addIconPath.isEmpty())
        return;
    const auto icon = addIconPath.getBounds();
    g.setColour (textColour);
    // The offset comes from the sizes alone, so it centres the icon when bounds and icon both
    // start at (0, 0): a 50 wide icon in 400 moves by 175.
    g.fillPath (addIconPath, juce::AffineTransform::translation ((b.getWidth() - icon.getWidth()) / 2.0f,
                                                                 (b.getHeight() - icon.getHeight()) / 2.0f));
}

void PresetBrowserSkin::drawToolBar (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<int>,
                                     juce::Rectangle<int>)
{
    g.setColour (toolBarColour);
    g.fillRect (bounds);
}

void PresetBrowserSkin::drawTagsPanel (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<int> strip)
{
    g.setGradientFill (panelGradient);
    g.fillRect (bounds);
    g.setGradientFill (sectionGradient);
    // The section starts under the strip but is as tall as the whole panel. With bounds of height
    // 400 from y = 0 and a strip ending at 52 it reaches 452, so the lower rounded corners fall
    // below the panel and its upper ones show.
    g.fillRoundedRectangle ((float) bounds.getX(), (float) strip.getBottom(), (float) bounds.getWidth(),
                            (float) bounds.getHeight(), 5.0f);
}

void PresetBrowserSkin::drawTagFilterChip (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<int> bounds,
                                           const juce::String& tag, juce::Rectangle<float> countBox, int count,
                                           const juce::String& countText, int hoverZone, bool included, bool excluded)
{
    const auto b = bounds.toFloat();
    const float corner = b.getHeight() / 2.0f;
    // A negative hoverZone means the mouse is not over the chip; zone 1 is the icon, handled
    // further down.
    g.setColour (hoverZone < 0 ? chipColour : chipHoverColour);
    g.fillRoundedRectangle (b, corner);

    // The count selects the hue: each one turns it by a hundredth of the colour circle, so 25 is a
    // quarter turn and 100 is back at the base hue. The alpha of 0x33 leaves a 20 percent tint
    // over the chip.
    g.setColour (juce::Colour (countBoxBase).withRotatedHue ((float) count * 0.01f).withAlpha ((juce::uint8) 0x33));
    g.fillRoundedRectangle (countBox, corner);

    if (included || excluded)
    {
        // Included takes precedence if both flags are set. The half pixel inset keeps the 1 pixel
        // outline within the chip's bounds.
        g.setColour (included ? textColour : accentColour);
        g.drawRoundedRectangle ({ b.getX() + 0.5f, b.getY() + 0.5f, juce::jmax (0.0f, b.getWidth() - 1.0f),
                                  juce::jmax (0.0f, b.getHeight() - 1.0f) },
                                corner, 1.0f);
    }

    g.setFont (juce::Font (14.0f));
    g.setColour (textColour);
    // The tag and the count share this area, one aligned left and the other right, with 8 pixels
    // kept clear at each end.
    const juce::Rectangle<int> textArea (bounds.getX() + 8, bounds.getY(), juce::jmax (0, bounds.getWidth() - 16),
                                         bounds.getHeight());
    textfit::drawLine (g, tag, textArea, juce::Justification::centredLeft, true);

    // Over the icon zone the icon takes the place of the count, so the two are not drawn on top of
    // each other.
    if (hoverZone == 1)
    {
        g.setColour (accentColour);
        fillIfAny (g, icon);
    }
    else
    {
        textfit::drawLine (g, countText, textArea, juce::Justification::centredRight, true);
    }
}

void PresetBrowserSkin::drawInfoPanel (juce::Graphics& g, juce::Rectangle<int> bounds, bool dragHover,
                                       juce::Rectangle<int> section)
{
    g.setGradientFill (panelGradient);
    g.fillRect (bounds);

    // The section's x is not used: the shape runs from 0 to its width. It starts 5 above the
    // section and ends 10 below it, so y = 40 and h = 100 give a body from 35 to 150.
    const auto w = (float) section.getWidth(), y = (float) section.getY(), h = (float) section.getHeight();
    juce::Path p;
    p.startNewSubPath (0.0f, y);
    p.quadraticTo (0.0f, y - 5.0f, 5.0f, y - 5.0f);
    p.lineTo (w - 5.0f, y - 5.0f);
    p.quadraticTo (w, y - 5.0f, w, y);
    // The sides go 5 further down than the bottom edge and curve back up to it, so the lower
    // corners flare downwards while the upper ones are rounded inwards.
    p.lineTo (w, y + h + 15.0f);
    p.quadraticTo (w, y + h + 10.0f, w - 5.0f, y + h + 10.0f);
    p.lineTo (5.0f, y + h + 10.0f);
    p.quadraticTo (0.0f, y + h + 10.0f, 0.0f, y + h + 15.0f);
    p.closeSubPath();
    g.setGradientFill (sectionGradient);
    g.fillPath (p);

    if (dragHover)
    {
        // Painted last so that the tint covers both the panel and the section.
        g.setColour (juce::Colour (infoDragHover));
        g.fillRect (bounds);
    }
}

void PresetBrowserSkin::drawInfoTagChip (juce::Graphics& g, const juce::Path& cross, juce::Rectangle<int> bounds,
                                         const juce::String& tag, int hoverZone)
{
    const auto b = bounds.toFloat();
    g.setColour (hoverZone < 0 ? chipColour : chipHoverColour);
    g.fillRoundedRectangle (b, b.getHeight() / 2.0f);
    // Zone 0 is the chip itself and a larger zone is the cross, so the cross takes the accent
    // colour only when the mouse is on it.
    g.setColour (hoverZone > 0 ? accentColour : dateTextColour);
    fillIfAny (g, cross);
    g.setColour (textColour);
    textfit::drawLine (g, tag, juce::Rectangle<int> (8, 0, bounds.getWidth() - 16, bounds.getHeight()),
                juce::Justification::centredLeft, true);
}

void PresetBrowserSkin::drawMidiAssignIcon (juce::Graphics& g, const juce::Path& icon, bool highlighted, bool toggled)
{
    // The toggled state selects the colour family and highlighting the brighter member of it, so
    // the two states remain distinguishable under the mouse.
    if (toggled)
        g.setColour (highlighted ? activeColour.brighter (0.4f) : activeColour);
    else
        g.setColour (highlighted ? textColour : secondaryTextColour);
    fillIfAny (g, icon);
}

//==============================================================================
void PresetBrowserSkin::drawPresetListBackground (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    g.setColour (listBackgroundColour);
    g.fillRect (bounds);
}

void PresetBrowserSkin::layoutPresetButton (juce::Rectangle<int> bounds, int size, juce::Component& favourite,
                                            juce::Rectangle<int>& name, juce::Rectangle<int>& author,
                                            juce::Rectangle<int>& date, juce::Rectangle<int>& description)
{
    // Only the size of bounds is used, so the results are relative to the cell's own top left
    // corner.
    const int w = bounds.getWidth(), h = bounds.getHeight();
    favourite.setBounds (w - 30, 0, 30, 30);
    // Clears the areas a size does not use; sizes without author, date or description return them
    // empty.
    author = date = description = {};

    if (size == 1 || size == 2)
    {
        // The name starts at 9 and ends at w - 30, where the heart begins. In a cell 200 wide it
        // covers 9 to 170.
        name = { 9, 4, w - 39, size == 1 ? 20 : 25 };
        // The author ends at w - 84, exactly where the 75 wide date begins; the date then ends 9
        // short of the right edge. With w = 200 they cover 9 to 116 and 116 to 191.
        author = { 9, h - 20, w - 93, 15 };
        date = { w - 84, h - 20, 75, 15 };
        // Ends at h - 24, which leaves 4 pixels above the author and date line.
        if (size == 2)
            description = { 9, 25, w - 18, h - 49 };
    }
    else
    {
        name = { 9, 4, w - 39, h - 8 };
    }
}

void PresetBrowserSkin::drawPresetButton (juce::Graphics& g, juce::Rectangle<int> bounds, int size, bool highlighted,
                                          bool current, bool selected, const juce::String& name,
                                          juce::Rectangle<int> nameArea, const juce::String& author,
                                          juce::Rectangle<int> authorArea, const juce::String& date,
                                          juce::Rectangle<int> dateArea, const juce::String& description,
                                          juce::Rectangle<int> descriptionArea)
{
    const auto body = reducedNonNegative (bounds.toFloat(), 2.0f);
    const auto fill = selected ? selectedPresetButtonColour : presetButtonColour;
    g.setColour (fill);
    g.fillRoundedRectangle (body, 5.0f);

    if (highlighted)
    {
        // A 3 pixel line is centred on its path, so the inset of 1.5 puts its outer edge on the
        // edge of the body. The colour moves a tenth of the way from the current fill to
        // highlightColour, so it follows the selected state.
        g.setColour (fill.interpolatedWith (highlightColour, 0.1f));
        g.drawRoundedRectangle (reducedNonNegative (body, 1.5f), 4.0f, 3.0f);
    }
    // Drawn after the highlight, so the thin line for the current preset stays visible on top of
    // it.
    if (current)
    {
        g.setColour (textColour);
        g.drawRoundedRectangle (reducedNonNegative (body, 0.5f), 5.0f, 1.0f);
    }

    // Sizes 0, 1 and 2 give heights of 14, 18 and 22. The later withHeight calls derive from this
    // font and so stay bold.
    juce::Font font (juce::jlimit (0.1f, 10000.0f, 14.0f + 4.0f * (float) size), juce::Font::bold);
    g.setFont (font);
    g.setColour (textColour);
    textfit::drawLine (g, name, nameArea, size > 0 ? juce::Justification::topLeft : juce::Justification::centredLeft, true);

    if (size > 0)
    {
        g.setFont (font.withHeight (14.0f));
        g.setColour (secondaryTextColour);
        textfit::drawLine (g, author, authorArea, juce::Justification::bottomLeft, true);
        g.setFont (font.withHeight (12.0f));
        g.setColour (dateTextColour);
        controlDrawing::drawNarrowedText (g, date, dateArea, juce::Justification::bottomRight);
    }
    if (size >= 2)
    {
        g.setFont (font.withHeight (14.0f));
        g.setColour (secondaryTextColour);
        // At most three lines; the 0.0f asks JUCE for its default limit on squeezing text
        // horizontally.
        g.drawFittedText (description, descriptionArea, juce::Justification::topLeft, 3, 0.0f);
    }
}

void PresetBrowserSkin::drawPresetDragImage (juce::Graphics& g, const std::vector<std::string>& names)
{
    const auto clip = g.getClipBounds();
    const int x0 = clip.getX(), w = juce::jmax (0, clip.getWidth());
    // The gradients span the whole image instead of one row, so each row continues the fade. Alpha
    // starts at 0x80 and is about half of that at row 5, where y = 280; row 10 would start at 560,
    // fully transparent.
    const juce::ColourGradient boxes (selectedPresetButtonColour.withAlpha ((juce::uint8) 0x80), 0.0f, 0.0f,
                                      selectedPresetButtonColour.withAlpha ((juce::uint8) 0), 0.0f, 560.0f, false);
    const juce::ColourGradient texts (textColour.withAlpha ((juce::uint8) 0x80), 0.0f, 0.0f,
                                      textColour.withAlpha ((juce::uint8) 0), 0.0f, 560.0f, false);
    g.setFont (juce::Font (28.0f));

    for (size_t i = 0; i < names.size(); ++i)
    {
        const float y = 56.0f * (float) i;
        g.setGradientFill (boxes);
        // The box is 2 pixels short of the row at top and bottom, which leaves 4 between
        // neighbouring boxes.
        g.fillRoundedRectangle ((float) x0, y + 2.0f, (float) w, 52.0f, 10.0f);
        g.setGradientFill (texts);
        textfit::drawLine (g, juce::String::fromUTF8 (names[i].c_str()),
                    juce::Rectangle<int> (x0 + 10, (int) y, juce::jmax (0, w - 20), 56),
                    juce::Justification::centredLeft, true);
    }
}

//==============================================================================
void PresetBrowserSkin::drawToolbarIconButton (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::Path& icon,
                                               bool down, bool over, bool enabled)
{
    // Disabled overrides the mouse state. While the button is held down the hover colour gives way
    // to the normal text colour, which serves as the pressed feedback.
    if (! enabled)
        g.setColour (secondaryTextColour);
    else
        g.setColour (over && ! down ? activeColour : textColour);

    const auto iconBounds = icon.getBounds();
    // Cutting to whole pixels lets the second setOrigin undo the first exactly. A 13 wide icon in
    // a 30 wide button moves by 8, from 8.5.
    const int dx = (int) (((float) bounds.getWidth() - iconBounds.getWidth()) / 2.0f);
    const int dy = (int) (((float) bounds.getHeight() - iconBounds.getHeight()) / 2.0f);
    g.setOrigin (dx, dy);
    fillIfAny (g, icon);
    g.setOrigin (-dx, -dy);
}

void PresetBrowserSkin::drawCellSizeChooser (juce::Graphics& g, int selected, int hoverZone)
{
    const juce::Path* icons[] = { &smallCellsIcon, &mediumCellsIcon, &largeCellsIcon };
    for (int k = 0; k < 3; ++k)
    {
        // k serves both as the size and as the hover zone, and hovering outranks being selected.
        g.setColour (hoverZone == k ? textColour : selected == k ? secondaryTextColour : dateTextColour);
        fillIfAny (g, *icons[k]);
    }
}

void PresetBrowserSkin::drawSorter (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption,
                                    bool ascending, int hoverZone)
{
    g.setColour (hoverZone == 0 ? textColour : secondaryTextColour);
    textfit::drawLine (g, caption, area, juce::Justification::centredLeft, true);

    // Restores the origin and colour on return, so the shift for the arrow does not reach later
    // drawing.
    juce::Graphics::ScopedSaveState state (g);
    // The arrow path covers x 1 to 11, so it appears just to the right of the caption area.
    g.setOrigin (area.getX() + area.getWidth(), 0);
    g.setColour (hoverZone == 1 ? textColour : secondaryTextColour);
    fillIfAny (g, ascending ? sortAscendingArrow : sortDescendingArrow);
}

void PresetBrowserSkin::drawFavouriteHeart (juce::Graphics& g, juce::Rectangle<int>, const juce::Path& heart,
                                            bool favourite, bool over)
{
    g.setColour (favourite ? accentColour : dateTextColour);
    fillIfAny (g, heart);
    // The outline is added for hovering alone and lies over the fill, so the heart still shows
    // whether the preset is a favourite.
    if (over && ! heart.isEmpty())
    {
        g.setColour (accentOutlineColour);
        g.strokePath (heart, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }
}

//==============================================================================
MyPresetBrowserSkin::MyPresetBrowserSkin()
{
    // The base constructor has already set the ordinary tool bar colour; this replaces it.
    toolBarColour = juce::Colour (productToolBar);
    glowGradient = juce::ColourGradient (juce::Colour (glow), 0.0f, 0.0f, juce::Colour (glowEnd), 960.0f, 0.0f, false);
    shadowGradient = juce::ColourGradient (juce::Colour (shadowStops[0]), 0.0f, 28.0f, juce::Colour (shadowStops[2]),
                                           0.0f, 36.0f, false);
    // The middle stop sits at y = 32, halfway between 28 and 36.
    shadowGradient.addColour (0.5, juce::Colour (shadowStops[1]));
    tabGradient = juce::ColourGradient (juce::Colour (tabTop), 0.0f, 0.0f, juce::Colour (tabBottom), 0.0f, 21.0f, false);
    buildAllPaths();
}

void MyPresetBrowserSkin::drawToolBar (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<int> first,
                                       juce::Rectangle<int> second)
{
    const auto h = (float) bounds.getHeight();
    // The right tab is assigned last, so testing it covers both. Later drawings reuse the shapes
    // even if the height has changed.
    if (rightTabPath.isEmpty())
    {
        leftTabPath = slantedTab (0.0f, 392.0f, h);
        rightTabPath = slantedTab (392.0f, 790.0f, h);
    }

    g.setColour (listBackgroundColour);
    g.fillRect (bounds);
    g.setColour (toolBarColour);
    g.fillPath (rightTabPath);
    g.setGradientFill (tabGradient);
    // The left tab's slanted foot reaches past x = 392, where the right tab begins, so it has to
    // be painted second to lie on top.
    g.fillPath (leftTabPath);

    g.setColour (listBackgroundColour);
    g.fillRoundedRectangle (first.toFloat(), 5.0f);
    g.fillRoundedRectangle (second.toFloat(), 5.0f);

    const auto b = bounds.toFloat();
    g.setGradientFill (glowGradient);
    // The glow covers the upper 55 percent, for example 19.8 of 36 pixels.
    g.fillRect (b.withHeight (juce::jmax (0.0f, 0.55f * h)));
    g.setGradientFill (shadowGradient);
    // The shadow starts at y = 18, or is empty if the bar ends above that. Its gradient begins at
    // 28, so the first 10 rows have the flat first colour.
    g.fillRect (b.withTop (juce::jmin (b.getBottom(), 18.0f)));

    g.setColour (juce::Colour (edge));
    g.fillRect (bounds.withTop (bounds.getY() + bounds.getHeight() - 1));
    g.fillRect (bounds.withHeight (juce::jmin (1, bounds.getHeight())));

    // The fields were covered by the glow and shadow, so they are filled again at 80 percent
    // opacity, which lets a fifth of those effects through.
    g.setColour (listBackgroundColour.withAlpha ((juce::uint8) 0xcc));
    g.fillRoundedRectangle (first.toFloat(), 5.0f);
    g.fillRoundedRectangle (second.toFloat(), 5.0f);
}

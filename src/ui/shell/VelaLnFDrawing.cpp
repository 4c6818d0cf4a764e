// VelaLnF's drawing of toolkit widgets: text buttons, popup menus, labels and tooltips.
#include "ui/shell/TextFitting.h"
#include "ui/shell/VelaLnF.h"

// Draws only a frame, with no fill, and ignores the passed background colour and the pressed
// state. Brightness 0 gives black whatever the foreground's hue; highlighting raises the same hue
// to full brightness.
void VelaLnF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                    bool)
{
    g.setColour (getForegroundColour().withBrightness (highlighted ? 1.0f : 0.0f));
    const auto b = button.getLocalBounds().toFloat();
    // The inset keeps the whole 1-pixel line inside the button. Capping it at half the size stops
    // the rectangle from going negative: a button 2 wide is inset by 1 and ends up 0 wide.
    const auto r = b.reduced (juce::jmin (1.5f, b.getWidth() * 0.5f), juce::jmin (1.5f, b.getHeight() * 0.5f));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
}

void VelaLnF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The menu's backgroundColourId is set to transparent in setupColorScheme, so the fill comes
    // from the colour used for highlighted text.
    g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f);
    g.setColour (findColour (juce::PopupMenu::textColourId).withBrightness (0.4f));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, (float) width - 1.0f), juce::jmax (0.0f, (float) height - 1.0f),
                            2.0f, 1.0f);
}

// Lays a row out from the left: a square column for icon or tick, the text, then the submenu arrow
// at the right edge. The colour chosen near the top stays current for the tick, arrow, text and
// shortcut, so a setColour added in between would recolour everything after it.
void VelaLnF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                 bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                 const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                 const juce::Colour* textColour)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    if (isSeparator)
    {
        g.setColour (findColour (juce::PopupMenu::textColourId).withBrightness (0.4f));
        // One pixel at half height; a row of height 0 gets a line of height 0.
        g.fillRect (x, y + h / 2, w, juce::jmin (1, h - h / 2));
        return;
    }

    const auto textCol = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    const int rw = juce::jmax (0, w - 2), rh = juce::jmax (0, h - 2);
    const juce::Rectangle<int> r (x + 1, y + 1, rw, rh);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textCol);
    }

    // Changes the alpha of the current colour, so it must follow the setColour calls, which would
    // replace it. The highlight bar is already painted and keeps its full strength.
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    // The font may take at most the row height divided by 1.3. The 13-high menu font fits rows
    // from 17 up; a row of 13 reduces it to 10.
    const auto maxHeight = (float) h / 1.3f;
    if (font.getHeight() > maxHeight)
        font.setHeight (maxHeight);
    g.setFont (font);

    // Side of the leading square. A 100 by 20 row gives rw 98, rh 18 and s 18, and an icon area of
    // 12 by 12 with a 3-pixel margin inside the square. The jmax calls keep tiny rows from
    // producing negative sizes.
    const int s = juce::jmin (rw, rh);
    const juce::Rectangle<float> iconArea ((float) x + 4.0f, (float) y + 4.0f, (float) (juce::jmax (s, 6) - 6),
                                           (float) (juce::jmax (h - 2, 6) - 6));

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    }
    else if (isTicked)
    {
        g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (iconArea.getCentre()));
    }

    // The square is taken off even when there is neither icon nor tick, so the texts of all rows
    // of equal size line up.
    int rem = rw - s;

    if (hasSubMenu)
    {
        const auto a = 0.6f * getPopupMenuFont().getAscent();
        // Never more than the space left. With an ascent of 10, a is 6: the arrow gets 6 pixels at
        // the right edge and its triangle is 3.6 wide and 6 high. Taking aw off rem makes the text
        // end before it.
        const int aw = juce::jmin (rem, (int) a);
        const auto ax = (float) ((x + 1 + rw) - aw);
        const auto cy = (float) ((y + 1) + rh / 2);
        juce::Path arrow;
        arrow.addTriangle (ax, cy - a * 0.5f, ax, cy + a * 0.5f, ax + 0.6f * a, cy);
        g.fillPath (arrow);
        rem -= aw;
    }

    const juce::Rectangle<int> textArea (x + s, y + 1, juce::jmax (0, rem), rh);
    g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // Scales the font already fitted to the row: 13 gives 9.75, and a font reduced to 10 gives
        // 7.5.
        auto small = font;
        small.setHeight (font.getHeight() * 0.75f);
        small.setHorizontalScale (0.95f);
        g.setFont (small);
        textfit::drawLine (g, shortcutKeyText, textArea.toFloat(), juce::Justification::centredRight, true);
    }
}

juce::Font VelaLnF::getPopupMenuFont()
{
    return juce::Font (13.0f);
}

int VelaLnF::getMenuWindowFlags()
{
    // Asks for no extra window style, so no native drop shadow either.
    return 0;
}

void VelaLnF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The open editor shows the text itself; painting it here as well would double it.
    if (label.isBeingEdited())
        return;

    const auto font = getLabelFont (label);
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (font);

    const auto border = label.getBorderSize();
    // Counts the whole lines that fit between the borders, at least one. With 38 pixels inside and
    // a font height of 13, the result is 2.
    const auto lines = juce::jmax (1, (int) ((float) (label.getHeight() - border.getTopAndBottom()) / font.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), lines,
                      label.getMinimumHorizontalScale());
}

juce::Rectangle<int> VelaLnF::getTooltipBounds (const juce::String& tipText, juce::Point<int> p,
                                                juce::Rectangle<int> parent)
{
    // Measured at height 14. drawTooltip sets no font of its own, so a font chosen there must be
    // used here too.
    const int tw = (int) std::ceil (juce::Font (14.0f).getStringWidthFloat (tipText));
    const int w = tw + 16, h = 20;
    // Places the tip on the side of the pointer that faces the parent's middle. With a parent of
    // 800 by 600 at the origin, a pointer at (700, 500) and w = 100, the tip starts at (588, 474),
    // ending 12 left of the pointer and 6 above it.
    const int x = p.x > parent.getX() + parent.getWidth() / 2 ? p.x - (w + 12) : p.x + 24;
    const int y = p.y > parent.getY() + parent.getHeight() / 2 ? p.y - 26 : p.y + 6;

    const int cw = juce::jmin (w, parent.getWidth()), ch = juce::jmin (h, parent.getHeight());
    // The jmax keeps the upper limit from falling below the lower one when the tip is larger than
    // the parent; the tip then starts at the parent's edge and is cut to its size.
    const int cx = juce::jlimit (parent.getX(), parent.getX() + juce::jmax (0, parent.getWidth() - w), x);
    const int cy = juce::jlimit (parent.getY(), parent.getY() + juce::jmax (0, parent.getHeight() - h), y);
    return { cx, cy, cw, ch };
}

void VelaLnF::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, (float) width - 1.0f), juce::jmax (0.0f, (float) height - 1.0f),
                            2.0f);
    g.setColour (findColour (juce::TooltipWindow::textColourId));
    // The 16 pixels added by getTooltipBounds leave about 8 on each side of the centred text; in a
    // tip cut to its parent's width the text is squeezed or shortened.
    g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1);
}

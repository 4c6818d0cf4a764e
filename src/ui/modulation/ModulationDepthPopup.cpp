/*
 * Builds the floating depth panel of a modulation button, then opens, draws and drags it.
 * openFor() constructs the popup, drops it when it has no columns or no display is found, and
 * otherwise hands it on to be shown. The constructor picks the slots once, so a slot powered later
 * gets no column in an open popup. Its closing setSize() runs resized(), which prepares the
 * gradients, title area and tick marks that paint() draws, so the columns must be in place before
 * that call.
 */
#include "ModulationDepthPopup.h"

#include "ui/controls/ControlDrawing.h"
#include "ui/modulation/ModulationButton.h"
#include "ui/shell/PopupDisplay.h"
#include "ui/shell/TextFitting.h"

namespace
{
constexpr float columnWidth = 35.0f;
constexpr juce::uint32 shadowColour = 0x33000000u;

juce::Colour entry (const std::vector<juce::Colour>& list, size_t i)
{
    // A colour list shorter than expected yields transparent black here instead of an out-of-range
    // read.
    return i < list.size() ? list[i] : juce::Colours::transparentBlack;
}
} // namespace

std::vector<juce::Rectangle<float>> ModulationPopup::makeColumnRects (int count, int gap, float height)
{
    std::vector<juce::Rectangle<float>> rects;
    for (int i = 0; i < count; ++i)
        rects.emplace_back ((float) (gap + i * (gap + (int) columnWidth)), 0.0f, columnWidth, height);
    return rects;
}

ModulationPopup::ModulationPopup (ModulationButton& button)
    : title (button.title), isMono (button.isMono), liveModValues (button.liveModValues), colours (button.colours)
{
    // Set before layOutRects(), because panelHeight() is derived from it: 205 for mono, 225 for
    // stereo.
    columnHeight = isMono ? 176.0f : 196.0f;

    // Columns for the slots powered now, read from the parameters rather than the bars.
    const int count = (int) button.bars.size();
    std::vector<int> slots;
    for (int s = 0; s < count; ++s)
        if (s != button.excludedSlot && button.isSlotPowered (s) && button.amountParams[(size_t) s][0] != nullptr)
            slots.push_back (s);
    columnCount = (int) slots.size();
    layOutRects();

    // Sized for every slot, so a slot without a column keeps a null entry that loops must skip.
    // columnRects is indexed by column instead: with columns for slots 0 and 3, sliders[3] takes
    // columnRects[1].
    sliders.resize ((size_t) count);
    for (size_t i = 0; i < slots.size(); ++i)
    {
        const int s = slots[i];
        const auto& amounts = button.amountParams[(size_t) s];
        auto* mode = button.stereoModes != nullptr ? button.stereoModes[s] : nullptr;
        auto* live = liveModValues != nullptr ? liveModValues[s] : nullptr;
        auto& column = sliders[(size_t) s];
        column = std::make_unique<ModulationSliderStereo> (amounts[0], s, button.colours, mode, button.midSideParam, live,
                                                           amounts[1], &button.slotNames);
        addAndMakeVisible (*column);
        column->setBounds (columnRects[i].toNearestInt());
    }

    const int w = panelWidth(), h = panelHeight();
    const auto wf = (float) w;
    shadowPath.addRoundedRectangle (4.0f, 4.0f, wf, (float) h, 5.0f);

    closeButton.inset = 4.0f;
    addAndMakeVisible (closeButton);
    closeButton.addListener (this);

    compact = columnCount < 3;
    if (compact)
    {
        // A tab beside the panel holds the close button when the panel is too narrow for it.
        tabPath.addRoundedRectangle (wf - 10.0f, 0.0f, 34.0f, 24.0f, 5.0f);
        shadowPath.addRoundedRectangle (wf - 6.0f, 4.0f, 34.0f, 24.0f, 5.0f);
        juce::Path edge;
        // The outline stays open on the panel's side, so no line separates panel and tab. The
        // half-pixel offsets centre the 1-pixel stroke on whole pixels.
        edge.startNewSubPath (wf - 10.0f, 0.5f);
        edge.lineTo (wf + 18.5f, 0.5f);
        edge.quadraticTo (wf + 23.5f, 0.5f, wf + 23.5f, 5.5f);
        edge.lineTo (wf + 23.5f, 18.5f);
        edge.quadraticTo (wf + 23.5f, 23.5f, wf + 18.5f, 23.5f);
        edge.lineTo (wf - 1.0f, 23.5f);
        juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (tabOutline, edge);
        closeButton.setBounds (w + 4, 4, 16, 16);
    }
    else
        closeButton.setBounds (w - 20, 4, 16, 16);

    closeButton.colourSlots.refreshAll();
    // The extra 4 pixels hold the shadow's offset and the 24 hold the tab: one column gives 65 + 4
    // + 24 = 93 wide.
    setSize (w + 4 + (compact ? 24 : 0), h + 4);
}

ModulationPopup::~ModulationPopup() { closeButton.removeListener (this); }

void ModulationPopup::openFor (ModulationButton& button)
{
    auto popup = std::make_unique<ModulationPopup> (button);
    if (popup->columnCount == 0)
        return;
    auto* target = PopupDisplay::findFor (&button);
    if (target == nullptr)
        return;

    // Centres the popup under the button, measured from the button's top-left corner: a 40-wide
    // button and a 93-wide popup give x = -26 before popupOffset is added.
    const juce::Point<int> position ((button.getWidth() - popup->getWidth()) / 2 + button.popupOffset.x,
                                     button.getHeight() + button.popupOffset.y);
    std::unique_ptr<juce::Component> owned (std::move (popup));
    target->launch (button.title, owned, position, &button);
}

//==============================================================================
void ModulationPopup::layOutRects()
{
    // The rectangles are rebuilt from scratch on each call, so the shift below does not add up
    // when resized() runs again. Two columns start at x 15 and 60 in a panel 110 wide.
    columnRects = makeColumnRects (columnCount, columnGap, columnHeight);
    const auto w = (float) panelWidth(), h = (float) panelHeight();
    panelRect = { 0.0f, 0.0f, w, h };
    frameRect = { 4.0f, 23.0f, w - 8.0f, h - 27.0f };
    for (auto& r : columnRects)
        r.translate (5.0f, 24.0f);
}

void ModulationPopup::resized()
{
    layOutRects();
    const auto h = (float) getHeight();
    const auto& p = colours.popupGradientColours;
    const auto& f = colours.gradientColours;
    // The popup gradient runs straight down the panel; the other one runs corner to corner and
    // reaches its middle colour at 19% instead of 84%.
    if (colours.usePopupGradient)
    {
        panelGradient = juce::ColourGradient (entry (p, 0), 0.0f, 0.0f, entry (p, 2), 0.0f, h, false);
        panelGradient.addColour (0.84, entry (p, 1));
        frameGradient = juce::ColourGradient (entry (f, 0), 0.0f, 0.0f, entry (f, 1), 0.0f, h, false);
        frameGradient.addColour (0.84, entry (f, 1));
    }
    else
    {
        panelGradient = juce::ColourGradient (entry (p, 0), 0.0f, 0.0f, entry (p, 2), (float) getWidth(), h, false);
        panelGradient.addColour (0.19, entry (p, 1));
        frameGradient = juce::ColourGradient (entry (f, 0), 0.0f, 0.0f, entry (f, 1), 0.0f, frameRect.getHeight(), false);
    }
    panelColour = colours.primaryColour;
    frameColour = colours.accentColour;

    titleRect = { panelRect.getX() + 1.0f + (float) columnGap / 2.0f, panelRect.getY() + 2.0f,
                  (float) (panelWidth() - columnGap - 1), 22.0f };

    tickMarks.clear();
    // The marks are centred 84 below the column tops, at y 108. The right mark of one column
    // coincides with the left mark of its neighbour: for columns at x 15 and 60, both span 53 to
    // 57.
    const float y0 = (columnRects.empty() ? 24.0f : columnRects.front().getY()) + 84.0f;
    for (const auto& column : sliders)
    {
        if (column == nullptr)
            continue;
        const auto x = (float) column->getX();
        juce::Path marks;
        marks.addRectangle (x - 7.0f, y0 - 0.5f, 4.0f, 1.0f);
        marks.addRectangle (x + columnWidth + 3.0f, y0 - 0.5f, 4.0f, 1.0f);
        tickMarks.push_back (std::move (marks));
    }
}

void ModulationPopup::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (shadowColour));
    g.fillPath (shadowPath);

    // Filling the full shape first and the gradient one pixel smaller leaves a border of
    // panelColour. The frame below gets its border the same way.
    g.setColour (panelColour);
    g.fillRoundedRectangle (panelRect, 5.0f);
    g.setGradientFill (panelGradient);
    g.fillRoundedRectangle (panelRect.reduced (1.0f), 5.0f);

    if (compact)
    {
        g.setGradientFill (panelGradient);
        g.fillPath (tabPath);
        g.setColour (panelColour);
        g.fillPath (tabOutline);
    }

    g.setColour (frameColour);
    g.fillRoundedRectangle (frameRect, 5.0f);
    g.setGradientFill (frameGradient);
    g.fillRoundedRectangle (frameRect.reduced (1.0f), 5.0f);

    const float fontHeight = controlDrawing::defaultFontHeight (*this);
    g.setColour (juce::Colours::white);
    g.setFont (columnCount == 1 ? fontHeight / 1.1f : fontHeight);
    textfit::drawLine (g, title, titleRect, juce::Justification::centred, true);

    g.setColour (colours.popupBackgroundColour);
    for (const auto& marks : tickMarks)
        g.fillPath (marks);
}

//==============================================================================
void ModulationPopup::mouseDown (const juce::MouseEvent&)
{
    if (getParentComponent() != nullptr)
        dragStart = getPosition();
}

void ModulationPopup::mouseDrag (const juce::MouseEvent& e)
{
    if (display == nullptr)
        return;
    // Both positions are relative to the popup where it stands now, so their difference is the
    // whole distance since the press. It is added to dragStart, as adding it to the current
    // position would count earlier movement again.
    const auto d = (e.position - e.mouseDownPosition).roundToInt();
    const auto limit = [] (int v, int hi) { return v < 0 ? 0 : juce::jmin (v, hi); };
    // Keeps the popup inside the display: at 93 wide in a display of 800, x stays within 0 to 707.
    const juce::Point<int> target (limit (dragStart.x + d.x, display->getWidth() - getWidth()),
                                   limit (dragStart.y + d.y, display->getHeight() - getHeight()));
    display->movePopup (target);
}

void ModulationPopup::parentHierarchyChanged()
{
    // The first display found is kept. Until there is one, each change among the ancestors
    // searches again and mouseDrag() does nothing.
    if (display != nullptr)
        return;
    for (auto* p = getParentComponent(); p != nullptr; p = p->getParentComponent())
        if ((display = dynamic_cast<PopupDisplay*> (p)) != nullptr)
            return;
}

void ModulationPopup::buttonClicked (juce::Button*)
{
    if (auto* d = PopupDisplay::findFor (this))
        d->hide();
}

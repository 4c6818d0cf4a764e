/*
 * Fills the look-and-feel's colour table and icon list once, at construction, and answers the
 * toolkit's requests for a typeface and a caret. Widgets later look colours up by id, so what
 * setupColorScheme stored is what they draw with until an id is set again. Icons are built in
 * index order by loadIconPaths and handed out as copies by getIcon. The colour getters and the
 * table start from the same base colours, but overriding a getter doesn't change the table.
 */
#include "ui/shell/VelaLnF.h"

#include "ui/shell/EmbeddedTypeface.h"
#include "ui/shell/PaletteColours.h"

VelaLnF::VelaLnF() : juce::LookAndFeel_V4 (juce::LookAndFeel_V4::getDarkColourScheme())
{
    // A virtual call from a constructor runs this class's version, so a subclass with its own
    // setupColorScheme must call it from its own constructor. The palette member is already built
    // at this point, which the call to palette.apply() relies on.
    setupColorScheme();
    loadIconPaths();
}

VelaLnF::~VelaLnF()
{
    iconPaths.clear();
}

juce::Typeface::Ptr VelaLnF::getTypefaceForFont (const juce::Font&)
{
    // Every request, bold or italic or any name, gets the one embedded regular face.
    return EmbeddedTypeface::create();
}

namespace
{
// JUCE's caret blinks on a 380 ms timer in every text field, focused or not; a dozen idle fields then
// wake the timer thread dozens of times a second. This one stops when its field has no focus; the
// field starts it again when it gains focus (every caret move restarts it).
class FocusedCaret : public juce::CaretComponent
{
public:
    explicit FocusedCaret (juce::Component* keyFocusOwner) : juce::CaretComponent (keyFocusOwner), owner (keyFocusOwner) {}

private:
    // Each tick while shown flips the visibility, which makes the blink. The first tick after the
    // focus is lost, or after another modal component blocks the field, hides the caret and stops
    // the timer. Hiding has to happen in that same tick, because no later one would come to remove
    // a caret left visible.
    void timerCallback() override
    {
        // Without an owner the caret blinks all the time. The false argument means that focus on a
        // child of the owner doesn't count.
        const bool shown = owner == nullptr || (owner->hasKeyboardFocus (false) && ! owner->isCurrentlyBlockedByAnotherModalComponent());
        setVisible (shown && ! isVisible());
        if (! shown)
            blinkTimer().stopTimer();
    }

    // The caret's timer is a private base; a C-style cast is the one cast that may name it.
    juce::Timer& blinkTimer() { return *(juce::Timer*) this; }

    // Not owned; may be null.
    juce::Component* owner;
};
} // namespace

juce::CaretComponent* VelaLnF::createCaretComponent (juce::Component* keyFocusOwner)
{
    // Ownership passes to the caller, as JUCE expects of this factory method.
    return new FocusedCaret (keyFocusOwner);
}

juce::Colour VelaLnF::baseBackground() { return juce::Colour (Palette::LnF::background); }
juce::Colour VelaLnF::baseForeground() { return juce::Colour (Palette::LnF::foreground); }
juce::Colour VelaLnF::baseAccent() { return juce::Colour (Palette::LnF::accent); }
juce::Colour VelaLnF::baseAlert() { return juce::Colour (Palette::LnF::alert); }
juce::Colour VelaLnF::baseAlertDark() { return juce::Colour (Palette::LnF::alertDark); }

// Virtual, so drawing code that calls these getters follows a subclass's choice;
// drawButtonBackground does so for its frame.
juce::Colour VelaLnF::getBackgroundColour() const { return baseBackground(); }
juce::Colour VelaLnF::getSecondaryColour() const { return juce::Colour (Palette::LnF::secondary); }
juce::Colour VelaLnF::getLightColour() const { return juce::Colour (Palette::LnF::light); }
juce::Colour VelaLnF::getForegroundColour() const { return baseForeground(); }
juce::Colour VelaLnF::getAccentColour() const { return baseAccent(); }
juce::Colour VelaLnF::getAccentDarkColour() const { return juce::Colour (Palette::LnF::accentDark); }
juce::Colour VelaLnF::getAlertColour() const { return baseAlert(); }
juce::Colour VelaLnF::getAlertDarkColour() const { return baseAlertDark(); }

// Works on HSL values: saturation 1.0 and lightness 0.5 become 0.8 and 0.6. Lightness stops at 1,
// so a colour at 0.9 turns white, while black stays black because 0 times 1.2 is 0.
juce::Colour VelaLnF::brightenColour (juce::Colour colour) const
{
    return colour.withMultipliedSaturationHSL (0.8f).withMultipliedLightness (1.2f);
}

void VelaLnF::setupColorScheme()
{
    const auto B = baseBackground(), F = baseForeground(), A = baseAccent(), R = baseAlert(), D = baseAlertDark();
    const auto clear = juce::Colour (0x00000000);

    // The clear entries leave text fields without background, outline or shadow, so whatever lies
    // behind them shows through. The popup background is clear too: drawPopupMenuBackground paints
    // the menu body itself, using highlightedTextColourId.
    const std::pair<int, juce::Colour> toolkit[] = {
        { juce::TextButton::buttonColourId, B },
        { juce::TextButton::buttonOnColourId, F },
        { juce::TextButton::textColourOffId, F },
        { juce::TextButton::textColourOnId, B },
        { juce::TextEditor::backgroundColourId, clear },
        { juce::TextEditor::textColourId, A },
        { juce::TextEditor::highlightColourId, A },
        { juce::TextEditor::highlightedTextColourId, B },
        { juce::CaretComponent::caretColourId, A },
        { juce::TextEditor::outlineColourId, clear },
        { juce::TextEditor::focusedOutlineColourId, clear },
        { juce::TextEditor::shadowColourId, clear },
        { juce::Label::textColourId, F },
        { juce::Label::textWhenEditingColourId, F },
        { juce::PopupMenu::backgroundColourId, clear },
        { juce::PopupMenu::textColourId, F },
        { juce::PopupMenu::headerTextColourId, F },
        { juce::PopupMenu::highlightedBackgroundColourId, F },
        { juce::PopupMenu::highlightedTextColourId, B },
        { juce::AlertWindow::backgroundColourId, F },
        { juce::TooltipWindow::backgroundColourId, B },
        { juce::TooltipWindow::textColourId, F },
        { juce::TooltipWindow::outlineColourId, F },
        { juce::HyperlinkButton::textColourId, F },
    };
    for (const auto& [id, colour] : toolkit)
        setColour (id, colour);

    using Id = ColourIds;
    using namespace Palette::LnF;
    const std::pair<int, juce::Colour> program[] = {
        { Id::levelMeterClipDark, D },
        { Id::levelMeterClip, R },
        { Id::coarseSliderAccent, A },
        { Id::learnAccent, A },
        { Id::learnText, F },
        { Id::learnAlert, R },
        { Id::learnIdle, juce::Colour (learnIdle) },
        { Id::learnActive, juce::Colour (learnActive) },
        { Id::learnAlertBackground, juce::Colour (learnAlert) },
        { Id::statusBar, juce::Colour (secondary) },
        { Id::modShade, juce::Colour (modShade) },
        { Id::modTranslucent, juce::Colour (modShade) },
        { Id::modPanel, juce::Colour (modPanel) },
        { Id::modOutline, juce::Colour (modOutline) },
        { Id::modPanelDark, juce::Colour (modPanel) },
        { Id::modHighlight, juce::Colour (modHighlight) },
        { Id::modDeep, juce::Colour (modDeep) },
        { Id::modulationBase, B },
        { Id::modText, juce::Colour (modText) },
    };
    for (const auto& [id, colour] : program)
        setColour (id, colour);

    // Default modulation slot sets: entries in reading order (five base ids, two backgrounds, dark,
    // two translucent); sets 5 to 8 repeat the colours of set 4.
    for (int s = 0; s < 8; ++s)
    {
        // Loop values 4 to 7 all read entry 3, so the table needs only four entries for eight sets
        // of ids.
        const auto& c = modSlotSets[juce::jmin (s, 3)];
        const auto ids = MorrowgladeColorPalette::modSlotIds (s);
        const juce::Colour c1 (c.c1), c2 (c.c2);
        // The translucent pair reuses c1 and c2 at alpha 0x66, which is 102 of 255 or 40 percent.
        // The cast to uint8 selects the overload that takes an alpha byte; the float overload
        // expects 0 to 1.
        const std::pair<int, juce::Colour> entries[] = {
            { ids.base[0], c1 },
            { ids.base[1], c2 },
            { ids.base[2], c1 },
            { ids.base[3], c2 },
            { ids.base[4], c2 },
            { ids.firstBackground, juce::Colour (c.c3) },
            { ids.secondBackground, juce::Colour (c.c4) },
            { ids.dark, juce::Colour (c.c5) },
            { ids.translucent[0], c1.withAlpha ((juce::uint8) 0x66) },
            { ids.translucent[1], c2.withAlpha ((juce::uint8) 0x66) },
        };
        for (const auto& [id, colour] : entries)
            setColour (id, colour);
    }

    // Runs after all the table entries above have been stored.
    palette.apply();
}

void VelaLnF::loadIconPaths()
{
    // The position in the list is the icon's index, so the order must stay that of the Icon enum.
    // Nothing is cleared first: a second call would append ten more paths, and getIcon would go on
    // returning the first ten for 0 to 9.
    for (int i = 0; i < numIcons; ++i)
        iconPaths.push_back (buildIcon (i));
}

juce::Path VelaLnF::getIcon (int index) const
{
    // The sign is tested before the cast, since a negative int would turn into a huge size_t. An
    // empty list gives an empty path for every index.
    return index >= 0 && (size_t) index < iconPaths.size() ? iconPaths[(size_t) index] : juce::Path();
}

/*
 * Builds the small window that binds one parameter to a MIDI controller and decides which presses
 * open it. A press passes a chain of checks, then a queued callback creates the popup and hands it
 * to the popup layer found above the pressed control. The popup takes its size from its title in
 * the constructor, which triggers the layout; the layout reads the panel colours and has the
 * background rebuild the gradient that painting reuses.
 */
#include "ui/shell/MidiLearnPopup.h"

#include "params/VelaParam.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/shell/PopupDisplay.h"
#include "ui/shell/VelaLnF.h"

void MIDIccPopupBg::resized()
{
    // Kept for paint, so the colours must be set before this runs. With the second stop, a height
    // of 76 fades over about the top 64 pixels and stays flat below.
    gradient = juce::ColourGradient (topColour, 0.0f, 0.0f, bottomColour, 0.0f, (float) getHeight(), false);
    gradient.addColour (0.84, bottomColour);
}

void MIDIccPopupBg::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) juce::jmax (0, getWidth() - 1), (float) juce::jmax (0, getHeight() - 1));
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (outlineColour);
    g.drawRoundedRectangle (r, 5.0f, 1.0f);
}

MIDIccPopup::MIDIccPopup (VelaParam& param, MidiCCManager& manager) : learnButton (manager, param)
{
    auto* lnf = dynamic_cast<VelaLnF*> (&getLookAndFeel());
    const float fontHeight = juce::jlimit (0.1f, 10000.0f, lnf != nullptr ? lnf->getDefaultFontHeight() : 13.0f);
    const juce::Font font (fontHeight);

    const auto title = param.getLabel().toUpperCase();
    contentWidth = (int) std::ceil (font.getStringWidthFloat (title)) + 50;
    titleLabel.text = title;
    titleLabel.repaint();

    // Runs resized() while still in the constructor. A title 60.2 wide gives 61 + 50 = 111; one 30
    // wide gives 80 and falls back to 100.
    setBounds (getX(), getY(), contentWidth >= 101 ? contentWidth : minimumWidth, height);

    addAndMakeVisible (shadow);
    addAndMakeVisible (background);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (learnButton);
}

void MIDIccPopup::resized()
{
    colourSlots.refreshAll();

    const int w = juce::jmax (contentWidth, minimumWidth);
    // At the popup's own size, m and x0 both come to 12: at width 100 the panel is 76 square from
    // (12, 12), the title ends at 32 and the button spans 33 to 80.
    const int m = (getWidth() - w + 2 * panelInset) / 2;
    titleLabel.setBounds (0, m, getWidth(), 20);

    const int panelWidth = w - 2 * panelInset;
    const int x0 = (getWidth() - panelWidth) / 2;
    backgroundArea = juce::Rectangle<int> (x0, x0, panelWidth, 76).toFloat();

    background.topColour = colourSlots.get (16, 1);
    background.bottomColour = colourSlots.get (17, 1);
    background.outlineColour = colourSlots.get (20, 1);
    background.resized(); // new colours even when the size stays
    background.setBounds (backgroundArea.toNearestInt());

    learnButton.setBounds (getWidth() / 2 - 34, getHeight() - m - 55, 68, 47);
    shadow.setBounds (shadow.boundsFor (backgroundArea.toNearestInt()));
}

namespace midilearn
{
// Index 7 gives "MidiCC7", so the guard in PopupDisplay::show holds back a quick reopening for
// that parameter but not a popup for another one.
juce::String popupName (int parameterIndex) { return "MidiCC" + juce::String (parameterIndex); }

bool openPopupFor (const juce::MouseEvent& e, juce::AudioProcessor& processor)
{
    if (! clicks::isLearnClick (e) || clicks::isCommandClick (e))
        return false;

    auto* target = e.eventComponent;
    if (target == nullptr)
        return false;

    const int index = target->getProperties().getWithDefault ("pIndex", -1);
    if (index < 0)
        return false;

    const auto& parameters = processor.getParameters();
    if (index >= parameters.size())
        return false;
    auto* param = dynamic_cast<VelaParam*> (parameters[index]);
    auto* manager = dynamic_cast<MidiCCManager*> (&processor);
    if (param == nullptr || manager == nullptr)
        return false;

    if (auto* display = PopupDisplay::findFor (target); display == nullptr || ! display->isVisible())
        return false;

    // Launching may delete the popup that holds the pressed control while its mouse handler is still
    // running: launch on the message loop instead, if the control is still there.
    const juce::Point<int> pressed (e.x, e.y);
    juce::MessageManager::callAsync ([safeTarget = juce::Component::SafePointer<juce::Component> (target), pressed, index,
                                      param, manager]
                                     {
                                         // findFor accepts null, so a deleted control ends at the
                                         // check below, before param or manager is used.
                                         auto* t = safeTarget.getComponent();
                                         auto* display = PopupDisplay::findFor (t);
                                         if (t == nullptr || display == nullptr || ! display->isVisible())
                                             return;
                                         std::unique_ptr<juce::Component> popup = std::make_unique<MIDIccPopup> (*param, *manager);
                                         // Relative to the control: a press at x = 20 with a popup
                                         // 100 wide gives -30, which the layer converts to its own
                                         // coordinates and clamps.
                                         const juce::Point<int> offset (pressed.x - popup->getWidth() / 2, pressed.y);
                                         display->launch (popupName (index), popup, offset, t);
                                     });
    return true;
}
} // namespace midilearn

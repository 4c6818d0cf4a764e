/*
 * Exercises the small chip that opens into a text field for entering a tag. Clicks and keys are
 * mostly handed directly to the chip and its editor, while the focus test goes through a real
 * desktop window. A recording listener plays the owner: it notes committed tags and resize
 * requests, and the tests then apply the preferred width themselves, since positions such as the
 * right circle depend on the current width.
 */
#include "BrowserTestSupport.h"

#include "ui/browser/AddTagEditor.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/DesktopWindow.h"

#include <gtest/gtest.h>

namespace
{
struct RecordingOwner : AddTagEditor::Listener
{
    void tagEntered (const std::string& tag) override { entered.push_back (tag); }
    void tagEditorResized() override { ++resizes; }

    std::vector<std::string> entered;
    int resizes = 0;
};

class AddTag : public BrowserRig
{
protected:
    void SetUp() override
    {
        // The base comes first, because it creates the processor whose input filter the chip is
        // given.
        BrowserRig::SetUp();
        chip = std::make_unique<AddTagEditor> (&proc().nameInputFilter, &owner);
        chip->setSize (20, 20);
    }

    void TearDown() override
    {
        // The chip was given the address of a filter inside the processor, so it goes before the
        // base destroys the processor.
        chip.reset();
        BrowserRig::TearDown();
    }

    /** A click on the chip at x (its own handler; no focus moves). */
    void clickAt (float x)
    {
        SyntheticMouse mouse (*chip);
        chip->mouseDown (mouse.press (x, 10));
        chip->mouseUp (mouse.at (x, 10));
    }

    /** Opens the chip and sizes it as its owner would. */
    void open()
    {
        clickAt (10);
        // A failed ASSERT in a helper leaves only the helper; the calling test would carry on.
        ASSERT_TRUE (chip->isOpen);
        relayout();
    }

    // The chip only reports its preferred width; setting it is the owner's task, done here.
    void relayout() { chip->setSize (chip->getPreferredWidth(), 20); }

    /** Types as the keyboard does (through the input filter), then lets the change message arrive. */
    void type (const juce::String& text)
    {
        chip->editor.insertTextAtCaret (text);
        pumpMessages (10);
    }

    void press (int keyCode)
    {
        // Calls the editor's handler directly, so the field needs no keyboard focus.
        chip->editor.keyPressed (juce::KeyPress (keyCode));
        pumpMessages (10);
    }

    RecordingOwner owner;
    std::unique_ptr<AddTagEditor> chip;
};
} // namespace

TEST_F (AddTag, OpensOnAClickAndGrowsWithLowerCaseText)
{
    EXPECT_EQ (chip->getPreferredWidth(), 20);
    EXPECT_EQ (chip->editor.getParentComponent(), nullptr);

    open();
    EXPECT_EQ (chip->editor.getParentComponent(), chip.get());
    EXPECT_GE (owner.resizes, 1);
    EXPECT_EQ (chip->getPreferredWidth(), 50);
    // Of the 50 pixels, 8 on the left and 20 on the right for the circle are kept free, leaving a
    // field 22 wide.
    EXPECT_EQ (chip->editor.getBounds(), juce::Rectangle<int> (8, 0, 50 - 20 - 8, 20));

    const int resizesBefore = owner.resizes;
    type ("Dark PAD");
    EXPECT_EQ (chip->editor.getText(), "dark pad");
    EXPECT_GT (owner.resizes, resizesBefore);

    const auto textWidth = (int) std::ceil (juce::Font (14.0f).getStringWidthFloat ("dark pad"));
    // An empty field already prefers 50, which is 20 + 30. The text has to be wider than 20 for
    // the next check to show growth.
    ASSERT_GT (textWidth, 20);
    EXPECT_EQ (chip->getPreferredWidth(), textWidth + 30);
    EXPECT_TRUE (owner.entered.empty());
}

TEST_F (AddTag, ReturnCommitsTheTrimmedLowerCaseTagAndRefusesABlankOne)
{
    const struct
    {
        const char* typed;
        const char* committed; // null: nothing is committed
    } cases[] = {
        { "  Lead Synth  ", "lead synth" },
        { "it's-8bit", "it's-8bit" },
        { "   ", nullptr },
        { "", nullptr },
        { "#!_", nullptr }, // refused by the input filter as typed
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // A commit leaves the chip open, so each case needs a fresh, closed one for open() to work
        // on.
        chip = std::make_unique<AddTagEditor> (&proc().nameInputFilter, &owner);
        chip->setSize (20, 20);
        owner.entered.clear();
        open();
        type (c.typed);
        press (juce::KeyPress::returnKey);

        if (c.committed != nullptr)
            EXPECT_EQ (owner.entered, std::vector<std::string> { c.committed });
        else
            EXPECT_TRUE (owner.entered.empty());
        EXPECT_TRUE (chip->isOpen) << "a commit leaves the chip open for the owner's rebuild";
    }
}

TEST_F (AddTag, EscapeClosesAndEmptiesTheField)
{
    open();
    type ("bass");
    const int resizesBefore = owner.resizes;
    press (juce::KeyPress::escapeKey);

    EXPECT_FALSE (chip->isOpen);
    EXPECT_EQ (chip->editor.getParentComponent(), nullptr);
    EXPECT_TRUE (chip->editor.isEmpty());
    EXPECT_EQ (chip->getPreferredWidth(), 20);
    EXPECT_GT (owner.resizes, resizesBefore);
    EXPECT_TRUE (owner.entered.empty());
}

TEST_F (AddTag, AClickOnTheRightCircleCommitsTextOrClosesAnEmptyField)
{
    open();
    type ("Keys");
    // The circle sits at the right end of the chip, so the new width has to be applied before its
    // position is computed.
    relayout();
    clickAt ((float) chip->getWidth() - 10.0f);
    EXPECT_EQ (owner.entered, std::vector<std::string> { "keys" });
    EXPECT_TRUE (chip->isOpen);

    // Only the text changes between the two clicks: the same spot commits when there is text and
    // closes when there is none.
    chip->editor.clear();
    pumpMessages (10);
    clickAt ((float) chip->getWidth() - 10.0f);
    EXPECT_FALSE (chip->isOpen);
    EXPECT_EQ (owner.entered.size(), 1u);
}

TEST_F (AddTag, FocusLeavingTheFieldClosesItButAPressOnTheChipLetsTheClickDecide)
{
    juce::Component window;
    juce::TextEditor elsewhere;
    window.setSize (300, 60);
    elsewhere.setBounds (0, 30, 300, 30);
    chip->setTopLeftPosition (5, 5);
    window.addAndMakeVisible (*chip);
    window.addAndMakeVisible (elsewhere);
    showOnDesktop (window);

    clickThroughPeer (window, *chip);
    ASSERT_TRUE (chip->isOpen);
    relayout();
    // Without real focus in the field, the clicks below would take none away and the test would
    // prove nothing.
    ASSERT_TRUE (chip->editor.hasKeyboardFocus (false));
    type ("Pad");
    relayout();

    // The press on the right circle takes the focus from the field; the release still commits.
    clickThroughPeer (window, *chip, juce::Point<int> (chip->getWidth() - 10, 10));
    EXPECT_EQ (owner.entered, std::vector<std::string> { "pad" });
    EXPECT_TRUE (chip->isOpen);

    // The press on the circle took the focus, so the field gets it back before the click elsewhere
    // can remove it.
    chip->editor.grabKeyboardFocus();
    pumpMessages (10);
    clickThroughPeer (window, elsewhere);
    EXPECT_FALSE (chip->isOpen);
    EXPECT_TRUE (chip->editor.isEmpty());
    // The window is a local object, and is taken off the desktop before it and its child are
    // destroyed.
    window.removeFromDesktop();
}

TEST_F (AddTag, ClosedShowsOnlyThePlusOpenLayersPillCircleAndPlus)
{
    // Renders the chip anew on each call, so it reflects the present state.
    auto alphaAt = [this] (int x, int y)
    {
        return chip->createComponentSnapshot (chip->getLocalBounds(), true, 1.0f).getPixelAt (x, y).getAlpha();
    };

    EXPECT_EQ (alphaAt (1, 1), 0);
    EXPECT_GT (alphaAt (10, 10), 0) << "the plus";

    open();
    const int w = chip->getWidth();
    // At the open width of 50 these points are x = 4, 45 and 40: pill alone, circle beside the
    // plus, and the plus at the circle's centre. Each layer adds to the alpha beneath it, hence
    // the rising order.
    const auto pillOnly = alphaAt (4, 10), circle = alphaAt (w - 5, 5), plus = alphaAt (w - 10, 10);
    EXPECT_GT (pillOnly, 0);
    EXPECT_GT (circle, pillOnly);
    EXPECT_GT (plus, circle);
}

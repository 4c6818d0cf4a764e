/*
 * Drives the chip that shows one tag of a preset and checks when it takes that tag out of the
 * preset's file. Mouse events go either straight to the chip or, for drags, through the peer of a
 * desktop window, and the tags are then read back from disk instead of from memory. Saves run as
 * jobs of the preset list, so the file is read only once those are done. The undo history is the
 * second witness: a removal must leave a step, and a click or drag that removes nothing must leave
 * none.
 */
#include "BrowserTestSupport.h"
#include "DragTestSupport.h"

#include "ui/browser/PresetTagComponent.h"
#include "ui/controls/SyntheticMouse.h"

namespace
{
class InfoTagChip : public BrowserRig
{
protected:
    /** The tags of the preset as its file holds them now. */
    std::set<std::string> tagsInFile (const std::string& id)
    {
        // A save may still be on its way to the disk, so the file is opened only after the pending
        // jobs.
        waitForJobs (list());
        const auto path = list().getPresetPath (id);
        EXPECT_FALSE (path.empty());
        const auto stored = readPresetText (juce::File (path).loadFileAsString().toStdString());
        return { stored->tags.begin(), stored->tags.end() };
    }

    // Saves twice: storePreset writes the preset without these tags, then a tagged copy overwrites
    // it under the same id. The tagged copy is returned, so a test can change it without touching
    // the file.
    VelaPreset storeTagged (const std::string& name, std::unordered_set<std::string> tags)
    {
        auto preset = storePreset (name);
        VelaPreset tagged (preset);
        tagged.tags = std::move (tags);
        list().savePreset (std::make_unique<VelaPreset> (tagged));
        waitForJobs (list());
        return tagged;
    }

    // The chip is given the address of shown, so the tests keep that preset in a local declared
    // before the chip, which is destroyed after it.
    std::unique_ptr<PresetTagComponent> chipFor (const VelaPreset& shown, const std::string& tag)
    {
        auto chip = std::make_unique<PresetTagComponent> (&proc(), &shown, tag);
        chip->setName (tag);
        chip->setSkin (&skin);
        chip->setSize (chip->getPreferredWidth(), 20);
        return chip;
    }
};
} // namespace

TEST_F (InfoTagChip, OnlyAClickOnTheCrossRemovesTheTagFromThePresetFile)
{
    // The info panel's copy of the current preset may hold another sound than the file (a restored
    // session): only the tag may change in the file.
    auto shown = storeTagged ("Tagged", { "bass", "dark" });
    const auto paramId = param (3).paramID.toStdString();
    // Only the copy in memory goes to 0.9, while the file keeps 0.5. The parameter check at the
    // end uses this to tell which of the two was written.
    shown.parameters[paramId] = 0.9f;
    undo().clearUndoHistory();

    enum Spot { text, cross, beyond };
    // The removing case stands last, because the cases before it need to find "bass" still in the
    // file.
    const struct
    {
        const char* what;
        Spot press, release;
        bool removes;
    } cases[] = {
        { "on the text", text, text, false },
        { "on the cross, released on the text", cross, text, false },
        { "on the text, released on the cross", text, cross, false },
        { "on the cross, released beyond the chip", cross, beyond, false },
        { "on the cross", cross, cross, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto chip = chipFor (shown, "bass");
        const float w = (float) chip->getWidth();
        // Indexed by Spot. The cross is drawn from w - 13 to w - 7 before its stroke, yet a press
        // at w - 6 still counts as on it.
        const float xOf[] = { 10.0f, w - 6.0f, w + 4.0f };
        SyntheticMouse mouse (*chip);
        chip->mouseEnter (mouse.at (xOf[c.press], 10));
        chip->mouseDown (mouse.press (xOf[c.press], 10));
        chip->mouseUp (mouse.at (xOf[c.release], 10));

        const auto stored = tagsInFile (shown.id);
        EXPECT_EQ (stored.count ("bass"), c.removes ? 0u : 1u);
        EXPECT_EQ (stored.count ("dark"), 1u);
        EXPECT_EQ (undo().canUndo(), c.removes);
    }

    EXPECT_EQ (undo().getUndoDescription(), "Overwrite Preset");
    // 0.5 is the file's own value, so the removal did not write the copy's 0.9. The fallback of -1
    // would reveal a parameter missing from the file.
    EXPECT_EQ (readPresetText (juce::File (list().getPresetPath (shown.id)).loadFileAsString().toStdString())
                   ->getParam (paramId, -1.0f),
               0.5f);
    undo().undo();
    EXPECT_EQ (tagsInFile (shown.id), (std::set<std::string> { "bass", "dark" }));
}

TEST_F (InfoTagChip, ACrossOnABuiltInPresetWritesNothing)
{
    const auto builtIn = list().initPreset; // read-only, and never in the presets folder
    ASSERT_FALSE (builtIn.editable);
    // A copy of the built-in preset gets a tag, so that its chip has something to remove.
    auto shown = builtIn;
    shown.tags = { "factory" };
    auto chip = chipFor (shown, "factory");
    SyntheticMouse mouse (*chip);
    const auto x = (float) chip->getWidth() - 6;
    chip->mouseDown (mouse.press (x, 10));
    chip->mouseUp (mouse.at (x, 10));
    waitForJobs (list());

    EXPECT_FALSE (undo().canUndo());
    EXPECT_FALSE (list().containsPreset (builtIn.id));
    EXPECT_TRUE (presetFiles().isEmpty());
}

TEST_F (InfoTagChip, ADragCarriesTheTagAndRemovesNothing)
{
    const auto shown = storeTagged ("Dragged", { "bass" });
    undo().clearUndoHistory();
    auto chip = chipFor (shown, "bass");

    DragWindow window;
    window.setSize (200, 60);
    window.addAndMakeVisible (*chip);
    chip->setTopLeftPosition (10, 20);
    showOnDesktop (window);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    // Pressed and released on the cross, but more than 5 pixels away in between: a drag.
    const auto cross = window.getLocalPoint (chip.get(), juce::Point<int> (chip->getWidth() - 6, 10)).toFloat();
    // Event times start at the current clock and rise by 20 ms, so the events arrive in a
    // believable order.
    auto t = (juce::int64) juce::Time::getMillisecondCounter();
    sendMouseThroughPeer (*peer, cross, SyntheticMouse::left, t += 20);
    sendMouseThroughPeer (*peer, cross + juce::Point<float> (0, 6), SyntheticMouse::left, t += 20);
    EXPECT_TRUE (window.isDragAndDropActive());
    EXPECT_EQ (window.getCurrentDragDescription().toString(), "tag");
    EXPECT_EQ (window.source.getComponent(), chip.get());
    // Back over the cross with the button still down, then released there: taken as a click, this
    // would remove the tag.
    sendMouseThroughPeer (*peer, cross, SyntheticMouse::left, t += 20);
    sendMouseThroughPeer (*peer, cross, 0, t += 20);
    EXPECT_TRUE (pumpUntil ([&window] { return ! window.isDragAndDropActive(); }));

    EXPECT_EQ (tagsInFile (shown.id).count ("bass"), 1u);
    EXPECT_FALSE (undo().canUndo());
    window.removeFromDesktop();
}

TEST_F (InfoTagChip, WidthAndCrossFollowTheTextAndHeight)
{
    const VelaPreset shown ("any");
    auto chip = chipFor (shown, "pad");
    EXPECT_EQ (chip->getPreferredWidth(), (int) std::ceil (juce::Font (14.0f).getStringWidthFloat ("pad")) + 30);

    // 20 high: a 6 by 6 cross whose left edge lies 13 from the right end (the stroke adds 1 all round).
    chip->setSize (60, 20);
    // Left is 60 - 13 = 47 and top is (20 - 6) / 2 = 7; the stroke widens the box by 1 on each
    // side.
    EXPECT_EQ (chip->crossPath.getBounds().toNearestInt(), juce::Rectangle<int> (47 - 1, 7 - 1, 6 + 2, 6 + 2));

    chip->setSize (60, 14);
    EXPECT_TRUE (chip->crossPath.isEmpty());

    // The cross lights up under the pointer.
    chip->setSize (60, 20);
    SyntheticMouse mouse (*chip);
    // Pixel (50, 10) is the middle of the cross, 47 + 3 by 7 + 3, so it shows the cross colour for
    // a pointer at x.
    const auto crossColourAt = [&] (float x)
    {
        chip->mouseMove (mouse.at (x, 10));
        return chip->createComponentSnapshot (chip->getLocalBounds()).getPixelAt (50, 10);
    };
    EXPECT_NEAR (crossColourAt (55).getRed(), skin.accentColour.getRed(), 2);
    EXPECT_NE (crossColourAt (10), crossColourAt (55));
}

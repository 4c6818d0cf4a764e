/*
 * Steps and applies the editor's zoom and saves screenshots of its content. A zoom key only stores
 * a new percentage; the preference broadcaster then leads to applyScale(), which reads the value
 * back and resizes the editor. The same function runs when the content joins the editor, so the
 * stored zoom holds from the start. Screenshots are rendered first and written once a folder is
 * chosen.
 */
#include "ui/shell/PluginScaler.h"

#include "presets/PresetFileDialogs.h"
#include "presets/PresetFiles.h"
#include "ui/controls/ClickModifiers.h"

PluginScaler::PluginScaler (PluginPreferences& prefs, juce::Component& editorComponent, juce::Component& contentComponent,
                            std::function<PresetFileDialogs*()> fileDialogs)
    : preferences (prefs), editor (editorComponent), content (contentComponent), dialogs (std::move (fileDialogs)),
      listener (prefs.broadcaster, [this] { applyScale(); })
{
}

PluginScaler::~PluginScaler() = default;

int PluginScaler::zoomInFrom (int percent) noexcept
{
    // Values outside the five steps are treated like 100, so a stored 120 steps in to 150 and out
    // to 75.
    switch (percent)
    {
        case 50: return 75;
        case 75: return 100;
        case 100: return 150;
        case 150: return 200;
        case 200: return 200;
        default: return 150;
    }
}

int PluginScaler::zoomOutFrom (int percent) noexcept
{
    switch (percent)
    {
        case 50: return 50;
        case 75: return 50;
        case 100: return 75;
        case 150: return 100;
        case 200: return 150;
        default: return 75;
    }
}

bool PluginScaler::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (! clicks::isCommandShortcut (key.getModifiers()))
        return false;

    const int current = currentScale.value_or (defaultScale);
    switch (key.getKeyCode())
    {
        case '=':
        case '+': setScale (zoomInFrom (current)); return true;
        case '-': setScale (zoomOutFrom (current)); return true;
        case '`': captureScreen(); return true;
        default: return false;
    }
}

void PluginScaler::componentChildrenChanged (juce::Component& component)
{
    // The call also comes for other children and for removals; the zoom needs the content to be in
    // the editor.
    if (component.getIndexOfChildComponent (&content) >= 0)
        applyScale();
}

void PluginScaler::applyScale()
{
    const int value = preferences.getValue (scaleEntry);
    // Compares the value as stored, before the floor; the first call finds no earlier value and
    // goes on.
    if (currentScale.has_value() && *currentScale == value)
        return;

    // A stored 75 gives 720 x 385, with 385.5 cut down; a stored 25 is shown at 50, as 480 x 257.
    const float s = (float) std::max (value, minimumShownScale) / 100.0f;
    currentScale = value;
    content.setTransform (juce::AffineTransform::scale (s));
    editor.setBounds (editor.getX(), editor.getY(), (int) ((float) logicalWidth * s), (int) ((float) logicalHeight * s));
    content.setBounds (content.getX(), content.getY(), logicalWidth, logicalHeight);
}

void PluginScaler::setScale (int percent)
{
    // currentScale stays untouched here: set early, it would make applyScale() see no change and
    // skip the resize.
    preferences.setValue (scaleEntry.key, percent);
}

void PluginScaler::captureScreen()
{
    auto* fileDialogs = dialogs != nullptr ? dialogs() : nullptr;
    if (fileDialogs == nullptr)
        return;

    // Shared ownership keeps the images for the callback, which captures nothing of the scaler and
    // calls a static writer.
    auto images = std::make_shared<std::array<juce::Image, 6>>();
    for (size_t i = 0; i < screenshots.size(); ++i)
        (*images)[i] = content.createComponentSnapshot (content.getLocalBounds(), true, screenshots[i].scale);

    fileDialogs->chooseFolder ("Select folder to save screenshots", PresetFileDialogs::desktopOrHome(),
                           [images, fileDialogs] (const juce::File& folder)
    {
        if (folder == juce::File())
            return;
        const auto failed = writeScreenshots (folder, *images);
        if (! failed.isEmpty())
            fileDialogs->showFailure ("Screenshots not saved",
                                      "Could not write " + failed.joinIntoString (", ") + " in " + folder.getFullPathName());
    });
}

juce::StringArray PluginScaler::writeScreenshots (const juce::File& folder, const std::array<juce::Image, 6>& images)
{
    juce::StringArray failed;
    juce::PNGImageFormat png;
    for (size_t i = 0; i < screenshots.size(); ++i)
    {
        // Encoded first and then written through the checked write: a cut file (a full disk) never takes
        // the name, and an older file of that name stays until the new one is whole.
        const auto file = folder.getChildFile (screenshots[i].fileName);
        juce::MemoryOutputStream encoded;
        // Stops at the first step that fails; the name is then listed and the next image still
        // gets its turn.
        const bool written = images[i].isValid() && png.writeImageToStream (images[i], encoded)
                             && PresetFiles::replaceFileAtomically (file, encoded.getData(), encoded.getDataSize());
        if (! written)
            failed.add (screenshots[i].fileName);
    }
    return failed;
}

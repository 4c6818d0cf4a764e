#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The editor's pictures, drawn by our own code from the palette. Each is rendered once per process at
    its stored pixel size (twice its logical size; the slider thumb eight times) and then shared: the
    functions are thread-safe and cheap after the first call. */
namespace Artwork
{
juce::Image mainBackground();        // 1920 x 1028
juce::Image settingsBackground();    // 1920 x 1028
juce::Image filterMenuBackground();  // 1920 x 446
juce::Image settingsGlow();          // 116 x 76
juce::Image filterTabStrip (int raisedTab); // 1390 x 108, tab 0..2 raised
juce::Image filterTabLit (int tab);  // 440 x 88, tab position 0..2
juce::Image filterTabPill();         // 392 x 50
juce::Image routingHover();          // 292 x 72
juce::Image bottomBarBackground();   // 1920 x 106
juce::Image bottomBarBrowserOpen();  // 658 x 84
juce::Image sliderActiveLayer();     // 76 x 290
juce::Image sliderInactiveLayer();   // 98 x 290
juce::Image sliderBipolarMark();     // 8 x 190
juce::Image sliderThumb();           // 272 x 216, drawn at 1/8
juce::Image circuitSchematic (int model); // 352 x 352, model 0..5, drawn at 1/4
juce::Image removalCursor();         // 38 x 64, shown at scale 2

/** The product logo as SVG text (260 x 31 units). */
juce::String productLogoSvg();

/** The maker's logo outline ("Ambertide"), in a 100 x 26 box. */
juce::Path makerLogo();

/** One listed picture: its name, stored pixel size and maker. */
struct Entry
{
    juce::String name;
    int width, height;
    juce::Image (*make)();
};

/** Every picture above (each variant of the indexed ones), for checks and pre-rendering. */
const std::vector<Entry>& catalogue();

} // namespace Artwork

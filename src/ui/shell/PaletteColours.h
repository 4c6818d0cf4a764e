#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every colour value of the editor lives here (ARGB). Look-and-feels, palettes and the artwork take
    their colours from these tables; paint code takes them by slot or colour id, never by value. */
namespace Palette
{
using argb = juce::uint32;

/** What a palette reset writes: violet marks slots that no palette assigns. */
namespace Base
{
constexpr argb unassigned = 0xff8800ff;
constexpr argb white = 0xffffffff;   // groups 8 and 22
constexpr argb black = 0xff000000;   // group 9
constexpr argb alert = 0xffff4c4c;   // slot 11.1
constexpr argb alertDim = 0xff2f1a19; // slot 11.2
} // namespace Base

/** The look-and-feel base's named colours and the colours its scheme derives from them. */
namespace LnF
{
constexpr argb background = 0xff080934;
constexpr argb secondary = 0xff44545e;
constexpr argb light = 0xffb8c7e4;
constexpr argb foreground = 0xffd2e2ff;
constexpr argb accent = 0xff00c9ff;
constexpr argb accentDark = 0xff114562;
constexpr argb alert = 0xffd04b4a;
constexpr argb alertDark = 0xff2f1a19;
constexpr argb productAccent = 0xff61edfc; // the program look-and-feel's accent

constexpr argb learnIdle = 0xff203038;
constexpr argb learnActive = 0xff333b40;
constexpr argb learnAlert = 0xff2d2324;

/** Modulation colours of the base scheme, by id 0x2222000, 0x2331003, 0x2222001 .. 0x2222006. */
constexpr argb modShade = 0xff161b21;
constexpr argb modPanel = 0xff171c25;
constexpr argb modOutline = 0xff3e475b;
constexpr argb modHighlight = 0xff414d81;
constexpr argb modDeep = 0xff1d2034;
constexpr argb modText = 0xff4f546f;

/** Five colours of each of the eight default modulation slot sets (sets 4 to 8 share one). */
struct SlotSet
{
    argb c1, c2, c3, c4, c5;
};
constexpr SlotSet modSlotSets[4] = {
    { 0xfff3f573, 0xffffa961, 0xff3e465c, 0xff2a2c39, 0xff9f693c },
    { 0xffe6a0ff, 0xff8e65f6, 0xff333659, 0xff1f2037, 0xff583f99 },
    { 0xff5ffedc, 0xff5eec93, 0xff313f5b, 0xff232c3a, 0xff3a935b },
    { 0xfffd656a, 0xffe25d87, 0xff2f304d, 0xff211f31, 0xff8d3a54 },
};
} // namespace LnF

/** The product's palette: the slot colours it assigns and its other look-and-feel colours. */
namespace Shipped
{
struct SlotColour
{
    int group, entry;
    argb colour;
};

/** In the order they are written; slot 2.3 (slot 2.1 at brightness 0.2) is derived, not listed. */
constexpr SlotColour slots[] = {
    { 1, 1, 0xff6ee4f3 },  { 1, 3, 0xffb8f2f9 },  { 1, 2, 0xff3f424d },  { 1, 4, 0xff7d8aa0 },
    { 2, 1, 0xffb8f2f9 },  { 2, 2, 0xff595e6e },  { 10, 1, 0xff7d8aa0 }, { 10, 3, 0xffd3d7df },
    { 10, 2, 0xff3f424d }, { 11, 1, 0xffff4c4c }, { 11, 3, 0xffff8080 }, { 11, 2, 0xff241d20 },
    { 14, 1, 0xff6a8399 }, { 5, 2, 0xff0a0c13 },  { 5, 1, 0xff6ee4f3 },  { 6, 1, 0xff141419 },
    { 6, 2, 0xff0f0f13 },  { 7, 1, 0xff52545f },  { 7, 2, 0xff44464f },  { 22, 1, 0xffd4e4ee },
    { 22, 2, 0x80d4e4ee }, { 16, 1, 0xff202129 }, { 17, 1, 0xff0c0c0f }, { 18, 1, 0xff2e3038 },
    { 19, 1, 0xff111114 }, { 20, 1, 0xff070709 }, { 21, 1, 0x41101012 }, { 15, 2, 0xffd4e4ee },
    { 15, 4, 0xff6ee4f3 }, { 15, 1, 0xff6ee4f3 },
};

constexpr argb textEditorCaret = 0xff6ee4f3;
constexpr argb textEditorHighlight = 0xff6ee4f3;
constexpr argb textEditorText = 0xffd4e4ee;
constexpr argb statusBar = 0xff595e6e;
constexpr argb modulationBase = 0xff151522; // id 0x3000000

/** Two colours per modulation slot, mixed half and half, and the slot's two background shades. */
struct ModSlot
{
    argb a, b, firstBackground, secondBackground;
};
constexpr ModSlot modSlots[8] = {
    { 0xfffa7481, 0xfffa749c, 0xff222025, 0xff141315 }, { 0xfffac074, 0xfffaa574, 0xff222124, 0xff131315 },
    { 0xffdbfa73, 0xfff6fa74, 0xff212124, 0xff131415 }, { 0xff81fa74, 0xff9cfa73, 0xff202224, 0xff121415 },
    { 0xff74fac0, 0xff74faa5, 0xff202225, 0xff121415 }, { 0xff7481fa, 0xff739cfa, 0xff212127, 0xff131316 },
    { 0xffc074fa, 0xffa574fa, 0xff212026, 0xff131316 }, { 0xfffa74db, 0xfffa74f6, 0xff222026, 0xff141316 },
};

/** The filter knob's two gradients. */
constexpr argb knobBand[4] = { 0xffb1b4cd, 0xffb1b4cd, 0xff454957, 0xff42454f };
constexpr argb knobFace[2] = { 0xff2f343f, 0xff343a46 };
} // namespace Shipped

/** The modulation strip's skin: one colour per modulation slot. */
namespace ModSkin
{
constexpr argb slotColours[8] = { 0xfffa7481, 0xfffac074, 0xffdbfa73, 0xff81fa74,
                                  0xff74fac0, 0xff7481fa, 0xffc074fa, 0xfffa74db };
}

/** The preset browser's skin. */
namespace BrowserSkin
{
constexpr argb accent = 0xfffc676f;
constexpr argb accentOutline = 0xffff979f;
constexpr argb text = 0xffd2e2ff;
constexpr argb dateText = 0x2bd2e2ff;
constexpr argb secondaryText = 0x8ad2e2ff;
constexpr argb listBackground = 0xff0e0e13;
constexpr argb toolBar = 0xff111119;
constexpr argb productToolBar = 0xff171721;
constexpr argb active = 0xff61edfc;
constexpr argb presetButton = 0xff1b1c26;
constexpr argb selectedPresetButton = 0xff2d3140;
constexpr argb chip = 0x1fc9d2ff;
constexpr argb chipHover = 0x3dc9d2ff;
constexpr argb highlight = 0xffd2e2ff;
constexpr argb drawer = 0xff3e4257;
constexpr argb panelGradient[2] = { 0xff1e202c, 0xff14141b };
constexpr argb sectionGradient[2] = { 0xff292c3a, 0xff20222d };
constexpr argb countBoxBase = 0xff0000ff;    // hue rotated by the tag's count
constexpr argb infoDragHover = 0x09ffffff;
constexpr argb popupBackground = 0xff111922; // selected-presets popup
constexpr argb popupProgress = 0x44ffffff;
constexpr argb glow = 0x33c8ccff;
constexpr argb glowEnd = 0x00c8ccff;
constexpr argb shadowStops[3] = { 0x00050508, 0x26050508, 0x80050508 };
constexpr argb tabTop = 0xff61667a;
constexpr argb tabBottom = 0xff282a34;
constexpr argb edge = 0xff050508;
} // namespace BrowserSkin

/** Tones of the generated artwork, all kin of the slot colours above. */
namespace Art
{
constexpr argb panelTop = 0xff1d1f27;     // raised panel face
constexpr argb panelBottom = 0xff15161c;
constexpr argb wellTop = 0xff0b0c10;      // recessed areas
constexpr argb wellBottom = 0xff111217;
constexpr argb frame = 0xff07070a;        // window edge and deep grooves
constexpr argb bevelLight = 0x1fd4e4ee;   // top-edge highlight of raised parts
constexpr argb bevelDark = 0x80000000;    // bottom-edge shade
constexpr argb hairline = 0xff2a2c35;     // separators
constexpr argb headerTop = 0xff23252e;
constexpr argb headerBottom = 0xff17181e;
constexpr argb accent = 0xff6ee4f3;       // slot 1.1
constexpr argb accentLight = 0xffb8f2f9;  // slot 1.3
constexpr argb captionText = 0xff7d8aa0;      // slot 10.1
constexpr argb text = 0xffd4e4ee;         // slot 22.1
constexpr argb alert = 0xffff4c4c;        // slot 11.1
constexpr argb modTop = 0xff111114;       // slot 19.1
constexpr argb modBottom = 0xff0c0c0f;    // slot 17.1
constexpr argb modHeaderTop = 0xff202129; // slot 16.1
constexpr argb modHeaderBottom = 0xff16171d;
constexpr argb fieldTop = 0xff0a0c13;     // slot 5.2
constexpr argb fieldBottom = 0xff141419;  // slot 6.1
constexpr argb barTop = 0xff1b1c23;
constexpr argb barBottom = 0xff0e0e12;
constexpr argb capTop = 0xff434653;       // slider thumb cap
constexpr argb capBottom = 0xff1c1d24;
constexpr argb schematicInk = 0xffb8c7e4;
constexpr argb cursorBadge = 0xffc6e65a;  // the removal cursor's badge
constexpr argb cursorInk = 0xff101014;
} // namespace Art
} // namespace Palette

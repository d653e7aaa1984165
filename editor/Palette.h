#pragma once

#include <juce_graphics/juce_graphics.h>

// Every fixed colour of the window and the preset browser, named by what it paints. White and
// black at some alpha are written where they are used.
namespace Palette
{
// Accents.
inline const juce::Colour accent (0xffff9944);          // open category, current preset, check badge
inline const juce::Colour favourite (0xffff6b6b);       // hearts of favourite presets
inline const juce::Colour activeSlot (0xffffb347);      // the lit A/B letter, the type keys' amber
inline const juce::Colour aboutAccent (0xff7abec1);     // the About card's border, divider, glow, link

// Surfaces, darkest first.
inline const juce::Colour meterTrack (0xff111111);      // the top-bar meter's empty bar
inline const juce::Colour checkMark (0xff121212);       // the check inside the current preset's badge
inline const juce::Colour listShadeBottom (0xff0f0f0f); // the preset list's shade, at its foot
inline const juce::Colour menuHeader (0xff151515);      // the category menu's header band
inline const juce::Colour panelBlack (0xff1a1a1a);      // About card, dialogs, scroll bar ground, shade top
inline const juce::Colour selectorBar (30, 30, 30);     // the preset name's bar
inline const juce::Colour menuBackground (31, 31, 31);  // the category menu
inline const juce::Colour currentRow (0xff1f1f1f);      // the current preset's row, not highlighted
inline const juce::Colour categoryHighlightRight (0xff252525); // highlighted category, right end
inline const juce::Colour presetHighlightRight (0xff262626);   // highlighted preset, right end
inline const juce::Colour controlGrey (0xff2a2a2a);     // text buttons, text fields, scroll track, slot off
inline const juce::Colour rowHighlightLeft (0xff2d2d2d); // highlighted row in both menus, left end
inline const juce::Colour dialogButton (0xff3a3a3a);    // the dialogs' buttons
inline const juce::Colour popupMenu (62, 64, 66);       // the oversampling box's drop-down
inline const juce::Colour dialogOutline (0xff444444);   // the dialogs' border
inline const juce::Colour activeSlotButton (0xff4a4a4a); // the A/B button of the slot in use
inline const juce::Colour textFieldOutline (0xff555555);
inline const juce::Colour listBackground (77, 77, 77);  // the preset list

// Greys for text and icons.
inline const juce::Colour disabledText (0xff666666);    // disabled icons, the build line
inline const juce::Colour secondaryText (0xff888888);   // labels, a focused text field's outline
} // namespace Palette

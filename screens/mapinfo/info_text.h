// One text of the map's information panels and balloons, drawn into its font prim: glyphs of
// 20 x 20, outline colour slot 18, the colour slot and anchor given, narrowed to the fit width
// when wider (a fit of 0: no limit). Main thread only.
#pragma once

class CPrimFont;

// Hides the prim for a null or empty text or without the text layout. Returns the text's drawn
// width (0 when hidden).
float DrawInfoText(CPrimFont* prim, const char* text, float px, float py, int colour, float fit, int anchor);

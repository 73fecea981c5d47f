// The large-glyph text renderer as the captions ask for it: the big-glyph cache's third label
// group (two labels of up to ten glyphs) under the shared text layout.
#pragma once

class CPrimFont;

// Draws a short text (at most 20 bytes, at most 10 glyphs) in display font 0 or 1 (other values
// use 0) into the prim with the shared layout; the glyphs drawn, 0 when the renderer does not
// exist or the glyphs are not loaded yet.
int DrawLargeGlyphText(int font, CPrimFont* prim, const char* text);

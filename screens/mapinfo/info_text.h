// One text of the map's information panels and balloons, drawn into its font prim: glyphs of
// 20 x 20, outline colour slot 18, the colour slot and anchor given, narrowed to the fit width
// when wider (a fit of 0: no limit). Main thread only.
#pragma once

#include <cstddef>
#include <span>

#include "ui/prims/prim_stretch.h"

// Hides the prim for a null or empty text or without the text layout. Returns the text's drawn
// width (0 when hidden).
float DrawInfoText(CPrimFont* prim, const char* text, float px, float py, int colour, float fit, int anchor);

// A window's text prims filled in order by one draw: Begin hides them all and starts at the
// first; each Draw takes the next prim, and once they are used up draws nothing.
class CInfoTextRun {
public:
    void Begin(std::span<CPrimFont> prims);
    float Draw(const char* text, float px, float py, int colour, float fit, int anchor);
    [[nodiscard]] std::size_t Used() const { return next_; }

private:
    std::span<CPrimFont> prims_;
    std::size_t next_ = 0;
};

/*
 * Clips the caller's text to a bounded copy and requests it from the big-glyph cache, returning 0
 * for null arguments or an unready renderer.
 */
#include "text/large_glyphs.h"

#include <cstddef>

#include "text/big5_text.h"
#include "text/font_big_glyphs.h"

namespace {

constexpr std::size_t kTextLimit = 20;

}  // namespace

int DrawLargeGlyphText(int font, CPrimFont* prim, const char* text) {
    if (prim == nullptr || text == nullptr || !IsTextRendererReady()) return 0;
    char bounded[kTextLimit + 1] = {};
    (void)CopyBig5Text(bounded, sizeof bounded, text, kTextLimit);  // never inside a character
    return RequestBigString(font == 1 ? 1 : 0, prim, bounded, 0.0f);
}

/*
 * Draws single texts into font prims through the one text layout, which is set up again for each
 * text. CInfoTextRun hands out a window's prims in call order, so Begin must come before the first
 * Draw of a pass.
 */
#include "screens/mapinfo/info_text.h"

#include <algorithm>

#include "text/font_layout.h"
#include "ui/prims/prim_stretch.h"

float DrawInfoText(CPrimFont* prim, const char* text, float px, float py, int colour, float fit, int anchor) {
    CTextLayout* layout = GetTextLayout();
    if (prim == nullptr) return 0.0f;
    if (layout == nullptr || text == nullptr || text[0] == '\0') {
        prim->SetHidden(true);
        return 0.0f;
    }
    constexpr float kInfoGlyph = 20.0f;
    constexpr int kInfoOutline = 18;
    layout->Init(px, py, kInfoGlyph, kInfoGlyph, colour, kInfoOutline);
    layout->anchor = anchor;
    STextSize size;
    (void)layout->Measure(text, &size);
    prim->SetHidden(false);
    (void)layout->Draw(prim, text, fit);
    // The width after narrowing: a text measuring 130 with a fit of 100 returns 100.
    return fit > 0.0f ? std::min(size.width, fit) : size.width;
}

void CInfoTextRun::Begin(std::span<CPrimFont> prims) {
    prims_ = prims;
    next_ = 0;
    for (CPrimFont& prim : prims_) prim.SetHidden(true);
}

// An empty text still uses up a prim, which DrawInfoText hides.
float CInfoTextRun::Draw(const char* text, float px, float py, int colour, float fit, int anchor) {
    if (next_ >= prims_.size()) return 0.0f;
    return DrawInfoText(&prims_[next_++], text, px, py, colour, fit, anchor);
}

// Probes of every text a frame draws, read from the frame's glyph records: a text laid out wider
// than the box it is drawn in is drawn with proportionally narrower glyphs, so a glyph narrower
// than it is high is a squeezed text, whoever drew it (a caption row, a list's column header, a
// button's caption).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "text/font_draw_list.h"
#include "text/font_layout.h"

namespace zorel::glyphs {

// A glyph narrower than this part of its height is squeezed (a glyph at its size is as wide as
// high; a pixel lost to rounding on a small text is not a squeeze a player sees).
inline constexpr float kSqueezedWidth = 0.9f;

// One run of squeezed glyphs on one line of one text.
struct SSqueezedText {
    float x = 0.0f;
    float y = 0.0f;
    float height = 0.0f;
    float ratio = 1.0f;  // the glyphs' width over their height
    int glyphs = 0;
};

// The frame's glyph records start on a cleared buffer, so the few bytes between one text's records
// and the next (each text's records start on a 16-byte boundary) read as no record. Called before
// the frame draws.
inline void ClearGlyphRecords() {
    const CTextDrawList* list = GetTextDrawList();
    if (list == nullptr) return;
    const SDrawListPartition& records = list->RecordPartition(0);
    if (records.base != nullptr) std::memset(records.base, 0, records.capacity);
}

// The squeezed runs among the frame's glyph records drawn from the font's pages (icons within a
// text keep their own shapes and are not read).
[[nodiscard]] inline std::vector<SSqueezedText> FindSqueezedTexts() {
    std::vector<SSqueezedText> found;
    const CTextDrawList* list = GetTextDrawList();
    CTextLayout* layout = GetTextLayout();
    if (list == nullptr || layout == nullptr) return found;
    std::vector<const vhgl::S_DX9_GD_TEX_CTX*> pages;
    for (int i = 0; i < kFontPageCount; ++i) {
        if (const auto* page = layout->Page(i); page != nullptr) pages.push_back(page);
    }
    const SDrawListPartition& partition = list->RecordPartition(0);
    if (partition.base == nullptr) return found;
    SSqueezedText run;
    float lastX = 0.0f;
    const auto close = [&] {
        if (run.glyphs > 0) found.push_back(run);
        run = SSqueezedText{};
    };
    for (std::size_t at = 0; at + sizeof(SGlyphRecord) <= partition.fill;) {
        SGlyphRecord r;
        std::memcpy(&r, partition.base + at, sizeof r);
        if (std::find(pages.begin(), pages.end(), r.texture) == pages.end()) {
            close();
            at += alignof(SGlyphRecord);
            continue;
        }
        at += sizeof r;
        const float w = r.x1 - r.x0;
        const float h = r.y1 - r.y0;
        if (h < 4.0f || w >= h * kSqueezedWidth) {
            close();
            continue;
        }
        const float ratio = w / h;
        if (run.glyphs > 0 && (r.y0 != run.y || std::fabs(ratio - run.ratio) > 0.01f || r.x0 < lastX)) close();
        if (run.glyphs == 0) run = SSqueezedText{r.x0, r.y0, h, ratio, 0};
        ++run.glyphs;
        lastX = r.x0;
    }
    close();
    return found;
}

[[nodiscard]] inline std::string DescribeSqueezedTexts(const std::vector<SSqueezedText>& texts) {
    std::string out;
    for (const SSqueezedText& t : texts) {
        out += "  " + std::to_string(t.glyphs) + " glyphs at " + std::to_string(static_cast<int>(t.x)) + ", " +
               std::to_string(static_cast<int>(t.y)) + " (size " + std::to_string(static_cast<int>(t.height)) +
               ") drawn at " + std::to_string(static_cast<int>(t.ratio * 100.0f + 0.5f)) + "% of their width\n";
    }
    return out;
}

}  // namespace zorel::glyphs

// What the hero-story chart queues each frame: the screen behind it, the lines and cards under
// fade 1, the edge masks, then the row headers, the scroll arrows, the information panel and the
// minimap under fade 2; around a story or film entry the full-screen cover first.
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "app/app_main.h"
#include "app/ui_colors.h"
#include "data/content_ids.h"
#include "data/force_color.h"
#include "setup/hero_chart_prims.h"
#include "setup/hero_chart_sprites.h"
#include "setup/hero_chart_win.h"
#include "setup/scenario_info.h"
#include "sound/sound_entry.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/rsc_station.h"
#include "ui/system/fade_filter.h"

namespace {

constexpr float kHeroChartFadeSpeed = 1.0f / 24.0f;
constexpr int kClearingSound = 145;
constexpr int kOpeningSound = 11;
constexpr int kCaptionColour = 7;
constexpr int kPanelColour = 9;
constexpr int kOutlineColour = 18;
constexpr unsigned kNoForceColour = 69;
constexpr int kPortraitFrame = 20;
constexpr int kSeal = 21;
constexpr int kBurst = 25;
constexpr int kHoveredPlayFrame = 26;
constexpr int kCaptionBar = 34;
constexpr int kStoryMark = 37;
constexpr int kNormalPlayFrame = 48;
constexpr int kNormalStoryIcon = 53;
constexpr int kNormalFilmIcon = 58;

using Pack = const vhgl::CDX9TexContext*;

struct SBox {
    float x, y, width, height;
};

void Queue(CPrim* first, std::size_t bytes) {
    // Without a draw context the prims are still filled in but nothing is queued.
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(first, bytes, kDrawKeyDefault);
}

// Queues the prims from first to last inclusive, which lie one after the other.
template <class First, class Last>
void QueueSpan(First* first, Last* last) {
    // Hands over one run of bytes, from the start of the first prim to the end of the last.
    // Whatever the structure holds between the two goes along, hidden prims included, so the order
    // of the members is the order of drawing, and a member added in between must itself be a prim.
    const auto* begin = reinterpret_cast<const std::byte*>(first);
    const auto* end = reinterpret_cast<const std::byte*>(last) + sizeof(Last);
    Queue(first, static_cast<std::size_t>(end - begin));
}

// Red goes into the lowest byte and alpha into the highest.
std::uint32_t PackColour(const UiColor& c) {
    return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
           static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
}

std::uint32_t White(int alpha) { return WithAlpha(0x00FFFFFFu, static_cast<std::uint32_t>(alpha)); }

// The grey of what is not opened yet, or white, in linear colour with the alpha kept.
std::uint32_t Tint(bool grey, int alpha) {
    const std::uint8_t v = grey ? 100 : 255;
    return PackColour(MakeLinearColor(SrgbColor{v, v, v, static_cast<std::uint8_t>(alpha)}));
}

// Scales about the centre of the box: 96 wide at x 62 with a scale of 0.5 becomes 48 wide at x 86.
SBox Scaled(const SBox& box, float sx, float sy) {
    const float w = box.width * sx;
    const float h = box.height * sy;
    return {box.x + (box.width - w) / 2.0f, box.y + (box.height - h) / 2.0f, w, h};
}

// Sets the sprite, box, colour and visibility together. The prims live on from frame to frame, so
// a call that left one of these out would show what an earlier frame put there.
void PutSprite(CPrimSprt& prim, Pack pack, int n, const SBox& box, std::uint32_t colour = 0xFFFFFFFFu) {
    SetSprtFromRect(&prim, HeroChartSpriteRect(n), pack);
    prim.SetBox({box.x, box.y}, {box.width, box.height});
    prim.colour = colour;
    prim.SetHidden(false);
}

// A portrait of the always-loaded small pack, hidden when it cannot be drawn.
void PutPortrait(CPrimSprt& prim, int face, const SBox& box, std::uint32_t colour) {
    if (!DrawBushouFace(&prim, face, {box.x, box.y}, {box.width, box.height})) {
        prim.SetHidden(true);
        return;
    }
    prim.colour = colour;
    prim.SetHidden(false);
}

// Drops the glyph records and the text pointer besides hiding the prim, so that it no longer
// refers to the text of an earlier layout.
void HideFont(CPrimFont& prim) {
    prim.records = nullptr;
    prim.count = 0;
    prim.text = nullptr;
    prim.SetHidden(true);
}

struct STextStyle {
    float glyph;
    int colour;
    float maxWidth;    // the width a line is narrowed to; 0 wraps instead
    float wrapWidth;   // the width lines are wrapped at
    float lineSpacing;
};

// Lays a text out on a font prim; hidden when there is nothing to draw.
void PutText(CPrimFont& prim, const char* text, float x, float y, const STextStyle& style, int alpha = 255) {
    CTextLayout* layout = GetTextLayout();
    // Hidden before the early returns, so that an empty text or a failed layout removes what the
    // prim showed last frame.
    HideFont(prim);
    if (layout == nullptr || text == nullptr || text[0] == '\0') return;
    // The outline colour is the layout's edge colour only: the chart's texts draw no outline,
    // which at these sizes would bury the light ink under the edge's dark copies.
    layout->Init(x, y, style.glyph, style.glyph, style.colour, kOutlineColour);
    // Only a style with a wrap width switches wrapping on. The panel's description is the one that
    // does, with lines of 500 and no narrowing; the other texts here stay on one line and are
    // narrowed to maxWidth.
    if (style.wrapWidth > 0.0f) {
        layout->wrap = 1;
        layout->boxWidth = style.wrapWidth;
        layout->lineSpacing = style.lineSpacing;
    }
    if (layout->Draw(&prim, text, style.maxWidth) <= 0) return;
    prim.alpha = static_cast<std::uint8_t>(alpha);
    prim.SetHidden(false);
}

// A null pointer given to a %s of snprintf is undefined, so a missing text becomes an empty one.
const char* Text(const char* text) { return text != nullptr ? text : ""; }

// "year<unit>month<unit>" and, with a title, " title".
void FormatScenarioDate(char (&out)[192], int n, bool withTitle) {
    const int year = GetHeroScenarioYear(n);
    // The stored month counts from 0: a stored 0 is written as " 1", padded to two places.
    const int month = GetHeroScenarioMonth(n) + 1;
    if (withTitle) {
        std::snprintf(out, sizeof out, "%3d%s%2d%s %s", year, Text(GetSystemText(kYearUnitText)), month,
                      Text(GetSystemText(kMonthUnitText)), Text(GetScenarioTitle(n)));
    } else {
        std::snprintf(out, sizeof out, "%3d%s%2d%s", year, Text(GetSystemText(kYearUnitText)), month,
                      Text(GetSystemText(kMonthUnitText)));
    }
}

bool IsHovered(int look) { return look == kButtonHovered || look == kButtonPressedHovered || look == kButtonDisabledHovered; }

// One frame of the chart's drawing.
class CHeroChartPainter {
public:
    // The geometry and the scroll position are read once for the whole frame, so that lines,
    // cards, masks and headers agree on where the columns stand. A painter is therefore made anew
    // for each Draw and not kept.
    CHeroChartPainter(CHeroChartWin& win, SHeroChartPrims& prims)
        : win_(win), prims_(prims), pack_(win.parts.pack), geometry_(CurrentHeroChartGeometry()),
          scroll_(GetHeroChartScroll()) {}

    void QueueCover();
    void QueueBackdrop();
    void PrepareMasks();
    // Steps 4 to 7 of the scene: lines, cards, masks, then the frame parts.
    void QueueBody(bool coverShown);

private:
    bool DrawHeroChartLines();
    bool DrawCellLinks(int r, int c);
    void HideCellLines(int r, int c);
    void PlaceEntryButton(int k);
    void DrawHeroChartCard(int k, float x, float y);
    void DrawClearing(int k, float x, float y);
    void DrawOpening(int k, float x, float y);
    void DrawRowHeaders();
    void DrawArrows();
    void DrawPanel(bool coverShown);
    void DrawMinimap();

    CHeroChartWin& win_;
    SHeroChartPrims& prims_;
    Pack pack_;
    SHeroChartGeometry geometry_;
    int scroll_;
};

void CHeroChartPainter::QueueCover() {
    CPrimStretch9& cover = prims_.cover;
    SetStretchFromRect(&cover, HeroChartSpriteRect(45), pack_);
    cover.textureWidth = kHeroChartAtlasWidth;
    cover.textureHeight = kHeroChartAtlasHeight;
    // The sprite is cut into nine parts by hand: corners of 4 texels drawn at 4 pixels, and a
    // middle of 4 by 4 texels that stretches to fill the rest of the screen.
    cover.leftCap = cover.leftTexels = cover.rightCap = cover.rightTexels = 4.0f;
    cover.topCap = cover.topTexels = cover.bottomCap = cover.bottomTexels = 4.0f;
    cover.middleWidth = cover.middleColumnTexels = cover.middleHeight = cover.middleRowTexels = 4.0f;
    cover.scaleFlag = 1;
    cover.SetBox({0.0f, 0.0f}, {static_cast<float>(geometry_.width), static_cast<float>(geometry_.height)});
    cover.SetHidden(false);
    // The fade is queued ahead of the cover so that the cover is drawn under it; the span that
    // follows ends with coverReset.
    Queue(&win_.coverFade, sizeof(win_.coverFade));
    QueueSpan(&prims_.cover, &prims_.coverReset);
}

void CHeroChartPainter::QueueBackdrop() { BackdropPrim::Queue(kDrawKeyDefault); }

// Fills the two strips that lie over the ends of the card band. Each is a cut-out of the backdrop
// with an edge sprite on top, so cards that scroll past the band seem to slip under the
// background. Nothing is queued here: QueueBody does that after the cards, so this has to run
// before it.
void CHeroChartPainter::PrepareMasks() {
    const PrimTexture picture = BackdropPrim::Texture();
    const float w = static_cast<float>(geometry_.width);
    const float h = static_cast<float>(geometry_.height);
    const float top = static_cast<float>(geometry_.BandTop() + 8);
    const SBox strips[2] = {{0.0f, top, 230.0f, 404.0f}, {w - 76.0f, top, 76.0f, 404.0f}};
    const int sprites[2] = {46, 47};
    for (int i = 0; i < 2; ++i) {
        SHeroChartMask& mask = prims_.masks[static_cast<std::size_t>(i)];
        // Without a backdrop picture there is nothing to cut from, and both parts of the strip are
        // hidden.
        if (picture == nullptr) {
            mask.picture.SetHidden(true);
            mask.edge.SetHidden(true);
            continue;
        }
        const SBox& s = strips[i];
        mask.picture.texture = picture;
        // Texture coordinates are the strip's place as a share of the screen, which makes the
        // cut-out line up with the backdrop behind it. On a screen 1280 wide the right strip
        // begins at 1204, so uvLeft is 0.940625.
        mask.picture.uvLeft = s.x / w;
        mask.picture.uvTop = s.y / h;
        mask.picture.uvRight = (s.x + s.width) / w;
        mask.picture.uvBottom = (s.y + s.height) / h;
        mask.picture.colour = 0xFFFFFFFFu;
        mask.picture.SetBox({s.x, s.y}, {s.width, s.height});
        mask.picture.SetHidden(false);
        const SRscSpriteRect row = HeroChartSpriteRect(sprites[i]);
        SetStretchFromRect(&mask.edge, row, pack_);
        mask.edge.textureWidth = row.atlasWidth;
        mask.edge.textureHeight = row.atlasHeight;
        mask.edge.firstCap = mask.edge.firstTexels = 4.0f;
        mask.edge.lastCap = mask.edge.lastTexels = 4.0f;
        // The middle takes what the two caps of 4 leave of the sprite's width.
        mask.edge.middleSize = mask.edge.middleTexels = static_cast<float>(row.width) - 8.0f;
        mask.edge.horizontal = 1;
        mask.edge.scaleFlag = 1;
        mask.edge.SetBox({s.x, s.y}, {s.width, s.height});
        mask.edge.SetHidden(false);
    }
}

// Queues the scene from back to front: lines, their highlights, the cards with their animations,
// the masks, then the frame parts under their own fade. The masks must follow the cards to cover
// them, and the headers and arrows must follow the masks, since they stand on top of the strips.
void CHeroChartPainter::QueueBody(bool coverShown) {
    const bool highlight = DrawHeroChartLines();
    for (SHeroLineSet& set : prims_.lines) QueueSpan(&set.pieces.front(), &set.pieces.back());
    if (highlight)
        for (SHeroLineSet& set : prims_.highlights) QueueSpan(&set.pieces.front(), &set.pieces.back());
    // Each card queues itself from inside this call, so the buttons' order decides which card lies
    // over another.
    for (int k = 0; k < win_.buttonCount; ++k) PlaceEntryButton(k);
    QueueSpan(&prims_.bodyReset, &prims_.masks.back());
    Queue(&win_.frameFade, sizeof(win_.frameFade));
    DrawRowHeaders();
    DrawArrows();
    DrawPanel(coverShown);
    DrawMinimap();
    // The four calls above only fill in prims; this one span queues them all, in the order of the
    // structure's members.
    QueueSpan(&prims_.frame.headers.front(), &prims_.frame.reset);
}

// ---------------------------------------------------------------------------------------------
// Lines

bool CHeroChartPainter::DrawHeroChartLines() {
    bool highlight = false;
    for (int i = 0; i < kHeroChartCells; ++i) {
        // Cells are counted down each column: cell 7 is column 2, row 1.
        const int c = i / kHeroChartRows;
        const int r = i % kHeroChartRows;
        if (win_.chart.ChartCellScenario(r, c) < 0) {
            HideCellLines(r, c);
            continue;
        }
        // The call stands on the left of the || on purpose to the result: on the right it would be
        // skipped once a highlight was found, and the remaining cells would keep last frame's
        // lines.
        highlight = DrawCellLinks(r, c) || highlight;
    }
    return highlight;
}

void CHeroChartPainter::HideCellLines(int r, int c) {
    auto hide = [r](SHeroLineSet& set) {
        // A column's set holds the pieces of all its rows one after the other, so row r owns the
        // run that starts at r * kHeroLinePieces. The highlights keep three such sets per column:
        // column 4 uses sets 12 to 14.
        for (int p = 0; p < kHeroLinePieces; ++p) set.pieces[static_cast<std::size_t>(r * kHeroLinePieces + p)].SetHidden(true);
    };
    hide(prims_.lines[static_cast<std::size_t>(c)]);
    for (int copy = 0; copy < 3; ++copy) hide(prims_.highlights[static_cast<std::size_t>(c * 3 + copy)]);
}

// Draws at most one line for the cell, towards the row of the linked card found first, and answers
// whether that line is highlighted. Links to scenarios that are not shown are dropped before the
// search.
bool CHeroChartPainter::DrawCellLinks(int r, int c) {
    const CHeroChartData& chart = win_.chart;
    int links[2] = {chart.ChartCellLink(r, c, 0), chart.ChartCellLink(r, c, 1)};
    for (int& link : links)
        if (link < 0 || link > 99 || !win_.IsScenarioShown(link)) link = -1;
    int target = -1;
    // Every pass over s walks the later columns in the same way and stops at the first one that
    // holds a linked card, trying link 0 before link 1. Only the pass whose s equals that card's
    // row takes it as the target. With link 0 in row 2 three columns on and link 1 in row 0 of the
    // next column, the walk stops at the next column and the target is row 0.
    for (int s = 0; s < kHeroChartRows && target < 0; ++s) {
        bool ended = false;
        for (int col = c + 1; col < kHeroChartColumns && !ended; ++col) {
            for (int link : links) {
                if (link < 0) continue;
                for (int row = 0; row < kHeroChartRows; ++row) {
                    if (chart.ChartCellScenario(row, col) != link) continue;
                    if (row == s) target = s;
                    ended = true;
                    break;
                }
                if (ended) break;
            }
        }
    }
    // The pieces still hold the last frame's line, so a cell without a target has to hide them.
    if (target < 0) {
        HideCellLines(r, c);
        return false;
    }
    const float ox = static_cast<float>(SHeroChartGeometry::CardX(c, scroll_));
    // The 8 added to the band's top is the origin from which HeroChartLineShape counts its pieces.
    const float oy = static_cast<float>(geometry_.BandTop() + 8);
    auto draw = [&](SHeroLineSet& set, bool open, std::uint32_t colour) {
        const SHeroLineShape shape = HeroChartLineShape(r, target, open);
        for (int p = 0; p < kHeroLinePieces; ++p) {
            CPrimSprt& prim = set.pieces[static_cast<std::size_t>(r * kHeroLinePieces + p)];
            // A straight line uses three pieces and a bent one five; the slots left over are
            // hidden because the whole set is queued.
            if (p >= shape.count) {
                prim.SetHidden(true);
                continue;
            }
            const SHeroLinePiece& piece = shape.pieces[static_cast<std::size_t>(p)];
            PutSprite(prim, pack_, piece.sprite + (open ? 0 : 10),
                      {ox + static_cast<float>(piece.x), oy + static_cast<float>(piece.y), static_cast<float>(piece.width),
                       static_cast<float>(piece.height)},
                      colour);
        }
    };
    draw(prims_.lines[static_cast<std::size_t>(c)], win_.IsChartLinkOpen(r, c, target), 0xFFFFFFFFu);
    // The highlight goes by the card standing in the target row of the very next column, which
    // also supplies the opening counter. In the last column there is no such card and the line
    // stays unlit.
    const int next = c + 1 < kHeroChartColumns ? chart.ChartCellScenario(target, c + 1) : -1;
    const bool lit = next >= 0 && (HasHeroOpenedMark(next) || HasHeroBranchOpenedMark(next));
    for (int copy = 0; copy < 3; ++copy) {
        SHeroLineSet& set = prims_.highlights[static_cast<std::size_t>(c * 3 + copy)];
        if (lit) {
            // Highlights use the open shape whatever the state of the line below them. Copy 0
            // stays at full alpha once it has risen, while copies 1 and 2 fade out again.
            draw(set, true, White(HeroHighlightAlpha(win_.GetEntryOpeningCounter(next), copy)));
        } else {
            for (int p = 0; p < kHeroLinePieces; ++p) set.pieces[static_cast<std::size_t>(r * kHeroLinePieces + p)].SetHidden(true);
        }
    }
    return lit;
}

// ---------------------------------------------------------------------------------------------
// Cards

void CHeroChartPainter::PlaceEntryButton(int k) {
    CHeroChartButton& b = win_.buttons[static_cast<std::size_t>(k)];
    // The position is written into the button itself, so its rectangle follows the scrolling along
    // with the picture.
    b.x = SHeroChartGeometry::CardX(b.chartColumn, scroll_);
    b.y = geometry_.CardY(b.chartRow);
    b.width = kHeroChartCardWidth;
    b.height = kHeroChartCardHeight;
    DrawHeroChartCard(k, static_cast<float>(b.x), static_cast<float>(b.y));
}

void CHeroChartPainter::DrawHeroChartCard(int k, float x, float y) {
    CHeroChartButton& b = win_.buttons[static_cast<std::size_t>(k)];
    SHeroCardPrims& card = prims_.cards[static_cast<std::size_t>(k)];
    if (!b.IsVisible()) {
        // A card out of sight queues nothing and forgets which counter it last sounded at, so its
        // animations can sound again when it returns.
        prims_.clearingSounded[static_cast<std::size_t>(k)] = -1;
        prims_.openingSounded[static_cast<std::size_t>(k)] = -1;
        return;
    }
    const int n = b.scenario;
    const int look = b.GetVisualState();
    const bool additional = IsAdditionalScenarioId(static_cast<std::uint32_t>(n));
    const bool opened = IsHeroScenarioOpened(n, true);
    // The hovered picture is 10 larger but offset by 5 less, so both sizes share the centre of the
    // frame at x + 110, y + 60.
    const SBox picture = IsHovered(look) ? SBox{x + 57.0f, y + 7.0f, 106.0f, 106.0f}
                                                                            : SBox{x + 62.0f, y + 12.0f, 96.0f, 96.0f};
    const SBox frame{x + 50.0f, y, 120.0f, 120.0f};
    if (b.kind == kHeroPlayEntry) {
        // A locked card puts its frame at the bottom and the covering picture over it. Otherwise
        // the order is backing, portrait, then the frame on top. Additional content takes the
        // second way even before it is opened, with its portrait greyed.
        if (!opened && !additional) {
            PutSprite(card.layers[0], pack_, HeroPlayEntryFrame(look), frame);
            PutSprite(card.layers[1], pack_, look == kButtonDisabledHovered ? 36 : 35, picture);
            card.layers[2].SetHidden(true);
        } else {
            PutSprite(card.layers[0], pack_, kPortraitFrame, picture);
            PutPortrait(card.layers[1], b.portrait, picture, Tint(additional && !opened, 255));
            PutSprite(card.layers[2], pack_, HeroPlayEntryFrame(look), frame);
        }
    } else {
        const int icon = HeroStoryEntryIcon(look, b.kind == kHeroFilmEntry, additional);
        PutSprite(card.layers[0], pack_, icon, picture, additional ? Tint(!opened, 255) : 0xFFFFFFFFu);
        // Only the disabled looks have a mark; for the others the layer is hidden, as it may still
        // hold one from an earlier frame.
        const int mark = HeroStoryEntryMark(look);
        if (mark >= 0) {
            PutSprite(card.layers[1], pack_, mark, frame);
        } else {
            card.layers[1].SetHidden(true);
        }
        card.layers[2].SetHidden(true);
    }
    char caption[192];
    if (opened) {
        PutSprite(card.captionBar, pack_, kCaptionBar, {x + 8.0f, y + 120.0f, 204.0f, 24.0f});
        FormatScenarioDate(caption, n, true);
        PutText(card.caption, caption, x + 20.0f, y + 122.0f, {20.0f, kCaptionColour, 180.0f, 0.0f, 0.0f});
    } else {
        card.captionBar.SetHidden(true);
        HideFont(card.caption);
    }
    // While the cleared mark is set the resting seal is held back, since the clearing animation
    // has yet to bring it down. DrawClearing removes the mark at counter 10, after this test, so
    // the resting seal appears from the next draw on.
    if (IsHeroScenarioCleared(n) && !HasHeroClearedMark(n)) {
        PutSprite(card.seal, pack_, kSeal, {x + 129.0f, y + 66.0f, 48.0f, 48.0f});
    } else {
        card.seal.SetHidden(true);
    }
    // The card goes in before its animations, which are thus drawn over it.
    QueueSpan(&card.layers.front(), &card.seal);
    if (b.clearing) {
        DrawClearing(k, x, y);
    } else {
        prims_.clearingSounded[static_cast<std::size_t>(k)] = -1;
    }
    if (b.opening) {
        DrawOpening(k, x, y);
    } else {
        prims_.openingSounded[static_cast<std::size_t>(k)] = -1;
    }
}

void CHeroChartPainter::DrawClearing(int k, float x, float y) {
    CHeroChartButton& b = win_.buttons[static_cast<std::size_t>(k)];
    SHeroCardPrims& card = prims_.cards[static_cast<std::size_t>(k)];
    const int t = b.clearingCounter;
    std::int32_t& sounded = prims_.clearingSounded[static_cast<std::size_t>(k)];
    // The card remembers the counter it drew last, so a second draw at counter 10 does not repeat
    // the sound. The comparison is exact: the mark is removed only if a draw happens at that very
    // count. On quitting the sound is left out, but the mark still goes.
    if (t == kHeroClearingSoundCounter && sounded != t) {
        if (!IsQuitRequested()) (void)PlaySe(kClearingSound, 1.0f);
        SetHeroClearedMark(b.scenario, false);
    }
    sounded = t;
    // The centre of the resting seal, 129 + 24 and 66 + 24, so that the falling copies land where
    // it will stand.
    const float cx = x + 153.0f;
    const float cy = y + 90.0f;
    CPrimSprt* seals[2] = {&card.sealA, &card.sealB};
    for (int copy = 0; copy < 2; ++copy) {
        const SHeroAnimLayer l = HeroClearingSeal(t, copy);
        if (!l.shown) {
            seals[copy]->SetHidden(true);
            continue;
        }
        PutSprite(*seals[copy], pack_, kSeal, Scaled({cx - 24.0f, cy - 24.0f, 48.0f, 48.0f}, l.scaleX, l.scaleY),
                  White(l.alpha));
    }
    const SHeroAnimLayer burst = HeroClearingBurst(t);
    if (!burst.shown) {
        card.burst.SetHidden(true);
    } else {
        SetQuadFromRect(&card.burst, HeroChartSpriteRect(kBurst), pack_);
        const float hw = 36.0f * burst.scaleX;
        const float hh = 22.0f * burst.scaleY;
        const float cs = std::cos(burst.angle);
        const float sn = std::sin(burst.angle);
        // The corners run top left, top right, bottom left, bottom right, as offsets from the
        // centre. They are scaled first and turned afterwards, so the burst keeps its oblong shape
        // as it spins. At counter 30 the half sizes are 108 and 33.
        const SPrimPoint offsets[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
        for (int i = 0; i < 4; ++i) {
            card.burst.corners[i] = {cx + offsets[i].x * cs - offsets[i].y * sn, cy + offsets[i].x * sn + offsets[i].y * cs};
            card.burst.colours[i] = White(burst.alpha);
        }
        card.burst.SetHidden(false);
    }
    QueueSpan(&card.sealA, &card.burst);
}

void CHeroChartPainter::DrawOpening(int k, float x, float y) {
    CHeroChartButton& b = win_.buttons[static_cast<std::size_t>(k)];
    SHeroCardPrims& card = prims_.cards[static_cast<std::size_t>(k)];
    const int t = b.openingCounter;
    std::int32_t& sounded = prims_.openingSounded[static_cast<std::size_t>(k)];
    // The sound plays once at counter 2, guarded by the last drawn counter as in DrawClearing.
    if (t == kHeroOpeningSoundCounter && sounded != t && !IsQuitRequested()) (void)PlaySe(kOpeningSound, 1.0f);
    sounded = t;
    const SHeroOpeningStep step = HeroOpeningStep(t);
    const float g = step.grow;
    // The swelling copies: grown in at full alpha, then swelling and fading.
    const float swell = step.late ? step.expand : g;
    const int swellAlpha = step.late ? step.fadeAlpha : 255;
    // The copies that fade in with the card and then swell away.
    const int riseThenFade = step.late ? step.fadeAlpha : step.riseAlpha;
    const SBox box{x + 62.0f, y + 12.0f, 96.0f, 96.0f};
    const SBox frame{x + 50.0f, y, 120.0f, 120.0f};
    auto& o = card.opening;
    if (b.kind == kHeroPlayEntry) {
        // The prims alternate between what stays and what swells: a backing and portrait that grow
        // to full size and rest there, the same pair swelling, then the normal frame at rest and
        // the hovered frame swelling over it.
        PutSprite(o[0], pack_, kPortraitFrame, Scaled(box, g, g));
        PutPortrait(o[1], b.portrait, Scaled(box, g, g), 0xFFFFFFFFu);
        PutSprite(o[2], pack_, kPortraitFrame, Scaled(box, swell, swell), White(swellAlpha));
        PutPortrait(o[3], b.portrait, Scaled(box, swell, swell), 0xFFFFFFFFu);
        PutSprite(o[4], pack_, kNormalPlayFrame, Scaled(frame, g, g));
        PutSprite(o[5], pack_, kHoveredPlayFrame, Scaled(frame, swell, swell), White(riseThenFade));
    } else {
        const int icon = b.kind == kHeroFilmEntry ? kNormalFilmIcon : kNormalStoryIcon;
        PutSprite(o[0], pack_, icon, Scaled(box, g, g));
        PutSprite(o[1], pack_, icon, Scaled(box, swell, swell), White(swellAlpha));
        PutSprite(o[2], pack_, kStoryMark, Scaled(frame, g, g));
        PutSprite(o[3], pack_, kStoryMark, Scaled(frame, swell, swell), White(riseThenFade));
        // A story or film entry needs four of the prims; the other two are hidden because the span
        // below queues them all.
        o[4].SetHidden(true);
        o[5].SetHidden(true);
    }
    PutSprite(o[6], pack_, kCaptionBar, {x + 8.0f, y + 120.0f, 204.0f, 24.0f}, White(step.riseAlpha));
    char caption[192];
    FormatScenarioDate(caption, b.scenario, true);
    PutText(card.openingCaption, caption, x + 20.0f, y + 122.0f, {20.0f, kCaptionColour, 180.0f, 0.0f, 0.0f},
            step.riseAlpha);
    QueueSpan(&o.front(), &card.openingCaption);
    // Taking both marks off ends the highlight too, as DrawCellLinks lights a line only while one
    // of them is set. The lines of this frame are queued already, so the change shows in the next.
    if (t == kHeroOpeningDoneCounter) {
        SetHeroOpenedMark(b.scenario, false);
        SetHeroBranchOpenedMark(b.scenario, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Frame parts

void CHeroChartPainter::DrawRowHeaders() {
    const CHeroChartButton* focused = win_.GetFocusedButton();
    // With nothing focused the row is -1, which matches no header, and all three are drawn in
    // their normal form.
    const int focusedRow = focused != nullptr ? focused->rowIndex : -1;
    const SHeroHeaderGlow glow = HeroHeaderGlow(win_.frameCounter);
    for (int r = 0; r < kHeroChartRows; ++r) {
        const SHeroHeaderSprites sprites = HeroHeaderSprites(r);
        const SBox box{42.0f, static_cast<float>(geometry_.CardY(r)), 180.0f, 144.0f};
        // Each row has three prims: the header itself, the steady glow and the pulsing glow. A row
        // without the focus hides the last two.
        CPrimSprt* prims = &prims_.frame.headers[static_cast<std::size_t>(r * 3)];
        if (r != focusedRow) {
            PutSprite(prims[0], pack_, sprites.normal, box);
            prims[1].SetHidden(true);
            prims[2].SetHidden(true);
            continue;
        }
        PutSprite(prims[0], pack_, sprites.focused, box);
        PutSprite(prims[1], pack_, sprites.glow, box, White(glow.steadyAlpha));
        PutSprite(prims[2], pack_, sprites.glow, Scaled(box, glow.pulseScale, glow.pulseScale), White(glow.pulseAlpha));
    }
}

void CHeroChartPainter::DrawArrows() {
    const float y = static_cast<float>(geometry_.BandTop() + 176);
    CPrimSprt& left = prims_.frame.arrows[0];
    CPrimSprt& right = prims_.frame.arrows[1];
    // An arrow is shown only while there is something left to scroll to on its side.
    if (scroll_ > 0) {
        PutSprite(left, pack_, 29, {206.0f, y, 48.0f, 68.0f});
    } else {
        left.SetHidden(true);
    }
    if (scroll_ < win_.maxScroll) {
        PutSprite(right, pack_, 30, {static_cast<float>(geometry_.width - 90), y, 48.0f, 68.0f});
    } else {
        right.SetHidden(true);
    }
}

void CHeroChartPainter::DrawPanel(bool coverShown) {
    SHeroChartFrameParts& f = prims_.frame;
    const CHeroChartButton* focused = win_.GetFocusedButton();
    const SHeroPanelLayout layout = HeroPanelLayout(geometry_.width, geometry_.height);
    const int n = focused != nullptr ? focused->scenario : -1;
    const bool opened = focused != nullptr && IsHeroScenarioOpened(n, true);
    // An additional scenario that is not opened yet still shows its portrait, provided it is valid
    // and no cover lies over the chart. Its texts stay hidden by the test further down.
    const bool additionalFace = !coverShown && focused != nullptr &&
                                IsAdditionalScenarioId(static_cast<std::uint32_t>(n)) && IsHeroScenarioValid(n);
    // Both flags are false without a focused button, so the pointer is not followed when it is
    // null.
    const int face = opened || additionalFace ? focused->portrait : -1;
    // The portrait is made of several sprites, and a failed draw hides them all together.
    if (face < 0 || !DrawBushouFaceEx(f.portrait.data(), face, 0, false, true, false, layout.portraitX, layout.portraitY,
                                      layout.portraitWidth, layout.portraitHeight)) {
        for (CPrimSprt& p : f.portrait) p.SetHidden(true);
    }
    // The texts belong to opened play entries only; a story or film entry may show a portrait but
    // no text. The first half of the test also covers a missing focus, so the kind is read only
    // from a real button.
    if (!opened || focused->kind != kHeroPlayEntry) {
        HideFont(f.date);
        HideFont(f.title);
        HideFont(f.officer);
        f.rule.SetHidden(true);
        HideFont(f.description);
        return;
    }
    const float tx = static_cast<float>(layout.textX);
    const float ty = static_cast<float>(layout.textY);
    char date[192];
    FormatScenarioDate(date, n, false);
    PutText(f.date, date, tx + 4.0f, ty, {28.0f, kPanelColour, 126.0f, 0.0f, 0.0f});
    PutText(f.title, GetScenarioTitle(n), tx + 144.0f, ty, {28.0f, kPanelColour, 112.0f, 0.0f, 0.0f});
    PutText(f.officer, GetBushouName(focused->officer), tx + 420.0f, ty, {28.0f, kPanelColour, 112.0f, 0.0f, 0.0f});
    SetPanelFrame(&f.rule, {tx, ty + 30.0f}, static_cast<float>(layout.textWidth));
    f.rule.SetHidden(g_RscStationTable == nullptr);
    PutText(f.description, GetScenarioExplanation(n), tx + 32.0f, ty + 36.0f, {20.0f, kPanelColour, 0.0f, 500.0f, 6.0f});
}

void CHeroChartPainter::DrawMinimap() {
    SHeroChartFrameParts& f = prims_.frame;
    const CHeroChartButton* focused = win_.GetFocusedButton();
    const int n = focused != nullptr ? focused->scenario : -1;
    // The minimap needs an opened scenario but, unlike the panel's texts, any kind of entry will
    // do.
    if (focused == nullptr || !IsHeroScenarioOpened(n, true)) {
        f.minimap.SetHidden(true);
        for (SHeroChartFrameParts::City& city : f.cities) {
            city.dot.SetHidden(true);
            city.outline.SetHidden(true);
        }
        f.marker.first.SetHidden(true);
        f.marker.second.SetHidden(true);
        // Set back to the start, so that the pulse begins afresh the next time a home city is
        // shown.
        win_.markerCounter = 0;
        return;
    }
    const SHeroPanelLayout layout = HeroPanelLayout(geometry_.width, geometry_.height);
    const float mx = static_cast<float>(layout.minimapX);
    const float my = static_cast<float>(layout.minimapY);
    PutSprite(f.minimap, pack_, 31, {mx, my, 220.0f, 152.0f});
    for (int i = 0; i < kHeroMinimapCities; ++i) {
        const SHeroMinimapPoint p = kHeroMinimapCityPoints[static_cast<std::size_t>(i)];
        const SBox dot{mx + static_cast<float>(p.x), my + static_cast<float>(p.y), 8.0f, 8.0f};
        const int colour = GetHeroScenarioCityColor(n, i);
        SHeroChartFrameParts::City& city = f.cities[static_cast<std::size_t>(i)];
        PutSprite(city.dot, pack_, 32, dot,
                  PackColour(GetForceColor(colour >= 0 ? static_cast<unsigned>(colour) : kNoForceColour, 255)));
        PutSprite(city.outline, pack_, 33, dot);
    }
    const int home = GetHeroScenarioCity(n);
    // A home outside the table of 60 points gets no marker, which also guards the lookup below.
    if (home < 0 || home >= kHeroMinimapCities) {
        f.marker.first.SetHidden(true);
        f.marker.second.SetHidden(true);
        win_.markerCounter = 0;
        return;
    }
    const SHeroMinimapPoint p = kHeroMinimapCityPoints[static_cast<std::size_t>(home)];
    // The 4 added each way moves from the corner of the 8 by 8 dot to its centre: city 0 at 185,
    // 12 pulses around 189, 16 of the minimap.
    DrawMinimapPulse(&f.marker, {mx + static_cast<float>(p.x) + 4.0f, my + static_cast<float>(p.y) + 4.0f},
                     win_.markerCounter);
    // The pulse advances with each draw in steps of 2, going from 58 back to 0, so one round takes
    // 30 draws.
    win_.markerCounter = (win_.markerCounter + 2) % 60;
}

}  // namespace

void StartHeroChartFade(CPrimTransparencyAnime& fade, bool in) {
    fade.speed = kHeroChartFadeSpeed;
    // Only a fade in sets its starting point. A fade out goes on from the present alpha, so
    // turning round halfway does not make the picture jump.
    if (in) fade.alpha = 0.0f;
    fade.state = in ? CPrimTransparencyAnime::kFadingIn : CPrimTransparencyAnime::kFadingOut;
}

void CHeroChartWin::Draw() {
    if (prims == nullptr) return;
    CHeroChartPainter painter(*this, *prims);
    // What is drawn follows previousState, and a state not listed draws nothing. The fades are
    // stepped here, so they move on once per draw and only in the states that use them.
    switch (previousState) {
        case 1:
        case 2:
        case 5:
        case 6:
        case 7:
        case 8:
            bodyFade.Step();
            frameFade.Step();
            // Queued ahead of the backdrop, so that the backdrop fades together with the lines and
            // cards.
            Queue(&bodyFade, sizeof(bodyFade));
            painter.QueueBackdrop();
            painter.PrepareMasks();
            painter.QueueBody(false);
            break;
        case 3:
            bodyFade.Step();
            frameFade.Step();
            coverFade.Step();
            painter.QueueCover();
            painter.QueueBackdrop();
            painter.PrepareMasks();
            // In this state the fade comes after the backdrop, which therefore stays out of it
            // while the chart's body fades over the cover.
            Queue(&bodyFade, sizeof(bodyFade));
            painter.QueueBody(true);
            break;
        case 4:
            // The cover alone, still fading while the entry's story or film is shown.
            coverFade.Step();
            painter.QueueCover();
            break;
        default: break;
    }
}

/*
 * Turns game values into positions, sprite numbers, colours and text on prims that the caller
 * owns; nothing is kept between calls. A skill value passes through GetSkillPlateLook, which picks
 * the plate sprite and the text colour slot together, and the shared text layout is set up before
 * the label is drawn from it. The two header plates differ by their sprite lists alone and share
 * one painter. The entry points test g_RscStationTable before painting and hide prims when it is
 * null.
 */
#include "ui/sprites/plate_painters.h"

#include <algorithm>

#include "rules/bushou_skills.h"
#include "text/data_format.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr int kSkillCount = 30;

// Works through the four parts in role order: left plate, left mask, right plate, right mask. ids
// must follow the same order, since odd positions are treated as masks.
void PaintHeaderPlate(SHeaderPlatePrims* prims, const SPrimPoint& position, const RSC_SPRITE_ID ids[4]) {
    CPrimStretch3* parts[4] = {&prims->leftPlate, &prims->leftMask, &prims->rightPlate, &prims->rightMask};
    for (int i = 0; i < 4; ++i) {
        if (g_RscStationTable == nullptr) {
            HidePrims(parts[i]);
            continue;
        }
        // The right half starts 370 units further on, exactly the width of the left half, so the
        // two meet without a gap.
        const SPrimPoint at{position.x + (i < 2 ? 0.0f : 370.0f), position.y + 11.0f};
        // The paint call stands first in the condition so that it runs for plates too; the index
        // test then picks out the masks, which get the mask-writing blend after a successful
        // paint.
        if (PaintStretch3(parts[i], ids[i], at, {370.0f, GetSpriteSize(ids[i]).y}, 88.0f, 4.0f, 64.0f, true) &&
            i % 2 == 1) {
            parts[i]->SetBlendIndex(kBlendMaskWrite);
        }
    }
}

}  // namespace

// Levels fall into the bands up to 0, 1-4, 5-8 and 9 or more: level 4 gives plate 267 with slot
// 13, level 5 gives 268 with slot 15. An unknown skill (-1) looks like level 0.
SSkillPlateLook GetSkillPlateLook(int level) {
    if (level <= 0) return {266, 12};
    if (level <= 4) return {267, 13};
    if (level <= 8) return {268, 15};
    return {269, 9};
}

// A triangle wave over 60 counts: counter 45 folds back to 15, and 15 * 255 / 30 gives 127. The
// counter must not be negative, because the remainder would be negative too and wrap in the
// unsigned cast.
std::uint32_t GetSkillHighlightAlpha(int counter) {
    const int c = counter % 60;
    return static_cast<std::uint32_t>((c < 30 ? c : 60 - c) * 255 / 30);
}

void DrawSkillLevelPlate(CPrimStretch3* plate, const SPrimPoint& position, float width, const SPrimPoint& textPosition,
                         float textSize, CPrimFont* label, const CBushou* officer, int skill, float scale, float alpha,
                         CPrimSprt* highlight, int counter) {
    if (g_RscStationTable == nullptr) return HidePrims(plate);
    const bool known = officer != nullptr && skill >= 0 && skill < kSkillCount;
    // The range test guards this lookup; -1 stands for no level and leads to the lowest plate and
    // a name without a number.
    const int level = known ? GetBushouSkillValue(officer, skill, false) : -1;
    const SSkillPlateLook look = GetSkillPlateLook(level);
    CTextLayout* layout = GetTextLayout();
    if (layout != nullptr) {
        layout->Init(textPosition.x, textPosition.y, textSize, textSize, look.textSlot, 18);
        layout->anchor = kAnchorTopCentre;
    }
    // scale changes the plate's size but not its position or the 16-unit end arguments.
    const SPrimPoint size{width * scale, 24.0f * scale};
    // alpha is expected within 0-1 (0.5 gives 127); the same byte fades the plate here and the
    // label at the end.
    const auto alphaByte = static_cast<std::uint32_t>(alpha * 255.0f);
    if (PaintStretch3(plate, look.plate, position, size, 16.0f, 16.0f, 16.0f, true)) {
        plate->colour = WithAlpha(plate->colour, alphaByte);
    }
    if (highlight != nullptr) {
        // A negative counter switches the highlight off, which also keeps it out of
        // GetSkillHighlightAlpha.
        if (counter < 0) {
            HidePrims(highlight);
        } else {
            highlight->SetHidden(false);
            // The highlight repeats the plate's own sprite over the same rectangle, so adding it
            // brightens the plate in its level colour.
            SetPrimSpriteRect(g_RscStationTable, highlight, look.plate, position, size);
            highlight->SetBlendIndex(kBlendAdditive);
            highlight->colour = WithAlpha(highlight->colour, GetSkillHighlightAlpha(counter));
        }
    }
    if (label == nullptr) return;
    // The clamp keeps the name lookup within 0-29 even for a skill that failed the range test
    // above.
    const char* name = GetSkillName(std::clamp(skill, 0, kSkillCount - 1));
    char text[10] = {};
    // The name is cut at a character boundary so that the level always fits behind it whole.
    if (level >= 1) {
        (void)FormatDataText(text, sizeof text, "%s%d", {name, level});
    } else {
        (void)FormatDataText(text, sizeof text, "%s", {name});
    }
    if (layout != nullptr) (void)layout->Draw(label, text, 0.0f);
    label->alpha = static_cast<std::uint8_t>(alphaByte);
}

void DrawKoushouHeaderPlate(SHeaderPlatePrims* prims, const SPrimPoint& position) {
    // Ordered by role, not by number: 711 is the right plate and 710 its mask, so sorting the list
    // would swap them.
    static constexpr RSC_SPRITE_ID kIds[4] = {708, 709, 711, 710};
    PaintHeaderPlate(prims, position, kIds);
}

void DrawBattleGunzeiHeaderPlate(SHeaderPlatePrims* prims, const SPrimPoint& position) {
    static constexpr RSC_SPRITE_ID kIds[4] = {771, 772, 774, 773};
    PaintHeaderPlate(prims, position, kIds);
}

// Lays a second sprite over the full bar from the split point to the right end. With split 0.25 it
// starts 105 units in and is 315 wide.
void DrawKoushouBalanceBar(SBalanceBarPrims* prims, const SPrimPoint& position, float split, float marker) {
    if (g_RscStationTable == nullptr) return HidePrims(&prims->bar, &prims->cropped, &prims->marker);
    (void)PaintSprite(&prims->bar, 705, position);
    const SRscSpriteRect* row = FindSpriteRow(706);
    if (row != nullptr) {
        const float rest = std::clamp(1.0f - split, 0.0f, 1.0f);
        prims->cropped.SetHidden(false);
        SetPrimSpriteRect(g_RscStationTable, &prims->cropped, 706, {position.x + 420.0f * split, position.y},
                          {420.0f * rest, GetSpriteSize(706).y});
        // The left texture edge moves in by as many texels as the piece moved in units, so the
        // picture is cropped instead of squeezed. This has to follow SetPrimSpriteRect, whose
        // uvLeft it starts from.
        const float left = prims->cropped.uvLeft;
        prims->cropped.uvLeft = left + 420.0f * split / row->atlasWidth;
    } else {
        HidePrims(&prims->cropped);
    }
    (void)PaintSprite(&prims->marker, 712, {position.x + 420.0f * marker - 6.0f, position.y});
}

// The two sides mirror each other: pips run rightwards from 158 when side is true and leftwards
// from 562 otherwise, so pip 2 sits at 202 or 518. Both pip kinds share the same spots. Counts
// above six show six, and negative counts show none.
void DrawKoushouHeaderPips(SHeaderPipPrims* prims, const SPrimPoint& position, bool side, int first, int second) {
    if (g_RscStationTable == nullptr) return HideKoushouHeaderPips(prims);
    (void)PaintSprite(&prims->emblem, 707, {position.x + (side ? 128.0f : 584.0f), position.y + 74.0f});
    for (int k = 0; k < 6; ++k) {
        const float x = side ? position.x + 158.0f + 22.0f * static_cast<float>(k)
                             : position.x + 562.0f - 22.0f * static_cast<float>(k);
        if (k < first) {
            (void)PaintSprite(&prims->first[k], 713, {x, position.y + 74.0f});
        } else {
            HidePrims(&prims->first[k]);
        }
        if (k < second) {
            (void)PaintSprite(&prims->second[k], 715, {x, position.y + 74.0f});
        } else {
            HidePrims(&prims->second[k]);
        }
    }
}

void HideKoushouHeaderPips(SHeaderPipPrims* prims) {
    HidePrims(&prims->emblem);
    for (int k = 0; k < 6; ++k) HidePrims(&prims->first[k], &prims->second[k]);
}

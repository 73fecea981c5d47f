// Painters that put text or alpha masks with their sprites: the skill plate of the officer
// buttons and command dialogs (name and level on a plate coloured by the level), the two-part
// header plates of the negotiation scene and the battle army window, and the negotiation
// header's balance bar and pips.
#pragma once

#include "ui/sprites/painter_common.h"

class CBushou;

struct SHeaderPlatePrims {
    CPrimStretch3 leftPlate;
    CPrimStretch3 leftMask;
    CPrimStretch3 rightPlate;
    CPrimStretch3 rightMask;
};

struct SBalanceBarPrims {
    CPrimSprt bar;
    CPrimSprt cropped;
    CPrimSprt marker;
};

struct SHeaderPipPrims {
    CPrimSprt emblem;
    CPrimSprt first[6];
    CPrimSprt second[6];
};

// The plate sprite and text colour slot of a skill level (-1 for none).
struct SSkillPlateLook {
    RSC_SPRITE_ID plate;
    int textSlot;
};
[[nodiscard]] SSkillPlateLook GetSkillPlateLook(int level);
// The highlight's alpha byte at the counter (0 at 0 and 60, 255 at 30).
[[nodiscard]] std::uint32_t GetSkillHighlightAlpha(int counter);

// The level is the officer's value of the skill (0-29); none without an officer or for a skill
// of 30 or more. The label gets the skill name, followed by the level from level 1.
void DrawSkillLevelPlate(CPrimStretch3* plate, const SPrimPoint& position, float width, const SPrimPoint& textPosition,
                         float textSize, CPrimFont* label, const CBushou* officer, int skill, float scale, float alpha,
                         CPrimSprt* highlight, int counter);
void DrawKoushouHeaderPlate(SHeaderPlatePrims* prims, const SPrimPoint& position);
void DrawBattleGunzeiHeaderPlate(SHeaderPlatePrims* prims, const SPrimPoint& position);
// Split fraction f, marker fraction g.
void DrawKoushouBalanceBar(SBalanceBarPrims* prims, const SPrimPoint& position, float split, float marker);
void DrawKoushouHeaderPips(SHeaderPipPrims* prims, const SPrimPoint& position, bool side, int first, int second);
void HideKoushouHeaderPips(SHeaderPipPrims* prims);

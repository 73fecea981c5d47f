// The relationship screen's panels around its graph: the chosen officer's
// header, the detail balloon, the speech bubbles, the shortcut buttons, the
// legend and the shading bars at the top and bottom of the screen; and the
// full-screen backdrop of the officer cut-in banner. Each text prim keeps the
// text and colour slot it was last given, for the screen's tests and tooltips.
#pragma once

#include <string>

#include "ui/sprites/flag_painters.h"
#include "ui/sprites/painter_common.h"

struct SSocialText {
    CPrimFont prim;
    std::string text;
    int colour = -1;
};

struct SSocialHeaderPrims {
    CPrimSprt back;
    SForceFlagPrims flag;
    SSocialText name;
    SSocialText city;
    SSocialText totalLabel;
    SSocialText total;
};
// Nothing (all hidden) for an officer id outside 0-1299.
void DrawSocialHeader(SSocialHeaderPrims* prims, int officerId, const SPrimPoint& position);

// The balloon's texts in the order of its rows.
enum SocialBalloonText : int {
    kBalloonName,
    kBalloonCity,
    kBalloonAbilityLabel0,
    kBalloonAbilityLabel1,
    kBalloonAbility0,
    kBalloonAbility1,
    kBalloonAbilityLabel2,
    kBalloonAbilityLabel3,
    kBalloonAbility2,
    kBalloonAbility3,
    kBalloonRelationsTitle,
    kBalloonTotalLabel,
    kBalloonTotal,
    kBalloonSkillLabel,
    kBalloonSkill,
    kBalloonKnownLabel,
    kBalloonKnown,
    kBalloonTimersLabel,
    kBalloonTimer0,
    kBalloonTimer1,
    kBalloonTimer2,
    kBalloonTimer3,
    kBalloonFocusTitle,
    kBalloonTowardLabel,
    kBalloonToward,
    kBalloonFromLabel,
    kBalloonFrom,
    kBalloonBondLabel,
    kBalloonBond,
    kBalloonBondKindLabel,
    kBalloonBondKind,
    kBalloonTextCount
};

struct SSocialBalloonPrims {
    SWinBack9 back;
    SForceFlagPrims flag;
    CPrimStretch3 skillPlate;
    CPrimStretch3 separator;
    CPrimSprt timerMarks[4];
    SSocialText texts[kBalloonTextCount];
};
// Officer ids: the one shown, the one in focus (-1 none) and the one viewing
// (the player's).
void DrawSocialBalloon(SSocialBalloonPrims* prims, int shownId, int focusId, int viewerId, const SPrimPoint& position);
void HideSocialBalloon(SSocialBalloonPrims* prims);
// The value an intimacy row shows at its cap (colour slot 1): 100, or 90 with a
// bond of kind 0, or 80 without a bond.
[[nodiscard]] bool IsSocialIntimacyAtCap(int intimacy, int bondId);

struct SSocialFukidashiPrims {
    CPrimStretch3 bubble;
    SSocialText text;
    CPrimSprt icon;
    CPrimSprt bursts[2];
};
// The counter drives the two bursts beside a speaking officer's icon.
void DrawSocialFukidashi(SSocialFukidashiPrims* prims, const char* text, bool speaking, int counter,
                         const SPrimPoint& position);

struct SSocialShortcutPrims {
    CPrimSprt base;
    CPrimSprt state;
    CPrimSprt mask;
    CPrimSprt portrait;
    SSocialText number;
};
// The state sprite's column of a shortcut state (0-5).
[[nodiscard]] int GetSocialShortcutColumn(int state);
// Slot number from 0; an officer id of 1300 or above is an empty slot showing
// its number.
void DrawSocialShortcut(SSocialShortcutPrims* prims, int slot, int officerId, int state, const SPrimPoint& position);

struct SSocialLegendCell {
    float x;
    float y;
    float width;
    float height;
};
inline constexpr int kSocialLegendCellCount = 33;
extern const SSocialLegendCell g_SocialLegendCells[kSocialLegendCellCount];

struct SSocialLegendPrims {
    SWinBack9 back;
    SSocialText timerLabels[4];
    CPrimSprt timerIcons[4];
    CPrimStretch3 separators[2];
    SSocialText linkLabels[7];
    CPrimSprt linkSamples[7];
    SSocialText markLabels[3];
    CPrimSprt markBase;
    CPrimSprt marks[3];
};
void DrawSocialLegend(SSocialLegendPrims* prims, const SPrimPoint& position);

struct SSocialScreenBarPrims {
    CPrimStretch3 bottom;
    CPrimStretch3 top;
};
void SetSocialScreenBars(SSocialScreenBarPrims* prims);

void SetCutInScreenBack(CPrimSprt* prim, float depth);

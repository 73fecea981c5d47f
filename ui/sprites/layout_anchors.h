// The layout anchors: where each kind of window that sits at a fixed place on the screen puts its
// top-left corner (two give a whole rectangle), worked out from the screen size in effect at the
// time of the call, so that windows hug the edges or stay centred at every resolution. Integer
// divisions truncate toward zero; the "float" anchors compute in single precision and truncate.
#pragma once

#include <cstdint>

struct SAnchor {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const SAnchor&, const SAnchor&) = default;
};

struct SAnchorRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const SAnchorRect&, const SAnchorRect&) = default;
};

// Half of the 5 % of the screen outside a centred 95 % area.
[[nodiscard]] int SideMargin(int screenWidth);
[[nodiscard]] int TopMargin(int screenHeight);

[[nodiscard]] SAnchor GetSelectWinAnchor(bool wide);
[[nodiscard]] SAnchor GetSelectGuideWinAnchor();
[[nodiscard]] SAnchorRect GetCaptionBarRect();
[[nodiscard]] SAnchor GetSystemButtonSetAnchor();
[[nodiscard]] SAnchor GetSelectYouseiWinAnchor();
[[nodiscard]] SAnchor GetSelectShinsetsuWinAnchor();
[[nodiscard]] SAnchorRect GetSelectHenseiWinRect();
[[nodiscard]] SAnchor GetSelectSaibunpaiWinAnchor();
[[nodiscard]] SAnchor GetMainCmdWinAnchor(int a, int b);
[[nodiscard]] SAnchor GetHoumonSideWinAnchor(int width, int b, int c);
[[nodiscard]] SAnchor GetEventHeaderAnchor();
[[nodiscard]] SAnchor GetBattleSceneWinAnchor();
[[nodiscard]] SAnchor GetSelectRengouWinAnchor();
[[nodiscard]] SAnchor GetHeaderWinAnchor();
[[nodiscard]] SAnchor GetSystemButtonWinAnchor(int width);
[[nodiscard]] SAnchor GetBottomLeftWinAnchor(int height);
[[nodiscard]] SAnchor GetBattleHeaderWinAnchor();
[[nodiscard]] SAnchor GetMinimapWinAnchor();
[[nodiscard]] SAnchor GetMainInfoWinAnchor();
[[nodiscard]] SAnchor GetJishouLogWinAnchor();
[[nodiscard]] SAnchor GetBattleJishouLogWinAnchor();
[[nodiscard]] SAnchor GetBattleUnitInfoWinAnchor();
[[nodiscard]] SAnchor GetBattleMinimapWinAnchor();
[[nodiscard]] SAnchor GetBattleMissionInfoAnchor();
[[nodiscard]] SAnchor GetBattleBalloonWinAnchor();
[[nodiscard]] SAnchor GetSocialMenuWinAnchor();
[[nodiscard]] SAnchor GetSocialQueryWinAnchor();
[[nodiscard]] SAnchor GetSocialGuideWinAnchor();
[[nodiscard]] SAnchor GetSocialHeaderAnchor();
[[nodiscard]] SAnchor GetSocialLegendAnchor();
[[nodiscard]] SAnchor GetSocialMinimapAnchor();
// Where the relationship screen's information balloon opens.
[[nodiscard]] SAnchor GetSocialBalloonAnchor();
[[nodiscard]] SAnchor GetMatchPlayerButtonAnchor();
[[nodiscard]] SAnchor GetMatchEnemyButtonAnchor();
[[nodiscard]] SAnchor GetMatchPlayerInfoAnchor();
[[nodiscard]] SAnchor GetMatchEnemyInfoAnchor();
[[nodiscard]] SAnchor GetMatchPlayerParamAnchor();
[[nodiscard]] SAnchor GetMatchEnemyParamAnchor();
// Centred below the 76-unit header band; a dialog taller than the rest goes above it (unclamped).
[[nodiscard]] SAnchor GetDialogAnchor(int width, int height);
[[nodiscard]] SAnchor GetHeroChartMapAnchor();
[[nodiscard]] SAnchor GetHeroChartInfoAnchor();

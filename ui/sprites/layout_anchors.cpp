/*
 * Works out window corners from the current screen width and height and stores nothing, so a
 * caller has to ask again after the screen size changes. Windows at the right or bottom edge
 * subtract their extent and a gap from the screen size, and centred ones halve what is left over.
 * Some anchors take their row from another anchor, so moving that one moves them too.
 */
#include "ui/sprites/layout_anchors.h"

#include "app/screen_settings.h"

namespace {

int W() { return GetScreenWidth(); }
int H() { return GetScreenHeight(); }
float Wf() { return static_cast<float>(GetScreenWidth()); }
float Hf() { return static_cast<float>(GetScreenHeight()); }
int Trunc(float value) { return static_cast<int>(value); }

}  // namespace

// At 1280 the inner area is 1216 and the margin 32; at 1366 they are 1297 and 34, each division
// dropping its fraction.
int SideMargin(int screenWidth) { return (screenWidth - screenWidth * 95 / 100) / 2; }
int TopMargin(int screenHeight) { return (screenHeight - screenHeight * 95 / 100) / 2; }

SAnchor GetSelectWinAnchor(bool wide) { return {(W() - (wide ? 272 : 140)) / 2, H() - 52 - 16}; }
SAnchor GetSelectGuideWinAnchor() { return {W() / 2 - 453, H() - 68}; }
SAnchorRect GetCaptionBarRect() { return {0, 0, 1280, 76}; }
SAnchor GetSystemButtonSetAnchor() { return {W() - 202, 20}; }
SAnchor GetSelectYouseiWinAnchor() { return {16, H() - 56}; }
SAnchor GetSelectShinsetsuWinAnchor() { return {16, H() - 64}; }
SAnchorRect GetSelectHenseiWinRect() { return {16, H() - 28 - 28, 350, 28}; }
SAnchor GetSelectSaibunpaiWinAnchor() { return {16, H() - 100}; }
SAnchor GetMainCmdWinAnchor(int a, int b) { return {18, a + b}; }
SAnchor GetHoumonSideWinAnchor(int width, int b, int c) { return {W() - width - 16, b + c + 4}; }
SAnchor GetEventHeaderAnchor() { return {(W() - 740) / 2, 0}; }
// The middle term runs left to right in integers: 640, then 6, then 3. So y is H - 171, which is
// 549 on a 720-high screen.
SAnchor GetBattleSceneWinAnchor() { return {(W() - 940) / 2, H() - 40 - 128 * 5 / 100 / 2 - 128}; }
SAnchor GetSelectRengouWinAnchor() { return {16, H() - 130}; }
SAnchor GetHeaderWinAnchor() { return {41, 0}; }
SAnchor GetSystemButtonWinAnchor(int width) { return {W() - width - 16, 20}; }
SAnchor GetBottomLeftWinAnchor(int height) { return {23, H() - height - 16}; }
SAnchor GetBattleHeaderWinAnchor() { return {41, 7}; }
SAnchor GetMinimapWinAnchor() { return {W() - 202, H() - 120}; }
// The 186 affects just the x of the anchor asked; its y is 20 for any width, so this row is 72.
SAnchor GetMainInfoWinAnchor() { return {W() - 202, GetSystemButtonWinAnchor(186).y + 52}; }
SAnchor GetJishouLogWinAnchor() { return {25, H() - 200}; }
// Sits 48 above the battle minimap: on a 720-high screen that one is at 572 and this at 524.
SAnchor GetBattleJishouLogWinAnchor() { return {W() - 222, GetBattleMinimapWinAnchor().y - 48}; }
SAnchor GetBattleUnitInfoWinAnchor() { return {0, Trunc(Hf() - 56.0f - 8.0f)}; }
SAnchor GetBattleMinimapWinAnchor() { return {Trunc(Wf() - 140.0f - 39.0f), Trunc(Hf() - 140.0f - 8.0f)}; }
SAnchor GetBattleMissionInfoAnchor() { return {0, Trunc(Hf() - 164.0f - 68.0f)}; }
SAnchor GetBattleBalloonWinAnchor() {
    return {Trunc(Wf() - 186.0f - 16.0f), Trunc(static_cast<float>(GetSystemButtonWinAnchor(186).y) + 48.0f + 4.0f)};
}
SAnchor GetSocialMenuWinAnchor() { return {W() - 212, GetSocialHeaderAnchor().y + 74}; }
SAnchor GetSocialQueryWinAnchor() { return {8, H() - 294}; }
SAnchor GetSocialGuideWinAnchor() { return {(W() - 140) / 2, H() - 68}; }
SAnchor GetSocialHeaderAnchor() { return {16, 0}; }
SAnchor GetSocialLegendAnchor() { return {16, GetSocialHeaderAnchor().y + 78}; }
SAnchor GetSocialMinimapAnchor() { return {W() - 212, H() - 148}; }
// The same point as GetSocialMenuWinAnchor, but with the row written out, so a change to
// GetSocialHeaderAnchor does not reach it.
SAnchor GetSocialBalloonAnchor() { return {W() - 212, 74}; }
SAnchor GetMatchPlayerButtonAnchor() { return {0, 153}; }
SAnchor GetMatchEnemyButtonAnchor() { return {W() - 167, 153}; }
SAnchor GetMatchPlayerInfoAnchor() { return {SideMargin(W()), TopMargin(H()) + 24}; }
// Mirrors the player side: a block 272 wide ends on the right margin, which gives x = 976 at a
// width of 1280.
SAnchor GetMatchEnemyInfoAnchor() { return {W() - SideMargin(W()) - 272, TopMargin(H()) + 24}; }

namespace {

// The row shared by both parameter blocks. For a height of 768, 768 - 168 - 19.2 = 580.8 truncates
// to 580, and 52 less is 528.
int MatchParamY() { return Trunc(Hf() - 128.0f - 40.0f - Hf() * 0.05f * 0.5f) - 52; }

}  // namespace

SAnchor GetMatchPlayerParamAnchor() { return {SideMargin(W()) + 100, MatchParamY()}; }
SAnchor GetMatchEnemyParamAnchor() { return {W() - SideMargin(W()) - 390, MatchParamY()}; }
// On a 720-high screen a height of 400 gives 122 + 76 = 198, while a height of 700 gives -28 + 76
// = 48, inside the band.
SAnchor GetDialogAnchor(int width, int height) { return {(W() - width) / 2, (H() - 76 - height) / 2 + 76}; }
// The test is strict, so a width of exactly 1280 already uses the side margin, 32, and the wider
// offset of the info anchor below.
SAnchor GetHeroChartMapAnchor() { return {W() < 1280 ? 0 : SideMargin(W()), H() - 276}; }
SAnchor GetHeroChartInfoAnchor() { return {W() < 1280 ? W() - 222 : W() - 350, H() - 220}; }

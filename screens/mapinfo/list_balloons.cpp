/*
 * Paints pop-up balloons for list rows: officer balloons built from the officer text columns, and
 * a skill balloon built from the skill texts. A balloon is set up hidden by OpenOnFrame, then
 * given an id and made visible, and its Draw reads everything afresh from that id. Drawing starts
 * by clamping the window's absolute point to the screen, and the parts are placed relative to the
 * clamped point. The two officer balloons share DrawOfficer, whose result tells the wider one
 * whether to add its closeness texts.
 */
#include "screens/mapinfo/list_balloons.h"

#include "app/screen_settings.h"
#include "data/bushou.h"
#include "text/columns/bushou_columns.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr float kListBalloonGlyph = 20.0f;
constexpr int kListBalloonOutline = 18;
constexpr int kListBalloonHeaderColour = 6;
constexpr int kListBalloonValueColour = 7;
constexpr int kListBalloonRight = 6;
constexpr int kListBalloonTextHeight = 20;
// The officer balloon's columns: the name, the line beside the icon, the four figures and the
// closeness.
constexpr int kListBalloonNameColumn = 5;
constexpr int kListBalloonDetailColumn = 112;
constexpr int kListBalloonClosenessColumn = 106;
constexpr std::array<int, 4> kListBalloonFigureColumns{30, 31, 32, 33};
constexpr RSC_SPRITE_ID kListBalloonIcon = static_cast<RSC_SPRITE_ID>(256);
constexpr int kTokugiBalloonCaptionText = 1365;

// A text of the balloon: left-aligned from (x, y), or right-aligned ending at x.
void ListBalloonText(CTextLabel& label, const char* text, int colour, bool right, int x, int y, int fit) {
    label.SetText(text);
    label.glyphSize = kListBalloonGlyph;
    label.colourSlot = colour;
    label.effectColourSlot = kListBalloonOutline;
    label.anchor = right ? kListBalloonRight : 0;
    // A right-aligned text gets a box whose right edge is x: with x = 80 and fit = 30 it runs from
    // 50 to 80.
    label.Draw(0, -1, right ? x - fit : x, y, fit, kListBalloonTextHeight);
}

const char* ListBalloonValue(int column, int officer) {
    return GetBushouColumnValueById(column, officer, nullptr, nullptr);
}

// Sets up a list balloon: id -1 at (0, 0) with its size, on its layer, hidden and taking no input.
void SetUpListBalloon(CCmnWindow& balloon, int width, int height) {
    balloon.SetIdAndRect(-1, SViewRect{0, 0, width, height});
    // The qualified name calls the base version directly, without dispatch to an override. Hiding
    // comes after it, so the balloon ends up hidden whatever the opening did to its state.
    balloon.CCmnWindow::Open();
    balloon.SetActive(false);
    balloon.SetVisible(false);
}

}  // namespace

SViewPoint ClampListBalloonPoint(SViewPoint at, int width, int height) {
    const int screenWidth = GetScreenWidth();
    const int screenHeight = GetScreenHeight();
    // With a screen 1280 wide, a balloon of 328 asked for at x 1000 would need 1000 + 328 + 4 =
    // 1332, so it moves to 948 and ends at 1276.
    if (at.x + width + kListBalloonEdgeGap > screenWidth) at.x = screenWidth - width - kListBalloonEdgeGap;
    if (at.y + height + kListBalloonEdgeGap > screenHeight) at.y = screenHeight - height - kListBalloonEdgeGap;
    return at;
}

void CListBushouBalloon::OpenOnFrame() {
    SetUpListBalloon(*this, kListBushouBalloonWidth, kListBushouBalloonHeight);
    columns = kListBalloonFigureColumns;
}

void CListBushouBalloon::ShowAt(int key, int px, int py) {
    bushouId = key;
    SetVisible(true);
    // The point is kept as asked for. Clamping works on a copy at draw time, so x and y never hold
    // the corrected position.
    x = px;
    y = py;
}

bool CListBushouBalloon::DrawOfficer(int frameWidth, int iconX, int detailX, const SFigureColumns& figures) {
    // A false result means that nothing was queued and drawnAt_ was not renewed, so a caller must
    // not add texts of its own.
    if (!IsVisible() || bushouId < 0 || bushouId >= static_cast<int>(CBushou::kCount)) return false;
    const SViewPoint at = ClampListBalloonPoint(GetAbsolutePosition(*this), width, height);
    // Kept for the derived Draw, whose extra texts must follow the clamped point rather than x and
    // y.
    drawnAt_ = at;
    const auto fx = static_cast<float>(at.x);
    const auto fy = static_cast<float>(at.y);
    SetBalloonFrame(&prims_.frame, {fx, fy}, {static_cast<float>(frameWidth), static_cast<float>(height)});
    DrawBushouForceFlag(&prims_.flag, {fx + 8.0f, fy + 6.0f}, bushouId);
    SetPrimSprite(g_RscStationTable, &prims_.icon, kListBalloonIcon, {fx + static_cast<float>(iconX), fy + 8.0f});
    QueueControlPrims(&prims_);
    ListBalloonText(texts_[0], ListBalloonValue(kListBalloonNameColumn, bushouId), kListBalloonValueColour, false,
                    at.x + 32, at.y + 8, 80);
    ListBalloonText(texts_[1], ListBalloonValue(kListBalloonDetailColumn, bushouId), kListBalloonValueColour, false,
                    at.x + detailX, at.y + 8, 120);
    // Figure i uses labels 2 + 2i and 3 + 2i, so the four figures fill 2 to 9 and leave 10 and 11
    // to the derived balloon. A fifth column would run into those two.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        ListBalloonText(texts_[2 + 2 * i], GetBushouColumnHeader(columns[i]), kListBalloonHeaderColour, false,
                        at.x + figures.headerX[i], at.y + 32, 40);
        ListBalloonText(texts_[3 + 2 * i], ListBalloonValue(columns[i], bushouId), kListBalloonValueColour, true,
                        at.x + figures.valueRight[i], at.y + 32, 30);
    }
    return true;
}

void CListBushouBalloon::Draw() {
    (void)DrawOfficer(kListBushouBalloonWidth, 120, 140, {{8, 88, 168, 248}, {80, 160, 240, 320}});
}

void CListBushouShinkinkanBalloon::Draw() {
    // The shared part has to run first: it checks visibility and officer id and sets drawnAt_,
    // which both texts below use.
    if (!DrawOfficer(kListShinkinkanFrameWidth, 118, 138, {{8, 102, 196, 290}, {80, 174, 268, 362}})) return;
    ListBalloonText(texts_[10], GetBushouColumnHeader(kListBalloonClosenessColumn), kListBalloonHeaderColour, false,
                    drawnAt_.x + 270, drawnAt_.y + 8, 60);
    ListBalloonText(texts_[11], ListBalloonValue(kListBalloonClosenessColumn, bushouId), kListBalloonValueColour,
                    true, drawnAt_.x + 362, drawnAt_.y + 8, 30);
}

void CBushouInfoTokugiBalloon::OpenOnFrame() { SetUpListBalloon(*this, kTokugiBalloonWidth, kTokugiBalloonHeight); }

void CBushouInfoTokugiBalloon::Draw() {
    // The id is tested before any skill text is fetched, so the initial skillId of -1 draws
    // nothing even when the balloon is visible.
    if (!IsVisible() || skillId < 0 || skillId >= kTokugiBalloonSkills) return;
    const SViewPoint at = ClampListBalloonPoint(GetAbsolutePosition(*this), width, height);
    SetBalloonFrame(&frame_, {static_cast<float>(at.x), static_cast<float>(at.y)},
                    {static_cast<float>(kTokugiBalloonWidth), static_cast<float>(kTokugiBalloonHeight)});
    QueueControlPrims(&frame_);
    ListBalloonText(texts_[0], GetSystemText(kTokugiBalloonCaptionText), kListBalloonHeaderColour, false, at.x + 8,
                    at.y + 8, 120);
    ListBalloonText(texts_[1], GetSkillText3(skillId), kListBalloonValueColour, false, at.x + 138, at.y + 8, 240);
    // The description starts at 8 and may be 400 wide, so it ends at 408, 8 short of the frame's
    // 416.
    ListBalloonText(texts_[2], GetSkillDescription(skillId), kListBalloonValueColour, false, at.x + 8, at.y + 32, 400);
}

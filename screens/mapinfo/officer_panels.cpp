/*
 * Resolves an officer id to his record and relation level, and shows the notice of up to two
 * officers whose skill rose. The owner fills officers and skills before the notice opens. Open
 * also shows the shared filter manager, and filterRestarted remembers this so that Close undoes it
 * once. Draw centres the notice on the screen, fills and queues the prims of both rows, then sets
 * up and draws the four markers from the same two arrays. Clear empties the arrays for the next
 * use.
 */
#include "screens/mapinfo/officer_panels.h"

#include <cstddef>

#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/bushou_kao.h"
#include "data/game.h"
#include "rules/address_forms.h"
#include "rules/bushou_skills.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/data_format.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kPanelsOfficerLimit = 1300;
constexpr int kPanelsSkillCount = 30;
constexpr int kPanelsFaceLimit = 1400;
constexpr int kPanelsNameColumn = 5;
constexpr int kPanelsRiseText = 1810;
constexpr float kPanelsGlyph = 20.0f;
constexpr int kPanelsOutline = 18;
constexpr int kPanelsNameColour = 9;
constexpr int kPanelsRiseColour = 6;
constexpr int kPanelsMarkerBytes = 10;

struct SPanelsRect {
    int x, y, w, h;
};
// Rectangles are offsets from the notice's top left corner, and the second officer's row lies 128
// lower in each table. In the first row the plate spans 52 to 140 across and 20 to 128 down, so it
// encloses both the face and the name below it.
constexpr SPanelsRect kPanelsFace[2] = {{56, 24, 80, 80}, {56, 152, 80, 80}};
constexpr SPanelsRect kPanelsPlate[2] = {{52, 20, 88, 108}, {52, 148, 88, 108}};
constexpr SPanelsRect kPanelsName[2] = {{56, 106, 80, 20}, {56, 234, 80, 20}};
constexpr SPanelsRect kPanelsRise[2] = {{291, 64, 20, 20}, {291, 192, 20, 20}};
// Markers 0 and 1 belong to the first officer, 2 and 3 to the second. The gap between a pair runs
// from 270 to 330, and the rise text at 291 to 311 sits in it.
constexpr SPanelsRect kPanelsMarker[4] = {{170, 62, 100, 24}, {330, 62, 100, 24}, {170, 190, 100, 24}, {330, 190, 100, 24}};

SPrimPoint PanelsPoint(int ox, int oy, int dx, int dy) {
    return {static_cast<float>(ox + dx), static_cast<float>(oy + dy)};
}

// A text centred on the middle of its rectangle, or the prim hidden.
void PanelsCentredText(CPrimFont* prim, const char* text, int ox, int oy, const SPanelsRect& r, int colour) {
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || text == nullptr || text[0] == '\0') {
        prim->SetHidden(true);
        return;
    }
    // With a top centre anchor, x has to be the middle of the rectangle: the first name rectangle
    // (x 56, width 80) gives ox + 96. The width is passed to the layout's Draw as well.
    layout->Init(static_cast<float>(ox + r.x + r.w / 2), static_cast<float>(oy + r.y), kPanelsGlyph, kPanelsGlyph,
                 colour, kPanelsOutline);
    layout->anchor = kAnchorTopCentre;
    prim->SetHidden(false);
    (void)layout->Draw(prim, text, static_cast<float>(r.w));
}

}  // namespace

void BushouInfoRef::Update(int officerId) {
    // The id indexes the officer table directly, so the range test has to come first. A rejected
    // id also resets the relation to 11, its initial value, so nothing of the previous officer
    // remains.
    if (officerId < 0 || officerId >= kPanelsOfficerLimit) {
        id = -1;
        record = nullptr;
        relation = 11;
        return;
    }
    id = officerId;
    record = &GetGameData().bushous[static_cast<std::size_t>(officerId)];
    // The player's own officer keeps the level the owner left (the message window sets 11).
    const int player = GetPlayerBushouId();
    if (officerId != player)
        relation = GetBushouRelationLevelById(static_cast<std::uint32_t>(officerId), static_cast<std::uint32_t>(player));
}

void CSkillLvUpWin::Open() {
    SetVisible(true);
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) return;
    manager->SetVisible(true);
    // A part that is not visible is not restarted. The flag below is set only when a manager was
    // found, so without one Close leaves the filter alone.
    if (manager->filterWindow.IsVisible()) manager->filterWindow.OwnOpen(manager->filterWindow);
    if (manager->captionWindow.IsVisible()) manager->captionWindow.OwnOpen(manager->captionWindow);
    filterRestarted = 1;
}

void CSkillLvUpWin::Close() {
    SetVisible(false);
    if (filterRestarted == 0) return;
    // Cleared before the filter is taken down, so a second Close hides just this window and does
    // not close the filter again.
    filterRestarted = 0;
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) return;
    if (manager->filterWindow.IsVisible()) manager->filterWindow.OwnClose(manager->filterWindow);
    if (manager->captionWindow.IsVisible()) manager->captionWindow.OwnClose(manager->captionWindow);
    manager->SetVisible(false);
}

// Faces, plates and markers are not hidden here. The next visible Draw hides them, because it
// finds officer and skill ids of -1.
void CSkillLvUpWin::Clear() {
    for (CPrimFont& text : prims.texts) text.SetHidden(true);
    officers = {-1, -1};
    skills = {-1, -1};
}

void CSkillLvUpWin::Draw() {
    if (!IsVisible()) return;
    // Worked out on each draw, so the notice stays centred if the screen size changes: a width of
    // 1280 gives (1280 - 482) / 2 = 399.
    const int ox = (GetScreenWidth() - kSkillNoticeWidth) / 2;
    const int oy = (GetScreenHeight() - kSkillNoticeHeight) / 2;
    SetDlgWinBack(&prims.back, PanelsPoint(ox, oy, 0, 0),
                  {static_cast<float>(kSkillNoticeWidth), static_cast<float>(kSkillNoticeHeight)}, false);
    for (std::size_t i = 0; i < 2; ++i) {
        const CBushou* record = FindBushou(officers[i]);
        const bool shown = officers[i] >= 0 && officers[i] < kPanelsOfficerLimit && record != nullptr;
        CPrimSprt& face = prims.faces[i];
        CPrimStretch9& plate = prims.plates[i];
        CPrimFont& name = prims.texts[i * 2];
        CPrimFont& rise = prims.texts[i * 2 + 1];
        // The prims persist between draws, so an empty row must hide its four explicitly or the
        // previous officer's would still be queued.
        if (!shown) {
            face.SetHidden(true);
            plate.SetHidden(true);
            name.SetHidden(true);
            rise.SetHidden(true);
            continue;
        }
        const int faceId = GetBushouKaoId(record, 1);
        const SPanelsRect& f = kPanelsFace[i];
        // A face id out of range skips the painter, and a painter that fails has the same effect:
        // the face is hidden while the plate, name and rise text still show.
        const bool drawn = faceId >= 0 && faceId < kPanelsFaceLimit &&
                           DrawBushouFace(&face, faceId, PanelsPoint(ox, oy, f.x, f.y),
                                          {static_cast<float>(f.w), static_cast<float>(f.h)});
        face.SetHidden(!drawn);
        const SPanelsRect& p = kPanelsPlate[i];
        SetPlateSprite(&plate, PanelsPoint(ox, oy, p.x, p.y), {static_cast<float>(p.w), static_cast<float>(p.h)});
        plate.SetHidden(false);
        int key = 0;
        PanelsCentredText(&name, GetBushouColumnValue(kPanelsNameColumn, record, &key, nullptr, kPanelsOfficerLimit), ox,
                          oy, kPanelsName[i], kPanelsNameColour);
        PanelsCentredText(&rise, GetSystemText(kPanelsRiseText), ox, oy, kPanelsRise[i], kPanelsRiseColour);
    }
    QueueControlPrims(&prims);
    for (std::size_t m = 0; m < markers.size(); ++m) {
        const std::size_t slot = m / 2;
        CCmnSkillMarkerString& marker = markers[m];
        const CBushou* record = FindBushou(officers[slot]);
        const int skill = skills[slot];
        // The skill is tested here but not in the loop above, so an officer with an invalid skill
        // keeps his face and name and loses only his two markers.
        if (record == nullptr || officers[slot] >= kPanelsOfficerLimit || skill < 0 || skill >= kPanelsSkillCount) {
            marker.SetVisible(false);
            continue;
        }
        int level = GetBushouSkillValue(record, skill, false);
        // The value read is the level after the rise, so the even marker takes one off: a value of
        // 3 shows 2 and then 3. A value of 1 gives 0 on the even marker, which prints the skill
        // name without a number; a value of 0 stays 0 on both.
        if (m % 2 == 0 && level != 0) --level;
        const SPanelsRect& r = kPanelsMarker[m];
        marker.SetRectAndLevel(r.x, r.y, r.w, r.h, level);
        char text[kPanelsMarkerBytes + 1] = {};
        if (level > 0) {
            (void)FormatDataText(text, sizeof text, "%s%d", {GetSkillName(skill), level});
        } else {
            (void)FormatDataText(text, sizeof text, "%s", {GetSkillName(skill)});
        }
        marker.SetText(text);
        marker.UpdateLevelColour();
        // Parent and layer are set again on each draw, so the markers keep to this window's
        // current layer.
        marker.parent = this;
        marker.layer = layer;
        marker.SetVisible(true);
        marker.Draw();
    }
}

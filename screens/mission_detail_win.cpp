/*
 * Shows one mission letter in a modal window, with its terms, the progress made and buttons to act
 * on it. The letter's kind is mapped to one of eleven layout families, which select the window
 * size, the captioned rows and the image buttons. Open sizes the window, builds the controls from
 * those tables and then fills them from the record in ref, so ref must be resolved beforehand.
 * Click handlers hide the window, run another command and either bring the window back or clear
 * running, which ends RunLoop. RunNinmujouDetail performs the whole sequence and reports through
 * acted whether the player set off on a move or a visit.
 */
#include "screens/mission_detail_win.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "command/move_command.h"
#include "command/ninmu_exec.h"
#include "command/ninmu_kaijo.h"
#include "command/visit_command.h"
#include "data/game.h"
#include "library/social/social_run.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/daily_processing.h"
#include "rules/diplomacy_missions.h"
#include "rules/force_members.h"
#include "rules/naisei_gain.h"
#include "rules/ninmujou_goal.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/command_state.h"
#include "screens/commands/gov_office_win.h"
#include "screens/strategy_screen.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/city_columns.h"
#include "text/columns/force_columns.h"
#include "text/columns/gunzei_columns.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "turn/ten_day_action.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

using EAction = ENinmujouDetailAction;

// The values index kDetailRows and kDetailLayouts directly, so the order here and in both tables
// must change together.
enum EDetailFamily : int { kFamA, kFamB, kFamC, kFamD, kFamE, kFamF, kFamG, kFamH, kFamI, kFamJ, kFamK };

struct SDetailRow {
    int label;  // 0: unused
    int x;
    int y;
    int width;
    int labelWidth;
};
using SDetailRows = std::array<SDetailRow, kNinmujouDetailRows>;

// One entry per layout family. FillContents addresses rows by position, so moving a cell also
// means changing its SetRow calls: in the first entry, index 3 (label 501) receives the deadline.
// Cells left out are zero-filled, and their label of 0 keeps them hidden.
constexpr std::array<SDetailRows, 11> kDetailRows = {{
    {{{555, 8, 8, 130, 4}, {1111, 190, 8, 130, 4}, {515, 8, 40, 130, 4}, {501, 8, 64, 130, 4},
      {1112, 210, 64, 110, 4}, {558, 8, 88, 130, 8}, {653, 190, 88, 130, 8}, {}}},
    {{{555, 8, 8, 130, 4}, {1111, 190, 8, 130, 4}, {515, 8, 40, 130, 4}, {572, 210, 40, 110, 4},
      {501, 8, 64, 130, 4}, {1112, 210, 64, 110, 4}, {558, 8, 88, 130, 8}, {653, 190, 88, 130, 8}}},
    {{{555, 8, 8, 90, 4}, {1111, 118, 8, 130, 4}, {515, 8, 40, 190, 4}, {501, 8, 64, 190, 4}, {1112, 8, 88, 190, 4}}},
    {{{555, 8, 8, 90, 4}, {1111, 118, 8, 130, 4}, {566, 8, 40, 150, 4}, {501, 8, 64, 150, 4}, {1112, 8, 88, 150, 4}}},
    {{{555, 8, 8, 90, 4}, {1111, 118, 8, 130, 4}, {1079, 8, 40, 190, 4}, {501, 8, 64, 190, 4}, {1112, 8, 88, 190, 4}}},
    {{{555, 8, 8, 90, 4}, {1111, 118, 8, 130, 4}, {566, 28, 40, 170, 8}, {1113, 8, 64, 190, 8}, {501, 28, 88, 170, 8}}},
    {{{555, 8, 8, 90, 4}, {1111, 118, 8, 130, 4}, {566, 28, 40, 170, 8}, {719, 28, 64, 170, 8}, {1113, 8, 88, 190, 8},
      {501, 28, 112, 170, 8}, {1114, 18, 136, 180, 8}, {}}},
    {{{555, 8, 8, 90, 4}, {1111, 118, 8, 130, 4}, {566, 28, 40, 170, 8}, {1113, 8, 64, 190, 8}, {501, 28, 88, 170, 8},
      {1114, 18, 112, 180, 8}, {}, {}}},
    {{{555, 8, 8, 90, 4}, {1111, 118, 8, 130, 4}, {566, 28, 40, 170, 8}, {719, 28, 64, 170, 8}, {1113, 8, 88, 190, 8},
      {501, 28, 112, 170, 8}, {1114, 18, 136, 180, 8}, {}}},
    {{{555, 8, 8, 130, 4}, {1115, 158, 8, 100, 4}, {1116, 8, 40, 200, 8}, {1117, 28, 64, 180, 8}, {501, 28, 88, 180, 8}}},
    {{{555, 8, 8, 90, 4}, {1111, 118, 8, 150, 4}, {566, 8, 40, 150, 4}}},
}};

// Position and width of an image button inside the window, with the action its click starts. The
// height is the same for all of them.
struct SDetailImage {
    int x;
    int y;
    int width;
    int kind;  // image kind; -1 unused
    EAction action;
};
struct SDetailLayout {
    std::array<SDetailImage, 2> images;
    int actionX;
    int actionY;
};
constexpr SDetailImage kDetailNoImage{0, 0, 0, -1, EAction::kNone};
// The fourth entry is the one with two images. Its second cell is just a starting state, as
// FillContents sets that button up again as a move or a visit button. The last entry has none.
constexpr std::array<SDetailLayout, 11> kDetailLayouts = {{
    {{{{142, 38, 48, 188, EAction::kMove}, kDetailNoImage}}, 34, 116},
    {{{{142, 38, 48, 188, EAction::kMove}, kDetailNoImage}}, 34, 116},
    {{{{202, 38, 48, 188, EAction::kMove}, kDetailNoImage}}, -2, 116},
    {{{{162, 38, 32, 8, EAction::kRelations}, {200, 38, 48, 187, EAction::kVisit}}}, -2, 116},
    {{{{202, 38, 48, 188, EAction::kMove}, kDetailNoImage}}, -2, 116},
    {{{{202, 62, 48, 188, EAction::kMove}, kDetailNoImage}}, -2, 116},
    {{{{202, 86, 48, 188, EAction::kMove}, kDetailNoImage}}, -2, 164},
    {{{{202, 62, 48, 188, EAction::kMove}, kDetailNoImage}}, -2, 140},
    {{{{202, 86, 48, 188, EAction::kMove}, kDetailNoImage}}, -2, 164},
    {{{{212, 38, 48, 188, EAction::kMove}, kDetailNoImage}}, 3, 116},
    {{kDetailNoImage, kDetailNoImage}, 8, 68},
}};

constexpr int kDetailImageHeight = 24;
// The two images take ids 382 and 383, and Input reserves 386 to 389 for the action buttons. Input
// compares against these ranges to decide whether a left click dismisses the window.
constexpr int kDetailImageFirstId = 382;
constexpr int kDetailActionIdBase = 386;
constexpr int kDetailLastControlId = 389;
constexpr int kDetailDrawListLimit = 2047;
constexpr int kDetailLocationAway = 2;
constexpr int kDetailLocationTravel = 1;
constexpr int kDetailLocationArmy = 3;
constexpr int kDetailLocationUnit = 4;
constexpr int kTextDaysLeft = 974;
constexpr int kTextOverdue = 1521;
constexpr int kTextReached = 1580;
constexpr int kTextNoGain = 955;
constexpr int kTextNobody = 648;
constexpr int kTextReport = 82;
constexpr int kTextRelease = 33;
constexpr int kTextJoin = 34;
constexpr int kTextClose = 6;
constexpr int kTextProgress = 549;
constexpr int kDetailReleaseLockByte = 0;
constexpr int kDetailReleaseLockBit = 5;  // 0x20

int DetailToday() { return GetGameData().state.dayCount; }

const CBushou* DetailPlayer() { return GetPlayerBushou(); }

// False without a player record too, so callers that have passed this test may dereference the
// player.
bool DetailPlayerFree() {
    const CBushou* p = DetailPlayer();
    return p != nullptr && p->GetLocationKind() != kDetailLocationAway;
}

// Busy means that the behaviour id resolves to a record in range; an id that does not resolve
// counts as idle.
bool HasAction(const CBushou* officer) {
    return officer != nullptr && ReadRecordId(officer->behaviorId, CBushouBehavior::kCount) >= 0;
}

int DetailLetterId(const CNinmujou* letter) { return letter == nullptr ? -1 : static_cast<int>(letter->id); }

// The letter lies in the organisation's block of nine, in one of the listed issuer slots (all
// nine for an empty list).
bool InBlock(int letterId, int blockStart, std::initializer_list<int> slots) {
    // The block helpers give -1 for an officer without that organisation, which matches no letter.
    // For city 3 the block starts at 27 and covers ids 27 to 35, and the slots {2, 5, 6} accept
    // 29, 32 and 33.
    if (blockStart < 0 || letterId < blockStart || letterId >= blockStart + 9) return false;
    if (slots.size() == 0) return true;
    return std::find(slots.begin(), slots.end(), letterId - blockStart) != slots.end();
}

// Letters are numbered in blocks of nine: cities from 0, forces from 540 and corps from 1080.
// Force 2 therefore owns ids 558 to 566.
int ForceBlock(const CBushou* p) {
    const int f = GetBushouForceId(p);
    return f < 0 ? -1 : 540 + f * 9;
}
int CorpsBlock(const CBushou* p) {
    const int g = p == nullptr ? -1 : ReadGundanId(p->gundanId);
    return g < 0 ? -1 : 1080 + g * 9;
}
int CityBlock(const CBushou* p) {
    const int c = p == nullptr ? -1 : ReadCityId(p->cityId);
    return c < 0 ? -1 : c * 9;
}

// A negative officer is replaced by kCount, one past the last valid index, before the lookup. The
// sort key the column function also delivers is not needed here.
const char* OfficerColumn(int column, int officer) {
    int key = 0;
    return GetBushouColumnValueById(column, officer < 0 ? CBushou::kCount : officer, &key, nullptr);
}
const char* ForceColumn(int column, int force) {
    int key = 0;
    return GetForceColumnValueById(column, force, &key);
}
const char* CityColumn(int column, int city) {
    int key = 0;
    return GetCityColumnValueById(column, city, &key, nullptr);
}
const char* GundanColumn(int column, int corps) {
    int key = 0;
    return GetGundanColumnValueById(column, corps, &key);
}
const char* GunzeiColumn(int column, int army) {
    int key = 0;
    return GetGunzeiColumnValue(column, FindGunzei(army), &key);
}

// Gives -1 when the force does not exist, so callers test one value for both a missing force and a
// missing ruler.
int ForceRuler(int force) {
    const CForce* f = FindForce(force);
    return f == nullptr ? -1 : ReadBushouId(f->rulerId);
}

}  // namespace

// The separator is 8 pixels shorter than the window in each size, which leaves the 4-pixel margin
// on both sides that Draw starts from. Heights follow the lowest row: families whose last row is
// at y 136 need 200. A kind without a family gets the default size.
SNinmujouDetailSize GetNinmujouDetailSize(int kind) {
    switch (GetNinmujouDetailFamily(kind)) {
        case kFamA: case kFamB: return {328, 152, 320};
        case kFamC: case kFamD: case kFamE: case kFamF: return {256, 152, 248};
        case kFamG: case kFamI: return {256, 200, 248};
        case kFamH: return {256, 176, 248};
        case kFamJ: return {266, 152, 258};
        case kFamK: return {276, 104, 268};
        default: return {};
    }
}

// Any kind not listed gives -1, and the callers rely on that to skip the table lookups.
int GetNinmujouDetailFamily(int kind) {
    switch (kind) {
        case 0: case 1: case 2: case 12: return kFamA;
        case 11: return kFamB;
        case 20: return kFamC;
        case 21: case 22: case 23: case 24: return kFamD;
        case 25: return kFamE;
        case 30: return kFamF;
        case 31: return kFamG;
        case 32: case 34: case 35: return kFamH;
        case 33: return kFamI;
        case 40: case 41: case 42: return kFamJ;
        case 50: case 51: case 52: case 53: case 54: case 55: case 56: return kFamK;
        default: return -1;
    }
}

// An achieved letter can be reported unless its assignee is on a mission in an action he heads
// himself. If officer 12 holds the letter and the first officer of his running action is 30, the
// report is allowed; if that first officer is 12, it is not.
bool IsNinmujouReportable(const CNinmujou* letter) {
    if (!DetailPlayerFree() || letter == nullptr) return false;
    if (!IsNinmujouAchieved(letter)) return false;
    const int assignee = letter->GetBushouId(0);
    const CBushou* officer = FindBushou(assignee);
    if (officer == nullptr || !HasAction(officer) || !IsBushouOnMission(assignee)) return true;
    // HasAction has already shown that this id resolves, so the index is not negative.
    const CBushouBehavior& action =
        GetGameData().bushouBehaviors[static_cast<std::size_t>(ReadRecordId(officer->behaviorId, CBushouBehavior::kCount))];
    return action.GetBushouId(0) != assignee;
}

// The player's post decides how far his authority reaches: over the assignee's organisation, over
// a block of letters, or over his own letter alone. The command lock, a kind of 60 or more, a
// missing assignee or a player who is away refuses every post.
bool CanReleaseNinmujou(const CNinmujou* letter) {
    if (IsCommandLocked(kDetailReleaseLockByte, kDetailReleaseLockBit)) return false;
    if (letter == nullptr || letter->letterKind >= 60) return false;
    const CBushou* assignee = FindBushou(letter->GetBushouId(0));
    const CBushou* p = DetailPlayer();
    if (assignee == nullptr || !DetailPlayerFree()) return false;
    const int id = DetailLetterId(letter);
    // The player pointer may be used from here on because DetailPlayerFree has ruled out null.
    const int post = p->GetPost();
    const bool isAssignee = ReadOwnBushouId(assignee) == ReadOwnBushouId(p);
    const int kind = letter->letterKind;
    // Kinds 40 to 42 are closed to posts 1 to 11. Post 0 and posts above 11 still reach their own
    // cases below.
    if (post >= 1 && post <= 11 && kind >= 40 && kind <= 42) return false;
    switch (post) {
        case 0: return GetBushouForceId(assignee) >= 0 && GetBushouForceId(assignee) == GetBushouForceId(p);
        // The test for a valid id comes first so that two officers who both belong to no corps do
        // not count as being in the same one.
        case 4: return ReadGundanId(assignee->gundanId) >= 0 && assignee->gundanId == p->gundanId;
        case 8:
        case 9: return ReadCityId(assignee->cityId) >= 0 && assignee->cityId == p->cityId;
        case 1: return InBlock(id, ForceBlock(p), {});
        case 5: return InBlock(id, CorpsBlock(p), {});
        // Posts 2, 6 and 10 share slots 2, 5 and 6, while 3, 7 and 11 share 2, 7 and 8; the rows
        // differ in whose block is searched. In city 3, post 10 may release letters 29, 32 and 33,
        // and post 11 letters 29, 34 and 35. The assignee may also give up his own letter.
        case 2: return InBlock(id, ForceBlock(p), {2, 5, 6}) || isAssignee;
        case 6: return InBlock(id, CorpsBlock(p), {2, 5, 6}) || isAssignee;
        case 10: return InBlock(id, CityBlock(p), {2, 5, 6}) || isAssignee;
        case 3: return InBlock(id, ForceBlock(p), {2, 7, 8}) || isAssignee;
        case 7: return InBlock(id, CorpsBlock(p), {2, 7, 8}) || isAssignee;
        case 11: return InBlock(id, CityBlock(p), {2, 7, 8}) || isAssignee;
        default: return isAssignee;
    }
}

// The player must be idle and not away, and the letter must carry a nonzero letterFlag. OnJoin
// asks again after a failed attempt, since the answer can change while the window is open.
bool CanJoinNinmujou(const CNinmujou* letter) {
    const CBushou* p = DetailPlayer();
    if (!DetailPlayerFree() || HasAction(p)) return false;
    return letter != nullptr && letter->letterFlag != 0;
}

// Decides whether the move button is enabled. The assignee must be the player himself, idle and
// not away; beyond that, each kind checks in its own way that he is not at the destination yet.
bool CanMoveForNinmujou(int officer, int kind, int city, int town, int ruler) {
    const CBushou* p = DetailPlayer();
    if (p == nullptr || officer != ReadOwnBushouId(p) || HasAction(p) || !DetailPlayerFree()) return false;
    const auto cityTest = [p, city] { return p->GetPresentCityId() != city; };
    switch (kind) {
        case 0: case 1: case 2: case 11: case 12: case 20: case 21: case 22: case 23: case 24: case 30:
        case 40: case 41: case 42:
            return cityTest();
        case 25: {
            if (p->GetLocationKind() != kDetailLocationArmy) return true;
            // Place indexes count the cities first and the towns after them, so town 4 is place
            // CCity::kCount + 4. A player who is not with an army needs no comparison and may
            // move.
            const CGunzei* army = FindGunzei(GetBushouGunzeiId(p));
            return army != nullptr && army->placeIndex != town + CCity::kCount;
        }
        case 31: case 32: case 33: case 34: case 35: {
            const CBushou* r = FindBushou(ruler);
            // Normally the target is a city. When the ruler to be met is out with an army, the two
            // armies' places are compared instead, and a player without an army may set off at
            // once. If the ruler's army cannot be found the move stays possible, but if the
            // player's own cannot be found it does not.
            if (r == nullptr || r->GetLocationKind() != kDetailLocationUnit) return cityTest();
            if (p->GetLocationKind() != kDetailLocationArmy) return true;
            const CGunzei* mine = FindGunzei(GetBushouGunzeiId(p));
            const CGunzei* theirs = FindGunzei(GetBushouGunzeiId(r));
            return mine != nullptr && (theirs == nullptr || mine->placeIndex != theirs->placeIndex);
        }
        default:
            return false;
    }
}

// The counterpart of the move test for kinds 21 to 23: the player must already be in the given
// city. FillContents picks one of the two, depending on where he is.
bool CanVisitForNinmujou(int officer, int kind, int city) {
    const CBushou* p = DetailPlayer();
    if (p == nullptr || officer != ReadOwnBushouId(p) || HasAction(p) || !DetailPlayerFree()) return false;
    if (kind < 21 || kind > 23) return false;
    return p->GetPresentCityId() == city;
}

CDetailNinmujouInfoWinBase::CDetailNinmujouInfoWinBase() { layer = kNinmujouDetailLayer; }

// Returns an empty string for an index out of range or a row without text, so the result is never
// null.
const char* CDetailNinmujouInfoWinBase::RowValue(int i) const {
    if (i < 0 || i >= kNinmujouDetailRows) return "";
    const char* v = rows[static_cast<std::size_t>(i)].GetItemText(1);
    return v == nullptr ? "" : v;
}

void CDetailNinmujouInfoWinBase::Update() {
    if (!IsVisible()) return;
    // The rows are not added as children; BuildContents just sets their parent and layer. The
    // window therefore has to update them here and draw them in Draw.
    for (CKoumokuParamString& row : rows) row.Update();
}

void CDetailNinmujouInfoWinBase::Draw() {
    if (!IsVisible() || ref.record == nullptr) return;
    const SNinmujouDetailSize size = GetNinmujouDetailSize(ref.record->letterKind);
    const SPrimPoint at = ControlOrigin(*this);
    SetCommonWinBack(&back, at, {static_cast<float>(width), static_cast<float>(height)}, true);
    // The line at y 33 runs between the heading rows at y 8, which are 20 high, and the first
    // detail row at y 40.
    SetPanelFrame(&separator, {at.x + 4.0f, at.y + 33.0f}, static_cast<float>(size.separator));
    QueueControlPrims(&back);
    QueueControlPrims(&separator);
    (void)kDetailDrawListLimit;
    for (CKoumokuParamString& row : rows)
        if (row.IsVisible()) row.Draw();
}

// A right click anywhere dismisses the window, and so does a left click that misses its buttons,
// even one on the window's own background. This is the one place that sets result to 1; the
// handlers end the window with 0.
void CDetailNinmujouInfoWinBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr) return;
    const auto end = [this] {
        result = 1;
        running = 0;
    };
    if (mouse->IsClick(kMouseRight)) {
        end();
        return;
    }
    if (!mouse->IsClick(kMouseLeft)) return;
    const int hovered = GetWindowLayers().GetHoveredControlId();
    // Clicks on the image and action buttons are left to their own handlers. Without these two
    // tests the window would close under the button being pressed.
    if (hovered == kDetailImageFirstId || hovered == kDetailImageFirstId + 1) return;
    if (hovered >= kDetailActionIdBase && hovered <= kDetailLastControlId) return;
    end();
}

void CDetailNinmujouInfoWinBase::Open() {
    const int kind = ref.record != nullptr ? ref.record->letterKind : -1;
    const SNinmujouDetailSize size = GetNinmujouDetailSize(kind);
    // The size has to be set from the letter's kind first, because SetPosition later reads width
    // and height.
    SetIdAndRect(kNinmujouDetailId, SViewRect{x, y, size.width, size.height});
    CCmnWindow::Open();
    SetActive(true);
    BuildContents(kind);
    // Filling comes after building, since it enables, relabels and in one family sets up again the
    // buttons that BuildContents has created.
    FillContents(kind);
}

void CDetailNinmujouInfoWinBase::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    // The image buttons are members of this window, so their pointers must leave the layer set
    // before the window is destroyed.
    for (CImageButton& image : images) {
        layers.RemoveView(&image);
        image.parent = nullptr;
    }
    actions.Detach(this);
    CCmnWindow::Close();
}

// Stores the kind as well as binding the handler, because FillContents later chooses the caption
// and the enabled state from actionKinds.
void CDetailNinmujouInfoWinBase::SetAction(int index, EAction kind) {
    actionKinds[static_cast<std::size_t>(index)] = kind;
    switch (kind) {
        case EAction::kReport: actions.SetClickHandler(index, this, &CDetailNinmujouInfoWinBase::OnReport); break;
        case EAction::kRelease: actions.SetClickHandler(index, this, &CDetailNinmujouInfoWinBase::OnRelease); break;
        case EAction::kJoin: actions.SetClickHandler(index, this, &CDetailNinmujouInfoWinBase::OnJoin); break;
        case EAction::kClose: actions.SetClickHandler(index, this, &CDetailNinmujouInfoWinBase::OnClose); break;
        default: break;
    }
}

// Creates the controls for the kind's family without any letter values. A kind without a family
// leaves the window empty.
void CDetailNinmujouInfoWinBase::BuildContents(int kind) {
    const int family = GetNinmujouDetailFamily(kind);
    if (family < 0) return;
    const SDetailLayout& layout = kDetailLayouts[static_cast<std::size_t>(family)];
    for (std::size_t i = 0; i < images.size(); ++i) {
        const SDetailImage& cell = layout.images[i];
        // Recorded even for an empty cell, so that RunImage finds kNone there and does nothing.
        imageKinds[i] = cell.action;
        if (cell.kind < 0) continue;
        CImageButton& image = images[i];
        image.Setup(kDetailImageFirstId + static_cast<int>(i), cell.kind, cell.x, cell.y, 1.0f);
        image.width = cell.width;
        image.height = kDetailImageHeight;
        if (i == 0) image.SetClickHandler(this, &CDetailNinmujouInfoWinBase::OnImage0);
        else image.SetClickHandler(this, &CDetailNinmujouInfoWinBase::OnImage1);
        AddChild(&image, layer);
    }
    const SDetailRows& table = kDetailRows[static_cast<std::size_t>(family)];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SDetailRow& cell = table[i];
        if (cell.label == 0) continue;
        CKoumokuParamString& row = rows[i];
        row.SetIdAndRect(-1, cell.x, cell.y, cell.width, 20);
        row.SetItemText(0, GetSystemText(cell.label));
        // The caption width is at least 4 characters, whatever the table says.
        row.captionChars = std::max(cell.labelWidth, 4);
        row.value.anchor = 6;
        row.parent = this;
        row.layer = layer;
        row.SetVisible(true);
    }
    const bool among = ref.record != nullptr && IsPlayerInNinmujou(ref.record);
    int count = 2;
    if (family == kFamK) count = 1;
    // Families A and B offer joining, so a player who is not among the letter's officers gets
    // three buttons: join, release and close. Family K has just the close button, and everything
    // else has two.
    if ((family == kFamA || family == kFamB) && !among) count = 3;
    actions.SetButtons(kDetailActionIdBase - 1, count, layout.actionX, layout.actionY);
    if (family == kFamK) {
        SetAction(0, EAction::kClose);
    } else if (count == 3) {
        SetAction(0, EAction::kJoin);
        SetAction(1, EAction::kRelease);
        SetAction(2, EAction::kClose);
    } else {
        // Reporting takes the place of releasing once the player is among the officers and the
        // mission can be reported. Family J never offers it.
        const bool report = among && family != kFamJ && IsNinmujouReportable(ref.record);
        SetAction(0, report ? EAction::kReport : EAction::kRelease);
        SetAction(1, EAction::kClose);
    }
    actions.Attach(this);
}

void CDetailNinmujouInfoWinBase::SetRow(int i, const char* value) {
    rows[static_cast<std::size_t>(i)].SetItemText(1, value == nullptr ? "" : value);
}

// Shows the days left, or the overdue text in colour slot 2 once the day has passed. With today at
// 400, a deadline of 430 gives 30, a deadline of 400 still gives 0, and 399 is overdue.
void CDetailNinmujouInfoWinBase::SetDeadlineRow(int i) {
    const int deadline = std::min(ref.record->letterValue, 65535);
    const int today = DetailToday();
    if (deadline < today) {
        SetRow(i, GetSystemText(kTextOverdue));
        rowStyle[static_cast<std::size_t>(i)] = 2;
        rows[static_cast<std::size_t>(i)].value.colourSlot = 2;
        return;
    }
    (void)FormatDataText(scratch_.data(), scratch_.size(), GetSystemText(kTextDaysLeft), {deadline - today});
    SetRow(i, scratch_.data());
}

// Writes the letter's values into the rows and decides which buttons can be used. The target words
// w0 to w3 change meaning with the kind, being a city, force, officer, town, corps, army or place,
// so each case reads them in its own way.
void CDetailNinmujouInfoWinBase::FillContents(int kind) {
    const int family = GetNinmujouDetailFamily(kind);
    const CNinmujou* n = ref.record;
    if (family < 0 || n == nullptr) return;
    CImageButton& image0 = images[0];
    CImageButton& image1 = images[1];
    image0.SetVisible(true);
    // The buttons start disabled and a case has to enable them, so a letter whose target cannot be
    // resolved leaves its move button dead.
    image0.SetEnabled(false);
    image1.SetVisible(false);
    if (family == kFamD) {
        image1.SetVisible(true);
        image1.SetEnabled(false);
    }
    if (family == kFamK) image0.SetVisible(false);
    const int assignee = n->GetBushouId(0);
    const CBushou* holder = FindBushou(assignee);
    // A missing holder counts as no progress.
    const int progress = holder != nullptr ? holder->GetMissionValue(1) : 0;
    const int goal = n->goalWord[0];
    const int w0 = n->GetTargetWord(0);
    const int w1 = n->GetTargetWord(1);
    const int w2 = n->GetTargetWord(2);
    const int w3 = n->GetTargetWord(3);
    const CBushou* p = DetailPlayer();
    const int player = ReadOwnBushouId(p);
    const auto number = [this](int i, int v) {
        (void)FormatDataText(scratch_.data(), scratch_.size(), "%d", {v});
        SetRow(i, scratch_.data());
    };
    // With a goal of 500 and a progress of 320 the row shows 180; at 500 or beyond it shows the
    // reached text instead of zero or a negative number.
    const auto remaining = [&](int i, int v) {
        if (v > 0) number(i, v);
        else SetRow(i, GetSystemText(kTextReached));
    };
    const auto workGain = [&](int i, int workKind, int city, int troop) {
        // A negative gain means that none can be given and has its own text. Otherwise the
        // progress so far is taken off: a gain of 240 with 100 done shows 140.
        const int gain = GetNaiseiWorkGain(goal, workKind, city, assignee, troop);
        if (gain < 0) SetRow(i, GetSystemText(kTextNoGain));
        else remaining(i, gain - progress);
    };
    const auto meeting = [&](int i) {
        int city = -1;
        int army = -1;
        // The lookup delivers a city or an army. The city is preferred, and if both stay at -1 the
        // row says there is nobody.
        GetGaikouMissionTargetCity(&city, &army, assignee, kind, w0);
        if (city >= 0) SetRow(i, CityColumn(1, city));
        else if (army >= 0) SetRow(i, GunzeiColumn(0, army));
        else SetRow(i, GetSystemText(kTextNobody));
    };
    const auto diplomacy = [&](int i) {
        (void)FormatDataText(scratch_.data(), scratch_.size(), GetSystemText(kTextProgress),
                             {GetBushouGaikouMissionValue(assignee)});
        SetRow(i, scratch_.data());
    };
    std::array<bool, kNinmujouDetailRows> used{};
    // Visibility is taken from the layout table and not from whether a case has written a value,
    // and is applied to all rows after the switch.
    for (std::size_t i = 0; i < used.size(); ++i) used[i] = kDetailRows[static_cast<std::size_t>(family)][i].label != 0;
    SetRow(0, GetNinmuName(kind));
    // Row 1 is the assignee's name except in families J and K, which write a participant count or
    // an officer column there.
    if (family != kFamJ && family != kFamK) SetRow(1, GetBushouName(assignee));
    // Worked out for every letter but meaningful only where w0 is a force, which is in families F
    // to I.
    const int capital = GetForceCapitalIdById(w0);
    const int ruler = ForceRuler(w0);
    switch (family) {
        case kFamA: {
            SetRow(2, GetCityName(w1));
            SetDeadlineRow(3);
            number(4, std::max(progress, 0));
            remaining(5, goal - progress);
            // Kind 12 is looked up as work kind 3, while 0, 1 and 2 are passed on unchanged.
            const int workValue = kind == 12 ? 3 : kind;
            workGain(6, workValue, w1, -1);
            image0.SetEnabled(CanMoveForNinmujou(assignee, kind, w1, -1, -1));
            break;
        }
        case kFamB:
            SetRow(2, GetCityName(w0));
            SetRow(3, GetHeikaClassName(w1));
            SetDeadlineRow(4);
            number(5, std::max(progress, 0));
            remaining(6, goal - progress);
            workGain(7, 4, w0, w1);
            image0.SetEnabled(CanMoveForNinmujou(assignee, kind, w1, -1, -1));
            break;
        case kFamC:
            SetRow(2, GetCityName(w0));
            SetDeadlineRow(3);
            SetRow(4, OfficerColumn(129, assignee));
            image0.SetEnabled(CanMoveForNinmujou(assignee, 20, w0, -1, -1));
            break;
        case kFamD: {
            SetDeadlineRow(3);
            SetRow(4, OfficerColumn(129, assignee));
            if (kind == 24) {
                SetRow(2, GetCityName(w0));
                image1.Setup(kDetailImageFirstId + 1, 188, 200, 38, 1.0f);
                image1.width = 48;
                image1.height = kDetailImageHeight;
                imageKinds[1] = EAction::kMove;
                // Kind 24 aims at a city and not at a person, so its second button is a move
                // button and never becomes a visit.
                image1.SetEnabled(CanMoveForNinmujou(assignee, 24, w0, -1, -1));
            } else {
                SetRow(2, GetBushouName(w0));
                const CBushou* target = FindBushou(w0);
                const int home = target != nullptr ? target->GetCityId() : -1;
                // The second button depends on where the player is: in the target officer's home
                // city it offers the visit, elsewhere the move there. Image, stored action and
                // enabling test must switch together, because RunImage goes by imageKinds.
                const bool there = p != nullptr && p->GetPresentCityId() == home;
                image1.Setup(kDetailImageFirstId + 1, there ? 187 : 188, 200, 38, 1.0f);
                image1.width = 48;
                image1.height = kDetailImageHeight;
                imageKinds[1] = there ? EAction::kVisit : EAction::kMove;
                image1.SetEnabled(there ? CanVisitForNinmujou(assignee, kind, home)
                                        : CanMoveForNinmujou(assignee, kind, home, -1, -1));
            }
            image0.SetEnabled(true);
            break;
        }
        case kFamE:
            SetRow(2, GetTownName(w0));
            SetDeadlineRow(3);
            SetRow(4, OfficerColumn(129, assignee));
            // The target is a town, so the city argument stays at -1 and the town test in
            // CanMoveForNinmujou applies.
            image0.SetEnabled(CanMoveForNinmujou(assignee, 25, -1, w0, -1));
            break;
        case kFamF:
            SetRow(2, ForceColumn(8, w0));
            meeting(3);
            SetDeadlineRow(4);
            image0.SetEnabled(CanMoveForNinmujou(assignee, 30, capital, -1, -1));
            break;
        case kFamG:
            SetRow(2, ForceColumn(8, w0));
            // w2 tells how to read w3. For 0 and 1 it is an amount in hundreds, so 25 is shown as
            // 2500; for 2 it is an officer; any other value leaves the row blank.
            if (w2 == 0 || w2 == 1) {
                (void)FormatDataText(scratch_.data(), scratch_.size(), GetSystemText(w2 == 0 ? 988 : 989), {w3 * 100});
                SetRow(3, scratch_.data());
            } else if (w2 == 2) {
                (void)FormatDataText(scratch_.data(), scratch_.size(), GetSystemText(990), {OfficerColumn(5, w3)});
                SetRow(3, scratch_.data());
            } else {
                SetRow(3, "");
            }
            meeting(4);
            SetDeadlineRow(5);
            diplomacy(6);
            image0.SetEnabled(CanMoveForNinmujou(assignee, 31, capital, -1, ruler));
            break;
        case kFamH:
            SetRow(2, ruler < 0 ? GetSystemText(kTextNobody) : ForceColumn(8, w0));
            if (ruler < 0) SetRow(3, GetSystemText(kTextNobody));
            else meeting(3);
            SetDeadlineRow(4);
            diplomacy(5);
            // Without a ruler there is nobody to meet, so the button keeps its disabled state.
            if (ruler >= 0) image0.SetEnabled(CanMoveForNinmujou(assignee, kind, capital, -1, ruler));
            break;
        case kFamI: {
            SetRow(2, ForceColumn(8, w0));
            // Whichever of w2 and w3 names a real city is shown, each with its own suffix text. If
            // both do, w2 wins, and if neither does the row is blank.
            if (FindCity(w2) != nullptr) {
                (void)FormatDataText(scratch_.data(), scratch_.size(), "%s%s", {GetCityName(w2), GetSystemText(919)});
                SetRow(3, scratch_.data());
            } else if (FindCity(w3) != nullptr) {
                (void)FormatDataText(scratch_.data(), scratch_.size(), "%s%s", {GetCityName(w3), GetSystemText(1118)});
                SetRow(3, scratch_.data());
            } else {
                SetRow(3, "");
            }
            meeting(4);
            SetDeadlineRow(5);
            diplomacy(6);
            image0.SetEnabled(CanMoveForNinmujou(assignee, 33, capital, -1, ruler));
            break;
        }
        case kFamJ: {
            (void)FormatDataText(scratch_.data(), scratch_.size(), "%d%s",
                                 {CountNinmujouBushou(n), GetSystemText(536)});
            SetRow(1, scratch_.data());
            const int officer = ReadBushouId(n->letterWordB);
            const CBushou* named = FindBushou(officer);
            const int namedHome = named != nullptr ? named->GetCityId() : -1;
            int place = -1;
            // w1 is a force for kind 40, a corps for 41 and a city for 42. The place to go is the
            // force's capital in the first case, and the home city of the officer in letterWordB
            // in the other two.
            if (kind == 40) {
                SetRow(2, OfficerColumn(124, ForceRuler(w1)));
                SetRow(3, ForceColumn(8, w1));
                place = GetForceCapitalIdById(w1);
            } else {
                SetRow(2, GetCityName(namedHome));
                SetRow(3, kind == 41 ? GundanColumn(7, w1) : GetCityName(w1));
                place = namedHome;
            }
            SetDeadlineRow(4);
            // These letters have several participants, so the test is made for the player himself
            // and not for the assignee, and only when he is one of them.
            if (IsPlayerInNinmujou(n)) image0.SetEnabled(CanMoveForNinmujou(player, kind, place, -1, -1));
            break;
        }
        case kFamK:
            SetRow(1, OfficerColumn(127, assignee));
            // w0 is an army for kinds 53, 54 and 56 and a place for the rest of the family.
            if (kind == 53 || kind == 54 || kind == 56) SetRow(2, GunzeiColumn(0, w0));
            else SetRow(2, GetPlaceName(w0));
            break;
        default:
            break;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].SetVisible(used[i]);
    // The captions and the enabled states of the action buttons.
    std::array<const char*, 3> captions{"", "", ""};
    // Only the buttons that SetButtons created are touched; captions beyond actions.count stay
    // empty. Report and close are always enabled, as report is not offered unless it is possible.
    for (std::size_t i = 0; i < actionKinds.size() && static_cast<int>(i) < actions.count; ++i) {
        switch (actionKinds[i]) {
            case EAction::kReport:
                captions[i] = GetSystemText(kTextReport);
                actions.SetButtonEnabled(static_cast<int>(i), true);
                break;
            case EAction::kRelease:
                captions[i] = GetSystemText(kTextRelease);
                actions.SetButtonEnabled(static_cast<int>(i), CanReleaseNinmujou(n));
                break;
            case EAction::kJoin:
                captions[i] = GetSystemText(kTextJoin);
                actions.SetButtonEnabled(static_cast<int>(i), CanJoinNinmujou(n));
                break;
            case EAction::kClose:
                captions[i] = GetSystemText(kTextClose);
                actions.SetButtonEnabled(static_cast<int>(i), true);
                break;
            default:
                break;
        }
    }
    actions.SetTexts(captions[0], captions[1], captions[2]);
}

// Runs frames until Input or a handler clears running. The result is true only when a click
// dismissed the window; a completed command, the close button and an interrupted frame loop all
// give false.
bool CDetailNinmujouInfoWinBase::RunLoop() {
    result = 0;
    running = 1;
    CWindowLayerSet& layers = GetWindowLayers();
    while (running != 0) {
        layers.UpdateMouse();
        if (RunFrame() != 0) {
            result = 0;
            break;
        }
    }
    return result != 0;
}

// Below, the window is centred on px and starts 16 under py; above, its left edge is at px and its
// bottom 16 over py. With a size of 256 by 152 and the point (500, 300), it goes to (372, 316) or
// (500, 132). Open must have run first, or width and height are not those of the letter.
void CDetailNinmujouInfoWinBase::SetPosition(bool below, int px, int py) {
    placeBelow = below ? 1 : 0;
    if (below) {
        x = px - width / 2;
        y = py + 16;
    } else {
        x = px;
        y = py - height - 16;
    }
}

// Takes the size from the kind and not from the window. Kind 20 at (400, 300) goes to (272, 224).
void CDetailNinmujouInfoWinBase::CentreOn(int kind, int px, int py) {
    const SNinmujouDetailSize size = GetNinmujouDetailSize(kind);
    x = px - size.width / 2;
    y = py - size.height / 2;
}

// Clears the screen for another command and notes whether the filter caption was showing, so that
// ShowAfterAction can restore just that. The caption is given the frames it needs to slide out
// before it is hidden.
void CDetailNinmujouInfoWinBase::HideForAction(bool* filterWasShown) {
    SetVisible(false);
    CFilterWinMgr* filter = GetFilterWinMgr();
    *filterWasShown = filter != nullptr && filter->IsVisible();
    if (*filterWasShown) {
        SlideFilterCaption(filter, -1, false);
        while (IsFilterCaptionSliding(filter))
            if (RunFrame() != 0) break;
        HideFilterCaption(filter);
    }
}

void CDetailNinmujouInfoWinBase::ShowAfterAction(bool filterWasShown) {
    // Handlers must clear running before they call this. Once it is zero, both the window and the
    // filter caption stay hidden.
    if (running == 0) return;
    if (filterWasShown) SlideFilterCaption(GetFilterWinMgr(), -1, true);
    SetVisible(true);
}

// Runs the report command for this letter. If it is carried out the detail window ends; if not,
// the window comes back.
void CDetailNinmujouInfoWinBase::OnReport() {
    bool filter = false;
    HideForAction(&filter);
    CCmdNinmuParam param;
    param.Reset();
    param.letter = ref.id;
    param.Refresh();
    CCmdNinmuExec exec(param);
    if (exec.Run()) {
        result = 0;
        running = 0;
    }
    // The command window and the office are refreshed whichever way the command ended.
    g_CommandExecuted = 1;
    if (g_StrategyScreen != nullptr) g_StrategyScreen->m_MainCmdWin.Show(g_StrategyScreen->IsMainCmdWinShown());
    RequestOfficeShown(IsOfficeShownWanted());
    ShowAfterAction(filter);
}

// Opens the release command with the player as actor and the letter's first officer as a fixed
// target, so the player does not choose whom to release.
void CDetailNinmujouInfoWinBase::OnRelease() {
    bool filter = false;
    HideForAction(&filter);
    CCmdNinmuKaijoParam param;
    param.Reset();
    param.actorId = GetPlayerBushouId();
    param.targetBushouId = ref.record != nullptr ? ref.record->GetBushouId(0) : -1;
    param.targetFixed = true;
    param.Refresh();
    CCmdNinmuKaijoExec exec(param);
    if (exec.Run()) {
        result = 0;
        running = 0;
    }
    ShowAfterAction(filter);
}

void CDetailNinmujouInfoWinBase::OnJoin() {
    bool filter = false;
    HideForAction(&filter);
    const int player = GetPlayerBushouId();
    const int assignee = ref.record != nullptr ? ref.record->GetBushouId(0) : -1;
    // Both the player and the assignee must exist, otherwise nothing is run and the window simply
    // returns.
    if (player >= 0 && assignee >= 0) {
        MissionHelp help;
        help.InitHelp(player, assignee);
        if (help.RunHelp()) {
            if (g_StrategyScreen != nullptr) g_StrategyScreen->m_MainCmdWin.RefreshSerifuPlates();
            result = 0;
            running = 0;
        }
    }
    // Joining did not take place, so the button is tested again. Index 0 is right because
    // BuildContents puts the join action there in every layout that has it.
    if (running != 0) actions.SetButtonEnabled(0, CanJoinNinmujou(ref.record));
    ShowAfterAction(filter);
}

void CDetailNinmujouInfoWinBase::OnClose() {
    result = 0;
    running = 0;
}

void CDetailNinmujouInfoWinBase::RunImage(int index) {
    // Goes by the stored action and not by the button's index, as the same button can be a move
    // for one letter and a visit for another.
    switch (imageKinds[static_cast<std::size_t>(index)]) {
        case EAction::kMove: OnMove(); break;
        case EAction::kRelations: OnRelations(); break;
        case EAction::kVisit: OnVisit(); break;
        default: break;
    }
}

// Sends the player to the place the letter concerns. The destination has to follow the same
// reading of the target words as the rows and the enabling tests in FillContents.
void CDetailNinmujouInfoWinBase::OnMove() {
    const CNinmujou* n = ref.record;
    if (n == nullptr) return;
    bool filter = false;
    HideForAction(&filter);
    const int kind = n->letterKind;
    const int player = GetPlayerBushouId();
    // Letters to another force go through a shared routine that takes the force and the player.
    // The window ends afterwards whatever the outcome, so ShowAfterAction would have nothing to
    // do.
    if (kind >= 30 && kind <= 35) {
        ConfirmAndMoveBushou(n->GetTargetWord(0), player);
        acted = 1;
        running = 0;
        result = 0;
        return;
    }
    int destination = -1;
    const int w0 = n->GetTargetWord(0);
    const int w1 = n->GetTargetWord(1);
    const auto homeOf = [](int officer) {
        const CBushou* o = FindBushou(officer);
        return o != nullptr ? o->GetCityId() : -1;
    };
    switch (kind) {
        case 0: case 1: case 2: case 12: destination = w1; break;
        case 11: case 20: case 24: destination = w0; break;
        case 21: case 22: case 23: destination = homeOf(w0); break;
        // Towns follow the cities in the place numbering, so town 3 becomes CCity::kCount + 3. A
        // negative town gives no destination.
        case 25: destination = w0 >= 0 ? w0 + CCity::kCount : -1; break;
        case 40: destination = GetForceCapitalIdById(w1); break;
        case 41: case 42: destination = homeOf(ReadBushouId(n->letterWordB)); break;
        default: break;
    }
    CCmdIdouExec move;
    move.Init();
    if (player >= 0) {
        move.officerId = player;
        move.armyId = GetBushouGunzeiIdById(static_cast<std::uint32_t>(player));
        move.place = destination;
    }
    // When the move is not carried out, running stays set and the detail window comes back. When
    // it is and the office is open, the office is asked to close too.
    if (move.Run()) {
        acted = 1;
        running = 0;
        result = 0;
        if (g_OfficeOpen != 0) g_OfficeLeaveRequest = 1;
    }
    ShowAfterAction(filter);
}

void CDetailNinmujouInfoWinBase::OnRelations() {
    const CNinmujou* n = ref.record;
    if (n == nullptr) return;
    bool filter = false;
    HideForAction(&filter);
    // The social window can change whom the player means to visit. Comparing the target before and
    // after shows whether he chose someone there; if so, and the officer exists, this window
    // closes without setting acted.
    const int before = GetPlayerVisitTargetId();
    OpenSocialWnd(n->GetTargetWord(0));
    RunSocialWnd();
    const int after = GetPlayerVisitTargetId();
    if (after != before && FindBushou(after) != nullptr) {
        running = 0;
        result = 0;
    }
    ShowAfterAction(filter);
}

void CDetailNinmujouInfoWinBase::OnVisit() {
    const CNinmujou* n = ref.record;
    if (n == nullptr) return;
    bool filter = false;
    HideForAction(&filter);
    const int target = n->GetTargetWord(0);
    // An officer who cannot be found clears the target to -1 instead of storing a bad id.
    SetPlayerVisitTargetId(FindBushou(target) != nullptr ? target : -1);
    const CBushou* p = DetailPlayer();
    if (p != nullptr && p->GetLocationKind() == kDetailLocationTravel) {
        // In the government office: the office closes first and the visit runs after it.
        g_OfficeLeaveRequest = 1;
        GetStrategyWinMgr().m_PendingVisit = true;
    } else {
        RunPendingHoumonFromMap();
    }
    // The visit runs or is pending from here on, so the window ends without being shown again.
    acted = 1;
    running = 0;
    result = 0;
}

// Returns 1 when the player started a move or a visit, and 0 otherwise. Reporting, releasing and
// joining do not set acted, so they also give 0, just like a letter that cannot be shown.
std::uint8_t RunNinmujouDetail(int letterId, bool below, bool centred, int px, int py) {
    if (letterId < 0 || letterId >= CNinmujou::kCount) return 0;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
    // Turns away kinds without a layout before a window is built for them.
    if (letter.letterKind >= 60 || GetNinmujouDetailFamily(letter.letterKind) < 0) return 0;
    CDetailNinmujouInfoWin window;
    window.ref.id = letterId;
    // Open reads the kind from ref.record, so the record must be resolved before it.
    window.ref.Resolve();
    window.layer = kNinmujouDetailLayer;
    window.Open();
    if (g_StrategyScreen != nullptr) g_StrategyScreen->ClosePopupAndInfo();
    // Placed after Open, because SetPosition needs the size that Open has set.
    if (centred) window.CentreOn(letter.letterKind, px, py);
    else window.SetPosition(below, px, py);
    (void)window.RunModal();
    window.Close();
    return window.acted;
}

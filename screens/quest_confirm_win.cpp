/*
 * Shows the player's current quest in a modal window and starts what its buttons ask for. Opening
 * places the window and sets up the image buttons for the quest's state; the loop then runs frames
 * until the running byte drops to 0 or a frame ends. Drawing and the button handlers each read the
 * quest afresh from the player record, so nothing about it is cached between them. A handler that
 * leaves the window hides it first, does its work and then shows it again or ends the loop. The
 * runner hands back the acted byte, which a started move or a visit sets.
 */
#include "screens/quest_confirm_win.h"

#include <algorithm>

#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "command/move_command.h"
#include "command/visit_command.h"
#include "data/game.h"
#include "library/social/social_run.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "rules/player_record.h"
#include "rules/record_ids.h"
#include "rules/command_state.h"
#include "screens/commands/gov_office_win.h"
#include "screens/strategy_screen.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "turn/quest_fields.h"
#include "turn/quest_place_checks.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Quest ids from the table's size upward mean that no quest runs.
constexpr int kQuestNoQuest = CQuest::kCount;
// For this quest the place field is not used as a destination, neither by the image button nor by
// the move.
constexpr int kQuestNoTargetQuest = 33;
constexpr int kQuestAmountMax = 5000000;
constexpr int kQuestLocationTravel = 1;
// Upper end of the id range that Input treats as the window's own buttons; it has to stay the
// highest of them.
constexpr int kQuestLastControlId = kQuestMoveId;
constexpr int kMsgQuestGiveUp = 11825;
constexpr int kTextQuestName = 556;
constexpr int kTextQuestObjective = 719;
constexpr int kTextQuestTarget = 566;
constexpr int kTextGiveUp = 33;
constexpr int kTextCloseQuest = 6;

// The player's quest fields as signed values (-1 none).
struct SQuestView {
    int quest = -1;
    int state = -1;
    int place = -1;
    int secondOfficer = -1;
    int officer = -1;
    int item = -1;
    long long amount = 0;
};

// Turns the raw fields into one convention where a negative value means none: a quest id past the
// table or a state above 4 becomes -1, and the 16-bit casts turn a stored 0xFFFF into -1.
SQuestView ReadQuest() {
    CPlayer& p = GetGameData().player;
    SQuestView v;
    const int q = quest_fields::QuestId(p);
    v.quest = q < kQuestNoQuest ? q : -1;
    v.state = quest_fields::QuestState(p) <= 4 ? quest_fields::QuestState(p) : -1;
    v.place = static_cast<std::int16_t>(quest_fields::QuestTargetPlace(p));
    v.secondOfficer = ReadBushouId(quest_fields::QuestGiver(p));
    v.officer = ReadBushouId(quest_fields::QuestTargetOfficer(p));
    v.item = static_cast<std::int16_t>(quest_fields::QuestItem(p));
    v.amount = quest_fields::QuestAmount(p);
    return v;
}

// An unknown officer gives -1, which the callers use as no city.
int HomeCityOf(int officer) {
    const CBushou* o = FindBushou(officer);
    return o != nullptr ? o->GetCityId() : -1;
}

// The officer and place the image buttons lead to.
int QuestButtonOfficer(const SQuestView& v) { return v.state == 2 || v.state == 4 ? v.secondOfficer : v.officer; }
// States 2 and 4 lead back to the quest's second officer, so the place is dropped there and the
// button goes by that officer's home city.
int QuestButtonPlace(const SQuestView& v) {
    if (v.state == 2 || v.state == 4 || v.quest == kQuestNoTargetQuest) return -1;
    return v.place;
}

}  // namespace

// Past the buffer check this clears the message manager's arguments, even when the result is "-".
// A caller that needs its own arguments has to set them after this call.
const char* GetQuestTargetText(char* out, std::size_t size) {
    if (out == nullptr || size == 0) return out;
    GetMessageManager().ClearArgs();
    const SQuestView v = ReadQuest();
    if (v.quest < 0 || (v.state != 0 && v.state != 1)) {
        (void)FormatDataText(out, size, "-", {});
        return out;
    }
    // The index is in range: negative ids left above, and ReadQuest turned ids past the table into
    // -1.
    const CQuest& quest = GetGameData().quests[static_cast<std::size_t>(v.quest)];
    // Null when the place is no city; the region case then asks for the name of region -1.
    const CCity* city = FindCity(v.place);
    switch (quest_fields::Kind(quest)) {
        case 0: (void)FormatDataText(out, size, "%s%s", {GetBushouFamilyName(v.officer), GetBushouGivenName(v.officer)}); break;
        case 1:
        case 2: (void)FormatDataText(out, size, "%s", {GetPlaceName(v.place)}); break;
        case 3: (void)FormatDataText(out, size, "", {}); break;
        case 4: (void)FormatDataText(out, size, "%s", {GetCityName(v.place)}); break;
        case 5:
        case 6:
        case 7: (void)FormatDataText(out, size, "%s", {GetItemName(v.item)}); break;
        // The amount is clamped as a 64-bit value before it is narrowed to int, so 6000000 shows
        // as 5000000 and a negative amount as 0.
        case 8:
            (void)FormatDataText(out, size, "%d", {static_cast<int>(std::clamp<long long>(v.amount, 0, kQuestAmountMax))});
            break;
        case 9: (void)FormatDataText(out, size, "%s", {GetRegionName(city != nullptr ? city->region : -1)}); break;
        default: (void)FormatDataText(out, size, "-", {}); break;
    }
    return out;
}

CIraiKakuninWinBase::CIraiKakuninWinBase() {
    layer = kQuestConfirmLayer;
    width = kQuestConfirmWidth;
    height = kQuestConfirmHeight;
}

void CIraiKakuninWinBase::Update() {
    if (!IsVisible()) return;
    for (CKoumokuParamString& row : rows) row.Update();
}

// Builds the whole content again on each draw, so a changed quest shows at the next frame without
// a refresh call. A hidden window returns early and leaves the message arguments alone.
void CIraiKakuninWinBase::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SetCommonWinBack(&back, at, {static_cast<float>(kQuestConfirmWidth), static_cast<float>(kQuestConfirmHeight)}, true);
    SetPanelFrame(&separator, {at.x + 4.0f, at.y + 33.0f}, 358.0f);
    QueueControlPrims(&back);
    QueueControlPrims(&separator);
    const SQuestView v = ReadQuest();
    struct SRow {
        int x;
        // Each row gives x, y, width and the system text used as its caption. The order must match
        // the values array below, which is read with the same index.
        int y;
        int w;
        int label;
    };
    constexpr SRow kRows[3] = {{8, 8, 350, kTextQuestName}, {8, 40, 350, kTextQuestObjective}, {8, 64, 310, kTextQuestTarget}};
    char name[kQuestTargetTextBytes] = {};
    (void)FormatDataText(name, sizeof name, "%s", {GetQuestName(v.quest)});
    const char* values[3] = {name, GetPlayerQuestGoalText(), GetQuestTargetText(target_.data(), target_.size())};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CKoumokuParamString& row = rows[i];
        row.SetIdAndRect(-1, kRows[i].x, kRows[i].y, kRows[i].w, 20);
        row.SetItemTexts(GetSystemText(kRows[i].label), values[i]);
        row.captionChars = 4;
        row.value.anchor = 1;
        // The rows are not added as children. They get parent and layer by hand here and are drawn
        // directly.
        row.parent = this;
        row.layer = layer;
        row.SetVisible(true);
        row.Draw();
    }
    actions.SetTexts(GetSystemText(kTextGiveUp), GetSystemText(kTextCloseQuest), "");
}

// Two ways out besides the buttons. A right click or Escape presses the window itself, which
// RunLoop recognises as a captured control equal to this. A left click while the hovered id lies
// outside 3071 to 3074 stops the loop directly.
void CIraiKakuninWinBase::Input() {
    CWindowLayerSet& layers = GetWindowLayers();
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        layers.PressControl(this);
        return;
    }
    if (mouse != nullptr && mouse->IsClick(kMouseLeft)) {
        const int hovered = layers.GetHoveredControlId();
        if (hovered < kQuestGiveUpId || hovered > kQuestLastControlId) {
            result = 1;
            running = 0;
        }
    }
}

// The rectangle is set from x and y before the base opens, so the position must be assigned before
// this call.
void CIraiKakuninWinBase::Open() {
    SetIdAndRect(-1, SViewRect{x, y, kQuestConfirmWidth, kQuestConfirmHeight});
    CCmnWindow::Open();
    SetActive(true);
    const SQuestView v = ReadQuest();
    // Both image buttons start hidden, because the setup below is skipped without a quest and in
    // state 3.
    relations.SetVisible(false);
    moveOrVisit.SetVisible(false);
    if (v.quest >= 0 && (v.state == 0 || v.state == 1 || v.state == 2 || v.state == 4)) SetupImageButtons();
    // The set is given 3070, one below the give-up id, and two buttons, while RunLoop listens for
    // 3071 and 3072. Base and ids have to move together.
    actions.SetButtons(kQuestGiveUpId - 1, 2, 53, 92);
    actions.Attach(this);
}

// Takes both image buttons out of the layers whether or not Open set them up, then detaches the
// action buttons, and closes the base window last.
void CIraiKakuninWinBase::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CImageButton* image : {&relations, &moveOrVisit}) {
        layers.RemoveView(image);
        image->parent = nullptr;
    }
    actions.Detach(this);
    CCmnWindow::Close();
}

// Chooses what the image buttons do from the quest's state and from where the player is. In states
// 2 and 4 the second officer is the goal, otherwise the target officer or the place.
void CIraiKakuninWinBase::SetupImageButtons() {
    const SQuestView v = ReadQuest();
    const int officer = QuestButtonOfficer(v);
    const int place = QuestButtonPlace(v);
    const bool reporting = v.state == 2 || v.state == 4;
    const bool officerValid = FindBushou(officer) != nullptr;
    relations.Setup(kQuestRelationsId, 8, 142, 62, 1.0f);
    relations.width = 32;
    relations.height = 24;
    relations.SetClickHandler(this, &CIraiKakuninWinBase::OnRelations);
    AddChild(&relations, layer);
    // Hidden in states 2 and 4, since OnRelations opens the target officer and not the second one.
    relations.SetVisible(officerValid && !reporting);
    const CBushou* p = GetPlayerBushou();
    // With the player present in city 12, an officer whose home is 12 gives a visit and one whose
    // home is 15 gives a move. The choice is kept for OnMoveOrVisit.
    visits = officerValid && p != nullptr && p->GetPresentCityId() == HomeCityOf(officer);
    moveOrVisit.Setup(kQuestMoveId, visits ? 187 : 188, reporting ? 202 : 180, reporting ? 38 : 62, 1.0f);
    moveOrVisit.width = 48;
    moveOrVisit.height = 24;
    moveOrVisit.SetEnabled(visits ? CanVisitForQuest(officer) : CanMoveForQuest(officer, place));
    moveOrVisit.SetClickHandler(this, &CIraiKakuninWinBase::OnMoveOrVisit);
    AddChild(&moveOrVisit, layer);
    // A place alone is enough to show the button: a quest without an officer can still offer the
    // move.
    moveOrVisit.SetVisible(officerValid || place >= 0);
}

void CIraiKakuninWinBase::OnMoveOrVisit() {
    if (visits) OnVisit();
    else OnMove();
}

// Hides the window and slides a visible filter caption away, running frames until the slide is
// over or a frame ends. The flag tells the caller whether the caption has to come back.
void CIraiKakuninWinBase::HideForAction(bool* filterWasShown) {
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

// An action that ended the window leaves running at 0, so the caption returns but the window stays
// hidden.
void CIraiKakuninWinBase::ShowAfterAction(bool filterWasShown) {
    if (filterWasShown) SlideFilterCaption(GetFilterWinMgr(), -1, true);
    if (running != 0) SetVisible(true);
}

// Asks before ending the quest. Yes ends it and stops the loop, with acted left at 0, so the
// runner's caller does not see it as an action. No makes the window active and visible again.
void CIraiKakuninWinBase::GiveUp() {
    bool filter = false;
    HideForAction(&filter);
    SetActive(false);
    CFrame& frame = GetActiveFrame();
    frame.message.ClearAll();
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    const SQuestView v = ReadQuest();
    // Set after the clearing and before GetMessage, so the question can name the quest while it
    // still exists.
    m.SetStringArg(GetQuestName(v.quest), 0);
    if (frame.message.AskYesNo(GetMessage(kMsgQuestGiveUp))) {
        frame.message.CloseMessage(true);
        EndPlayerQuest(0);
        PlayControlSound(clickSound);
        running = 0;
    } else {
        SetActive(true);
        SetVisible(true);
    }
    if (filter) SlideFilterCaption(GetFilterWinMgr(), -1, true);
}

// The result is false on every path; the outcome is read from acted.
bool CIraiKakuninWinBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    while (running != 0) {
        layers.UpdateMouse();
        const CCmnControl* captured = layers.activated;
        // -2 stands for no capture, so it cannot be confused with a control whose id is -1.
        const int id = captured != nullptr ? captured->GetId() : -2;
        // The move-or-visit id ends the loop by itself, even if its handler started nothing. The
        // relations id is not listed, so the window goes on after that screen.
        if (captured == this || id == kQuestCloseId || id == kQuestMoveId) {
            running = 0;
        } else if (id == kQuestGiveUpId) {
            GiveUp();
        }
        if (running == 0) break;
        if (RunFrame() != 0) break;
    }
    return false;
}

// Goes to the second officer's home city in states 2 and 4, else to the target officer's home
// city, else to the quest's place. In state 1 with no such officer and place 70, the destination
// is 70.
void CIraiKakuninWinBase::OnMove() {
    bool filter = false;
    HideForAction(&filter);
    const SQuestView v = ReadQuest();
    int destination = -1;
    if (v.state == 2 || v.state == 4) destination = HomeCityOf(v.secondOfficer);
    else if (FindBushou(v.officer) != nullptr) destination = HomeCityOf(v.officer);
    else if (v.quest != kQuestNoTargetQuest) destination = v.place;
    const int player = GetPlayerBushouId();
    CCmdIdouExec move;
    move.Init();
    if (player >= 0) {
        move.officerId = player;
        move.armyId = GetBushouGunzeiIdById(static_cast<std::uint32_t>(player));
        move.place = destination;
    }
    // Acted is set only when the move reports success; a refused or cancelled one keeps it at 0.
    // An open office is asked to close as well.
    if (move.Run()) {
        running = 0;
        acted = 1;
        if (g_OfficeOpen != 0) g_OfficeLeaveRequest = 1;
    }
    ShowAfterAction(filter);
}

void CIraiKakuninWinBase::OnRelations() {
    bool filter = false;
    HideForAction(&filter);
    OpenSocialWnd(ReadQuest().officer);
    RunSocialWnd();
    ShowAfterAction(filter);
}

void CIraiKakuninWinBase::OnVisit() {
    bool filter = false;
    HideForAction(&filter);
    // Stored before the branch, so the target is set whether the visit runs now or later.
    SetPlayerVisitTargetId(QuestButtonOfficer(ReadQuest()));
    const CBushou* p = GetPlayerBushou();
    if (p != nullptr && p->GetLocationKind() == kQuestLocationTravel) {
        // In the government office: the office closes first and the visit runs after it.
        g_OfficeLeaveRequest = 1;
        GetStrategyWinMgr().m_PendingVisit = true;
    } else {
        RunPendingHoumonFromMap();
    }
    running = 0;
    acted = 1;
}

// The window lives on the stack, so Close has to run before the return to take its controls out of
// the layers.
std::uint8_t RunIraiKakuninWin(int px, int py) {
    CIraiKakuninWin window;
    window.x = px;
    window.y = py;
    window.layer = kQuestConfirmLayer;
    window.Open();
    if (g_StrategyScreen != nullptr) g_StrategyScreen->ClosePopupAndInfo();
    (void)window.RunModal();
    window.Close();
    return window.acted;
}

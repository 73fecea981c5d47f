/*
 * Runs the modal dialog that settles a council's seat and participants for a force, a corps or a
 * city, with one table row per kind for what differs. RunHyoujouOrderDialog picks the dialog
 * class, hands it the candidate, then opens, runs and closes it. RunLoop moves between two states
 * by the candidate's seatValid: unsettled, it hides the dialog and runs the map choice; settled,
 * it waits for a decided button. The participant list holds the selection, and Update copies a
 * changed one into the candidate, from which the days and texts are then renewed.
 */
#include "dialogs/council_order_dlg.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gundan.h"
#include "dialogs/force_order_dlg.h"
#include "ui/toolkit/button_sets.h"
#include "lists/bushou_list.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/record_ids.h"
#include "text/big5_text.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The officer list window's tab set.
constexpr int kHyoujouOrderListTab = 38;
constexpr float kHyoujouOrderTextSize = 20.0f;
constexpr int kHyoujouOrderPickImage = 2;
constexpr int kHyoujouOrderOkImage = 15;
constexpr int kHyoujouOrderCancelImage = 11;

// What the three councils' dialogs differ in.
struct SHyoujouOrderTraits {
    const char* name;
    int controlId;
    // Used only to place the window through GetDialogAnchor; the window itself takes the height
    // below. The city dialog, for one, is placed as 482 high and drawn 428 high.
    int anchorHeight;
    int height;
    // Goes into the filter caption's captionImage, not through GetMessage as the two captions
    // below do.
    int guideText;
    int choosingCaption;  // -1: no seat choice
    int seatCaption;
    int selectKind;
    SViewRect seatButton;
    // Only x and y are read, since the button's Setup is given no size; the table leaves width and
    // height 0.
    SViewRect pickButton;
    std::array<int, 3> captionTexts;  // -1 none
    std::array<int, 3> captionY;
    int summaryY;
    int daysY;
    int listY;
    int buttonsY;
    std::array<int, 2> separatorY;  // -1 none
};

// The rows are indexed by the enum's value, so they must stay in the order of EHyoujouOrder:
// force, corps, city. The force row has -1 or an empty rectangle wherever the seat choice would
// need a value, because that dialog has no seat to choose.
constexpr SHyoujouOrderTraits kHyoujouOrderTraits[3] = {
    {"CCmdHyoujouSeiryokuDlgBase", 789, 398, 344, 47, -1, 11767, -1, {0, 0, 0, 0}, {760, 18, 0, 0},
     {752, 972, -1}, {16, 268, 0}, 20, 272, 48, 346, {259, -1}},
    {"CCmdHyoujouGundanDlgBase", 790, 428, 428, 48, 11788, 11790, 28, {156, 16, 170, 28}, {760, 102, 0, 0},
     {756, 752, 972}, {16, 100, 352}, 104, 356, 132, 430, {91, 343}},
    {"CCmdHyoujouToshiDlgBase", 791, 482, 428, 49, 11811, 11767, 27, {156, 16, 90, 28}, {760, 102, 0, 0},
     {540, 752, 972}, {16, 100, 352}, 104, 356, 132, 430, {91, 343}},
};

const SHyoujouOrderTraits& HyoujouOrderTraits(EHyoujouOrder kind) {
    return kHyoujouOrderTraits[static_cast<std::size_t>(kind)];
}

// A static inside the function is built on first use, so a double can be installed whatever the
// order in which other globals start. An empty function means that the real dialog runs.
HyoujouOrderDialogDouble& HyoujouOrderDouble() {
    static HyoujouOrderDialogDouble stand;
    return stand;
}

HyoujouSeatChoice& HyoujouSeatDouble() {
    static HyoujouSeatChoice stand;
    return stand;
}

void SetHyoujouOrderValueStyle(CImageListParamString& s) {
    s.value.glyphSize = kHyoujouOrderTextSize;
    s.value.colourSlot = 9;
}

// The candidate must be set before Open, which returns at once without one. The dialog dies with
// this stack frame, so nothing may keep a pointer to it or to its controls afterwards.
template <class Dialog, class Param>
bool RunHyoujouOrderDialogOf(Param& candidate) {
    CCmnAnimeWindowWithFilter<Dialog> dialog;
    dialog.SetCandidate(&candidate);
    dialog.Open();
    const bool ok = dialog.RunModal();
    dialog.Close();
    return ok;
}

}  // namespace

// The base button draws from its own fields, so the entry is copied into them first; a change to
// the entry shows at the next draw without a further call.
void CListedHyoujouButton::Draw() {
    bushouId = entry.key;
    mark = entry.mark;
    itemEnabled = entry.enabled != 0;
    number = entry.days;
    CBushouHyoujouButton::Draw();
}

// The first test that fits wins, so their order matters: a ruler who also governs his present city
// gets 4, not 6, and a governor of post 12 gets 6, because the post is looked at after the
// governorship. No officer gives -1.
int GetHyoujouParticipantMark(const CBushou* officer) {
    if (officer == nullptr) return -1;
    if (IsBushouRuler(officer)) return 4;
    if (IsBushouGundanLeader(officer)) return 5;
    const CCity* present = FindCity(ReadCityId(officer->presentCityId));
    if (present != nullptr && present->GetTaishuId() == ReadBushouId(officer->id)) return 6;
    if (officer->GetPost() == 12) return -1;
    return 7;
}

const char* GetHyoujouOrderDlgName(EHyoujouOrder kind) { return HyoujouOrderTraits(kind).name; }

CCmdHyoujouOrderDlg::CCmdHyoujouOrderDlg(EHyoujouOrder kind) : kind_(kind) {
    layer = kCmdDlgLayer;
    hideMainLayers = 1;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = HyoujouOrderTraits(kind).guideText;
        manager->SystemButtons().ShowButtons(true);
    }
}

// Covers a dialog destroyed while still open, whose controls would otherwise stay registered after
// their end. During destruction the call reaches this class's Close, never an override in a
// derived class.
CCmdHyoujouOrderDlg::~CCmdHyoujouOrderDlg() {
    if (open_) Close();
}

// A corps council counts corps, not cities, although the map offers cities: two corps holding five
// cities between them give 2. The force council has its one seat.
int CCmdHyoujouOrderDlg::SeatCount() const {
    if (corps_ != nullptr) return static_cast<int>(corps_->gundanList.size());
    if (city_ != nullptr) return static_cast<int>(city_->cityList.size());
    return 1;
}

// A corps goes by its leader's name. A missing link on the way (an id out of range, no corps
// record, no leader) gives an empty text.
const char* CCmdHyoujouOrderDlg::SeatName() const {
    if (corps_ != nullptr) {
        const CGundan* corps = corps_->gundanId >= 0 && corps_->gundanId < 120 ? FindGundan(corps_->gundanId) : nullptr;
        const CBushou* leader = corps != nullptr ? FindBushou(corps->GetLeaderId()) : nullptr;
        return leader != nullptr ? MakeGundanName(leader->GetFullName()) : "";
    }
    if (city_ != nullptr) return city_->cityId >= 0 && city_->cityId < 60 ? GetCityName(city_->cityId) : "";
    return "";
}

// How RunLoop learns of a click: the id of the control the window layers hold as activated, or -1,
// which matches no button.
int CCmdHyoujouOrderDlg::CapturedId() const {
    const CCmnControl* captured = GetWindowLayers().activated;
    return captured != nullptr ? captured->GetId() : -1;
}

// A negative number clears the caption. The text is cut to captionText_ first, one byte short of
// its 44, and goes from there to the filter's caption; the number is recorded even without a
// filter manager.
void CCmdHyoujouOrderDlg::ShowCaption(int message) {
    const char* text = message >= 0 ? GetMessage(static_cast<std::uint32_t>(message)) : "";
    (void)CopyBig5Text(captionText_, sizeof captionText_, text != nullptr ? text : "", sizeof captionText_ - 1);
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, captionText_, kFilterCaptionLength);
    }
    caption_ = message;
}

// Without a candidate open_ stays false, so a later Close does nothing either. The caption is
// cleared before RefreshView because that writes one only when the seat is settled.
void CCmdHyoujouOrderDlg::Open() {
    if (candidate_ == nullptr) return;
    const SHyoujouOrderTraits& t = HyoujouOrderTraits(kind_);
    const SAnchor at = GetDialogAnchor(850, t.anchorHeight);
    SetIdAndRect(t.controlId, SViewRect{at.x, at.y, 850, t.height});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;
    Build();
    ShowCaption(-1);
    RefreshView();
    // There is no seat to fall back on yet: until ChooseSeat succeeds and clears this, a cancelled
    // map choice ends the dialog.
    noPreviousSeat_ = true;
}

void CCmdHyoujouOrderDlg::Build() {
    const SHyoujouOrderTraits& t = HyoujouOrderTraits(kind_);
    // With the seat still open the controls are built but hidden; ChooseSeat and RefreshView show
    // them once it is settled.
    const bool seat = SeatChosen();

    pickButton.Setup(kHyoujouOrderPickId, kHyoujouOrderPickImage, t.pickButton.x, t.pickButton.y, 1.0f);
    pickButton.SetClickHandler(this, &CCmdHyoujouOrderDlg::PickParticipants);
    AddChild(&pickButton, layer);
    pickButton.SetVisible(seat);
    if (kind_ == EHyoujouOrder::kForce) pickButton.SetEnabled(!candidate_->eligible.empty());

    // The force council never adds a seat button, so each later use of it, in ShowSeatControls and
    // Close as well, has to test the kind.
    if (kind_ != EHyoujouOrder::kForce) {
        seatButton.SetId(kHyoujouOrderSeatId);
        seatButton.x = t.seatButton.x;
        seatButton.y = t.seatButton.y;
        seatButton.width = t.seatButton.width;
        seatButton.height = t.seatButton.height;
        seatButton.label.glyphSize = kHyoujouOrderTextSize;
        seatButton.label.anchor = 3;
        seatButton.SetClickHandler(this, &CCmdHyoujouOrderDlg::OnSeatButton);
        AddChild(&seatButton, layer);
        (void)CopyBig5Text(seatText_, sizeof seatText_, SeatName(), 40);
        seatButton.SetText(seatText_);
        // With one possible seat there is nothing to change to.
        seatButton.SetEnabled(SeatCount() > 1);
        seatButton.SetVisible(seat);
    }

    // These texts get a parent for their position but are not added as children, so Update and
    // Draw have to call them by hand; a new one must be added there too.
    for (std::size_t i = 0; i < captions.size(); ++i) {
        CKoumokuString& c = captions[i];
        c.SetIdAndRect(-1, 34, t.captionY[i], 112, 28);
        c.parent = this;
        c.SetText(t.captionTexts[i] >= 0 ? GetSystemText(t.captionTexts[i]) : nullptr);
        c.SetVisible(t.captionTexts[i] >= 0);
    }
    summary.SetIdAndRect(-1, 156, t.summaryY, 150, 20);
    daysValue.SetIdAndRect(-1, 156, t.daysY, 70, 20);
    for (CImageListParamString* s : {&summary, &daysValue}) {
        s->parent = this;
        SetHyoujouOrderValueStyle(*s);
    }
    if (kind_ == EHyoujouOrder::kCity) {
        governor.SetIdAndRect(-1, 256, 20, 130, 20);
        governor.parent = this;
        const CCity* city = FindCity(candidate_->cityId);
        const CBushou* head = city != nullptr ? FindBushou(city->GetTaishuId()) : nullptr;
        governor.SetItemTexts(GetSystemText(745), head != nullptr ? head->GetFullName() : "");
        governor.caption.glyphSize = governor.value.glyphSize = kHyoujouOrderTextSize;
    }

    // The set is given 839, one below the OK id, so that its two buttons answer as 840 and 841,
    // the ids RunLoop waits for.
    buttonSet.Setup(kHyoujouOrderOkId - 1, kHyoujouOrderOkImage, kHyoujouOrderCancelImage, 289, t.buttonsY);
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);
    buttonSet.SetVisible(seat || kind_ == EHyoujouOrder::kForce);

    seatSteps.x = seatSteps.y = forceSteps.x = forceSteps.y = 0;
    if (kind_ == EHyoujouOrder::kForce) {
        AddChild(&forceSteps, layer);
        forceSteps.requestedStep = 0;
    } else {
        AddChild(&seatSteps, layer);
        seatSteps.requestedStep = 1;
        seatSteps.SetVisible(seat);
    }

    FillItems();
    // A force council without eligible officers gets no list at all, and listSet_ stays false to
    // keep the other methods off it. A corps or city council gets its list even when empty,
    // because ChooseSeat fills it later.
    if (!(kind_ == EHyoujouOrder::kForce && items_.empty())) {
        participantList.layer = layer;
        participantList.Setup(kHyoujouOrderListId, this, items_, kHyoujouOrderMaxParticipants, 126, t.listY, 648, 164);
        participantList.parent = this;
        participantList.AddToFrame();
        listSet_ = true;
        // With playerJoins set the cards are disabled by RefreshView, so the participants already
        // in the candidate have to be marked here; they must be marked in the list because
        // TakeParticipants rebuilds the candidate from it.
        if (candidate_->playerJoins) {
            for (const CBushou* b : candidate_->participants)
                if (b != nullptr) participantList.SelectByKey(static_cast<BUSHOU_ID>(ReadBushouId(b->id)));
        }
        participantList.SetVisible(seat || kind_ == EHyoujouOrder::kForce);
    }
    // Starting from an empty record makes the first TakeParticipants take over the marks set
    // above.
    shownParticipants_.clear();
}

// The candidate is refreshed before its eligible officers are read, so the caller must have set
// the seat by now. Refresh is called through the concrete type; the last cast holds because only
// the force council leaves both corps_ and city_ null.
void CCmdHyoujouOrderDlg::FillItems() {
    items_.clear();
    if (corps_ != nullptr) corps_->Refresh();
    else if (city_ != nullptr) city_->Refresh();
    else static_cast<CCmdHyoujouSeiryokuParam*>(candidate_)->Refresh();
    for (const CBushou* officer : candidate_->eligible) {
        if (officer == nullptr) continue;
        CListedHyoujouButton::Entry e;
        e.key = ReadBushouId(officer->id);
        e.mark = GetHyoujouParticipantMark(officer);
        (void)GetParamText(157, officer, &e.days);
        items_.push_back(e);
    }
}

// Also governs the right click: Input looks at the cancel button's visibility, so hiding the
// buttons here stops it from ending the dialog.
void CCmdHyoujouOrderDlg::ShowSeatControls(bool on) {
    pickButton.SetVisible(on);
    if (kind_ != EHyoujouOrder::kForce) seatButton.SetVisible(on);
    buttonSet.SetVisible(on);
    for (CDlgButton& b : buttonSet.buttons) b.SetVisible(on);
    seatSteps.SetVisible(on && kind_ != EHyoujouOrder::kForce);
}

// The order counts: ComputeDays must come before UpdateTexts, which prints the candidate's days,
// and the enabled flags must be set before UpdateTexts hands the items to the list.
void CCmdHyoujouOrderDlg::RefreshView() {
    if (!SeatChosen()) {
        ShowSeatControls(false);
        return;
    }
    ShowSeatControls(true);
    ShowCaption(HyoujouOrderTraits(kind_).seatCaption);
    candidate_->ComputeDays();
    // When the player joins, the cards are locked and the selection cannot be changed by clicking
    // them.
    for (auto& item : items_) item.enabled = candidate_->playerJoins ? 0 : 1;
    UpdateTexts();
}

// No participant gives an empty text, one gives his name, and more give a message filled with the
// first name and the count: for three officers, the first one's name and 3.
void CCmdHyoujouOrderDlg::UpdateTexts() {
    const std::vector<CBushou*>& p = candidate_->participants;
    if (p.empty()) {
        summaryText_[0] = '\0';
    } else if (p.size() == 1) {
        (void)CopyBig5Text(summaryText_, sizeof summaryText_, p.front() != nullptr ? p.front()->GetFullName() : "", 40);
    } else {
        (void)FormatDataText(summaryText_, sizeof summaryText_, GetSystemText(753),
                             {p.front() != nullptr ? p.front()->GetFullName() : "", static_cast<int>(p.size())});
    }
    summary.SetText(summaryText_);
    (void)FormatDataText(daysText_, sizeof daysText_, "%d%s", {candidate_->days, GetSystemText(502)});
    daysValue.SetText(daysText_);
    // Only the number is wanted here; the text GetParamText builds is dropped. An officer no
    // longer found leaves his item's days as they were.
    for (auto& item : items_) (void)GetParamText(157, FindBushou(item.key), &item.days);
    if (listSet_) participantList.SetEntries(items_);
}

// The text returned lies in rowText_ and lasts until the next call, so a caller that needs two at
// once must copy the first. The early return leaves key untouched.
const char* CCmdHyoujouOrderDlg::GetParamText(int column, const CBushou* officer, int* key) {
    if (column != 157 || officer == nullptr || candidate_ == nullptr) return GetEmptyText();
    const CBushou* actor = FindBushou(candidate_->actorId);
    const int seat = actor != nullptr ? ReadCityId(actor->presentCityId) : -1;
    int d = GetBushouRouteLengthToCity(ReadBushouId(officer->id), seat);
    // A negative length means no route. It is replaced before both the key and the text are made,
    // so the two agree: -1 comes out as 360 in each.
    if (d < 0) d = kHyoujouNoRouteDays;
    if (key != nullptr) *key = d;
    if (kind_ == EHyoujouOrder::kForce)
        (void)FormatDataText(rowText_, sizeof rowText_, "%d%s", {d, GetSystemText(526)});
    else
        (void)FormatDataText(rowText_, sizeof rowText_, GetSystemText(668), {d});
    return rowText_;
}

// The second half of the comparison catches a candidate changed behind the list's back: if it
// holds participants while no card is marked, the two id lists are equal and empty, yet the
// candidate must still be emptied.
void CCmdHyoujouOrderDlg::TakeParticipants() {
    std::vector<int> chosen;
    if (listSet_) {
        for (const std::int32_t index : participantList.markedIndexes) chosen.push_back(participantList.GetEntry(index).key);
    }
    // The list's selection changes only on a click: the texts and the days follow it then.
    if (chosen == shownParticipants_ && !candidate_->participants.empty() == !chosen.empty()) return;
    shownParticipants_ = chosen;
    candidate_->participants.clear();
    for (const int id : chosen)
        if (CBushou* b = FindBushou(id)) candidate_->participants.push_back(b);
    RefreshView();
}

// The selection is taken before the visibility test, so the candidate follows the list even while
// the dialog is hidden.
void CCmdHyoujouOrderDlg::Update() {
    if (candidate_ == nullptr) return;
    if (SeatChosen()) TakeParticipants();
    else return;
    if (!IsVisible()) return;
    for (CKoumokuString& c : captions) c.Update();
    summary.Update();
    daysValue.Update();
}

void CCmdHyoujouOrderDlg::Draw() {
    if (!IsVisible() || candidate_ == nullptr || !SeatChosen()) return;
    const SHyoujouOrderTraits& t = HyoujouOrderTraits(kind_);
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetDlgWinBack(&back, origin, {850.0f, static_cast<float>(t.height)}, true);
    QueueControlPrims(&back);
    // Offsets count from the window's corner: a line at 91 starts 34 in from the left and runs
    // 806, ending 10 short of the 850 width. A negative offset means the kind has no such line.
    for (std::size_t i = 0; i < separators.size(); ++i) {
        if (t.separatorY[i] < 0) continue;
        SetPanelFrame(&separators[i], {origin.x + 34.0f, origin.y + static_cast<float>(t.separatorY[i])}, 806.0f);
        QueueControlPrims(&separators[i]);
    }
    for (CKoumokuString& c : captions) c.Draw();
    summary.Draw();
    daysValue.Draw();
    if (kind_ == EHyoujouOrder::kCity) governor.Draw();
}

void CCmdHyoujouOrderDlg::Input() {
    // Only while the cancel button is up.
    if (candidate_ == nullptr || !buttonSet.buttons[1].IsVisible()) return;
    const CMouseState* mouse = FindMouseState();
    // The click is only noted; RunLoop ends the dialog on it as a cancel.
    if (mouse != nullptr && mouse->IsClick(kMouseRight)) endRequested_ = true;
}

// The handler only drops the flag, and RunLoop opens the map on its next pass. The old seat stays
// in the candidate, which lets a cancelled choice restore it by setting the flag again.
void CCmdHyoujouOrderDlg::OnSeatButton() {
    if (candidate_ != nullptr) candidate_->seatValid = 0;
}

// Returns true only when a new seat has been stored. It needs corps_ or city_, which holds because
// RunLoop calls it only while the seat is unsettled, and for the force council that never happens.
bool CCmdHyoujouOrderDlg::ChooseSeat() {
    const SHyoujouOrderTraits& t = HyoujouOrderTraits(kind_);
    SetVisible(false);
    ShowCaption(t.choosingCaption);
    const std::vector<CCity*>& cities = corps_ != nullptr ? corps_->cityList : city_->cityList;
    const int picked = RunHyoujouSeatChoice(cities, t.selectKind);
    bool chosen = false;
    if (picked >= 0 && picked < 60) {
        if (corps_ != nullptr) {
            // The map gives a city, but a corps council needs a corps, so the city's own record
            // leads to it: picking city 12 held by corps 3 stores corps 3 with city 12. A corps
            // outside the candidate's list is refused.
            const int corpsId = ReadRecordId(GetGameData().cities[static_cast<std::size_t>(picked)].gundanId, 120);
            const auto found = std::find_if(corps_->gundanList.begin(), corps_->gundanList.end(),
                                            [corpsId](const CGundan* g) { return g != nullptr && g->id == corpsId; });
            if (corpsId >= 0 && found != corps_->gundanList.end()) {
                corps_->gundanId = corpsId;
                corps_->cityId = picked;
                chosen = true;
            }
        } else {
            const auto found = std::find_if(city_->cityList.begin(), city_->cityList.end(),
                                            [picked](const CCity* c) { return c != nullptr && c->id == picked; });
            if (found != city_->cityList.end()) {
                city_->cityId = picked;
                chosen = true;
            }
        }
    }
    if (chosen) {
        // The participants belonged to the former seat. The new seat's ids are already stored at
        // this point, so FillItems lists the officers eligible for it.
        candidate_->participants.clear();
        FillItems();
        candidate_->seatValid = 1;
        (void)CopyBig5Text(seatText_, sizeof seatText_, SeatName(), 40);
        seatButton.SetText(seatText_);
        if (listSet_) {
            participantList.ResetEntries(items_);
            participantList.SetVisible(true);
        }
        shownParticipants_.clear();
        noPreviousSeat_ = false;
    }
    // After a cancelled first choice the dialog stays hidden, since RunLoop is about to end it and
    // showing it would only make it flash up.
    if (!noPreviousSeat_) SetVisible(true);
    return chosen;
}

// Each pass handles at most one decision and then runs one frame. result stays -1 while the dialog
// goes on, 1 means OK and 0 means cancel.
bool CCmdHyoujouOrderDlg::RunLoop() {
    if (candidate_ == nullptr) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    int result = -1;
    endRequested_ = false;
    while (result < 0) {
        if (SeatChosen()) {
            layers.UpdateMouse();
            const int decided = CapturedId();
            if (decided == kHyoujouOrderOkId) {
                result = 1;
            } else if (decided == kHyoujouOrderCancelId) {
                // With several corps to choose from, cancel goes back to the map instead of ending
                // the dialog. The seat counts as given up, so cancelling on the map as well ends
                // it. With a single corps, and for the other kinds, cancel ends it directly.
                if (kind_ == EHyoujouOrder::kCorps && SeatCount() != 1) {
                    noPreviousSeat_ = true;
                    candidate_->seatValid = 0;
                } else {
                    result = 0;
                }
            }
        } else {
            if (!ChooseSeat()) {
                if (!noPreviousSeat_) {
                    // The seat was being changed: the old one stays.
                    candidate_->seatValid = 1;
                    RefreshView();
                } else {
                    result = 0;
                }
            } else {
                RefreshView();
            }
        }
        // A decision made in this pass leaves before endRequested_ is looked at, so OK wins over a
        // right click noted during the frame before.
        if (result >= 0) break;
        // A nonzero RunFrame ends the dialog as a cancel.
        if (endRequested_) result = 0;
        else if (RunFrame() != 0) result = 0;
    }
    // Done on cancel as well as on OK, so the caller gets the candidate refreshed for its final
    // seat in either case.
    if (corps_ != nullptr) corps_->Refresh();
    else if (city_ != nullptr) city_->Refresh();
    else static_cast<CCmdHyoujouSeiryokuParam*>(candidate_)->Refresh();
    return result == 1;
}

// The list window starts with the cards marked now. Its answer goes into the card list only, and
// TakeParticipants carries it to the candidate at the next Update; if the window is cancelled the
// marks stay as they were.
void CCmdHyoujouOrderDlg::PickParticipants() {
    if (candidate_ == nullptr || candidate_->eligible.empty() || !listSet_) return;
    std::vector<CBushou*> initial;
    for (const std::int32_t index : participantList.markedIndexes)
        if (CBushou* b = FindBushou(participantList.GetEntry(index).key)) initial.push_back(b);
    CFilterWinMgr* manager = GetFilterWinMgr();
    // Switched off while the list window runs and on again after it, whatever the answer; a return
    // added in between would leave the button dead.
    if (manager != nullptr) manager->SystemButtons().buttons[2].SetEnabled(false);
    std::vector<CBushou*> ticked;
    if (RunBushouList({.officers = candidate_->eligible,
                       .mode = kIchiranModeCheck,
                       .firstTab = kHyoujouOrderListTab,
                       .cellText = &GetTopDlgParamText,
                       .ticked = initial},
                      &ticked)) {
        participantList.ClearSelection();
        int kept = 0;
        for (const CBushou* b : ticked) {
            // Ticks beyond the limit are dropped in list order: of ten officers ticked, the first
            // eight are kept.
            if (b == nullptr || kept >= kHyoujouOrderMaxParticipants) continue;
            participantList.SelectByKey(static_cast<BUSHOU_ID>(ReadBushouId(b->id)));
            ++kept;
        }
    }
    if (manager != nullptr) manager->SystemButtons().buttons[2].SetEnabled(true);
}

// Undoes Open and Build. Clearing open_ first makes a second call, such as the destructor's, do
// nothing. The controls are members of this dialog, so they must be detached before it goes.
void CCmdHyoujouOrderDlg::Close() {
    if (!open_) return;
    open_ = false;
    if (listSet_) participantList.RemoveFromFrame();
    listSet_ = false;
    RemoveChild(&seatSteps);
    RemoveChild(&forceSteps);
    UnregisterDialogButtons(buttonSet);
    RemoveChild(&pickButton);
    if (kind_ != EHyoujouOrder::kForce) RemoveChild(&seatButton);
    CCmdDlgBase::Close();
}

// The kind must match the candidate's real type: the casts below are unchecked, and a corps
// candidate passed with the city kind would be read as the wrong class.
bool RunHyoujouOrderDialog(EHyoujouOrder kind, CCmdHyoujouParamBase& candidate) {
    // Recorded before the double is tried, so the call log reads the same with or without one.
    RecordCall(std::string("Dialog ").append(GetHyoujouOrderDlgName(kind)));
    if (HyoujouOrderDouble()) return HyoujouOrderDouble()(GetHyoujouOrderDlgName(kind), candidate);
    switch (kind) {
    case EHyoujouOrder::kForce:
        return RunHyoujouOrderDialogOf<CCmdHyoujouSeiryokuDlgBase>(static_cast<CCmdHyoujouSeiryokuParam&>(candidate));
    case EHyoujouOrder::kCorps:
        return RunHyoujouOrderDialogOf<CCmdHyoujouGundanDlgBase>(static_cast<CCmdHyoujouGundanParam&>(candidate));
    case EHyoujouOrder::kCity:
        return RunHyoujouOrderDialogOf<CCmdHyoujouToshiDlgBase>(static_cast<CCmdHyoujouToshiParam&>(candidate));
    }
    return false;
}

void InstallHyoujouOrderDialogDouble(HyoujouOrderDialogDouble stand) { HyoujouOrderDouble() = std::move(stand); }

// The cities offered are the candidate's own, and the callers check the answer against them again,
// so a double may return a number outside the list and is then treated as having chosen nothing.
int RunHyoujouSeatChoice(const std::vector<CCity*>& cities, int selectKind) {
    if (HyoujouSeatDouble()) return HyoujouSeatDouble()(cities, selectKind);
    return PickOrderCityOnMap(cities, -1, selectKind, -1);
}

void InstallHyoujouSeatChoiceDouble(HyoujouSeatChoice stand) { HyoujouSeatDouble() = std::move(stand); }

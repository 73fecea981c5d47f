/*
 * Picks a target city and then an envoy for one candidate record and reports whether the player
 * confirmed them. RunLoop settles the city first when there is a choice, then polls the controls
 * until OK, cancel or a stopped frame sets endResult_. The candidate is the shared state:
 * ChooseCity and Update write ids into it, then the refresh methods bring the screen into line.
 * RefreshList goes first, because it has the candidate advise, predict and sort before
 * RefreshVisibility and RefreshInfo read the results. Open already reads the candidate, so
 * SetCandidate has to come before it.
 */
#include "dialogs/chousa_dlg.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "command/command_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/envoy_dlg.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/command_previews.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/force_columns.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The officer list window's tab set.
constexpr int kChousaListTab = 26;
// Open asks for an anchor 54 taller than this, 584 in all, which leaves room for the button set
// placed at y 532, just below the window's own rectangle.
constexpr int kChousaDlgHeight = 530;
constexpr int kChousaDlgGuide = 8;
constexpr int kChousaDlgLetterKind = 20;
constexpr int kChousaDlgBackKind = 11;
constexpr int kChousaDlgListKind = 2;
constexpr int kChousaDlgSelectKind = 0;
// Valid city ids run from 0 to 59. The count itself also serves GetCityParamText as the key for no
// city, since it is larger than any valid id.
constexpr int kChousaDlgCities = 60;
constexpr int kChousaDlgLikelyColumn = 155;
constexpr int kChousaDlgOrderColumn = 62;
constexpr int kChousaDlgCaptionStyle = 4;
constexpr int kChousaDlgValueStyle = 7;
constexpr float kChousaDlgTextSize = 20.0f;
constexpr int kChousaDlgNoCityCaption = 10791;
constexpr int kChousaDlgNoEnvoyCaption = 10792;
constexpr int kChousaDlgNoCityHint = 10787;
constexpr int kChousaDlgNoEnvoyHint = 10788;
constexpr int kChousaDlgLikelyText = 10822;
constexpr int kChousaDlgUnlikelyText = 10823;
constexpr int kChousaDlgLikelyVoice = 122;
constexpr int kChousaDlgUnlikelyVoice = 123;

// Ids of -1 stand for "none" throughout the dialog, so this test and the next one double as the
// checks for "an envoy is chosen" and "a city is chosen".
bool IsChousaDlgOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
bool IsChousaDlgCity(int id) { return id >= 0 && id < kChousaDlgCities; }

// The caption and the OK and cancel image kinds by mode (-1: no such mode).
struct SChousaDlgModeLook {
    int caption;
    int ok;
    int cancel;
};
SChousaDlgModeLook ChousaDlgModeLook(int mode) {
    switch (mode) {
    case 0: return {10794, 18, 12};
    case 1:
    case 4: return {10795, 19, 16};
    case 3: return {10793, 21, kChousaDlgBackKind};
    case 6:
    case 7:
    case 8: return {10796, 15, kChousaDlgBackKind};
    // Modes 2 and 5 end here, as does the -1 that SetButtonKinds passes when there is no
    // candidate. The buttons still get image kinds; only the caption is marked as missing.
    default: return {-1, 15, kChousaDlgBackKind};
    }
}

// Matches by officer id and skips null entries, so the officer asked about need not be the same
// object as the one in the list.
bool ChousaDlgListed(const CBushouRecordList& list, int officer) {
    return std::any_of(list.begin(), list.end(),
                       [officer](const CBushou* o) { return o != nullptr && ReadBushouId(o->id) == officer; });
}

}  // namespace

CCmdForceChousaDlgBase::CCmdForceChousaDlgBase() : CCmdForceOrderDlg("CCmdForceChousaDlgBase") {
    hideMainLayers = 1;
    cancelRequested = 0;
    ShowGuide(kChousaDlgGuide);
}

CCmdForceChousaDlgBase::~CCmdForceChousaDlgBase() {
    if (open_) Close();
}

// The city is tested before the envoy: an envoy without a city still counts as step 0. SetCaption
// relies on a result of 2 implying a non-null candidate.
int CCmdForceChousaDlgBase::Step() const {
    if (candidate_ == nullptr || !IsChousaDlgCity(candidate_->targetCityId)) return 0;
    return IsChousaDlgOfficer(candidate_->envoyId) ? 2 : 1;
}

// Tells whether the mode lets the player pick at all. RunLoop also wants at least two target
// cities before it opens the city choice, so a mode of 6 with a single city goes straight to the
// envoys.
bool CCmdForceChousaDlgBase::PlayerChooses() const {
    if (candidate_ == nullptr) return false;
    const int m = candidate_->mode;
    return m == 3 || m == 6 || m == 7 || m == 8;
}

// Twice the route length plus 40: a route of 15 gives 2 * 15 + 40 = 70. RefreshInfo works out the
// same sum for the envoy panel, so a change here has to be made there too, or the cards and the
// panel will disagree.
int CCmdForceChousaDlgBase::Days(int officer) const {
    if (candidate_ == nullptr || !IsChousaDlgCity(candidate_->targetCityId)) return 0;
    return 2 * GetChousaRouteLength(candidate_->targetCityId, officer) + 40;
}

void CCmdForceChousaDlgBase::Open() {
    const SAnchor at = GetDialogAnchor(kForceOrderDlgWidth, kChousaDlgHeight + 54);
    SetIdAndRect(kChousaDlgId, SViewRect{at.x, at.y, kForceOrderDlgWidth, kChousaDlgHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;
    SetUpControls();
    // A fixed envoy is the first entry of the list, and his id is taken before RefreshList sorts
    // it. Update would not supply it later, as it ignores the list's marks while envoyFixed is
    // set.
    if (candidate_ != nullptr && candidate_->envoyFixed != 0 && !candidate_->envoyList.empty() &&
        candidate_->envoyList.front() != nullptr)
        candidate_->envoyId = ReadBushouId(candidate_->envoyList.front()->id);
    ShowSystemButtons(candidate_ != nullptr ? candidate_->actorId : -1, true,
                      candidate_ != nullptr ? candidate_->targetCityId : -1);
    RefreshList();
    RefreshVisibility();
    // With -1 the panel falls back to the chosen envoy. The call also moves shownEnvoy_ off its
    // initial -2, so that Update compares the hovered officer with what is really on screen.
    RefreshInfo(-1);
}

// The entries keep the order of envoyList, so the list shows the sorted order only when this runs
// after SortEnvoys, as in RefreshList.
CDevOrderOfficerList::EntryList CCmdForceChousaDlgBase::BuildEntries() const {
    CDevOrderOfficerList::EntryList entries;
    if (candidate_ == nullptr) return entries;
    // Locked entries get 0 instead of 1 in their second field. The condition is the counterpart of
    // the one in Update, which takes no marks from the list in these same two cases.
    const bool locked = candidate_->listsGiven != 0 || candidate_->envoyFixed != 0;
    for (const CBushou* o : candidate_->envoyList) {
        if (o == nullptr) continue;
        const int id = ReadBushouId(o->id);
        // An envoy expected to find out what he is sent for carries the mark.
        bool likely = false;
        // Compares pointers, not ids: the mark appears only if both lists point at the same
        // officer record.
        for (const CBushou* l : candidate_->likelyEnvoyList) likely = likely || l == o;
        // Officers with an id out of range are left out, so there may be fewer entries than
        // envoys.
        if (IsChousaDlgOfficer(id))
            entries.push_back({id, static_cast<std::uint8_t>(locked ? 0 : 1), 4, -1, Days(id), likely ? 1 : -1});
    }
    return entries;
}

void CCmdForceChousaDlgBase::SetUpControls() {
    chooseButton.Setup(kChousaDlgListButtonId, kChousaDlgListKind, 760, 153, 1.0f);
    chooseButton.SetClickHandler(this, &CCmdForceChousaDlgBase::ChooseEnvoy);
    AddChild(&chooseButton, layer);
    PlaceCityButton(kChousaDlgCityButtonId, &CCmdForceChousaDlgBase::OnCityButton);
    AddChild(&steps, layer);

    const int labelTexts[2] = {540, 510};
    const int labelY[2] = {16, 151};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i].SetIdAndRect(-1, 34, labelY[i], 112, 28);
        labels[i].parent = this;
        labels[i].SetText(GetSystemText(labelTexts[i]));
    }
    const int rowLabels[2] = {517, 1419};
    for (std::size_t i = 0; i < cityRows.size(); ++i) {
        CKoumokuParamString& r = cityRows[i];
        // The two rows stand side by side, 150 apart: the first at x 256, the second at 406.
        r.SetIdAndRect(-1, 256 + 150 * static_cast<int>(i), 20, 130, 20);
        r.parent = this;
        r.SetItemTexts(GetSystemText(rowLabels[i]), "");
        r.caption.colourSlot = kChousaDlgCaptionStyle;
        r.value.colourSlot = kChousaDlgValueStyle;
        r.caption.glyphSize = r.value.glyphSize = kChousaDlgTextSize;
        r.value.anchor = 6;
    }
    PlaceOfficerRows({GetSystemText(537), GetSystemText(501), GetSystemText(520), GetSystemText(1455), ""});
    officerName.SetIdAndRect(-1, 156, 155, 80, 20);
    officerName.value.anchor = 1;
    // The fifth rectangle is empty because RefreshInfo fills just the first four texts; the last
    // preview row stays blank.
    const SViewRect envoyRects[5] = {{246, 155, 70, 20}, {326, 155, 120, 20}, {456, 155, 80, 20}, {546, 155, 110, 20}, {0, 0, 0, 0}};
    for (std::size_t i = 0; i < previewRows.size(); ++i) {
        previewRows[i].SetIdAndRect(-1, envoyRects[i].x, envoyRects[i].y, envoyRects[i].width, envoyRects[i].height);
        previewRows[i].value.anchor = 6;
    }
    advice.Setup(-1, -1, 2, 140, 414, 570, 100);
    advice.parent = this;

    PlaceButtonSet(kChousaDlgButtonSetId, 15, kChousaDlgBackKind, 289, 532);
    SetButtonKinds();

    // Cleared first so that the test below sees only what SetUpList did. These entries are built
    // before the candidate has sorted its envoys; Open calls RefreshList afterwards, which renews
    // them.
    listSet_ = false;
    const CDevOrderOfficerList::EntryList entries = BuildEntries();
    SetUpList(kChousaDlgListId, entries, 183);
    if (listSet_) {
        // Hidden until RefreshVisibility finds a valid city; otherwise the cards could show while
        // the city is still being chosen.
        officerList.SetVisible(false);
    }
}

void CCmdForceChousaDlgBase::SetButtonKinds() {
    // Button 0 is OK and button 1 is cancel; RefreshVisibility uses the same index to enable OK.
    CDlgButton& okButton = buttonSet.buttons[0];
    CDlgButton& cancelButton = buttonSet.buttons[1];
    if (candidate_ != nullptr && candidate_->ninmujouId >= 0) {
        // The letter's view: nothing to accept.
        cancelButton.Setup(kChousaDlgCancelId, 22, cancelButton.x, cancelButton.y, 1.0f);
        okButton.SetVisible(false);
        cancelButton.SetVisible(true);
        return;
    }
    const SChousaDlgModeLook look = ChousaDlgModeLook(candidate_ != nullptr ? candidate_->mode : -1);
    okButton.Setup(kChousaDlgOkId, look.ok, okButton.x, okButton.y, 1.0f);
    cancelButton.Setup(kChousaDlgCancelId, look.cancel, cancelButton.x, cancelButton.y, 1.0f);
    okButton.SetVisible(true);
    cancelButton.SetVisible(true);
}

void CCmdForceChousaDlgBase::RefreshList() {
    // Without a city or envoys there is nothing to predict, and the list on screen keeps its
    // former entries.
    if (candidate_ == nullptr || !IsChousaDlgCity(candidate_->targetCityId) || candidate_->envoyList.empty()) return;
    // The candidate is brought up to date even if no list control exists, because the adviser's
    // text and the panel read it too. The entries are rebuilt last, so that they pick up the new
    // order and marks.
    candidate_->AdviseAndPredict();
    candidate_->SortEnvoys();
    if (!listSet_) return;
    RenewListEntries(BuildEntries());
    // Puts the selection back on the chosen envoy after the entries were replaced. Otherwise
    // Update could read a different mark and overwrite envoyId with it.
    if (IsChousaDlgOfficer(candidate_->envoyId)) officerList.SelectByKey(static_cast<BUSHOU_ID>(candidate_->envoyId));
}

void CCmdForceChousaDlgBase::RefreshVisibility() {
    if (candidate_ == nullptr) return;
    const bool city = IsChousaDlgCity(candidate_->targetCityId);
    SetVisible(city);
    chooseButton.SetVisible(city);
    const int m = candidate_->mode;
    // The officer list button is for modes 6, 7 and 8, and for mode 3 while the envoy is not
    // fixed. A candidate with a ninmujouId of 0 or more is for viewing, so the button stays
    // disabled whatever the mode.
    const bool chooser = candidate_->ninmujouId < 0 &&
                         (m == 6 || m == 7 || m == 8 || (m == 3 && candidate_->envoyFixed == 0));
    chooseButton.SetEnabled(chooser);
    cityButton.SetVisible(city);
    // Changing the city takes an alternative to change to, and an actor who is a player in
    // command.
    cityButton.SetEnabled(candidate_->targetCityList.size() >= 2 && IsCommandPlayer(candidate_->actorId));
    officerList.SetVisible(city && listSet_);
    advice.SetVisible(city && IsChousaDlgOfficer(candidate_->advisorId));
    // Runs before OK is enabled or disabled, because it sets the button up anew.
    SetButtonKinds();
    buttonSet.buttons[0].SetEnabled(IsChousaDlgOfficer(candidate_->envoyId));
    SetCaption();
}

void CCmdForceChousaDlgBase::SetCaption() {
    const int step = Step();
    int message = kChousaDlgNoCityCaption;
    if (step == 1) message = kChousaDlgNoEnvoyCaption;
    else if (step == 2) message = ChousaDlgModeLook(candidate_->mode).caption;
    ShowCaption(message);
    steps.requestedStep = step;
}

// Needs a non-null candidate, which its caller RefreshInfo has checked. Voice and text keep
// separate records of their last city, so hovering over one card after another in the same city
// neither repeats the voice nor rebuilds the text.
void CCmdForceChousaDlgBase::RefreshAdvice() {
    const int city = candidate_->targetCityId;
    const int advisor = candidate_->advisorId;
    if (!IsChousaDlgOfficer(advisor) || !IsChousaDlgCity(city)) return;
    if (advice.officerId != advisor) advice.Setup(-1, advisor, 2, 140, 414, 570, 100);
    const int likely = static_cast<int>(candidate_->likelyEnvoyList.size());
    // The speaker is the hovered officer, or the suggested envoy when nobody is hovered. If that
    // is the adviser himself, spokenCity_ is left alone, so the voice can still play for this city
    // once another envoy is shown.
    const int speaker = IsChousaDlgOfficer(shownEnvoy_) ? shownEnvoy_ : candidate_->suggestedEnvoyId;
    // He speaks only when the city changes, and never of himself.
    if (city != spokenCity_ && speaker != advisor) {
        spokenCity_ = city;
        (void)PlayOfficerVoice(likely > 0 ? kChousaDlgLikelyVoice : kChousaDlgUnlikelyVoice, advisor, -1, nullptr);
    }
    if (city != textCity_) {
        textCity_ = city;
        CMessageManager& args = GetMessageManager();
        // The number goes with the message: 3 likely envoys out of 8 give text 10822 with 3, while
        // none out of 8 gives text 10823 with 8. The arguments are set before GetMessage is
        // called.
        args.SetNumberArgs(likely > 0 ? likely : static_cast<int>(candidate_->envoyList.size()), 0, 0, 0, 0);
        args.SetBushouArgs(advisor, IsChousaDlgOfficer(candidate_->superiorId) ? candidate_->superiorId : -1,
                           candidate_->suggestedEnvoyId, -1, -1);
        const int message = likely > 0 ? kChousaDlgLikelyText : kChousaDlgUnlikelyText;
        advice.SetText(GetMessage(static_cast<std::uint32_t>(message)));
        RecordCall("CCmdForceChousaDlgBase advice " + std::to_string(message));
    }
}

void CCmdForceChousaDlgBase::RefreshInfo(int officer) {
    if (candidate_ == nullptr) return;
    shownEnvoy_ = officer;
    const int city = candidate_->targetCityId;
    const bool hasCity = IsChousaDlgCity(city);
    for (auto& t : cityTexts_) t[0] = '\0';
    // A hovered officer takes precedence over the chosen envoy, so the panel previews a card
    // without changing envoyId.
    const int who = IsChousaDlgOfficer(officer) ? officer : candidate_->envoyId;
    const CBushou* o = IsChousaDlgOfficer(who) ? FindBushou(who) : nullptr;
    if (hasCity) {
        cityButton.SetText(GetGameData().cities[static_cast<std::size_t>(city)].GetName());
        const int force = GetCityForceIdById(city);
        const char* name = force >= 0 ? GetForceColumnValueById(8, force, nullptr) : "";
        (void)FormatDataText(cityTexts_[0].data(), cityTexts_[0].size(), "%s", {name != nullptr ? name : ""});
        // The merit is shown only together with an officer; with a city alone the second row stays
        // empty.
        if (o != nullptr)
            (void)FormatDataText(cityTexts_[1].data(), cityTexts_[1].size(), "%d",
                                 {PreviewChousaReward(kChousaDlgLetterKind)});
    } else {
        cityButton.SetText("");
    }
    for (std::size_t i = 0; i < cityRows.size(); ++i) cityRows[i].SetItemText(1, cityTexts_[i].data());
    for (auto& t : rowTexts_) t[0] = '\0';
    if (o == nullptr) {
        officerName.SetText("");
        (void)FormatDataText(rowTexts_[3].data(), rowTexts_[3].size(), "---%s", {GetSystemText(502)});
    } else {
        officerName.SetText(o->GetFullName());
        (void)FormatDataText(rowTexts_[0].data(), rowTexts_[0].size(), "%d",
                             {std::clamp(GetBushouEffectiveAbility2(o, true), 1, 120)});
        if (hasCity) {
            // One route length feeds two columns: a route of 15 shows 70 in the second text, by
            // the same sum as Days, and 15 in the fourth. Without a city the fourth shows dashes
            // and the two before it stay empty.
            const int route = GetChousaRouteLength(city, who);
            (void)FormatDataText(rowTexts_[1].data(), rowTexts_[1].size(), "%d%s", {2 * route + 40, GetSystemText(502)});
            (void)FormatDataText(rowTexts_[2].data(), rowTexts_[2].size(), "%s",
                                 {GetBushouColumnValue(124, o, nullptr, nullptr, -1)});
            (void)FormatDataText(rowTexts_[3].data(), rowTexts_[3].size(), "%d%s", {route, GetSystemText(502)});
        } else {
            (void)FormatDataText(rowTexts_[3].data(), rowTexts_[3].size(), "---%s", {GetSystemText(502)});
        }
    }
    for (std::size_t i = 0; i < previewRows.size(); ++i) previewRows[i].SetItemText(1, rowTexts_[i].data());
    RefreshAdvice();
}

// Explains, while the pointer is over OK, what is still lacking. The city comes first, as in Step,
// so only one hint is raised. The candidate must not be null, which RunLoop has made sure of.
void CCmdForceChousaDlgBase::ShowAcceptHint() {
    if (GetWindowLayers().GetHoveredControlId() != kChousaDlgOkId) return;
    if (!IsChousaDlgCity(candidate_->targetCityId)) RaiseHint(kChousaDlgNoCityHint);
    else if (!IsChousaDlgOfficer(candidate_->envoyId)) RaiseHint(kChousaDlgNoEnvoyHint);
}

void CCmdForceChousaDlgBase::Update() {
    if (candidate_ == nullptr || !open_) return;
    // The list's mark is the player's choice only when the list was neither given ready-made nor
    // tied to a fixed envoy. In those cases the candidate's envoyId stands and the mark is
    // ignored.
    if (listSet_ && candidate_->listsGiven == 0 && candidate_->envoyFixed == 0) {
        const int marked = MarkedOfficer();
        if (marked != candidate_->envoyId) {
            candidate_->envoyId = marked;
            RefreshVisibility();
            RefreshInfo(-1);
        }
    }
    // Runs after the mark was handled: a new choice first resets the panel to the chosen envoy,
    // and a hovered card then replaces it in the same pass.
    const int hovered = HoveredListOfficer();
    if (hovered != shownEnvoy_) RefreshInfo(hovered);
    CCmdDlgBase::Update();
}

void CCmdForceChousaDlgBase::Input() {
    RequestBackOnRightClick(kChousaDlgBackKind);
}

// The labels and city rows were given a parent but not added as children in SetUpControls, so they
// are drawn here by hand, after the background that would otherwise cover them.
void CCmdForceChousaDlgBase::Draw() {
    if (!IsVisible()) return;
    DrawBack({142.0f, 405.0f});
    for (auto& l : labels) l.Draw();
    for (auto& r : cityRows) r.Draw();
    DrawOfficerRows();
    if (advice.IsVisible()) advice.Draw();
}

// The text lives in paramText_, so the returned pointer holds only until the next call that writes
// there. The key is set for unlikely officers too, which lets the list sort on it.
const char* CCmdForceChousaDlgBase::GetParamText(int column, const CBushou* officer, int* key) {
    if (column != kChousaDlgLikelyColumn || officer == nullptr || candidate_ == nullptr) return GetEmptyText();
    const bool likely = ChousaDlgListed(candidate_->likelyEnvoyList, ReadBushouId(officer->id));
    if (key != nullptr) *key = likely ? 1 : 0;
    if (!likely) return GetEmptyText();
    (void)FormatDataText(paramText_.data(), paramText_.size(), "%s", {GetSystemText(996)});
    return paramText_.data();
}

const char* CCmdForceChousaDlgBase::GetCityParamText(int /*column*/, const CCity* city, int* key) {
    int value = kChousaDlgCities;
    if (city != nullptr) {
        const int id = ReadCityId(city->id);
        const int own = candidate_ != nullptr ? GetBushouForceIdById(static_cast<std::uint32_t>(candidate_->actorId)) : -1;
        // With the actor in force 3, a city of force 3 gets -1, while city 40 of another force
        // gets 40. An actor without a force owns nothing, so city ids are used throughout.
        value = own >= 0 && GetCityForceIdById(id) == own ? -1 : id;
    }
    if (key != nullptr) *key = value;
    return GetEmptyText();
}

void CCmdForceChousaDlgBase::OnCityButton() { (void)ChooseCity(false); }

bool CCmdForceChousaDlgBase::ChooseCity(bool firstTime) {
    if (candidate_ == nullptr) return false;
    const int previous = candidate_->targetCityId;
    // The actor's own cities first, each group in the city list's first column's order.
    const std::vector<CCity*> cities = SortCitiesByColumns(candidate_->targetCityList, {{0, 1}, {kChousaDlgOrderColumn, 1}});
    // The target is emptied while the map choice runs, so the dialog counts as having no city. The
    // old one is kept in previous, to be offered to the choice and restored if it is cancelled.
    candidate_->targetCityId = -1;
    ShowCaption(kChousaDlgNoCityCaption);
    const int picked = RunOrderCityChoice(cities, previous, kChousaDlgSelectKind, 13, kChousaDlgNoCityCaption);
    const bool chosen = IsChousaDlgCity(picked);
    if (chosen) {
        candidate_->targetCityId = picked;
        // Picking the same city again keeps the envoy. Given lists and a fixed envoy also survive
        // a change of city.
        if (picked != previous && candidate_->listsGiven == 0 && candidate_->envoyFixed == 0) {
            // Another city takes back the envoy chosen for the last one.
            candidate_->envoyId = -1;
            // The selection has to go along with envoyId, or the next Update would read the old
            // mark and choose that envoy again.
            if (listSet_) officerList.ClearSelection();
        }
    } else {
        // Cancelling the first choice leaves no city, which ends RunLoop; cancelling a later one
        // returns to the city held before.
        candidate_->targetCityId = firstTime ? -1 : previous;
    }
    RefreshList();
    RefreshVisibility();
    RefreshInfo(-1);
    return chosen;
}

void CCmdForceChousaDlgBase::ChooseEnvoy() {
    if (candidate_ == nullptr || candidate_->envoyList.empty()) return;
    ChooseFromOfficerList(candidate_->envoyList, kChousaListTab);
}

void CCmdForceChousaDlgBase::DetachControls() {
    RemoveChild(&steps);
    DetachOrderControls();
}

// Does nothing on a second call, so the destructor and an explicit Close can both run. The
// controls are detached before the base class closes the window.
void CCmdForceChousaDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    DetachControls();
    listSet_ = false;
    CCmdDlgBase::Close();
}

bool CCmdForceChousaDlgBase::RunLoop() {
    if (candidate_ == nullptr) return false;
    const bool chooses = PlayerChooses() && candidate_->targetCityList.size() >= 2;
    if (chooses && !ChooseCity(true)) return false;
    // Also ends the run for candidates whose city is not the player's to choose but was never
    // filled in.
    if (!IsChousaDlgCity(candidate_->targetCityId)) return false;
    endResult_ = -1;
    while (endResult_ < 0) {
        const int decided = BeginLoopPass();
        ShowAcceptHint();
        if (decided == kChousaDlgListButtonId) {
            ChooseEnvoy();
        } else if (decided == kChousaDlgOkId && IsChousaDlgOfficer(candidate_->envoyId)) {
            candidate_->RefreshMode();
            endResult_ = 1;
        } else if (decided == kChousaDlgCancelId) {
            endResult_ = 0;
        }
        // A result from the buttons wins over a cancel request raised in the same pass.
        if (endResult_ >= 0) break;
        if (cancelRequested != 0) {
            cancelRequested = 0;
            // Unlike the cancel button, a cancel request steps back to the city choice where there
            // is one. The dialog ends only if that choice is cancelled too, or if there was none
            // to return to.
            if (!chooses || !ChooseCity(false)) {
                endResult_ = 0;
                break;
            }
        }
        if (RunFrame() != 0) endResult_ = 0;
    }
    // Computed only after OK, from the final envoy; a cancelled run leaves envoyDraw as it was.
    if (endResult_ == 1) candidate_->envoyDraw = candidate_->DrawOf(candidate_->envoyId);
    return endResult_ == 1;
}

bool RunChousaDialog(CCmdForceChousaParam& candidate) {
    // Recorded before the double is looked up, so the entry appears whichever of the two answers.
    RecordCall("Dialog CCmdForceChousaDlgBase");
    if (const EnvoyDialogDouble stand = CurrentEnvoyDialogDouble()) return stand("CCmdForceChousaDlgBase", &candidate);
    return RunCandidateDialog<CCmdForceChousaDlgBase>(candidate);
}

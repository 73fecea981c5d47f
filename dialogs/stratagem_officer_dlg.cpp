/*
 * Runs the dialog in which a target officer and then an envoy are chosen, for three commands that
 * share one class and differ by a table of ids, texts and flags. RunStratagemOfficerDialog picks
 * the dialog class by kind, Open builds the controls and card strips, and RunLoop turns until the
 * choice is accepted or dropped. The choice lives in the candidate, which both the strips, polled
 * in Update, and the list windows write. A new target has to pass through RefreshEnvoyList before
 * the texts are refreshed, because the envoys' prediction, order and days depend on it.
 */
#include "dialogs/stratagem_officer_dlg.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "battle/war_mode.h"
#include "command/command_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/ninmujou.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/envoy_dlg.h"
#include "lists/bushou_list.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/command_previews.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/columns/bushou_columns.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/help_once.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kStratagemDlgHeight = 530;
constexpr int kStratagemDlgBackKind = 11;
constexpr int kStratagemDlgListKind = 2;
constexpr int kStratagemDlgEnvoySkill = 8;
// Acquaintance is looked up only for ids below this; an officer from 1000 up counts as unknown.
constexpr int kStratagemDlgKnownOfficers = 1000;
// Bounds force ids as well as city ids in this file.
constexpr int kStratagemDlgCities = 60;
constexpr int kStratagemDlgLetters = 3160;
constexpr int kStratagemDlgBusyMark = 9;
constexpr int kStratagemDlgSoughtMark = 10;
constexpr int kStratagemDlgRecruitLetter = 21;
constexpr int kStratagemDlgScoutLetter = 22;
constexpr int kStratagemDlgFreeState = 2;
constexpr int kStratagemDlgLetterColumn = 151;
constexpr int kStratagemDlgLikelyColumn = 155;
constexpr int kStratagemDlgCaptionStyle = 4;
constexpr int kStratagemDlgValueStyle = 7;
constexpr float kStratagemDlgTextSize = 20.0f;
constexpr int kStratagemDlgLikelyVoice = 122;
constexpr int kStratagemDlgUnlikelyVoice = 123;
constexpr int kStratagemDlgHelpFirst = 16;

// The story's own scouting: in its scenario, once its flag is raised, the officer it names speaks
// in the adviser's place of the target it names, to the player's officer.
struct SScoutingStoryWords {
    int scenario;
    int flag;  // a story flag of the scenario (bit 0x20 of its first byte)
    int target;
    int speaker;
    int voice;
    // The message shown in place of the adviser's likely or unlikely words.
    int words;
};
constexpr SScoutingStoryWords kScoutingStoryWords = {54, 5, 635, 24, 90, 10932};
constexpr int kStratagemDlgHelpSecond = 31;

// Row kinds of the target side.
constexpr int kRowLoyalty = 0;
// The kinds index rowLabels in SetUpControls, so the two have to keep the same order.
constexpr int kRowCity = 1;
constexpr int kRowSeniority = 2;
constexpr int kRowMerit = 3;

// The three commands. Scouting and recruiting share their ids: only one is ever open, and every
// lookup of a control goes through the open dialog's own table.
constexpr std::array<SStratagemDlgLook, 3> kStratagemDlgLooks = {{
    {"CCmdForceRyuugenDlgBase", 699, 700, 701, 702, 703, 704, 705, 706, 11, 23, 10944, 10945,
     {10947, 10948, -1, 10946, 10948, -1, 10949, 10949, 10949}, 10940, 10941, 10977, 10978, 28, 27,
     {kRowLoyalty, kRowCity, kRowSeniority, kRowMerit}, {270, 440, 350, 530}, false, false, false},
    {"CCmdForceSakutekiDlgBase", 691, 692, 693, 694, 695, 696, 697, 698, 10, 22, 10897, 10898,
     {10900, 10901, -1, 10899, 10901, -1, 10902, 10902, 10902}, 10893, 10894, 10930, 10931, 30, 29,
     {kRowLoyalty, kRowSeniority, kRowCity, kRowMerit}, {270, 350, 440, 530}, true, true, true},
    {"CCmdForceTouyouDlgBase", 691, 692, 693, 694, 695, 696, 697, 698, 9, 21, 10835, 10836,
     {10838, 10839, -1, 10837, 10839, -1, 10840, 10840, 10840}, 10831, 10832, 10882, 10884, 28, 27,
     {kRowLoyalty, kRowCity, kRowSeniority, kRowMerit}, {270, 440, 350, 530}, false, true, false},
}};

// Widths go by slot, not by row kind. Slots 1 and 2 hold the city and the seniority in an order
// that differs between the commands, so both need the same width.
constexpr std::array<int, 4> kStratagemDlgRowWidths = {70, 80, 80, 120};

// Doubles as the test for whether a choice has been made, since the candidate holds -1 while
// nothing is marked.
bool IsStratagemDlgOfficer(int id) { return id >= 0 && id < CBushou::kCount; }

struct SStratagemDlgButtons {
    int ok;
    int cancel;
};
// Picks the button kinds for a mode. The ids don't depend on it, so RunLoop compares with the same
// two in every mode. A missing candidate comes in as -1 and gets the default pair.
SStratagemDlgButtons StratagemDlgButtons(int mode) {
    switch (mode) {
    case 0: return {18, 12};
    case 1:
    case 4: return {19, 16};
    case 3: return {21, kStratagemDlgBackKind};
    default: return {15, kStratagemDlgBackKind};
    }
}

// Compares ids instead of pointers and passes over null entries.
bool StratagemDlgListed(const CBushouRecordList& list, int officer) {
    return std::any_of(list.begin(), list.end(),
                       [officer](const CBushou* o) { return o != nullptr && ReadBushouId(o->id) == officer; });
}

// An officer is busy at location kind 4 or while his behaviour is of kind 30. A behaviour id
// outside the table counts as no behaviour, and the range check also guards the array access.
bool IsStratagemDlgBusy(const CBushou& o) {
    constexpr int kBusyActionKind = 30;
    if (o.GetLocationKind() == 4) return true;
    const int action = o.behaviorId;
    if (action < 0 || action >= CBushouBehavior::kCount) return false;
    return GetGameData().bushouBehaviors[static_cast<std::size_t>(action)].kind == kBusyActionKind;
}

// Gives an empty string for a city out of range, so the result can go straight into a text format.
const char* StratagemDlgCityName(int city) {
    if (city < 0 || city >= kStratagemDlgCities) return "";
    return GetGameData().cities[static_cast<std::size_t>(city)].GetName();
}

// The force that issued the letter (city, force or corps slots); -1 none.
int StratagemDlgLetterForce(int letter) {
    if (letter < 0) return -1;
    // Slots come in nines: 0-539 for 60 cities, 540-1079 for 60 forces, the rest for corps. Letter
    // 100 belongs to city 11, letter 560 to force 2 and letter 1100 to corps 2.
    if (letter < 540) return GetCityForceIdById(letter / 9);
    if (letter < 1080) return (letter - 540) / 9;
    const int corps = (letter - 1080) / 9;
    if (corps < 0 || corps >= CGundan::kCount) return -1;
    const int force = GetGameData().gundans[static_cast<std::size_t>(corps)].forceId;
    // A corps whose force number is out of range counts as having no force.
    return force < kStratagemDlgCities ? force : -1;
}

// Whether a letter of the force, of either kind, names the officer as its target.
bool StratagemDlgForceLetterNames(int force, int kindA, int kindB, int officer) {
    // Without this check a force of -1 would match every letter whose issuer comes out as -1.
    if (force < 0 || force >= kStratagemDlgCities) return false;
    const auto& letters = GetGameData().ninmujous;
    for (int l = 0; l < static_cast<int>(letters.size()) && l < kStratagemDlgLetters; ++l) {
        const CNinmujou& n = letters[static_cast<std::size_t>(l)];
        // Kind and target are compared first, so the issuing force is worked out only for letters
        // that name the officer.
        if ((n.letterKind != kindA && n.letterKind != kindB) || n.GetTargetWord(0) != officer) continue;
        if (StratagemDlgLetterForce(l) == force) return true;
    }
    return false;
}

}  // namespace

// The kind is used as an index without a check, so the table's rows have to follow the enum's
// order; swapped rows would give a dialog another command's ids and messages.
const SStratagemDlgLook& GetStratagemDlgLook(EStratagemDlgKind kind) {
    return kStratagemDlgLooks[static_cast<std::size_t>(kind)];
}

// The button's fields are overwritten from its entry at each draw, so a new mark or state must be
// written to the entry; set on the button alone it would be lost.
void CListedStratagemTargetButton::Draw() {
    bushouId = entry.key;
    mark = entry.mark;
    itemEnabled = entry.enabled != 0;
    CBushouSimpleButton::Draw();
}

CCmdForceStratagemDlg::CCmdForceStratagemDlg(EStratagemDlgKind kind)
    : CCmdForceOrderDlg(GetStratagemDlgLook(kind).name), kind_(kind), look_(GetStratagemDlgLook(kind)) {
    hideMainLayers = 1;
    cancelRequested = 0;
    ShowGuide(look_.guide);
}

// Covers a dialog destroyed while still open. Inside a destructor the call reaches this class's
// Close even when the object was a derived dialog.
CCmdForceStratagemDlg::~CCmdForceStratagemDlg() {
    if (open_) Close();
}

// 0 without a target, 1 with a target only, 2 with both. An envoy without a target still gives 0,
// so the steps can't be passed out of order. The caption, the step strip and the accept button all
// go by this number.
int CCmdForceStratagemDlg::Step() const {
    if (candidate_ == nullptr || !IsStratagemDlgOfficer(candidate_->targetBushouId)) return 0;
    return IsStratagemDlgOfficer(candidate_->envoyId) ? 2 : 1;
}

// Acquaintance has a direction, and the command's look decides whose is asked. The limit of 1000
// applies to the officer who is known, not to the one who knows.
bool CCmdForceStratagemDlg::Knows(int target, int envoy) const {
    const CBushou* t = FindBushou(target);
    const CBushou* e = FindBushou(envoy);
    if (t == nullptr || e == nullptr) return false;
    if (look_.targetKnowsEnvoy) return envoy < kStratagemDlgKnownOfficers && t->KnowsBushou(envoy);
    return target < kStratagemDlgKnownOfficers && e->KnowsBushou(target);
}

// Twice the route plus 120, and 30 more unless the two are acquainted in the sense of Knows or the
// envoy has the skill. A route of 10 gives 140 or 170. If either officer can't be found the result
// is 0.
int CCmdForceStratagemDlg::Days(int target, int envoy) const {
    const CBushou* e = FindBushou(envoy);
    if (e == nullptr || FindBushou(target) == nullptr) return 0;
    const int route = GetStratagemRouteLength(target, envoy);
    const bool quick = Knows(target, envoy) || GetBushouSkillValue(e, kStratagemDlgEnvoySkill) != 0;
    return 2 * route + 120 + (quick ? 0 : 30);
}

void CCmdForceStratagemDlg::Open() {
    // The anchor is asked for a height of 584, 54 more than the dialog's own, which leaves room
    // under it.
    const SAnchor at = GetDialogAnchor(kForceOrderDlgWidth, kStratagemDlgHeight + 54);
    SetIdAndRect(look_.dialogId, SViewRect{at.x, at.y, kForceOrderDlgWidth, kStratagemDlgHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    // Set before RefreshEnvoyList, which leaves out its visibility refresh while this is false.
    open_ = true;
    SetUpControls();
    RefreshEnvoyList();
    if (candidate_ != nullptr) {
        // A fixed envoy is the one at the front of the envoy list; he replaces whatever envoy the
        // candidate came with.
        if (candidate_->envoyFixed != 0 && !candidate_->envoyList.empty() && candidate_->envoyList.front() != nullptr)
            candidate_->envoyId = ReadBushouId(candidate_->envoyList.front()->id);
        // The strip is marked to match. Where the envoy is free to change, Update copies the
        // strip's mark to the candidate, and an unmarked strip would reset him to -1.
        if (listSet_ && IsStratagemDlgOfficer(candidate_->envoyId))
            officerList.SelectByKey(static_cast<BUSHOU_ID>(candidate_->envoyId));
    }
    const CBushou* target = candidate_ != nullptr ? FindBushou(candidate_->targetBushouId) : nullptr;
    ShowSystemButtons(candidate_ != nullptr ? candidate_->actorId : -1, true,
                      target != nullptr && target->cityId < CCity::kCount ? target->cityId : -1);
    RefreshVisibility();
    // -1 for both means that no card is under the pointer, so the chosen officers are shown.
    RefreshInfo(-1, -1);
}

CStratagemTargetList::EntryList CCmdForceStratagemDlg::BuildTargetEntries() const {
    CStratagemTargetList::EntryList entries;
    if (candidate_ == nullptr) return entries;
    // Stays -1 without a valid superior, which turns the sought mark off for all cards.
    const int superiorForce = candidate_->superiorId >= 0 && candidate_->superiorId < CBushou::kCount
                                  ? GetBushouForceIdById(static_cast<std::uint32_t>(candidate_->superiorId))
                                  : -1;
    for (const CBushou* o : candidate_->targetList) {
        if (o == nullptr) continue;
        const int id = ReadBushouId(o->id);
        if (!IsStratagemDlgOfficer(id)) continue;
        const bool busy = IsStratagemDlgBusy(*o);
        // A busy target keeps his card but can't be picked; when the lists were given, no card
        // can.
        const bool choosable = candidate_->listsGiven == 0 && !busy;
        // The recruiter's cards also mark a target whom the superior's force already sends a
        // recruiting or scouting letter after.
        const bool sought = kind_ == EStratagemDlgKind::kTouyou && superiorForce >= 0 &&
                            StratagemDlgForceLetterNames(superiorForce, kStratagemDlgRecruitLetter,
                                                         kStratagemDlgScoutLetter, id);
        // Busy comes before sought, so a target who is both carries mark 9 and not 10; -1 is no
        // mark.
        entries.push_back({id, static_cast<std::uint8_t>(choosable ? 1 : 0),
                           busy ? kStratagemDlgBusyMark : sought ? kStratagemDlgSoughtMark : -1});
    }
    return entries;
}

CDevOrderOfficerList::EntryList CCmdForceStratagemDlg::BuildEnvoyEntries() const {
    CDevOrderOfficerList::EntryList entries;
    if (candidate_ == nullptr) return entries;
    // Given lists or a fixed envoy lock all the cards at once, not just those of the other
    // officers.
    const bool locked = candidate_->listsGiven != 0 || candidate_->envoyFixed != 0;
    // Each entry carries the days for the current target, so the entries must be built anew after
    // a change of target, as RefreshEnvoyList does.
    for (const CBushou* o : candidate_->envoyList) {
        if (o == nullptr) continue;
        const int id = ReadBushouId(o->id);
        // The recruiter's cards mark the envoys expected to win the target over.
        const bool likely = kind_ == EStratagemDlgKind::kTouyou && StratagemDlgListed(candidate_->likelyEnvoyList, id);
        if (IsStratagemDlgOfficer(id))
            entries.push_back({id, static_cast<std::uint8_t>(locked ? 0 : 1), 2, kStratagemDlgEnvoySkill,
                               Days(candidate_->targetBushouId, id), likely ? 1 : -1,
                               kind_ == EStratagemDlgKind::kRyuugen ? CListedDevOrderButton::kStratagemCard
                                                                    : CListedDevOrderButton::kDomesticCard});
    }
    return entries;
}

// Places all controls in dialog coordinates and builds both card strips. The value texts start
// empty; Open fills them through RefreshInfo once the envoys are in order.
void CCmdForceStratagemDlg::SetUpControls() {
    targetButton.Setup(look_.targetButtonId, kStratagemDlgListKind, 760, 18, 1.0f);
    targetButton.SetClickHandler(this, &CCmdForceStratagemDlg::ChooseTarget);
    AddChild(&targetButton, layer);
    // The dialog holds a step strip for each of the three commands, but only the one for its kind
    // becomes a child.
    AddChild(&StepStrip(), layer);
    chooseButton.Setup(look_.envoyButtonId, kStratagemDlgListKind, 760, 193, 1.0f);
    chooseButton.SetClickHandler(this, &CCmdForceStratagemDlg::ChooseEnvoy);
    AddChild(&chooseButton, layer);

    const int labelTexts[2] = {538, 510};
    const int labelY[2] = {16, 191};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i].SetIdAndRect(-1, 34, labelY[i], 112, 28);
        labels[i].parent = this;
        labels[i].SetText(GetSystemText(labelTexts[i]));
    }
    targetName.SetIdAndRect(-1, 180, 20, 80, 20);
    targetName.parent = this;
    targetName.value.glyphSize = kStratagemDlgTextSize;
    targetName.value.colourSlot = kStratagemDlgValueStyle;
    targetName.value.anchor = 1;
    const int rowLabels[4] = {522, 520, 525, 1419};
    for (std::size_t i = 0; i < targetRows.size(); ++i) {
        CImageListKoumokuParamString& r = targetRows[i];
        // The row's kind picks its label, while the slot picks its position and width, so a look
        // can reorder rows without code here.
        const int kindOfRow = look_.targetRowKind[i];
        r.SetIdAndRect(-1, look_.targetRowX[i], 20, kStratagemDlgRowWidths[i], 20);
        r.parent = this;
        r.SetItemTexts(GetSystemText(rowLabels[kindOfRow]), "");
        r.caption.colourSlot = kStratagemDlgCaptionStyle;
        r.value.colourSlot = kStratagemDlgValueStyle;
        r.caption.glyphSize = r.value.glyphSize = kStratagemDlgTextSize;
        r.value.anchor = 6;
    }

    PlaceOfficerRows({GetSystemText(537), GetSystemText(899), GetSystemText(501), GetSystemText(520), ""});
    // Follows PlaceOfficerRows so that this position is the one that stands, as with the preview
    // rows below.
    officerName.SetIdAndRect(-1, 156, 195, 80, 20);
    officerName.value.anchor = 1;
    const SViewRect envoyRects[5] = {
        {246, 195, 70, 20}, {386, 195, 60, 20}, {456, 195, 110, 20}, {576, 195, 80, 20}, {0, 0, 0, 0}};
    for (std::size_t i = 0; i < previewRows.size(); ++i) {
        previewRows[i].SetIdAndRect(-1, envoyRects[i].x, envoyRects[i].y, envoyRects[i].width, envoyRects[i].height);
        previewRows[i].value.anchor = 6;
        // The fifth preview row has no label and an empty rectangle, and stays hidden: this dialog
        // fills only four.
        previewRows[i].SetVisible(i < 4);
    }
    skillMarker.SetRectAndLevel(318, 193, 58, 24, 0);
    skillMarker.parent = this;
    // No speaker yet; RefreshAdvice sets the panel up again once it knows who talks.
    advice.Setup(-1, -1, 2, 140, 414, 570, 100);
    advice.parent = this;

    PlaceButtonSet(look_.buttonSetId, 15, kStratagemDlgBackKind, 289, 532);
    // Has to follow PlaceButtonSet, because it sets the buttons up again at the positions they
    // already have.
    SetButtonKinds();

    // Stays false when there are no entries, and the methods that read or remove the strip test it
    // first.
    targetListSet_ = false;
    const CStratagemTargetList::EntryList targets = BuildTargetEntries();
    if (!targets.empty()) {
        targetList.layer = layer;
        targetList.Setup(look_.targetListId, this, targets, 1, 126, 48, 648, 116);
        targetList.parent = this;
        targetList.AddToFrame();
        targetListSet_ = true;
        // The strip must start with the candidate's target marked; otherwise the first Update
        // would read -1 from it and drop a target chosen beforehand.
        if (candidate_ != nullptr && IsStratagemDlgOfficer(candidate_->targetBushouId))
            targetList.SelectByKey(static_cast<BUSHOU_ID>(candidate_->targetBushouId));
    }
    listSet_ = false;
    SetUpList(look_.envoyListId, BuildEnvoyEntries(), 223);
}

void CCmdForceStratagemDlg::SetButtonKinds() {
    CDlgButton& okButton = buttonSet.buttons[0];
    CDlgButton& cancelButton = buttonSet.buttons[1];
    // A valid letter id means that an existing letter is shown, so there is nothing to accept.
    if (candidate_ != nullptr && candidate_->ninmujouId >= 0 && candidate_->ninmujouId < kStratagemDlgLetters) {
        // The letter's view: one button that closes it.
        cancelButton.Setup(look_.cancelId, 22, cancelButton.x, cancelButton.y, 1.0f);
        okButton.SetVisible(false);
        cancelButton.SetVisible(true);
        return;
    }
    const SStratagemDlgButtons kinds = StratagemDlgButtons(candidate_ != nullptr ? candidate_->mode : -1);
    // The button's own x and y are passed back in, so only its kind changes.
    okButton.Setup(look_.okId, kinds.ok, okButton.x, okButton.y, 1.0f);
    cancelButton.Setup(look_.cancelId, kinds.cancel, cancelButton.x, cancelButton.y, 1.0f);
    okButton.SetVisible(true);
    cancelButton.SetVisible(true);
}

// Lets the candidate work out its mode by the rule of this command. RunLoop calls it on both
// accept and cancel, after the last change to the choice.
void CCmdForceStratagemDlg::RefreshMode() {
    if (candidate_ == nullptr) return;
    switch (kind_) {
    case EStratagemDlgKind::kRyuugen: candidate_->RefreshRyuugenMode(); break;
    case EStratagemDlgKind::kSakuteki: candidate_->RefreshSakutekiMode(); break;
    case EStratagemDlgKind::kTouyou: candidate_->RefreshTouyouMode(); break;
    }
}

void CCmdForceStratagemDlg::RefreshEnvoyList() {
    if (candidate_ == nullptr) return;
    // Prediction and order depend on the target, so without one the strip is left as it is.
    if (IsStratagemDlgOfficer(candidate_->targetBushouId)) {
        switch (kind_) {
        case EStratagemDlgKind::kRyuugen:
            candidate_->PredictRyuugenEnvoys();
            candidate_->SortEnvoys();
            break;
        case EStratagemDlgKind::kSakuteki:
            candidate_->PredictSakutekiEnvoys();
            candidate_->SortEnvoys();
            break;
        case EStratagemDlgKind::kTouyou:
            candidate_->PredictTouyouEnvoys();
            candidate_->SortTouyouEnvoys();
            break;
        }
        // A strip that exists gets new entries; one that isn't set up yet, for instance in a
        // dialog opened without a target, is made now from the predicted list.
        if (listSet_) {
            // The strip follows the new order with the chosen envoy still chosen.
            officerList.ResetEntries(BuildEnvoyEntries());
            if (IsStratagemDlgOfficer(candidate_->envoyId))
                officerList.SelectByKey(static_cast<BUSHOU_ID>(candidate_->envoyId));
        } else {
            SetUpList(look_.envoyListId, BuildEnvoyEntries(), 223);
        }
    }
    if (open_) RefreshVisibility();
}

// Brings the enabled and visible state of every control in line with the candidate. It's safe to
// repeat, as it reads the candidate and doesn't change it.
void CCmdForceStratagemDlg::RefreshVisibility() {
    if (candidate_ == nullptr) return;
    const bool target = IsStratagemDlgOfficer(candidate_->targetBushouId);
    const int m = candidate_->mode;
    const bool letter = candidate_->ninmujouId >= 0 && candidate_->ninmujouId < kStratagemDlgLetters;
    const bool orders = m == 6 || m == 7 || m == 8;
    // Modes 6 to 8 leave both choices open, and mode 3 does too unless the envoy is fixed. Any
    // other mode, or a letter on view, closes both.
    targetButton.SetEnabled(!letter && (orders || m == 3));
    chooseButton.SetEnabled(!letter && (orders || (m == 3 && candidate_->envoyFixed == 0)));
    // The envoy side shows once a target is chosen.
    chooseButton.SetVisible(target);
    officerName.SetVisible(target);
    for (std::size_t i = 0; i < 4; ++i) previewRows[i].SetVisible(target);
    if (listSet_) officerList.SetVisible(target);
    skillMarker.SetVisible(target);
    // The advice needs a target to talk about and an adviser to speak.
    advice.SetVisible(target && IsStratagemDlgOfficer(candidate_->advisorId));
    SetButtonKinds();
    // Comes after SetButtonKinds, which sets the button up again. The test is the one RunLoop
    // makes before it accepts.
    buttonSet.buttons[0].SetEnabled(Step() == 2);
    SetCaption();
}

void CCmdForceStratagemDlg::SetCaption() {
    const int step = Step();
    int message = look_.noTargetCaption;
    if (step == 1) {
        message = look_.noEnvoyCaption;
    } else if (step == 2) {
        const int m = candidate_->mode;
        // A mode outside 0-8 gives -1, the same value the table holds for modes 2 and 5.
        message = m >= 0 && m < 9 ? look_.modeCaption[static_cast<std::size_t>(m)] : -1;
    }
    ShowCaption(message);
    // All three strips get the step, so nothing here has to ask which one is attached; that strip
    // then slides in its own updates.
    rumourSteps.requestedStep = scoutSteps.requestedStep = recruitSteps.requestedStep = step;
}

// Both attaching and detaching go through this choice, so the strip that was added is the one
// removed.
CCmnControl& CCmdForceStratagemDlg::StepStrip() {
    if (kind_ == EStratagemDlgKind::kSakuteki) return scoutSteps;
    if (kind_ == EStratagemDlgKind::kTouyou) return recruitSteps;
    return rumourSteps;
}

// Looks among the envoys expected to succeed first, and among all of them only if that finds
// nobody and the command allows it. It reads the candidate without a check, so the caller must
// have one.
int CCmdForceStratagemDlg::RecommendedEnvoy() const {
    const int advisor = candidate_->advisorId;
    const int player = GetPlayerBushouId();
    const int likely = FindAdvisedEnvoy(candidate_->likelyEnvoyList, advisor, player);
    if (likely >= 0 || look_.likelyOnlyAdvice) return likely;
    return FindAdvisedEnvoy(candidate_->envoyList, advisor, player);
}

// Command, target, scenario and flag must all agree; if one doesn't, the adviser speaks as usual.
bool CCmdForceStratagemDlg::StoryWordsStand() const {
    const SScoutingStoryWords& story = kScoutingStoryWords;
    return kind_ == EStratagemDlgKind::kSakuteki && candidate_->targetBushouId == story.target &&
           GetScenarioNumber() == story.scenario && IsGameRuleFlagSet(story.flag);
}

// Keeps the speaker, his voice and his words in step with the target. It's called on every change
// of the card under the pointer, so each part first tests whether it has anything new to do.
void CCmdForceStratagemDlg::RefreshAdvice(int shownTarget, int shownEnvoy) {
    const int advisor = candidate_->advisorId;
    const int target = candidate_->targetBushouId;
    if (!IsStratagemDlgOfficer(advisor) || !IsStratagemDlgOfficer(shownTarget)) return;
    const bool story = StoryWordsStand();
    const int speaker = story ? kScoutingStoryWords.speaker : advisor;
    // Set up again only when the speaker changes, not at every refresh.
    if (advice.officerId != speaker) advice.Setup(-1, speaker, 2, 140, 414, 570, 100);
    // A target merely under the pointer can bring up the speaker, but the words wait until one is
    // chosen.
    if (!IsStratagemDlgOfficer(target)) return;
    const int likely = static_cast<int>(candidate_->likelyEnvoyList.size());
    const int recommended = RecommendedEnvoy();
    const int superior = IsStratagemDlgOfficer(candidate_->superiorId) ? candidate_->superiorId : -1;
    const int player = GetPlayerBushouId();
    // He speaks when the chosen target changes, never when he is the one who would go.
    if (target != spokenTarget_) {
        spokenTarget_ = target;
        // The envoy on show is taken as the one who goes; without one it's the recommended envoy.
        const int goer = IsStratagemDlgOfficer(shownEnvoy) ? shownEnvoy : recommended;
        if (story)
            (void)PlayOfficerVoice(kScoutingStoryWords.voice, speaker, player, nullptr);
        else if (goer != advisor)
            (void)PlayOfficerVoice(likely > 0 ? kStratagemDlgLikelyVoice : kStratagemDlgUnlikelyVoice, advisor, superior,
                                   nullptr);
    }
    // The words have their own remembered target, so moving over envoy cards neither formats the
    // message again nor changes its recommended envoy.
    if (target != textTarget_) {
        textTarget_ = target;
        CMessageManager& args = GetMessageManager();
        // The message manager is shared, so arguments left by another message are cleared and the
        // new ones set before the text is fetched.
        args.ClearArgs();
        int message = kScoutingStoryWords.words;
        if (story) {
            args.SetBushouArgs(speaker, player, -1, -1, -1);
        } else {
            // The number fits the words: with 2 likely envoys out of 7 it's 2 with the likely
            // words, with none it's 7 with the unlikely words.
            args.SetNumberArgs(likely > 0 ? likely : static_cast<int>(candidate_->envoyList.size()), 0, 0, 0, 0);
            args.SetBushouArgs(advisor, superior, recommended, shownTarget, -1);
            message = likely > 0 ? look_.likelyWords : look_.unlikelyWords;
        }
        advice.SetText(GetMessage(static_cast<std::uint32_t>(message)));
        RecordCall(std::string(look_.name) + " advice " + std::to_string(message));
    }
}

// Fills every text of both officers' sides. A card under the pointer takes precedence over the
// chosen officer, on each side separately, so a hovered envoy is shown against the chosen target.
// The candidate itself isn't changed.
void CCmdForceStratagemDlg::RefreshInfo(int shownTarget, int shownEnvoy) {
    if (candidate_ == nullptr) return;
    // Remembered as passed in, -1 included, so that Update can tell when the pointer has moved to
    // another card.
    shownTarget_ = shownTarget;
    shownEnvoy_ = shownEnvoy;
    const int t = IsStratagemDlgOfficer(shownTarget) ? shownTarget : candidate_->targetBushouId;
    const int e = IsStratagemDlgOfficer(shownEnvoy) ? shownEnvoy : candidate_->envoyId;
    const CBushou* to = IsStratagemDlgOfficer(t) ? FindBushou(t) : nullptr;
    const CBushou* eo = IsStratagemDlgOfficer(e) ? FindBushou(e) : nullptr;

    // Emptied first, so a row that is skipped below shows nothing instead of the last officer's
    // value.
    for (auto& text : targetTexts_) text[0] = '\0';
    targetName.SetText(to != nullptr ? to->GetFullName() : "");
    if (to != nullptr) {
        // A target in this state has his loyalty and seniority rows left blank; city and merit are
        // still shown.
        const bool free = to->state == kStratagemDlgFreeState;
        for (std::size_t i = 0; i < targetRows.size(); ++i) {
            char* out = targetTexts_[i].data();
            const std::size_t size = targetTexts_[i].size();
            switch (look_.targetRowKind[i]) {
            case kRowLoyalty:
                if (free) break;
                // Scouting shows the text of column 114 instead of the figure. The other commands
                // show the gauge capped at 100, so 120 would read 100.
                if (kind_ == EStratagemDlgKind::kSakuteki)
                    (void)FormatDataText(out, size, "%s", {GetBushouColumnValue(114, to, nullptr, nullptr, -1)});
                else
                    (void)FormatDataText(out, size, "%d", {std::min(static_cast<int>(to->gauge), 100)});
                break;
            case kRowCity: (void)FormatDataText(out, size, "%s", {StratagemDlgCityName(ReadCityId(to->cityId))}); break;
            case kRowSeniority:
                if (!free) (void)FormatDataText(out, size, "%d", {GetBushouSeniorityScore(to)});
                break;
            default: (void)FormatDataText(out, size, "%d", {PreviewAbilityReward(look_.letterKind, t)}); break;
            }
        }
    }
    for (std::size_t i = 0; i < targetRows.size(); ++i) targetRows[i].SetItemText(1, targetTexts_[i].data());

    for (auto& text : rowTexts_) text[0] = '\0';
    if (eo == nullptr) {
        officerName.SetText("");
        skillMarker.SetText(GetEmptyText());
        skillMarker.level = 0;
        skillMarker.UpdateLevelColour();
    } else {
        officerName.SetText(eo->GetFullName());
        (void)FormatDataText(rowTexts_[0].data(), rowTexts_[0].size(), "%d", {GetBushouEffectiveAbility2(eo, true)});
        // Acquaintance needs both officers, so the row stays empty until there is a target.
        if (to != nullptr)
            (void)FormatDataText(rowTexts_[1].data(), rowTexts_[1].size(), "%s", {GetSystemText(Knows(t, e) ? 996 : 995)});
        (void)FormatDataText(rowTexts_[3].data(), rowTexts_[3].size(), "%s", {StratagemDlgCityName(ReadCityId(eo->cityId))});
        // Without the skill the marker is emptied and its level set to 0, or it would keep the
        // previous envoy's.
        if (GetBushouSkillValue(eo, kStratagemDlgEnvoySkill) != 0) {
            skillMarker.SetBushouSkill(eo, kStratagemDlgEnvoySkill);
        } else {
            skillMarker.SetText(GetEmptyText());
            skillMarker.level = 0;
            skillMarker.UpdateLevelColour();
        }
    }
    // Days exist only for a pair; with one officer missing the row shows dashes before the unit.
    if (to != nullptr && eo != nullptr)
        (void)FormatDataText(rowTexts_[2].data(), rowTexts_[2].size(), "%d%s", {Days(t, e), GetSystemText(502)});
    else
        (void)FormatDataText(rowTexts_[2].data(), rowTexts_[2].size(), "---%s", {GetSystemText(502)});
    for (std::size_t i = 0; i < previewRows.size(); ++i) previewRows[i].SetItemText(1, rowTexts_[i].data());
    RefreshAdvice(t, e);
}

// While the pointer is on the accept button, tells what is still missing. The target is asked for
// first, as the envoy side stays hidden until there is one.
void CCmdForceStratagemDlg::ShowAcceptHint() {
    if (GetWindowLayers().GetHoveredControlId() != look_.okId) return;
    if (!IsStratagemDlgOfficer(candidate_->targetBushouId)) RaiseHint(look_.noTargetHint);
    else if (!IsStratagemDlgOfficer(candidate_->envoyId)) RaiseHint(look_.noEnvoyHint);
}

// Returns -1 when nothing is marked or there is no strip. Update stores that as the target, so
// taking the mark away also clears the choice.
int CCmdForceStratagemDlg::MarkedTarget() const {
    if (!targetListSet_ || targetList.markedIndexes.empty()) return -1;
    return targetList.GetEntry(targetList.markedIndexes.front()).key;
}

// The window layers only tell which control is under the pointer, so the strip's own index is
// needed to find the card.
int CCmdForceStratagemDlg::HoveredTarget() const {
    if (!targetListSet_ || GetWindowLayers().GetHoveredControlId() != targetList.GetId()) return -1;
    return targetList.GetEntry(targetList.hoveredIndex).key;
}

void CCmdForceStratagemDlg::Update() {
    if (candidate_ == nullptr || !open_) return;
    bool changed = false;
    // With given lists the strip is for show only, and the candidate keeps its target whatever is
    // marked.
    if (targetListSet_ && candidate_->listsGiven == 0) {
        const int marked = MarkedTarget();
        if (marked != candidate_->targetBushouId) {
            candidate_->targetBushouId = marked;
            // Runs before the envoy strip is read below, so that strip already has its new order,
            // with the envoy marked again.
            RefreshEnvoyList();
            changed = true;
        }
    }
    if (listSet_ && candidate_->listsGiven == 0 && candidate_->envoyFixed == 0) {
        const int marked = MarkedOfficer();
        if (marked != candidate_->envoyId) {
            candidate_->envoyId = marked;
            // The draw goes with the envoy and has to change with him. It's taken only for a
            // listed officer, so clearing the mark leaves the old one.
            if (StratagemDlgListed(candidate_->envoyList, marked)) candidate_->envoyDraw = candidate_->DrawOf(marked);
            RefreshVisibility();
            changed = true;
        }
    }
    const int target = HoveredTarget();
    const int envoy = HoveredListOfficer();
    // The pointer is polled at each update, but the texts are rebuilt only after a new choice or a
    // move to another card.
    if (changed || target != shownTarget_ || envoy != shownEnvoy_) RefreshInfo(target, envoy);
    CCmdDlgBase::Update();
}

void CCmdForceStratagemDlg::Input() { RequestBackOnRightClick(kStratagemDlgBackKind); }

void CCmdForceStratagemDlg::Draw() {
    if (!IsVisible()) return;
    DrawBack({182.0f, 405.0f});
    // The flag follows the target card under the pointer, like the name beside it, and falls back
    // to the chosen target.
    const int flagOfficer = IsStratagemDlgOfficer(shownTarget_) ? shownTarget_ : candidate_ != nullptr ? candidate_->targetBushouId : -1;
    if (IsStratagemDlgOfficer(flagOfficer)) {
        const SViewPoint at = GetAbsolutePosition(*this);
        DrawBushouForceFlag(&flag_, {static_cast<float>(at.x) + 156.0f, static_cast<float>(at.y) + 18.0f}, flagOfficer);
    }
    for (auto& l : labels) l.Draw();
    targetName.Draw();
    for (auto& r : targetRows) r.Draw();
    // The name's visibility stands for the whole envoy side, as RefreshVisibility switches its
    // parts together.
    if (officerName.IsVisible()) DrawOfficerRows();
    if (skillMarker.IsVisible()) skillMarker.Draw();
    if (advice.IsVisible()) advice.Draw();
}

bool CCmdForceStratagemDlg::NamedByForceLetter(int officer) const {
    // The player's id is raised to at least 0 before the cast, or -1 would turn into a huge
    // unsigned number.
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(std::max(GetPlayerBushouId(), 0)));
    // The same kind is passed twice because only letters of this command count here.
    return StratagemDlgForceLetterNames(force, look_.letterKind, look_.letterKind, officer);
}

// Supplies the two columns of the list windows that depend on this dialog: whether a letter of the
// player's force already names the officer, and whether he is a likely envoy. The key is written
// only for these two. The text lies in a member buffer that the next marked cell writes again.
const char* CCmdForceStratagemDlg::GetParamText(int column, const CBushou* officer, int* key) {
    if (officer == nullptr || candidate_ == nullptr) return GetEmptyText();
    const int id = ReadBushouId(officer->id);
    bool marked = false;
    if (column == kStratagemDlgLetterColumn) marked = NamedByForceLetter(id);
    else if (column == kStratagemDlgLikelyColumn) marked = StratagemDlgListed(candidate_->likelyEnvoyList, id);
    else return GetEmptyText();
    if (key != nullptr) *key = marked ? 1 : 0;
    if (!marked) return GetEmptyText();
    (void)FormatDataText(paramText_.data(), paramText_.size(), "%s", {GetSystemText(996)});
    return paramText_.data();
}

// Opens the full officer list over the dialog and waits for it. A pick has to reach the candidate,
// the strip and the envoy list together.
void CCmdForceStratagemDlg::ChooseTarget() {
    if (candidate_ == nullptr || candidate_->targetList.empty()) return;
    ShowCaption(look_.noTargetCaption);
    CFilterWinMgr* manager = GetFilterWinMgr();
    // The system buttons are off while the list is up and must come back on whatever the list
    // returns.
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    const int chosen = RunBushouListChoice({.officers = candidate_->targetList.ToVector(),
                                            .firstTab = look_.targetTab,
                                            .cellText = &GetTopDlgParamText});
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    if (IsStratagemDlgOfficer(chosen) && chosen != candidate_->targetBushouId) {
        candidate_->targetBushouId = chosen;
        // The strip has to be marked as well, or the next Update would find its old mark and undo
        // the pick.
        if (targetListSet_) targetList.SelectByKey(static_cast<BUSHOU_ID>(chosen));
        RefreshEnvoyList();
    }
    // Runs even when nothing was picked, since it also replaces the caption set above with the one
    // for the current step.
    RefreshVisibility();
    RefreshInfo(-1, -1);
}

void CCmdForceStratagemDlg::ChooseEnvoy() {
    if (candidate_ == nullptr || candidate_->envoyList.empty()) return;
    ShowCaption(look_.noEnvoyCaption);
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    const int chosen = RunBushouListChoice({.officers = candidate_->envoyList.ToVector(),
                                            .firstTab = look_.envoyTab,
                                            .cellText = &GetTopDlgParamText});
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    if (IsStratagemDlgOfficer(chosen)) {
        candidate_->envoyId = chosen;
        // Keeps the strip in agreement with the pick, as Update reads the envoy back from it.
        if (listSet_ && chosen != MarkedOfficer()) officerList.SelectByKey(static_cast<BUSHOU_ID>(chosen));
        if (StratagemDlgListed(candidate_->envoyList, chosen)) candidate_->envoyDraw = candidate_->DrawOf(chosen);
    }
    RefreshVisibility();
    RefreshInfo(-1, -1);
}

// Undoes SetUpControls: the target side here, the rest through DetachOrderControls. The flag is
// cleared along with the strip, so later questions about its mark or hovered card give -1.
void CCmdForceStratagemDlg::DetachControls() {
    if (targetListSet_) targetList.RemoveFromFrame();
    targetListSet_ = false;
    RemoveChild(&targetButton);
    RemoveChild(&StepStrip());
    DetachOrderControls();
}

void CCmdForceStratagemDlg::Close() {
    if (!open_) return;
    // Cleared before anything is taken apart, so a second Close does nothing and Update leaves at
    // once.
    open_ = false;
    DetachControls();
    listSet_ = false;
    CCmdDlgBase::Close();
}

// Runs frames until the user decides, and returns true only for an accepted choice. It calls
// neither Open nor Close, so the dialog must be open already; the choice stays in the candidate.
bool CCmdForceStratagemDlg::RunLoop() {
    if (candidate_ == nullptr) return false;
    const int player = GetPlayerBushouId();
    // The help comes up only when the player is involved, as the superior or as the envoy.
    if (look_.helpOnce && player >= 0 && (candidate_->superiorId == player || candidate_->envoyId == player)) {
        ShowHelpOnce(kStratagemDlgHelpFirst);
        ShowHelpOnce(kStratagemDlgHelpSecond);
    }
    // -1 keeps the loop going, 0 ends it without acceptance and 1 with it.
    endResult_ = -1;
    while (endResult_ < 0) {
        const int decided = BeginLoopPass();
        ShowAcceptHint();
        if (decided == look_.targetButtonId) {
            // Doesn't return until the list window is closed, so this pass of the loop waits here.
            ChooseTarget();
        } else if (decided == look_.envoyButtonId) {
            ChooseEnvoy();
        } else if (decided == look_.okId && Step() == 2) {
            // Reached only with both officers chosen; pressing accept earlier just lets the loop
            // go on.
            RefreshMode();
            endResult_ = 1;
        } else if (decided == look_.cancelId) {
            RefreshMode();
            endResult_ = 0;
        }
        // Leaves before RunFrame, so no further frame can change the choice once it's decided.
        if (endResult_ >= 0) break;
        if (cancelRequested != 0) {
            cancelRequested = 0;
            endResult_ = 0;
            break;
        }
        // A nonzero result from the frame ends the dialog as if it had been cancelled.
        if (RunFrame() != 0) endResult_ = 0;
    }
    // Taken again from the final envoy, so the draw matches him however he was chosen, even if he
    // was fixed from the start.
    if (endResult_ == 1) candidate_->envoyDraw = candidate_->DrawOf(candidate_->envoyId);
    return endResult_ == 1;
}

bool RunStratagemOfficerDialog(EStratagemDlgKind kind, CCmdForceOfficerParam& candidate) {
    const char* name = GetStratagemDlgLook(kind).name;
    RecordCall(std::string("Dialog ") + name);
    // A registered double answers instead of the dialog and gets the same candidate. The call is
    // recorded before this, so the log has it in both cases.
    if (const EnvoyDialogDouble stand = CurrentEnvoyDialogDouble()) return stand(name, &candidate);
    switch (kind) {
    case EStratagemDlgKind::kRyuugen: return RunCandidateDialog<CCmdForceRyuugenDlgBase>(candidate);
    case EStratagemDlgKind::kSakuteki: return RunCandidateDialog<CCmdForceSakutekiDlgBase>(candidate);
    case EStratagemDlgKind::kTouyou: return RunCandidateDialog<CCmdForceTouyouDlgBase>(candidate);
    }
    // Reached only for a value outside the three kinds, which counts as not accepted.
    return false;
}

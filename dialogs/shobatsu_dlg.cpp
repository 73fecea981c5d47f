/*
 * Runs the punishment choice as a modal loop over one candidate record, param, which every control
 * reflects. Opening builds the controls from param; after that the marks on the visible card list
 * are the source of the selection, and Update copies them into param->chosenList. param->step
 * drives what is shown: 0 while no group is picked, 1 with a group but no marks, 2 once an officer
 * is marked. UpdateControls repaints guide text, lists, figures and buttons from those fields, so
 * code that changes param must call it afterwards. RunLoop ends with a decision in
 * param->punishKind, or with false on cancel.
 */
#include "dialogs/shobatsu_dlg.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/force.h"
#include "command/personnel_scenes.h"
#include "data/game.h"
#include "dialogs/candidate_dialog_run.h"
#include "dialogs/personnel_dialog_support.h"
#include "lists/bushou_list.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/force_columns.h"
#include "text/big5_text.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kShobatsuWidth = 850;
constexpr int kShobatsuHeight = 530;
// Height of the 530 panel together with the button row below it: the row starts at y 532 and is 52
// high, so it ends at 584, which is also where the key guide begins. Moving the row means changing
// this too.
constexpr int kShobatsuAnchorHeight = 584;
constexpr int kShobatsuGuide = 26;
constexpr int kShobatsuListKind = 2;
// Text shown in place of a figure, or where an arrow would stand, when an action changes nothing
// or there is nothing to compare.
constexpr int kShobatsuNoChange = 648;
constexpr int kShobatsuCaptiveLabel = 1809;
constexpr int kShobatsuOwnLabel = 1130;
constexpr int kShobatsuFavourMax = 10;
constexpr int kShobatsuReputeLimit = 5000;
constexpr int kShobatsuCaptiveTab = 48;
constexpr int kShobatsuOwnTab = 47;
constexpr float kShobatsuTextSize = 20.0f;
constexpr std::array<int, 3> kShobatsuGuides{11507, 11508, 11509};
// The step message as the key guide holds it: its first 43 bytes, on a whole character.
constexpr std::size_t kShobatsuKeyGuideBytes = 43;
constexpr int kShobatsuKeyGuideHeight = 28;
constexpr int kShobatsuKeyGuideInset = 4;

// A function-local static is built on first use, so a double can be installed from any point of
// start-up without depending on initialisation order between source files.
ShobatsuDialogDouble& ShobatsuDouble() {
    static ShobatsuDialogDouble stand;
    return stand;
}

bool IsShobatsuDlgOfficer(int id) { return id >= 0 && id < CBushou::kCount; }

void ShobatsuPlaceText(CParamString& s, CCmnView* owner, int px, int py, int w) {
    s.SetIdAndRect(-1, px, py, w, 20);
    s.parent = owner;
    s.value.glyphSize = kShobatsuTextSize;
    s.value.anchor = 0;
}

// The range test comes before the cast because a negative id would turn into a huge unsigned one.
// An id out of range gives -1, which callers treat as no force.
int ShobatsuForceOf(int officer) {
    return IsShobatsuDlgOfficer(officer) ? GetBushouForceIdById(static_cast<std::uint32_t>(officer)) : -1;
}
int ShobatsuRulerOf(int force) {
    const CForce* f = FindForce(force);
    return f != nullptr ? f->GetRulerId() : -1;
}

}  // namespace

// Fame is a derived total, so the new reputation is written to the real record, the sums are
// recalculated and the total is read before both saved values go back. The reputation is clamped
// first: 4950 with 60 added counts as 5000, not 5010. An invalid actor gives 0. Nothing else may
// read the actor between the change and the restore.
int PreviewShobatsuFame(int actorId, int amount) {
    CBushou* actor = IsShobatsuDlgOfficer(actorId) ? FindBushou(actorId) : nullptr;
    if (actor == nullptr) return 0;
    const std::int16_t repute = actor->repute[0];
    const std::uint16_t total = actor->intimacyTotal;
    actor->repute[0] = static_cast<std::int16_t>(std::clamp(repute + amount, -kShobatsuReputeLimit, kShobatsuReputeLimit));
    RecalcBushouIntimacySums(actor);
    const int fame = actor->intimacyTotal;
    actor->repute[0] = repute;
    actor->intimacyTotal = total;
    return fame;
}

// Each bonded captive let go adds one favour up to the cap of 10: a favour of 8 with 3 bonds gives
// 10, not 11.
int SShobatsuRelation::FavourAfterRelease() const { return std::min(favour + bonds, kShobatsuFavourMax); }

// Works in two passes: first the common force of the chosen captives, then what they mean to that
// force's ruler. If either ruler can't be found it returns early with shown false, and the
// closeness, favour and bond figures keep their zero defaults.
SShobatsuRelation GetShobatsuRelation(const CCmdShobatsuParam& candidate) {
    SShobatsuRelation out;
    for (const CBushou* o : candidate.chosenList) {
        const int f = ShobatsuForceOf(o->id);
        // The test against the front officer lets just the first one set the force. Without it, a
        // first officer whose force is -1 would be overwritten by the second, and a mixed
        // selection would pass as a single force.
        if (out.force == -1 && o == candidate.chosenList.front()) out.force = f;
        // -2 marks a mixture and sticks, because no later force id matches it: forces 3, 5, 3 give
        // 3, then -2, then -2. After the loop it is folded into -1, so callers see one value for
        // no common force.
        if (f != out.force) out.force = -2;
    }
    if (out.force < 0) out.force = -1;
    const int r = ShobatsuRulerOf(ShobatsuForceOf(candidate.actorId));
    const int t = ShobatsuRulerOf(out.force);
    out.ruler = t;
    const CBushou* ruler = IsShobatsuDlgOfficer(r) ? FindBushou(r) : nullptr;
    const CBushou* theirs = IsShobatsuDlgOfficer(t) ? FindBushou(t) : nullptr;
    if (ruler == nullptr || theirs == nullptr) return out;
    out.shown = true;
    for (const CBushou* o : candidate.chosenList) {
        const int bond = GetBushouKizunaId(theirs, o);
        // Bond ids from 0 to 99 count, and the ruler himself is left out. Each hit raises bonds,
        // which drives both favour forecasts.
        if (o != theirs && bond >= 0 && bond < 100) {
            ++out.bonds;
            out.affected = true;
        }
        // Strong intimacy marks the ruler as affected without adding a bond. With intimacy 60 and
        // no bond, the closeness arrow falls on execution while the favour forecast stays as it
        // was.
        if (theirs->GetIntimacy(o->id) >= 50) out.affected = true;
    }
    out.closeness = std::clamp(theirs->GetIntimacy(r), -100, 100);
    const CForce* own = FindForce(ShobatsuForceOf(candidate.actorId));
    // The value is read from the actor's own force towards the captives' force and held to 0 to
    // 10, the range the forecasts work in. If the actor's force can't be found it is 0.
    out.favour = own != nullptr ? std::clamp(own->GetDiploValue3(static_cast<unsigned>(out.force)), 0, kShobatsuFavourMax) : 0;
    return out;
}

CCmdShobatsuDlgBase::CCmdShobatsuDlgBase() {
    hideMainLayers = 1;
    SetPersonnelGuide(kShobatsuGuide);
}

// Inside a destructor the call resolves to this class's Close, so the controls are detached while
// they still exist as members.
CCmdShobatsuDlgBase::~CCmdShobatsuDlgBase() {
    if (open_) Close();
}

// Hands back empty text and a zero key for any column, and accepts a null key.
const char* CCmdShobatsuDlgBase::GetParamText(int, const CBushou*, int* key) {
    if (key != nullptr) *key = 0;
    return "";
}

// The base dialog is opened first because the controls take their layer from it. UpdateControls
// comes last: it needs the lists that SetupControls fills, and it replaces the blank caption of -1
// with the one for the current step.
void CCmdShobatsuDlgBase::Open() {
    OpenPersonnelDialog(*this, kShobatsuDlgId, kShobatsuWidth, kShobatsuHeight, kShobatsuAnchorHeight);
    open_ = true;
    SetupControls();
    SetupPersonnelKeyGuide(keyGuide, this, -1);
    SetPersonnelCaption(-1);
    ShowCaptionThirdButton();
    UpdateControls();
}

// Places every control relative to the dialog and fills it from param. The lists are filled here
// but not yet put in the frame; ShowLists does that once a group is known.
void CCmdShobatsuDlgBase::SetupControls() {
    constexpr std::array<int, 2> kGroupTexts{836, 1717};
    constexpr std::array<int, 2> kGroupIds{kShobatsuCaptivesMemberId, kShobatsuOwnMemberId};
    groupSwitch.SetId(kShobatsuSwitchId);
    groupSwitch.owner = this;
    groupSwitch.parent = this;
    groupSwitch.layer = layer;
    for (std::size_t i = 0; i < groupButtons.size(); ++i) {
        CStringButton& b = groupButtons[i];
        b.SetId(kGroupIds[i]);
        b.x = 156 + 90 * static_cast<int>(i);
        b.y = 12;
        b.width = 90;
        b.height = 32;
        b.label.glyphSize = kShobatsuTextSize;
        b.label.anchor = 3;
        b.SetText(GetSystemText(kGroupTexts[i]));
        groupSwitch.AddButton(&b, false);
    }
    // A candidate that already names a group opens with that button pressed; any other listKind
    // leaves both unpressed. The click handler is attached after this, so on a first opening the
    // preset can't run OnGroupChosen before the lists are filled.
    groupSwitch.Select(param != nullptr && (param->listKind == 0 || param->listKind == 1)
                           ? &groupButtons[static_cast<std::size_t>(param->listKind)]
                           : nullptr);
    groupSwitch.SetClickHandler(this, &CCmdShobatsuDlgBase::OnGroupChosen);
    groupSwitch.AddToFrame();

    listButton.Setup(kShobatsuListButtonId, kShobatsuListKind, 760, 152, 1.0f);
    listButton.SetClickHandler(this, &CCmdShobatsuDlgBase::ChooseFromList);
    AddChild(&listButton, layer);

    constexpr std::array<int, 5> kSectionY{16, 150, 402, 442, 482};
    constexpr std::array<int, 5> kSectionTexts{1126, 1099, 903, 1702, 979};
    for (std::size_t i = 0; i < sections.size(); ++i) {
        sections[i].SetIdAndRect(-1, 34, kSectionY[i], 112, 28);
        sections[i].parent = this;
        sections[i].label.glyphSize = kShobatsuTextSize;
        sections[i].SetText(GetSystemText(kSectionTexts[i]));
    }
    ShobatsuPlaceText(chosenText, this, 156, 154, 180);
    ShobatsuPlaceText(forceName, this, 346, 154, 120);
    // Pairs of x and width shared by the fame and closeness rows: the current value, the two
    // action captions, then the two no-change marks. The marks at 356 and 556 stand on the same
    // spots as the arrows in Draw, so a mark must be hidden when its arrow shows.
    constexpr std::array<std::array<int, 2>, 5> kRow{{{156, 50}, {226, 120}, {426, 120}, {356, 20}, {556, 20}}};
    for (std::size_t i = 0; i < fameRow.size(); ++i) {
        ShobatsuPlaceText(fameRow[i], this, kRow[i][0], 406, kRow[i][1]);
        ShobatsuPlaceText(closenessRow[i], this, kRow[i][0], 446, kRow[i][1]);
    }
    CBushou* actor = param != nullptr && IsShobatsuDlgOfficer(param->actorId) ? FindBushou(param->actorId) : nullptr;
    std::snprintf(texts_[0].data(), texts_[0].size(), "%d", actor != nullptr ? static_cast<int>(actor->intimacyTotal) : 0);
    fameRow[0].SetText(texts_[0].data());
    fameRow[1].SetText(GetSystemText(1129));
    fameRow[2].SetText(GetSystemText(param != nullptr && !param->captiveList.empty() ? kShobatsuCaptiveLabel : kShobatsuOwnLabel));
    closenessRow[1].SetText(GetSystemText(1703));
    closenessRow[2].SetText(GetSystemText(1704));
    for (std::size_t i = 3; i < 5; ++i) {
        fameRow[i].SetText(GetSystemText(kShobatsuNoChange));
        closenessRow[i].SetText(GetSystemText(kShobatsuNoChange));
    }
    ShobatsuPlaceText(favourNow, this, 156, 486, 50);
    constexpr std::array<int, 2> kFavourX{226, 426};
    constexpr std::array<int, 2> kFavourTexts{1705, 1706};
    for (std::size_t i = 0; i < favourAfter.size(); ++i) {
        favourAfter[i].SetIdAndRect(-1, kFavourX[i], 486, 150, 20);
        favourAfter[i].parent = this;
        favourAfter[i].caption.glyphSize = kShobatsuTextSize;
        favourAfter[i].value.glyphSize = kShobatsuTextSize;
        favourAfter[i].SetItemText(0, GetSystemText(kFavourTexts[i]));
    }

    FillRows(0, true);
    FillRows(1, true);
    for (CShobatsuList* list : {&captives, &retainers}) {
        list->layer = layer;
        list->parent = this;
    }
    // Opens the gate that Update, ShowLists and ShowRelationPanel test. It has to follow both
    // FillRows calls, since those methods read the lists.
    listsSet_ = true;
    // Officers supplied with the candidate are marked on the cards as well. Otherwise the first
    // Update would find no marks and empty chosenList.
    if (param != nullptr && param->chosenGiven != 0 && (param->listKind == 0 || param->listKind == 1))
        for (const CBushou* o : param->chosenList) GroupList(param->listKind).SelectByKey(static_cast<BUSHOU_ID>(o->id));

    actions.x = 231;
    actions.y = 532;
    actions.width = 388;
    actions.height = 52;
    actions.parent = this;
    actions.layer = layer;
    constexpr std::array<int, 3> kActionIds{kShobatsuExecuteId, kShobatsuReleaseId, kShobatsuCancelId};
    constexpr std::array<int, 3> kActionKinds{25, 24, 11};
    for (std::size_t i = 0; i < 3; ++i) {
        actions.buttons[i].Setup(kActionIds[i], kActionKinds[i], 8 + 124 * static_cast<int>(i), 0, 1.0f);
        actions.buttons[i].parent = &actions;
        actions.buttons[i].layer = layer;
    }
    actions.AddToFrame();
    stepIndicator.x = 0;
    stepIndicator.y = 0;
    stepIndicator.requestedStep = 0;
    AddChild(&stepIndicator, layer);
    // The key guide, under the action buttons, joins the dialog's own layer (it shows only while
    // a pad drives the dialog).
    keyGuide.x = 0;
    keyGuide.y = kShobatsuAnchorHeight;
    keyGuide.width = kShobatsuWidth;
    keyGuide.height = kShobatsuKeyGuideHeight;
    AddChild(&keyGuide, kWindowLayerCount);
}

// Turns the chosen group of the candidate into list entries keyed by officer id; Marked and
// SelectByKey rely on that key. A null param leaves the list as it was.
void CCmdShobatsuDlgBase::FillRows(int kind, bool selectable) {
    if (param == nullptr) return;
    const CCmdShobatsuParam::BushouList& source = kind == 0 ? param->captiveList : param->retainerList;
    CShobatsuList::EntryList entries;
    for (const CBushou* o : source) entries.push_back({static_cast<std::int32_t>(o->id), static_cast<std::uint8_t>(selectable ? 1 : 0)});
    CShobatsuList& list = GroupList(kind);
    for (CListedShobatsuButton& b : list.buttons) {
        b.firstColumn = kind == 0 ? 140 : 124;
        b.secondColumn = 114;
    }
    list.layer = layer;
    list.Setup(kShobatsuListId, this, entries, CBushou::kCount, 126, 182, 648, 164);
}

// Translates marked positions into officer ids and keeps the order of markedIndexes. Update
// compares that order too, so the same officers in another order count as a change.
std::vector<int> CCmdShobatsuDlgBase::Marked(int kind) const {
    std::vector<int> out;
    const CShobatsuList& list = kind == 0 ? captives : retainers;
    for (const int index : list.markedIndexes) out.push_back(list.GetEntry(index).key);
    return out;
}

// Asks the test about each entry, passing whether it is marked, and works on a copy of the
// entries. The list is handed new entries only if at least one flag differs, so repeated refreshes
// with the same outcome don't touch it.
void CCmdShobatsuDlgBase::SetEntriesEnabled(int kind, const std::function<bool(int officer, bool marked)>& test) {
    CShobatsuList& list = GroupList(kind);
    const std::vector<int> marked = Marked(kind);
    CShobatsuList::EntryList entries = list.entries;
    bool changed = false;
    for (auto& e : entries) {
        const bool on = test(e.key, std::find(marked.begin(), marked.end(), e.key) != marked.end());
        if ((e.enabled != 0) != on) changed = true;
        e.enabled = static_cast<std::uint8_t>(on ? 1 : 0);
    }
    if (changed) list.SetEntries(entries);
}

// Takes the controls out of the frame while the dialog itself stays open. inFrame_ tells which
// list was really added, so a list that was not shown isn't removed.
void CCmdShobatsuDlgBase::DetachControls() {
    if (!open_) return;
    if (listsSet_) {
        for (int kind = 0; kind < 2; ++kind)
            if (inFrame_[static_cast<std::size_t>(kind)]) GroupList(kind).RemoveFromFrame();
        inFrame_ = {false, false};
        captives.ClearSelection();
        retainers.ClearSelection();
    }
    // With the gate shut, Update no longer copies marks. The selections were just cleared, so
    // leaving it open would wipe param->chosenList, which the caller still needs after a decision.
    listsSet_ = false;
    actions.RemoveFromFrame();
    RemoveChild(&keyGuide);
    RemoveChild(&stepIndicator);
    groupSwitch.RemoveFromFrame();
    RemoveChild(&listButton);
}

// Detaching must come before open_ is cleared, because DetachControls returns at once when the
// dialog isn't open. A second call does nothing.
void CCmdShobatsuDlgBase::Close() {
    if (!open_) return;
    DetachControls();
    open_ = false;
    CCmdDlgBase::Close();
}

// Steps 0, 1 and 2 pick messages 11507, 11508 and 11509; any other step gives caption -1 and an
// empty key guide. The step indicator receives the step as it stands.
void CCmdShobatsuDlgBase::SetGuideText() {
    if (param == nullptr) return;
    caption_ = param->step >= 0 && param->step <= 2 ? kShobatsuGuides[static_cast<std::size_t>(param->step)] : -1;
    SetPersonnelCaption(caption_);
    std::array<char, kShobatsuKeyGuideBytes + 1> guide{};
    const char* text = caption_ >= 0 ? GetMessage(static_cast<std::uint32_t>(caption_)) : "";
    (void)CopyBig5Text(guide.data(), guide.size(), text != nullptr ? text : "", kShobatsuKeyGuideBytes);
    keyGuide.SetText(guide.data());
    stepIndicator.requestedStep = param->step;
}

void CCmdShobatsuDlgBase::UpdateControls() {
    if (param == nullptr) return;
    // With one group empty there is nothing to choose between, so the other is taken and the step
    // moves straight to 1. Captives are tested first: if both are empty, the own officers' group
    // is selected with no cards. As the step is no longer 0, later calls skip this block.
    if (param->step == 0) {
        if (param->captiveList.empty()) {
            groupButtons[0].SetEnabled(false);
            groupSwitch.Select(&groupButtons[1]);
            param->listKind = 1;
            param->step = 1;
        } else if (param->retainerList.empty()) {
            groupButtons[1].SetEnabled(false);
            groupSwitch.Select(&groupButtons[0]);
            param->listKind = 0;
            param->step = 1;
        }
    }
    SetGuideText();
    if (param->step == 0) {
        ShowLists(false);
        chosenText.SetVisible(false);
        ShowRelationPanel(false);
    } else {
        ShowLists(true);
        ShowSelectionPanel(true);
        // When the officers came with the candidate (chosenGiven not 0), false is passed, which
        // disables the cards of the current group.
        ShowRelationPanel(param->chosenGiven == 0);
    }
    // Execute and release work only at step 2, with at least one officer marked. Cancel stays
    // available at every step.
    for (std::size_t i = 0; i < 2; ++i) {
        actions.buttons[i].SetVisible(param->step == 2);
        actions.buttons[i].SetEnabled(param->step == 2);
    }
    actions.buttons[2].SetVisible(true);
    actions.buttons[2].SetEnabled(true);
}

void CCmdShobatsuDlgBase::ShowLists(bool visible) {
    if (param == nullptr || !listsSet_) return;
    chosenText.SetVisible(visible);
    listButton.SetVisible(visible);
    for (int kind = 0; kind < 2; ++kind) {
        CShobatsuList& list = GroupList(kind);
        const bool shown = visible && param->listKind == kind;
        // The flag remembers the last state, so a list is added or removed just when its
        // visibility changes, however often UpdateControls runs. A listKind other than 0 or 1
        // shows neither list.
        bool& inFrame = inFrame_[static_cast<std::size_t>(kind)];
        if (shown && !inFrame) list.AddToFrame();
        if (!shown && inFrame) list.RemoveFromFrame();
        inFrame = shown;
    }
    const bool empty = param->listKind == 0 ? param->captiveList.empty() : param->retainerList.empty();
    listButton.SetEnabled(!empty && (param->listKind == 0 || param->listKind == 1));
}

// Shows who is chosen and how each action would move the actor's fame. One officer appears by
// name; several appear as the first one's name with the count, put together by a format text.
void CCmdShobatsuDlgBase::ShowSelectionPanel(bool visible) {
    if (param == nullptr) return;
    chosenText.SetVisible(visible);
    const int n = static_cast<int>(param->chosenList.size());
    if (n == 0) {
        chosenText.SetText("");
    } else {
        int key = 0;
        const char* name = GetBushouColumnValue(5, param->chosenList.front(), &key, nullptr, CBushou::kCount);
        if (n == 1) {
            chosenText.SetText(name);
        } else {
            (void)FormatDataText(texts_[1].data(), texts_[1].size(), GetSystemText(753), {name, n});
            chosenText.SetText(texts_[1].data());
        }
    }
    const CBushou* actor = IsShobatsuDlgOfficer(param->actorId) ? FindBushou(param->actorId) : nullptr;
    const int f0 = actor != nullptr ? actor->intimacyTotal : 0;
    const bool captivesGroup = param->listKind == 0;
    // Each action affects fame for one group only: executing costs 100 reputation per own officer,
    // releasing gains 20 per captive. Three own officers are previewed at -300 and three captives
    // at +60; the opposite action keeps the current fame and so shows no change.
    const int execute = !captivesGroup && n > 0 ? PreviewShobatsuFame(param->actorId, -100 * n) : f0;
    const int release = captivesGroup && n > 0 ? PreviewShobatsuFame(param->actorId, 20 * n) : f0;
    // Fame totals are compared, not reputation amounts. An actor already at the reputation limit
    // therefore gets the no-change mark even though 20 per captive was added.
    const auto state = [f0](int after) { return after == f0 ? 2 : after > f0 ? 0 : 1; };
    arrowStates_[0] = state(execute);
    arrowStates_[1] = state(release);
    fameRow[3].SetVisible(visible && arrowStates_[0] == 2);
    fameRow[4].SetVisible(visible && arrowStates_[1] == 2);
    std::snprintf(texts_[0].data(), texts_[0].size(), "%d", f0);
    fameRow[0].SetText(texts_[0].data());
}

// The visible argument decides only whether cards can be marked; the figures are filled in either
// way. Own officers have no foreign ruler to compare with, so that group shows the actor's force
// and no-change marks.
void CCmdShobatsuDlgBase::ShowRelationPanel(bool visible) {
    if (param == nullptr || !listsSet_) return;
    const char* none = GetSystemText(kShobatsuNoChange);
    if (param->listKind == 1) {
        SetEntriesEnabled(1, [visible](int, bool) { return visible; });
        int key = 0;
        forceName.SetVisible(true);
        forceName.SetText(GetForceColumnValueById(8, ShobatsuForceOf(param->actorId), &key));
        closenessRow[0].SetText(none);
        favourNow.SetText(none);
        for (auto& f : favourAfter) f.SetItemText(1, none);
        closenessRow[3].SetVisible(true);
        closenessRow[4].SetVisible(true);
        arrowStates_[2] = arrowStates_[3] = 2;
        return;
    }
    const SShobatsuRelation relation = GetShobatsuRelation(*param);
    // Also true for a single chosen captive whose force id is negative, because
    // GetShobatsuRelation reports both cases as -1.
    const bool mixed = !param->chosenList.empty() && relation.force < 0;
    const bool anyChosen = !param->chosenList.empty();
    SetEntriesEnabled(0, [&](int officer, bool marked) {
        if (!visible) return false;
        // Marked cards stay enabled so that they can be unmarked, and with nothing chosen all are
        // open. After that only captives of the same force can join: with captives of forces 3, 3
        // and 5, marking the first disables the last.
        if (marked || !anyChosen) return true;
        if (mixed) return false;
        return ShobatsuForceOf(officer) == relation.force;
    });
    if (!relation.shown) {
        forceName.SetVisible(false);
        closenessRow[0].SetText(none);
        favourNow.SetText(none);
        for (auto& f : favourAfter) f.SetItemText(1, none);
        closenessRow[3].SetVisible(true);
        closenessRow[4].SetVisible(true);
        arrowStates_[2] = arrowStates_[3] = 2;
        return;
    }
    int key = 0;
    forceName.SetVisible(true);
    forceName.SetText(GetForceColumnValueById(8, relation.force, &key));
    // Each figure is formatted into its own slot of texts_, so no label's text is overwritten by
    // the next one.
    std::snprintf(texts_[2].data(), texts_[2].size(), "%d", relation.closeness);
    closenessRow[0].SetText(texts_[2].data());
    std::snprintf(texts_[3].data(), texts_[3].size(), "%d", relation.favour);
    favourNow.SetText(texts_[3].data());
    std::snprintf(texts_[4].data(), texts_[4].size(), "%d", relation.FavourAfterExecution());
    favourAfter[0].SetItemText(1, texts_[4].data());
    std::snprintf(texts_[5].data(), texts_[5].size(), "%d", relation.FavourAfterRelease());
    favourAfter[1].SetItemText(1, texts_[5].data());
    // Execution lowers closeness only if the ruler is affected; release shows a rise whenever the
    // relation is shown. The marks below are set to the opposite of the arrows, as both occupy the
    // same place.
    arrowStates_[2] = relation.affected ? 1 : 2;
    arrowStates_[3] = 0;
    closenessRow[3].SetVisible(!relation.affected);
    closenessRow[4].SetVisible(false);
}

void CCmdShobatsuDlgBase::OnGroupChosen() {
    if (param == nullptr) return;
    // Index 2 stands for no button pressed, which matches no list.
    const int index = groupSwitch.selected == &groupButtons[0] ? 0 : groupSwitch.selected == &groupButtons[1] ? 1 : 2;
    if (index != param->listKind) {
        // The old list is cleared before listKind changes, since GroupList picks the list by it.
        // Marks left behind would come back as a selection when the player returns to that group.
        if (param->listKind == 0 || param->listKind == 1) GroupList(param->listKind).ClearSelection();
        param->listKind = index;
        param->step = 1;
        param->chosenList.clear();
        fameRow[2].SetText(GetSystemText(index == 1 ? kShobatsuOwnLabel : kShobatsuCaptiveLabel));
    }
    UpdateControls();
}

// Carries marks from the cards to the candidate by comparing them on each call, so it makes no
// difference whether they came from a click, from ChooseFromList or from the preset. Controls are
// refreshed only when the officers or the step changed. Nothing is copied at step 0, when no group
// is picked yet.
void CCmdShobatsuDlgBase::Update() {
    if (param != nullptr && param->step != 0 && listsSet_ && (param->listKind == 0 || param->listKind == 1)) {
        const std::vector<int> marked = Marked(param->listKind);
        std::vector<int> before;
        for (const CBushou* o : param->chosenList) before.push_back(o->id);
        const int step = marked.empty() ? 1 : 2;
        if (marked != before || step != param->step) {
            param->chosenList.clear();
            for (const int id : marked)
                if (CBushou* o = FindBushou(id)) (void)param->chosenList.push_back(o);
            param->step = step;
            UpdateControls();
        }
    }
    CCmdDlgBase::Update();
}

// Opens the officer list with the present marks ticked and, if confirmed, replaces the card marks
// with the result. It leaves chosenList alone; the next Update picks the marks up and sets the
// step.
void CCmdShobatsuDlgBase::ChooseFromList() {
    if (param == nullptr || (param->listKind != 0 && param->listKind != 1)) return;
    CCmdShobatsuParam::BushouList& group = param->listKind == 0 ? param->captiveList : param->retainerList;
    if (group.empty()) return;
    std::vector<CBushou*> ticked;
    for (const int id : Marked(param->listKind))
        if (CBushou* o = FindBushou(id)) ticked.push_back(o);
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    // Sorts the candidate's own group list in place, so its order stays changed even if the list
    // is cancelled. The cards keep their order, because FillRows copied the ids earlier.
    SortBushouByColumns(group, {{6, false}, {141, false}, {140, false}});
    const std::vector<CBushou*> rows = group.ToVector();
    std::vector<CBushou*> chosen;
    const bool confirmed = RunBushouList({.officers = rows,
                                          .mode = kIchiranModeCheck,
                                          .firstTab = param->listKind == 0 ? kShobatsuCaptiveTab : kShobatsuOwnTab,
                                          .cellText = &GetTopDlgParamText,
                                          .ticked = ticked},
                                         &chosen);
    // Restored before the result is tested, so the system buttons come back after a cancel as
    // well.
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    if (!confirmed) return;
    CShobatsuList& list = GroupList(param->listKind);
    list.ClearSelection();
    for (const CBushou* o : chosen)
        if (o != nullptr) list.SelectByKey(static_cast<BUSHOU_ID>(o->id));
}

// A right click only raises a flag; RunLoop reads it and ends the dialog.
void CCmdShobatsuDlgBase::Input() {
    if (TakePersonnelRightClick()) cancelRequested = 1;
}

// Adds the dialog's absolute position to fixed offsets, so everything moves with it. The
// background is queued first, then the rules, the texts and the arrows.
void CCmdShobatsuDlgBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const auto fx = [&at](int x) { return static_cast<float>(at.x + x); };
    const auto fy = [&at](int y) { return static_cast<float>(at.y + y); };
    SetDlgWinBack(&back, {fx(0), fy(0)}, {static_cast<float>(kShobatsuWidth), static_cast<float>(kShobatsuHeight)}, true);
    QueueControlPrims(&back);
    SetPanelFrame(&rules[0], {fx(34), fy(141)}, 806.0f);
    SetPanelFrame(&rules[1], {fx(34), fy(393)}, 806.0f);
    QueueControlPrims(&rules[0]);
    QueueControlPrims(&rules[1]);
    for (CKoumokuString& s : sections) s.Draw();
    for (CParamString* s : {&chosenText, &forceName, &favourNow})
        if (s->IsVisible()) s->Draw();
    for (std::size_t i = 0; i < fameRow.size(); ++i) {
        if (fameRow[i].IsVisible()) fameRow[i].Draw();
        if (closenessRow[i].IsVisible()) closenessRow[i].Draw();
    }
    for (CKoumokuParamString& f : favourAfter) f.Draw();
    if (keyGuide.IsVisible()) {
        const SViewPoint g = GetAbsolutePosition(keyGuide);
        SetKeyGuideFrame(&keyGuide.plate, {static_cast<float>(g.x), static_cast<float>(g.y)},
                         {static_cast<float>(keyGuide.width), static_cast<float>(keyGuide.height)});
        QueueControlPrims(&keyGuide.plate);
        // The label is inset by 4 on every side of its plate, which leaves 842 by 20 of the 850 by
        // 28 guide.
        keyGuide.label.Draw(0, kDrawKeyDefault, g.x + kShobatsuKeyGuideInset, g.y + kShobatsuKeyGuideInset,
                            keyGuide.width - 2 * kShobatsuKeyGuideInset, keyGuide.height - 2 * kShobatsuKeyGuideInset);
    }
    // Only the arrows need this sprite table, so the check stands here and the rest of the dialog
    // is drawn without it.
    if (g_RscStationTable == nullptr) return;
    constexpr std::array<std::array<int, 2>, 4> kArrows{{{356, 406}, {556, 406}, {356, 446}, {556, 446}}};
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        if (arrowStates_[i] == 2) continue;
        SetPrimSpriteRect(g_RscStationTable, &arrows[i], arrowStates_[i] == 0 ? 702 : 703, {fx(kArrows[i][0]), fy(kArrows[i][1])},
                          {20.0f, 20.0f});
        QueueControlPrims(&arrows[i]);
    }
}

// Each pass reads the activated control before running the next frame. Execute writes punishKind 0
// and release 1, both only at step 2; every way out that returns false leaves punishKind
// untouched. A nonzero result from RunFrame also ends the dialog as not decided.
bool CCmdShobatsuDlgBase::RunLoop() {
    if (param == nullptr) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* activated = layers.activated;
        const int decided = activated != nullptr ? activated->GetId() : -1;
        if (param->step == 2 && (decided == kShobatsuExecuteId || decided == kShobatsuReleaseId)) {
            param->punishKind = decided == kShobatsuExecuteId ? 0 : 1;
            return true;
        }
        if (decided == kShobatsuCancelId) return false;
        if (cancelRequested != 0) {
            // Cleared on use, so the same request can't cancel a later run of this dialog object.
            cancelRequested = 0;
            return false;
        }
        if (RunFrame() != 0) return false;
    }
}

// The call is recorded before the double is looked up, so the log entry appears whichever of the
// two answers.
bool RunShobatsuDialog(CCmdShobatsuParam& candidate) {
    RecordCall("Dialog CCmdShobatsuDlgBase");
    if (ShobatsuDouble()) return ShobatsuDouble()(candidate);
    return RunCandidateDialog<CCmdShobatsuDlgBase>(candidate);
}

// Replaces any earlier double. An empty function tests as false in RunShobatsuDialog, which then
// runs the real dialog.
void InstallShobatsuDialogDouble(ShobatsuDialogDouble stand) { ShobatsuDouble() = std::move(stand); }

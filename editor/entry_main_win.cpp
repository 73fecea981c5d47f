/*
 * Runs the menu commands that create, edit and delete registered officers, and the window in which
 * one officer is edited. A command calls BeginEdit first, which gives the session and the three
 * tab pages the same record, then Open, RunModal and Close. RunLoop turns each activated button
 * into a register, discard or randomize action, or into a sub-page, list or text input. For those
 * last three the window closes, lets the other screen write into the record, refreshes its own
 * values and opens again. The record and the current tab are therefore fields that outlive Close,
 * while the views are set up anew at each Open.
 */
#include "editor/entry_main_win.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "editor/editor_random.h"
#include "editor/entry_file.h"
#include "editor/entry_menu.h"
#include "editor/face_list_win.h"
#include "editor/entry_random.h"
#include "editor/entry_slot.h"
#include "editor/name_page.h"
#include "editor/name_text.h"
#include "editor/heika_page.h"
#include "editor/ketsuen_page.h"
#include "editor/param_page.h"
#include "editor/person_page.h"
#include "editor/seibotsu_page.h"
#include "editor/shukou_page.h"
#include "editor/tokugi_page.h"
#include "lists/entry_list.h"
#include "lists/master_lists.h"
#include "data/game.h"
#include "data/skill.h"
#include "data/tactics.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/text_input_dlg.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kEntryMainRegisterKind = 15;
constexpr int kEntryMainDiscardKind = 17;
constexpr int kEntryMainNameFormat = 1657;
constexpr int kEntryMainNameLabel = 1021;
// Draw passes on face ids 0-1399; with any other the portrait stays hidden.
constexpr int kEntryMainFaceLimit = 1400;
// Ids of system texts, in the order of the pages: base, kin, lives. The position here is the tab
// index that OnTabChanged compares with.
constexpr int kEntryMainTabTexts[kEntryMainTabCount] = {793, 806, 1012};
constexpr int kEntryMainEditGuide = 137;
constexpr int kEntryMainDeleteGuide = 136;
constexpr int kEntryMainGuideLimit = 139;
constexpr std::uint32_t kEntryMainBiographyRefused = 10073;
// Twice the input limit plus one byte for the terminator: 2 x 500 + 1 = 1001. A Big5 character
// takes up to two bytes, so change this together with the limit below.
constexpr std::size_t kEntryMainBiographyBytes = 1001;
constexpr int kEntryMainBiographyLimit = 500;

// A text that is not found becomes an empty string, so the result can go straight to SetText or to
// the name formatter.
const char* EntryMainSystem(int n) {
    const char* text = GetSystemText(n);
    return text != nullptr ? text : "";
}

// The caption image shown at this moment. The methods that leave the window read it before
// closing, and hand it to EntryMainRestoreGuide before opening again.
int EntryMainGuide() {
    const CFilterWinMgr* manager = GetFilterWinMgr();
    return manager != nullptr ? manager->Caption().captionImage : -1;
}

// Accepts 0-138; any other value, including the -1 that EntryMainGuide gives without a manager, is
// passed on as -1.
void EntryMainRestoreGuide(int guide) { SetEditorGuide(guide >= 0 && guide < kEntryMainGuideLimit ? guide : -1); }

// The registered officers in use, in id order, sorted by the list's column 6.
std::vector<CEntryBushou*> EntryMainSlotsInUse() {
    // The rows point into the editor data and are not copies, so what the list shows is the
    // records themselves.
    std::vector<CEntryBushou*> rows;
    for (int id = CEntryBushou::kFirstRegisteredId; id < CEntryBushou::kFirstRegisteredId + CEntryBushou::kRegisteredCount; ++id)
        if (IsEntryBushouSlotNamed(id)) rows.push_back(GetEditData().GetEntryBushou(id));
    SortEntryBushouRowsForList(rows);
    return rows;
}

// A reference list run over the rows for one choice: the chosen record's id, -1 when none.
template <class List, class Record>
int RunEntryMasterChoice(const std::vector<Record*>& rows) {
    // The rows, mode and tabs are set before RefreshLines, which builds the lines from them. The
    // chosen record is read after Close, which works because the list object lives until the
    // return. Both the confirmation and a record are needed: leaving the list with a row marked
    // still gives -1.
    List list;
    list.Open();
    list.SetRows(rows);
    list.SetMode(kIchiranModeSingle);
    list.SetTabs();
    list.RefreshLines();
    const bool chosen = list.RunModal(true, true);
    list.Close();
    const Record* record = list.GetChosen();
    return chosen && record != nullptr ? static_cast<int>(record->id) : -1;
}

// Sorted as the list kind sorts its column 0.
template <class Record>
void SortEntryMasterRows(std::vector<Record*>& rows) {
    // The comparison is a plain function of two records, so the column and direction must be set
    // beforehand. The sort is stable: records that compare equal keep the order in which the
    // caller collected them.
    TMasterListTraits<Record>::SetSortState(0, 1, -1);
    std::stable_sort(rows.begin(), rows.end(), &TMasterListTraits<Record>::ComesBefore);
}

}  // namespace

// A skill is offered when its id is in range and its name is not empty; id 3, for example, is
// looked up as text 15660. The range is tested first so that an id past the end does not fetch
// some unrelated text. The pointers lead into the game data.
std::vector<CSkill*> EntrySpecialSkillCandidates() {
    std::vector<CSkill*> rows;
    for (CSkill& skill : GetGameData().skills) {
        const char* name = skill.id < CSkill::kCount ? GetGameText(15657 + skill.id) : nullptr;
        if (name != nullptr && name[0] != '\0') rows.push_back(&skill);
    }
    SortEntryMasterRows(rows);
    return rows;
}

std::vector<CTactics*> EntryTacticCandidates() {
    std::vector<CTactics*> rows;
    CGame& game = GetGameData();
    for (const std::uint16_t id : game.tacticsList) {
        // The range test comes before the id is used as an index. Ids from kTacticsListedLimit to
        // 299 are left out, but those from 300 to below kCount, if any, stay in the list:
        // StoreEntryChoice turns such a choice into -1.
        if (id >= CTactics::kCount || (id >= kTacticsListedLimit && id < 300)) continue;
        rows.push_back(&game.tactics[id]);
    }
    SortEntryMasterRows(rows);
    return rows;
}

// Writes the choice into the field that belongs to the button; 1 when written, 0 when not. A
// negative id, as from a list that was left, changes nothing, whereas a record past the valid
// range stores the none value. For the first button 12 is stored as 12 and 30 as 255; for the
// tactic 299 is stored as 299 and 300 as -1.
int StoreEntryChoice(int buttonId, int chosenId, CEntryBushou& entry) {
    if (chosenId < 0) return 0;
    switch (buttonId) {
        case kEntryBaseFirstButton + 7: entry.skillId = static_cast<std::uint8_t>(chosenId < 30 ? chosenId : 255); break;
        case kEntryBaseFirstButton + 8: entry.tacticId = static_cast<std::int16_t>(chosenId < 300 ? chosenId : -1); break;
        case kEntryBaseFirstButton + 9:
            entry.juushinSkillId = static_cast<std::uint8_t>(chosenId < kJuushinSkillNoneRecord ? chosenId : 255);
            break;
        default: return 0;
    }
    return 1;
}

// Writes the full name alone, or both names through the format, and ends the result with a
// terminator within size bytes. A size of 0 leaves the buffer untouched.
void FormatEntryNameLine(const CEntryBushou& entry, const char* format, char* out, std::size_t size) {
    if (size == 0) return;
    std::memset(out, 0, size);
    const char* name = entry.GetFullName();
    // Without a second name the format is not used, so none of its punctuation appears around an
    // empty part.
    if (entry.secondName[0] == '\0') {
        (void)CopyBig5Text(out, size, name, size - 1);
        return;
    }
    // The format comes from the text table: only its two "%s" take arguments.
    const char* args[2] = {name, entry.secondName};
    // The format is expanded by hand and not given to printf, so no other specifier in the text
    // can read a missing argument. With "%s-%s" the first name, the hyphen and the second name are
    // written in turn; a third "%s" would be copied as it stands. Scanning by bytes is sound in
    // Big5, whose second bytes start at 0x40, above the percent sign at 0x25.
    int next = 0;
    std::size_t at = 0;
    for (const char* p = format != nullptr ? format : ""; *p != '\0' && at + 1 < size;) {
        if (p[0] == '%' && p[1] == 's' && next < 2) {
            // The position moves on by the count that the copy returns. The limit of size - at - 1
            // keeps one byte for the terminator, as the loop's own condition does for single
            // characters.
            at += CopyBig5Text(out + at, size - at, args[next++], size - at - 1);
            p += 2;
            continue;
        }
        out[at++] = *p++;
    }
    out[at] = '\0';
}

// Decides which page buttons are enabled, and is asked again by several cases of RunLoop. A new
// page button needs its id here as well as a case there, or it stays disabled.
bool IsEntryPageBuilt(int buttonId) {
    switch (buttonId) {
        case kEntryBaseFirstButton:      // the face choice
        case kEntryBaseFirstButton + 1:  // the name page
        case kEntryBaseFirstButton + 2:  // the personal page
        case kEntryBaseFirstButton + 3:  // the preference page
        case kEntryBaseFirstButton + 4:  // the ability page
        case kEntryBaseFirstButton + 5:  // the troop-aptitude page
        case kEntryBaseFirstButton + 6:  // the skill page
        case kEntryBaseFirstButton + 7:  // the special skill's, tactic's and key-retainer skill's lists
        case kEntryBaseFirstButton + 8:
        case kEntryBaseFirstButton + 9:
        case kEntryKinYearsButton:
        case kEntryKinBloodButton:
        case kEntryLivesButton: return true;
        default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// The tab strip

void CRegistrationBushouWindowTab::Open() {
    // The strip has an empty rectangle and is not active: it serves to hold the tabs, and the
    // input stays with the main window.
    SetIdAndRect(-1, SViewRect{});
    CCmnWindow::Open();
    SetActive(false);
    // Emptied before the tabs are added, because the strip is opened again after each sub-page and
    // would otherwise collect the same three buttons twice.
    tabSwitch.members.clear();
    tabSwitch.selected = nullptr;
    tabSwitch.owner = this;
    tabSwitch.SetId(kEntryMainTabSwitch);
    tabSwitch.x = tabSwitch.y = tabSwitch.width = tabSwitch.height = 0;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        tabs[i].SetId(kEntryMainFirstTab + static_cast<int>(i));
        tabSwitch.AddButton(&tabs[i], false);
    }
    tabSwitch.Select(nullptr);
    tabSwitch.selected = nullptr;
    tabSwitch.SetClickHandler(this, &CRegistrationBushouWindowTab::OnSwitch);
    tabSwitch.AddToFrame();
    // No tab counts as chosen until the main window calls SelectTab at the end of its own Open.
    selected = kEntryMainNoTab;
}

// The tabs are fields of the strip, so the switch merely forgets them; they are added again at the
// next Open.
void CRegistrationBushouWindowTab::Close() {
    tabSwitch.RemoveFromFrame();
    tabSwitch.members.clear();
    tabSwitch.selected = nullptr;
    CCmnWindow::Close();
}

void CRegistrationBushouWindowTab::SetLabels(const char* const (&texts)[kEntryMainTabCount]) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        CListTabButton& tab = tabs[i];
        tab.SetText(texts[i] != nullptr ? texts[i] : "");
        // The tabs stand edge to edge at x 52, 112 and 172. Their bottom is at 26 + 28 = 54, the
        // offset at which Draw places the tab frame, so the two must be moved together.
        tab.x = 52 + 60 * static_cast<int>(i);
        tab.y = 26;
        tab.width = 60;
        tab.height = 28;
        tab.SetVisible(true);
    }
}

// Selects a tab from code and calls OnSwitch itself, so the pages follow as they do after a click.
// Naming the tab already selected still refreshes its page; a number out of range is ignored.
void CRegistrationBushouWindowTab::SelectTab(int n) {
    if (n < 0 || n >= kEntryMainTabCount) return;
    tabSwitch.Select(&tabs[static_cast<std::size_t>(n)]);
    OnSwitch();
}

// Finds the index by comparing the selected button's address with each tab. When none matches, the
// host is told kEntryMainNoTab. The host is null while the main window sets up or closes, and then
// the change stays within the strip.
void CRegistrationBushouWindowTab::OnSwitch() {
    selected = kEntryMainNoTab;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabSwitch.selected == &tabs[i]) selected = static_cast<int>(i);
    if (host != nullptr) host->OnTabChanged(selected);
}

// ---------------------------------------------------------------------------------------------
// The main window

bool CRegistrationBushouEditMainWin::BeginEdit(int officerId, int mode) {
    if (!BeginEntryEdit(session, officerId, mode)) return false;
    ClearRandomNameTable();
    basePage.record = session.record;
    kinPage.record = session.record;
    livesPage.record = session.record;
    return true;
}

void CRegistrationBushouEditMainWin::Open() {
    // Once an edit: the first opening reads the random names, the returns from the pages keep them.
    if (!IsRandomNameTableReady()) PrepareRandomNameTable();
    SViewRect rect;
    InitCenteredDialogRect(&rect);
    SetIdAndRect(-1, rect);
    CCmnWindow::Open();
    // Hidden while the children are put together, and shown by the last step once the current page
    // has its values.
    SetVisible(false);
    discard.Setup(kEntryMainDiscard, kEntryMainDiscardKind, 504, 568, 1.0f);
    discard.SetPressSound(2);
    AddChild(&discard, kWindowLayerCount);
    registerButton.Setup(kEntryMainRegister, kEntryMainRegisterKind, 372, 568, 1.0f);
    AddChild(&registerButton, kWindowLayerCount);
    const int randomTexts[2] = {58, 59};
    for (std::size_t i = 0; i < randomButtons.size(); ++i) {
        CStringButton& button = randomButtons[i];
        // The ids run on from kEntryMainRandomMan, and RunLoop subtracts that id to get 0 or 1, so
        // the order of the two texts and buttons matters. They stand at y 68 and 106.
        button.SetId(kEntryMainRandomMan + static_cast<int>(i));
        button.x = 23;
        button.y = 68 + 38 * static_cast<int>(i);
        button.width = 120;
        button.height = 28;
        button.SetText(EntryMainSystem(randomTexts[i]));
        button.SetVisible(true);
        button.SetEnabled(true);
        AddChild(&button, kWindowLayerCount);
    }
    // Looked up at each opening: the texts live in the message set that the game has loaded now.
    const char* tabTexts[kEntryMainTabCount] = {};
    for (int i = 0; i < kEntryMainTabCount; ++i) tabTexts[i] = EntryMainSystem(kEntryMainTabTexts[i]);
    tabStrip.parent = this;
    tabStrip.layer = layer;
    // Without a host the strip cannot call OnTabChanged while the pages are still closed. The host
    // is set again just before SelectTab, which then shows the right page.
    tabStrip.host = nullptr;
    tabStrip.Open();
    tabStrip.SetLabels(tabTexts);
    nameLabel.SetIdAndRect(-1, 378, 68, 92, 28);
    nameLabel.SetText(EntryMainSystem(kEntryMainNameLabel));
    nameLabel.SetVisible(true);
    AddChild(&nameLabel, kWindowLayerCount);
    nameValue.SetIdAndRect(-1, 475, 72, 160, 20);
    nameValue.value.glyphSize = 20.0f;
    nameValue.value.colourSlot = 9;
    nameValue.value.anchor = 1;
    nameValue.SetVisible(true);
    AddChild(&nameValue, kWindowLayerCount);
    CCmnWindow* pages[3] = {&basePage, &kinPage, &livesPage};
    for (CCmnWindow* page : pages) {
        // Each page covers the whole window from its corner, so positions on a page are measured
        // from the same point as those of the window.
        page->SetIdAndRect(-1, SViewRect{0, 0, width, height});
        page->parent = this;
        page->layer = layer;
        page->Open();
        // The pages are part of this window: none of them holds the input for itself.
        page->SetActive(false);
        page->SetVisible(false);
    }
    EnablePageButtons();
    tabStrip.host = this;
    // The tab index survives Close, so a return from a sub-page shows the tab from which it was
    // opened.
    tabStrip.SelectTab(currentTab);
    SetVisible(true);
}

void CRegistrationBushouEditMainWin::EnablePageButtons() {
    for (CStringButton& button : basePage.buttons) button.SetEnabled(IsEntryPageBuilt(button.GetId()));
    for (CStringButton& button : kinPage.buttons) button.SetEnabled(IsEntryPageBuilt(button.GetId()));
    livesPage.button.SetEnabled(IsEntryPageBuilt(livesPage.button.GetId()));
}

// Takes down what Open added. The host is cleared first so that closing the strip cannot refresh a
// page that is going away. The session, the record and the current tab stay, since the window may
// open again within the same edit.
void CRegistrationBushouEditMainWin::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    for (CStringButton& button : randomButtons) layers.RemoveView(&button);
    layers.RemoveView(&discard);
    layers.RemoveView(&registerButton);
    layers.RemoveView(&nameLabel);
    layers.RemoveView(&nameValue);
    tabStrip.host = nullptr;
    tabStrip.Close();
    basePage.Close();
    kinPage.Close();
    livesPage.Close();
    CCmnWindow::Close();
}

// An index out of range, such as kEntryMainNoTab, keeps the previous tab, but visibility is still
// applied, so one page remains shown. The header is refreshed for each tab because it stands above
// all of them.
void CRegistrationBushouEditMainWin::OnTabChanged(int index) {
    if (index != currentTab && index >= 0 && index < kEntryMainTabCount) currentTab = index;
    basePage.SetVisible(currentTab == 0);
    kinPage.SetVisible(currentTab == 1);
    livesPage.SetVisible(currentTab == 2);
    RefreshHeader();
    if (currentTab == 0) basePage.RefreshValues();
    if (currentTab == 1) kinPage.RefreshValues();
}

// Copies the face id and the name out of the record. Draw uses this copied face, so code that
// changes the record must call this for the change to show. Without a record the fallback face and
// an empty name are used.
void CRegistrationBushouEditMainWin::RefreshHeader() {
    face = session.record != nullptr ? session.record->GetFaceId() : CEntryBushou::kFallbackFaceId;
    nameValue.SetIdAndRect(-1, 475, 72, 160, 20);
    std::memset(nameText, 0, sizeof nameText);
    if (session.record != nullptr) FormatEntryNameLine(*session.record, EntryMainSystem(kEntryMainNameFormat), nameText, sizeof nameText);
    nameValue.value.text = nameText;
}

void CRegistrationBushouEditMainWin::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SetCommonWinBack(&back, {at.x + 1.0f, at.y + 6.0f}, {998.0f, 530.0f}, true);
    QueueControlPrims(&back.glass, sizeof(back));
    SetTabFrame(&rules[0], {at.x + 23.0f, at.y + 54.0f}, 954.0f);
    SetPanelFrame(&rules[1], {at.x + 23.0f, at.y + 143.0f}, 120.0f);
    QueueControlPrims(&rules);
    SetPlateSprite(&portraitFrame, {at.x + 151.0f, at.y + 68.0f}, {219.0f, 308.0f});
    QueueControlPrims(&portraitFrame);
    // The portrait lies 4 inside its frame on the left and top: 151 + 4 = 155 and 68 + 4 = 72. Its
    // 211 x 299 leaves 4 on the right and 5 at the bottom of the 219 x 308 frame.
    const SPrimPoint position{at.x + 155.0f, at.y + 72.0f};
    const SPrimPoint size{211.0f, 299.0f};
    // The range is tested first, so an id outside it does not reach the portrait loader. If the
    // face cannot be drawn the sprite is hidden and not queued, and the frame stays empty.
    const bool drawn = face >= 0 && face < kEntryMainFaceLimit && DrawBushouFaceLarge(&portrait, face, &position, &size);
    portrait.SetHidden(!drawn);
    if (drawn) QueueControlPrims(&portrait);
}

void CRegistrationBushouEditMainWin::Input() { PressSetupBackWhenAsked(GetActiveFrame().layers, discard); }

// Closes the main window, runs one page on the same record and opens the window again. The page
// writes into the record directly, so its result needs no copying back.
template <class Page>
void CRegistrationBushouEditMainWin::RunSubPage() {
    // This cast holds because both commands create the window as CBushouEditAnimeWin of this
    // class. Creating the plain class and calling this would be undefined behaviour.
    auto& self = static_cast<CBushouEditAnimeWin<CRegistrationBushouEditMainWin>&>(*this);
    const int guide = EntryMainGuide();
    GetActiveFrame().layers.ClearFocus();
    self.CloseAndWait();
    {
        // The inner block ends the page's life before the main window opens again. The record must
        // be set before the page's Open.
        CBushouEditAnimeWin<Page> page;
        page.record = session.record;
        page.Open();
        (void)page.RunModal();
        page.Close();
    }
    RefreshHeader();
    // The pages of the base data's values: its rows show them anew.
    if constexpr (!std::is_same_v<Page, CBushouNameEditWin>) basePage.RefreshValues();
    kinPage.RefreshValues();
    EntryMainRestoreGuide(guide);
    self.OpenAndWait();
}

// Takes the same steps as RunSubPage, but the list is given the officer's id instead of the
// record. Its result is not used: RefreshHeader reads the face back from the record.
void CRegistrationBushouEditMainWin::RunFaceChoice() {
    if (session.record == nullptr) return;
    auto& self = static_cast<CBushouEditAnimeWin<CRegistrationBushouEditMainWin>&>(*this);
    const int guide = EntryMainGuide();
    GetActiveFrame().layers.ClearFocus();
    self.CloseAndWait();
    (void)RunBushouFaceList(session.record->id);
    RefreshHeader();
    basePage.RefreshValues();
    EntryMainRestoreGuide(guide);
    self.OpenAndWait();
}

void CRegistrationBushouEditMainWin::RunChooser(int buttonId) {
    if (session.record == nullptr) return;
    auto& self = static_cast<CBushouEditAnimeWin<CRegistrationBushouEditMainWin>&>(*this);
    const int guide = EntryMainGuide();
    GetActiveFrame().layers.ClearFocus();
    self.CloseAndWait();
    // Stays -1 when the list is left, and StoreEntryChoice then keeps the old value. The last
    // branch stands for button +9, since RunLoop calls this with +7, +8 and +9 alone.
    int chosen = -1;
    if (buttonId == kEntryBaseFirstButton + 7) {
        chosen = RunEntryMasterChoice<CIchiranSkillList>(EntrySpecialSkillCandidates());
    } else if (buttonId == kEntryBaseFirstButton + 8) {
        chosen = RunEntryMasterChoice<CIchiranTacticsList>(EntryTacticCandidates());
    } else {
        chosen = RunEntryMasterChoice<CIchiranJuushinSkillList>(ListJuushinSkillChoices());
    }
    (void)StoreEntryChoice(buttonId, chosen, *session.record);
    RefreshHeader();
    basePage.RefreshValues();
    EntryMainRestoreGuide(guide);
    self.OpenAndWait();
}

void CRegistrationBushouEditMainWin::RunBiographyInput() {
    if (session.record == nullptr) return;
    auto& self = static_cast<CBushouEditAnimeWin<CRegistrationBushouEditMainWin>&>(*this);
    const int guide = EntryMainGuide();
    GetActiveFrame().layers.ClearFocus();
    self.CloseAndWait();
    // One buffer holds the text offered and another receives the input, so a refused text can be
    // shown again while the record keeps its old one.
    std::vector<char> shown(kEntryMainBiographyBytes, '\0');
    (void)CopyBig5Text(shown.data(), shown.size(), session.record->profileText, shown.size() - 1);
    for (;;) {
        std::vector<char> typed(kEntryMainBiographyBytes, '\0');
        // Leaving the input ends the loop before anything is stored.
        if (!RunTextInput(typed.data(), typed.size(), "", kEntryMainBiographyLimit, 2, shown.data())) break;
        // Both tests must pass before the record is written; a text that fails either brings the
        // message and another round.
        if (IsPrintableNameText(typed.data()) && IsNameTextCharset(typed.data())) {
            session.record->SetProfileText(typed.data());
            break;
        }
        // Offered again with what was typed.
        shown = typed;
        TellEntryEdit(GetMessage(kEntryMainBiographyRefused));
        // A nonzero result ends the retries and leaves the record's text as it was, so the loop
        // cannot hold up a closing frame.
        if (RunFrame() != 0) break;
    }
    RefreshHeader();
    EntryMainRestoreGuide(guide);
    self.OpenAndWait();
}

// Each turn updates the mouse, handles at most one activated control and runs one frame. The
// return value is true on every path; callers learn from frameEnded whether the frame stopped the
// window.
bool CRegistrationBushouEditMainWin::RunLoop() {
    bool going = true;
    frameEnded = false;
    while (going) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        layers.UpdateMouse();
        const int fired = layers.GetActivatedControlId();
        switch (fired) {
            case kEntryMainRegister:
                // Any result but kRegistered keeps the window open with the edit as it is; a
                // discard that returns false does the same.
                if (RegisterEntryEdit(session) == EEntryRegister::kRegistered) going = false;
                break;
            case kEntryMainDiscard:
                if (DiscardEntryEdit(session)) going = false;
                break;
            case kEntryBaseFirstButton: RunFaceChoice(); break;
            case kEntryBaseFirstButton + 1:
                if (IsEntryPageBuilt(fired)) RunSubPage<CBushouNameEditWin>();
                break;
            case kEntryBaseFirstButton + 2: RunSubPage<CBushouPersonEditWin>(); break;
            case kEntryBaseFirstButton + 3:
                if (IsEntryPageBuilt(fired)) RunSubPage<CBushouShukouEditWin>();
                break;
            case kEntryBaseFirstButton + 4:
                if (IsEntryPageBuilt(fired)) RunSubPage<CBushouParamEditWin>();
                break;
            case kEntryBaseFirstButton + 5:
                if (IsEntryPageBuilt(fired)) RunSubPage<CBushouHeikaEditWin>();
                break;
            case kEntryBaseFirstButton + 6: RunSubPage<CBushouTokugiEditWin>(); break;
            case kEntryLivesButton:
                if (IsEntryPageBuilt(fired)) RunBiographyInput();
                break;
            case kEntryKinYearsButton: RunSubPage<CBushouSeibotsuEditWin>(); break;
            case kEntryKinBloodButton: RunSubPage<CBushouKetsuenEditWin>(); break;
            case kEntryBaseFirstButton + 7:
            case kEntryBaseFirstButton + 8:
            case kEntryBaseFirstButton + 9: RunChooser(fired); break;
            case kEntryMainRandomMan:
            case kEntryMainRandomWoman:
                layers.ClearFocus();
                if (session.record != nullptr &&
                    RandomizeEntryBushou(*session.record, fired - kEntryMainRandomMan, GetEditorRandom())) {
                    RefreshHeader();
                    basePage.RefreshValues();
                    kinPage.RefreshValues();
                }
                break;
            default: break;
        }
        // Leaves before another frame is run, as the session has been registered or discarded by
        // now.
        if (!going) break;
        if (RunFrame() != 0) {
            frameEnded = true;
            break;
        }
    }
    // Reset here and not in Close, which also runs before each sub-page and would lose the tab to
    // return to.
    currentTab = 0;
    GetActiveFrame().layers.ClearFocus();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The menu's commands

void RunEntryBushouNew(int officerId) {
    CBushouEditAnimeWin<CRegistrationBushouEditMainWin> main;
    if (!main.BeginEdit(officerId, kEntryEditNew)) return;
    SetEditorGuide(kEntryNewGuide);
    main.Open();
    (void)main.RunModal();
    main.Close();
}

namespace {

// The registered officers in use shown in the list (a single choice or ticks); the ids chosen,
// none when the list is left.
std::vector<int> RunEntryBushouListOnce(int mode) {
    // Ids are returned instead of record pointers, and an empty result covers both leaving the
    // list and confirming with nothing ticked. The single mode reports its choice through
    // checkedRecords too.
    std::vector<int> ids;
    CIchiranEntryBushouList list;
    list.Open();
    list.Setup(EntryMainSlotsInUse(), mode, true);
    list.RefreshLines();
    const bool confirmed = list.RunModal(true, true);
    list.Close();
    if (confirmed)
        for (const CEntryBushou* entry : list.checkedRecords) ids.push_back(entry->id);
    return ids;
}

}  // namespace

// Returns to the list after each edit, with rows collected and sorted again so that changed names
// appear. Each round has its own window and session. It ends when nothing is chosen, when the edit
// cannot begin, or when the frame ended inside the window; without that last test the list would
// open again.
void RunEntryBushouEdit() {
    for (;;) {
        SetEditorGuide(kEntryMainEditGuide);
        const std::vector<int> chosen = RunEntryBushouListOnce(kIchiranModeSingle);
        if (chosen.empty()) return;
        CBushouEditAnimeWin<CRegistrationBushouEditMainWin> main;
        if (!main.BeginEdit(chosen.front(), kEntryEditExisting)) return;
        main.Open();
        (void)main.RunModal();
        main.Close();
        if (main.frameEnded) return;
    }
}

// Shows the list once with ticks and passes the chosen ids on together. Leaving the list deletes
// nothing.
void RunEntryBushouDelete() {
    SetEditorGuide(kEntryMainDeleteGuide);
    const std::vector<int> ids = RunEntryBushouListOnce(kIchiranModeCheck);
    if (!ids.empty()) (void)DeleteEntryBushous(ids);
}

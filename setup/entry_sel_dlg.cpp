/*
 * Runs the screen where entry officers are picked, set up as new forces, placed in cities or
 * released. The state lies in EntryList: the commands change each officer's post, home and corps
 * in place, and RefreshButtons and the summary work from those fields again. Run maps a mouse
 * click, or a scripted number, to a command, and only OK leads to PlaceEntryOfficers. Back and the
 * end of a frame return 0 without undoing what the commands wrote.
 */
#include "setup/entry_sel_dlg.h"

#include <algorithm>
#include <deque>

#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "lists/bushou_list.h"
#include "setup/bigmap_city_sel_dlg.h"
#include "setup/new_game_setup.h"
#include "setup/new_force_dlg.h"
#include "setup/setup_paint.h"
#include "setup/setup_sprites.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "rules/bushou_getters.h"
#include "text/big5_text.h"
#include "text/data_format.h"
#include "ui/pictures/portrait_cache.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

void PlaceControl(CCmnControl& control, int x, int y, int w, int h) {
    control.x = x;
    control.y = y;
    control.width = w;
    control.height = h;
}

// Click numbers share one range: 0 to 4 are the commands in button order, then come OK and back.
// Run tests the command range first, so these two must stay above it.
constexpr int kClickOk = 5;
constexpr int kClickBack = 6;
constexpr int kShareText = 1630;
constexpr int kRulerNameColour = 9;
constexpr float kRulerNameGlyph = 18.0f;
constexpr int kSummaryLabelAnchor = 1;  // middle-left
constexpr int kSummaryValueAnchor = 7;  // middle-right

std::deque<int>& Script() {
    static std::deque<int> script;
    return script;
}
bool g_scripted = false;

bool TakesPart(const CBushou* officer) {
    return officer->post != kEntryNotTakingPart && officer->post != kEntryDeadAtStart;
}
// Goes by the post alone and says nothing about a city: an officer just ticked as taking part is
// free, and so counts as placed while he still has no home. A ruler does not count.
bool IsPlaced(const CBushou* officer) { return officer->post == kEntryServing || officer->post == kEntryFree; }

void ShowGuide() {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kEntryGuideText;
        manager->Caption().SetVisible(true);
    }
}

// The entry officers whose post is 12 or 14.
std::vector<CBushou*> PlacedEntries() {
    std::vector<CBushou*> placed;
    for (CBushou* officer : EntryList)
        if (IsPlaced(officer)) placed.push_back(officer);
    return placed;
}

// Out of the game's places: no home, present city or corps, no service year.
void Unplace(CBushou* officer) {
    // The post is left alone, so each caller sets it as well.
    officer->cityId = kNoId8;
    officer->presentCityId = kNoId8;
    officer->gundanId = kNoId8;
    officer->serviceStartYear = 0;
}

const char* SystemText(int n) {
    const char* text = GetSystemText(n);
    return text != nullptr ? text : "";
}

}  // namespace

void DrawEntryFace(CPrimSprt* prim, const CBushou* officer, const SPrimPoint& at, const SPrimPoint& size) {
    constexpr int kFaceLimit = 1400;
    const int faceId = officer != nullptr ? GetBushouKaoIdById(officer->id, 2) : -1;
    // The tests run left to right, so drawing is tried only for face ids from 0 to 1399. Without
    // an officer or a usable id, or when drawing fails, the prim is hidden and not queued.
    if (faceId < 0 || faceId >= kFaceLimit || !DrawBushouFace(prim, faceId, at, size)) {
        prim->SetHidden(true);
        return;
    }
    QueueControlPrims(prim, sizeof(*prim));
}

// Officers out of play count only in all, and the none id that Unplace sets is not a home. Take 5
// entries in a scenario that is not all-adult: one out of play, three of age of whom two have a
// home, and one young without. That gives all 5, takingPart 4, ofAge 3, ofAgeHomed 2, young 1 and
// youngHomed 0.
SEntrySummary CountEntrySummary(const std::vector<CBushou*>& entries) {
    SEntrySummary s;
    s.all = static_cast<int>(entries.size());
    const bool allAdult = IsAllAdultScenario(GetGameData().scenario);
    for (const CBushou* officer : entries) {
        if (!TakesPart(officer)) continue;
        ++s.takingPart;
        const bool homed = officer->cityId < kSetupCities;
        if (IsEntryOfficerOfAge(*officer)) {
            ++s.ofAge;
            if (homed) ++s.ofAgeHomed;
        } else if (!allAdult) {
            // In an all-adult scenario an officer who is not of age adds to takingPart but to
            // neither age group.
            ++s.young;
            if (homed) ++s.youngHomed;
        }
        if (officer->post == kEntryRuler) ++s.rulers;
    }
    return s;
}

// Without an officer the plate is still drawn, with no face and an empty name. The 80 x 80 face
// sits 4 in from the plate's corner, and the name is set at 44, half the plate's width.
void CEntryKunshInfoWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetPlateSprite(&plate, {static_cast<float>(at.x), static_cast<float>(at.y)}, {88.0f, 108.0f});
    QueueControlPrims(&plate, sizeof(plate));
    DrawEntryFace(&face, officer, {static_cast<float>(at.x + 4), static_cast<float>(at.y + 4)}, {80.0f, 80.0f});
    name.Setup(-1, 44, 86, 20, 20);
    name.label.anchor = 3;
    name.label.colourSlot = kRulerNameColour;
    name.label.glyphSize = kRulerNameGlyph;
    name.SetText(officer != nullptr ? GetBushouName(officer->id) : "");
    name.parent = this;
    name.Draw();
}

void CEntryInfoWin::BuildValues(char (&out)[6][kTextLabelBytes]) const {
    const SEntrySummary s = CountEntrySummary(entries_);
    // The pairs stand in the order of the lines Draw paints; a plain 0 is filler for a line with
    // one number. With 12 taking part out of 20, the first line reads 12/20.
    const int lines[6][2] = {{s.takingPart, s.all}, {s.ofAge, 0}, {s.ofAgeHomed, s.ofAge},
                             {s.young, 0},          {s.youngHomed, s.young}, {s.rulers, 0}};
    for (int i = 0; i < 6; ++i) {
        const int* pair = lines[i];
        if (i == 0) {
            (void)FormatDataText(out[i], sizeof out[i], "%d/%d", {pair[0], pair[1]});
        } else if (i == 2 || i == 4) {
            // The share's format is a text of the data: only its two numbers are filled in.
            (void)FormatDataText(out[i], sizeof out[i], SystemText(kShareText), {pair[0], pair[1]});
        } else {
            (void)FormatDataText(out[i], sizeof out[i], "%d", {pair[0]});
        }
    }
}

void CEntryInfoWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)}, {900.0f, 180.0f}, true);
    QueueControlPrims(&back.glass, sizeof(back));
    SetDividerFrame(&divider, {static_cast<float>(at.x + 449), static_cast<float>(at.y + 8)}, 164.0f);
    if (!divider.IsHidden()) QueueControlPrims(&divider);
    static constexpr int kLabelTexts[6] = {1626, 1627, 1629, 1628, 1629, 1631};
    static constexpr int kRects[6][4] = {{25, 22, 240, 20},  {85, 76, 140, 20},  {272, 76, 140, 20},
                                         {105, 112, 120, 20}, {272, 112, 140, 20}, {466, 22, 190, 20}};
    char text[6][kTextLabelBytes] = {};
    // Counted and formatted again at each draw, so the figures need no refresh after a command.
    BuildValues(text);
    for (int i = 0; i < 6; ++i) {
        const int* r = kRects[i];
        CKoumokuParamString& line = lines[i];
        line.Setup(-1, r[0], r[1], r[2], r[3]);
        const char* label = SystemText(kLabelTexts[i]);
        line.captionChars = MeasureTextColumns(label);
        line.caption.anchor = kSummaryLabelAnchor;
        line.value.anchor = kSummaryValueAnchor;
        line.SetItemTexts(label, text[i]);
        line.parent = this;
        line.SetVisible(true);
        line.Draw();
    }
    const CGame& game = GetGameData();
    for (int k = 0; k < 4; ++k) {
        // One plate per new force, at x 466, 576, 686 and 796. A ruler id past the officer table
        // gives null, which leaves the plate empty.
        const CForce& force = game.forces[static_cast<std::size_t>(kFirstNewForce + k)];
        rulers[k].officer = force.rulerId < CBushou::kCount ? &game.bushous[force.rulerId] : nullptr;
        PlaceControl(rulers[k], 466 + 110 * k, 50, 88, 108);
        rulers[k].parent = this;
        rulers[k].SetVisible(true);
        rulers[k].Draw();
    }
}

CEntrySelDlg::CEntrySelDlg() : summary(EntryList) {}

void CEntrySelDlg::OpenDialog() {
    SViewRect rect;
    InitCenteredDialogRect(&rect);
    SetIdAndRect(-1, rect);
    layer = kEntryWindowLayer;
    SetActive(true);
    CCmnWindow::Open();
    for (int i = 0; i < kEntryCommandCount; ++i) {
        // The index links everything about a command: its place 63 below the one before, its id,
        // its label text and the click number Run looks for.
        CSetupCmdButton& button = commands[i];
        button.id = kEntryFirstCommandId + i;
        button.x = 46;
        button.y = 6 + 63 * i;
        button.SetLabel(SystemText(kEntryFirstCommandText + i));
        AddChild(&button, kWindowLayerCount);
    }
    RefreshButtons();
    ok.Setup(kEntryOkId, kSetupOkKind, 372, 568, 1.0f);
    AddChild(&ok, kWindowLayerCount);
    back.Setup(kEntryBackId, kSetupBackKind, 504, 568, 1.0f);
    back.SetPressSound(2);
    AddChild(&back, kWindowLayerCount);
    PlaceScenarioWindows(*this, minimap, titleWin, &GetGameData().scenario);
    PlaceControl(summary, 50, 347, 900, 180);
    AddChild(&summary, kWindowLayerCount);
    // Placing the entries sets their merit again.
    for (CBushou* officer : EntryList) officer->merit = 0;
}

void CEntrySelDlg::CloseDialog() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    layers.RemoveView(&back);
    layers.RemoveView(&ok);
    layers.RemoveView(&minimap);
    layers.RemoveView(&titleWin);
    layers.RemoveView(&summary);
    for (CSetupCmdButton& button : commands) layers.RemoveView(&button);
    CCmnWindow::Close();
}

void CEntrySelDlg::Input() {
    PressSetupBackWhenAsked(GetActiveFrame().layers, back);
}

// Has to follow each change of posts, as the buttons keep their state otherwise. If a ruler of age
// is the only one in play, new forces and starting over are enabled while placing and releasing
// are not. With no entries every command is off.
void CEntrySelDlg::RefreshButtons() {
    bool adultInPlay = false;
    bool placed = false;
    bool any = false;
    for (const CBushou* officer : EntryList) {
        const bool inPlay = officer->post == kEntryRuler || IsPlaced(officer);
        adultInPlay = adultInPlay || (inPlay && IsEntryOfficerOfAge(*officer));
        placed = placed || IsPlaced(officer);
        any = any || inPlay;
    }
    commands[0].SetEnabled(!EntryList.empty());
    commands[1].SetEnabled(adultInPlay);
    commands[2].SetEnabled(placed);
    commands[3].SetEnabled(placed);
    commands[4].SetEnabled(any);
}

void CEntrySelDlg::ChooseParticipants() {
    std::vector<CBushou*> ticked;
    std::vector<CBushou*> marked;
    for (CBushou* officer : EntryList) {
        if (IsPlaced(officer)) ticked.push_back(officer);
        // Rulers and those dead at the start are passed as locked. Neither branch of the loop
        // after the list matches their posts, so they stay as they are whatever the list returns.
        if (officer->post == kEntryRuler || officer->post == kEntryDeadAtStart) marked.push_back(officer);
    }
    std::vector<CBushou*> chosen;
    if (!RunBushouList(
            {.officers = EntryList, .mode = kIchiranModeCheck, .firstTab = kBushouListSetupTab, .ticked = ticked, .locked = marked},
            &chosen)) return;
    for (CBushou* officer : EntryList) {
        // Only a changed tick writes anything: an officer who was placed and stays ticked keeps
        // his post, city and corps.
        const bool on = std::find(chosen.begin(), chosen.end(), officer) != chosen.end();
        if (!on && IsPlaced(officer)) {
            officer->post = kEntryNotTakingPart;
            Unplace(officer);
        } else if (on && officer->post == kEntryNotTakingPart) {
            officer->post = kEntryFree;
            Unplace(officer);
        }
    }
}

void CEntrySelDlg::SetUpNewForces() {
    RunNewForceManageDlg();
    // Sets the entry guide again, whatever the new-force dialog left in the caption.
    ShowGuide();
}

// The map keeps pointers to cities and chosen, which live until this method ends and so outlast
// its Run. The result can be ignored: in mode 1 PlaceOfficers writes the clicked city into the
// officers, and backing out writes nothing.
void CEntrySelDlg::PlaceInCity() {
    const std::vector<CBushou*> candidates = PlacedEntries();
    std::vector<CBushou*> chosen;
    if (!RunBushouList({.officers = candidates, .mode = kIchiranModeCheck, .firstTab = kBushouListSetupTab}, &chosen) || chosen.empty()) return;
    std::vector<CCity*> cities;
    for (CCity& city : GetGameData().cities) cities.push_back(&city);
    CBigmapCitySelDlg map;
    map.SetMode(1, &cities, &chosen);
    (void)map.Run();
}

// Released officers go on taking part, unlike those unticked in ChooseParticipants: they end free
// and without a home, and can be placed again. An empty choice changes nothing.
void CEntrySelDlg::Release() {
    const std::vector<CBushou*> candidates = PlacedEntries();
    std::vector<CBushou*> chosen;
    if (!RunBushouList({.officers = candidates, .mode = kIchiranModeCheck, .firstTab = kBushouListSetupTab}, &chosen)) return;
    for (CBushou* officer : chosen) {
        officer->post = kEntryFree;
        Unplace(officer);
        officer->locationKind = 0;
    }
}

void CEntrySelDlg::StartOver() { BuildEntryList(); }

int CEntrySelDlg::Run() {
    ShowGuide();
    OpenDialog();
    while (true) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        int click = -1;
        if (g_scripted) {
            // A script that has run out plays back, so a scripted run without OK ends by itself
            // with 0.
            click = kClickBack;
            if (!Script().empty()) {
                click = Script().front();
                Script().pop_front();
            }
        } else {
            layers.UpdateMouse();
            const CCmnControl* clicked = layers.activated;
            for (int i = 0; i < kEntryCommandCount; ++i)
                if (clicked == &commands[i]) click = i;
            if (clicked == &ok) click = kClickOk;
            if (clicked == &back) click = kClickBack;
        }
        if (click >= 0 && click < kEntryCommandCount) {
            layers.ClearFocus();
            if (click == 4) {
                // Cleared first so that no argument left from an earlier message gets into this
                // one.
                GetMessageManager().ClearArgs();
                if (RunYesNoBox(GetMessage(kEntryStartOverMessage), true)) StartOver();
            } else {
                // The dialog hides while a command shows its own list or map; starting over asks
                // its question with the dialog still visible.
                SetVisible(false);
                if (click == 0) ChooseParticipants();
                if (click == 1) SetUpNewForces();
                if (click == 2) PlaceInCity();
                if (click == 3) Release();
                SetVisible(true);
            }
            RefreshButtons();
        } else if (click == kClickOk) {
            break;
        } else if (click == kClickBack) {
            CloseDialog();
            return 0;
        }
        // A scripted run goes straight on to its next number, without a frame between clicks.
        if (!g_scripted && RunFrame() != 0) {
            CloseDialog();
            return 0;
        }
    }
    PlaceEntryOfficers();
    CloseDialog();
    return 1;
}

// Replaces what is left of an earlier script. {0, 5} chooses participants and then confirms;
// numbers outside 0 to 6 do nothing, and commands 0 to 3 still open their own lists and dialogs.
void ScriptEntrySelect(std::vector<int> clicks) {
    Script() = std::deque<int>(clicks.begin(), clicks.end());
    g_scripted = true;
}

std::uint8_t RunEntrySelect() {
    CEntrySelDlg dialog;
    const int result = dialog.Run();
    // A script serves one run: the next one reads the mouse again unless a new script is set.
    g_scripted = false;
    return static_cast<std::uint8_t>(result);
}

/*
 * Runs the loop in which the player picks an officer, and returns his id or -1. Run watches the
 * six main buttons; RunChooser gathers rows from the candidates and hands them to the officer
 * list, or opens the big map or the nested loop of post groups. The mode decides which controls
 * show, and a chooser that ends without an officer has to bring back mode 0 or the main buttons
 * stay hidden. The game's player record is filled on opening and emptied on closing, so the caller
 * must take the choice from the result.
 */
#include "setup/player_sel_dlg.h"

#include <algorithm>

#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/game.h"
#include "library/social/social_wnd.h"
#include "lists/bushou_list.h"
#include "rules/player_record.h"
#include "setup/bigmap_city_sel_dlg.h"
#include "setup/new_game_setup.h"
#include "setup/scenario_officer_tables.h"
#include "setup/setup_paint.h"
#include "setup/setup_sprites.h"
#include "sound/sound_entry.h"
#include "text/columns/bushou_columns.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kTextLimit = 2999;
constexpr int kMainTexts[kPlayerSelButtons] = {1264, 1265, 1266, 1267, 910, 1215};
constexpr int kPostTexts[kPlayerSelButtons] = {770, 771, 745, 1504, 1505, 837};

const char* Label(int text) {
    // Ids above the limit get no label at all; the text table is not asked for them.
    if (text > kTextLimit) return nullptr;
    return GetSystemText(text);
}

// Kinds 4 and 5 fill the list of button 2, while button 1 takes kinds up to 3, so the two lists
// never share an officer.
bool IsRegisteredKind(const CBushou* officer) { return officer->kind == 4 || officer->kind == 5; }

void ShowSystemButtons(bool on) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) return;
    manager->SystemButtons().ShowButtons(on);
    manager->SystemButtons().SetEnabled(on);
    if (!on) manager->SystemButtons().ClearState();
}

void SetSetupMode(bool on) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) manager->setupMode = on;
}

// The single posts are tested before the range, so the last test catches only what is left below
// 13: post 5 gives group 3, post 12 has already given 4, and post 13 gives -1, which belongs to no
// button.
int PostGroupOf(int post) {
    if (post == 0) return 0;
    if (post == 4) return 1;
    if (post == 8) return 2;
    if (post == 12) return 4;
    if (post == 14) return 5;
    if (post < 13) return 3;
    return -1;
}

}  // namespace

std::vector<int> CPlayerSelDlg::FeaturedOfficers() {
    std::vector<int> ids;
    for (int i = 0; i < kScenarioOfficerTableSize; ++i) {
        // An officer the table names twice is listed once: the list keeps its ticks by officer,
        // so a second row of the same officer would take back the first one's tick.
        const int id = ScenarioTableOfficer(0, i);
        if (id >= 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

// Rows keep the order of the candidates. The group number equals the index of the post button that
// asks for it.
std::vector<CBushou*> CPlayerSelDlg::PostGroup(int group) {
    std::vector<CBushou*> rows;
    for (CBushou* officer : PlayerCandidates)
        if (officer != nullptr && PostGroupOf(officer->GetPost()) == group) rows.push_back(officer);
    return rows;
}

void CPlayerSelDlg::SetShownOfficer(int officerId) {
    shownOfficer = officerId;
    CGame& game = GetGameData();
    // The record is cleared first, so an id out of range, such as the -1 passed on closing, leaves
    // the game without a player. The refresh takes no argument and therefore has to follow the
    // storing of the id.
    game.player.Clear();
    if (officerId >= 0 && officerId < kSetupOfficers) {
        game.player.bushouId = static_cast<std::uint16_t>(officerId);
        RefreshPlayerRegardBytes();
    }
}

// Mode 1 hides both button sets, the back button, the map and the title, leaving room for the
// chooser's own window. Mode 2 keeps the last three but drops the key guide and the system
// buttons, which belong to mode 0 alone.
void CPlayerSelDlg::SetMode(int newMode) {
    mode = newMode;
    for (CSetupCmdButton& button : mainButtons) button.SetVisible(mode == 0);
    for (CSetupCmdButton& button : postButtons) button.SetVisible(mode == 2);
    back.SetVisible(mode == 0 || mode == 2);
    minimap.SetVisible(mode == 0 || mode == 2);
    titleWin.SetVisible(mode == 0 || mode == 2);
    keyGuide.SetVisible(mode == 0);
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) manager->SystemButtons().ShowButtons(mode == 0);
}

void CPlayerSelDlg::OpenDialog() {
    SViewRect rect;
    InitCenteredDialogRect(&rect);
    layer = kPlayerSelLayer;
    SetIdAndRect(-1, rect);
    CCmnWindow::Open();
    SocialState().fromSetup = 1;
    resultOfficer = -1;

    std::vector<CBushou*> featured;
    CGame& game = GetGameData();
    for (int id : FeaturedOfficers()) featured.push_back(&game.bushous[static_cast<std::size_t>(id)]);
    // The sort serves only to find the officer shown first; RunChooser builds its own rows from
    // the table. Being stable, it keeps table order between officers with equal keys.
    std::stable_sort(featured.begin(), featured.end(), [](const CBushou* a, const CBushou* b) {
        return GetBushouColumnKey(kPlayerSelFeaturedOrder, a) < GetBushouColumnKey(kPlayerSelFeaturedOrder, b);
    });
    SetShownOfficer(featured.empty() ? -1 : featured.front()->GetId());

    bool registered = false;
    for (const CBushou* officer : PlayerCandidates) registered = registered || (officer != nullptr && IsRegisteredKind(officer));
    for (int i = 0; i < kPlayerSelButtons; ++i) {
        CSetupCmdButton& main = mainButtons[i];
        main.id = kPlayerSelMainButton + i;
        main.x = 46;
        // Both button sets take the same six places, 63 apart, so the last stands at 6 + 63 * 5 =
        // 321. SetMode must never show the two sets together.
        main.y = 6 + 63 * i;
        main.SetLabel(Label(kMainTexts[i]));
        // Button 0 needs at least one featured officer and button 2 at least one registered
        // candidate; the other four are enabled in any case.
        main.SetEnabled(i == 0 ? !featured.empty() : i == 2 ? registered : true);
        main.SetVisible(true);
        AddChild(&main, kWindowLayerCount);
        CSetupCmdButton& post = postButtons[i];
        post.id = kPlayerSelPostButton + i;
        post.x = 46;
        post.y = 6 + 63 * i;
        post.SetLabel(Label(kPostTexts[i]));
        post.SetVisible(false);
        AddChild(&post, kWindowLayerCount);
    }
    back.Setup(kPlayerSelBackButton, kSetupBackKind, 438, 568, 1.0f);
    back.SetPressSound(2);
    back.SetVisible(true);
    AddChild(&back, kWindowLayerCount);
    PlaceScenarioWindows(*this, minimap, titleWin, &game.scenario);
    keyGuide.SetText(GetMapScreenText(kPlayerSelKeyGuide));
    keyGuide.SetVisible(true);
    AddChild(&keyGuide, kWindowLayerCount);
    mode = 0;
}

// The layer set was given pointers to this dialog's members, so each control added on opening is
// taken out again here. A control added to OpenDialog needs its removal in this list.
void CPlayerSelDlg::CloseDialog() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CSetupCmdButton& button : mainButtons) layers.RemoveView(&button);
    for (CSetupCmdButton& button : postButtons) layers.RemoveView(&button);
    layers.RemoveView(&back);
    layers.RemoveView(&minimap);
    layers.RemoveView(&titleWin);
    layers.RemoveView(&keyGuide);
    SocialState().fromSetup = 0;
    CCmnWindow::Close();
    SetShownOfficer(-1);
}

void CPlayerSelDlg::Update() {
    const bool open = IsSocialWndShown();
    // Work is done only when the screen opens or closes. Repeating it on each update would
    // override visibility set elsewhere, such as by RunBigMap.
    if (open == underSocialWnd) return;
    underSocialWnd = open;
    if (open) {
        GetWindowLayers().ClearFocus();
        SetActive(false);
        SetVisible(false);
        ShowSystemButtons(false);
        keyGuide.SetVisible(false);
        SetSetupMode(false);
    } else {
        SetActive(true);
        SetVisible(true);
        ShowSystemButtons(true);
        keyGuide.SetVisible(true);
        SetSetupMode(true);
    }
}

void CPlayerSelDlg::Input() {
    PressSetupBackWhenAsked(GetWindowLayers(), back);
}

int CPlayerSelDlg::RunOfficerList(const std::vector<CBushou*>& rows) {
    const int officer = RunBushouListChoice({.officers = rows, .firstTab = kBushouListSetupTab});
    // Anything outside the set-up's officer ids, a cancelled list included, is reduced to -1, the
    // one value the callers test for.
    return officer >= 0 && officer < kSetupOfficers ? officer : -1;
}

int CPlayerSelDlg::RunBigMap(int mapMode) {
    SetVisible(false);
    CBigmapCitySelDlg map;
    map.SetMode(mapMode, nullptr, &PlayerCandidates);
    const bool chosen = map.Run() != 0;
    // The dialog is shown again whether or not an officer was chosen, before the result is looked
    // at.
    SetVisible(true);
    return chosen ? map.resultOfficer : -1;
}

int CPlayerSelDlg::RunPostGroups() {
    bool any[kPlayerSelButtons] = {};
    for (const CBushou* officer : PlayerCandidates) {
        if (officer == nullptr) continue;
        const int group = PostGroupOf(officer->GetPost());
        if (group >= 0) any[group] = true;
    }
    // A button whose group has no candidate is disabled, so the list behind it is not opened with
    // no rows.
    for (int i = 0; i < kPlayerSelButtons; ++i) postButtons[i].SetEnabled(any[i]);
    SetMode(2);
    for (;;) {
        CWindowLayerSet& layers = GetWindowLayers();
        layers.UpdateMouse();
        const CCmnControl* clicked = layers.activated;
        for (int i = 0; i < kPlayerSelButtons; ++i) {
            if (clicked != &postButtons[i]) continue;
            layers.ClearFocus();
            SetMode(1);
            const int officer = RunOfficerList(PostGroup(i));
            // A choice returns with mode 1 still set, because Run closes the dialog next. Without
            // a choice the post buttons come back and the loop goes on.
            if (officer >= 0) return officer;
            SetMode(2);
        }
        // A press of the back button is tested first, so it leaves without running another frame.
        // A nonzero RunFrame ends the loop the same way.
        if (clicked == &back || RunFrame() != 0) {
            GetWindowLayers().ClearFocus();
            SetMode(0);
            return -1;
        }
    }
}

int CPlayerSelDlg::RunChooser(int i) {
    SetMode(1);
    int officer = -1;
    if (i == 0) {
        std::vector<CBushou*> rows;
        CGame& game = GetGameData();
        for (int id : FeaturedOfficers()) {
            CBushou* record = &game.bushous[static_cast<std::size_t>(id)];
            // The featured table can name officers who are not among the candidates; only those
            // found in both become rows.
            if (std::find(PlayerCandidates.begin(), PlayerCandidates.end(), record) != PlayerCandidates.end())
                rows.push_back(record);
        }
        officer = RunOfficerList(rows);
    } else if (i == 1 || i == 2) {
        std::vector<CBushou*> rows;
        for (CBushou* candidate : PlayerCandidates) {
            if (candidate == nullptr) continue;
            const bool registered = IsRegisteredKind(candidate);
            if ((i == 2 && registered) || (i == 1 && candidate->kind <= 3)) rows.push_back(candidate);
        }
        officer = RunOfficerList(rows);
    } else if (i == 3) {
        officer = RunBigMap(3);
    } else if (i == 4) {
        officer = RunBigMap(2);
    } else {
        // Returns directly because RunPostGroups sets mode 0 itself when it ends without an
        // officer.
        return RunPostGroups();
    }
    if (officer < 0) SetMode(0);
    return officer;
}

int CPlayerSelDlg::Run() {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) {
        manager->Caption().captionImage = kPlayerSelCaption;
        manager->Caption().SetVisible(true);
    }
    ShowSystemButtons(true);
    OpenDialog();
    int result = -1;
    for (;;) {
        CWindowLayerSet& layers = GetWindowLayers();
        layers.UpdateMouse();
        const CCmnControl* clicked = layers.activated;
        bool done = false;
        for (int i = 0; i < kPlayerSelButtons && !done; ++i) {
            if (clicked != &mainButtons[i]) continue;
            layers.ClearFocus();
            const int officer = RunChooser(i);
            if (officer >= 0 && officer < kSetupOfficers) {
                result = officer;
                done = true;
            }
        }
        // With an officer chosen or the back button pressed, no further frame is run; otherwise
        // this call is what advances the game by one frame per pass.
        if (done || clicked == &back || RunFrame() != 0) break;
    }
    resultOfficer = result;
    CloseDialog();
    ShowSystemButtons(false);
    keyGuide.SetVisible(false);
    return result;
}

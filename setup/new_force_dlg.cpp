/*
 * Lets the player set up new forces through a management dialog, with a colour picker as its
 * second window. The dialogs keep no copy of the choices: the setters write straight into the
 * force, corps, officer and city records, and the panels draw from those records, so leaving the
 * dialog undoes nothing. A force counts as configured when its ruler id names an officer. The main
 * loop turns mouse input or a test script into a click number, hides the window while the choice
 * is made, then works out again which buttons are enabled. The script is shared by both dialogs
 * and dropped when the management dialog ends.
 */
#include "setup/new_force_dlg.h"

#include <deque>

#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "lists/bushou_list.h"
#include "setup/bigmap_city_sel_dlg.h"
#include "setup/entry_sel_dlg.h"
#include "setup/new_game_setup.h"
#include "setup/setup_paint.h"
#include "setup/setup_sprites.h"
#include "sound/sound_entry.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kNoColour = 69;
constexpr int kForceLayer = 15;
constexpr int kButtonText = 1635;
constexpr int kColourButtonText = 1636;
constexpr int kNone = 648;
constexpr int kPanelAt[4][2] = {{68, 91}, {520, 91}, {68, 287}, {520, 287}};

// The on flag is separate from the queues: with both used up the script still replaces the mouse,
// and the dialogs back out.
struct SScript {
    bool on = false;
    std::deque<int> clicks;
    std::deque<int> colours;
};
SScript g_forceScript;

// k is not checked here or in Corps, so callers keep it within 0-3. Panel 2 is force 52 with corps
// 118.
CForce& Force(int k) { return GetGameData().forces[static_cast<std::size_t>(kFirstNewForce + k)]; }
CGundan& Corps(int k) { return GetGameData().gundans[static_cast<std::size_t>(kFirstNewForceCorps + k)]; }

CBushou* Ruler(int k) {
    // This test decides throughout whether a slot is configured; an id outside the officer table
    // means an empty slot.
    const int id = Force(k).rulerId;
    return id < CBushou::kCount ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr;
}

bool IsHeldByForce(const CCity& city) {
    // Ownership goes from city to corps to force, so a city whose corps belongs to no force counts
    // as free.
    return city.gundanId < CGundan::kCount && GetGameData().gundans[city.gundanId].forceId < CForce::kCount;
}

// The city is the base of another configured new force than k.
bool IsOtherBase(int k, int city) {
    for (int other = 0; other < kNewForceSlots; ++other) {
        const CBushou* ruler = other != k ? Ruler(other) : nullptr;
        if (ruler != nullptr && ruler->cityId == city) return true;
    }
    return false;
}

void ClearCity(int city) {
    // Accepts -1 as no city, which SetNewForceRuler passes for a ruler without a base.
    if (city < 0 || city >= kSetupCities) return;
    CCity& record = GetGameData().cities[static_cast<std::size_t>(city)];
    record.gundanId = kNoId8;
    record.taishuId = -1;
}

// Keeps three links in step: the ruler's city, the city's corps and the city's governor, who is
// the ruler himself. It does not release a former base, and city must be a valid index; both are
// the callers' task.
void MakeBase(int k, CBushou& ruler, int city) {
    CCity& record = GetGameData().cities[static_cast<std::size_t>(city)];
    ruler.cityId = static_cast<std::uint8_t>(city);
    record.gundanId = static_cast<std::uint8_t>(kFirstNewForceCorps + k);
    record.taishuId = static_cast<std::int16_t>(ruler.id);
}

void ShowGuide(int guide) {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = guide;
        manager->Caption().SetVisible(true);
    }
}

const char* SystemText(int n) {
    const char* text = GetSystemText(n);
    return text != nullptr ? text : "";
}

// The window on the set-up rectangle on the dialogs' layer, opened.
void OpenOnSetupRect(CCmnWindow& window) {
    SViewRect rect;
    InitCenteredDialogRect(&rect);
    window.SetIdAndRect(-1, rect);
    window.layer = kForceLayer;
    window.SetActive(true);
    // Called by its qualified name because the dialogs' own Open calls this helper; a virtual call
    // would come back here without end.
    window.CCmnWindow::Open();
}

void AddBackButton(CCmnWindow& window, CImageButton& back) {
    back.Setup(kNewForceBackId, kSetupBackKind, 438, 568, 1.0f);
    back.SetPressSound(2);
    window.AddChild(&back, kWindowLayerCount);
}

}  // namespace

int CountNewForceRulerCandidates() {
    int n = 0;
    for (const CBushou* officer : EntryList) {
        const int post = officer->post;
        // Officers who already rule a new force are counted too, which RefreshButtons relies on
        // when it compares the total with a panel's position.
        if ((post == kEntryRuler || post == kEntryServing || post == kEntryFree) && IsEntryOfficerOfAge(*officer)) ++n;
    }
    return n;
}

int CountConfiguredNewForces() {
    // Stops at the first gap: with slots 0 and 2 ruled, the result is 1.
    int j = 0;
    while (j < kNewForceSlots && Ruler(j) != nullptr) ++j;
    return j;
}

std::vector<CBushou*> NewForceRulerCandidates(int k) {
    std::vector<CBushou*> rows;
    for (CBushou* officer : EntryList) {
        // The panel's present ruler stays in the list without an age check; the rulers of the
        // other panels are left out so that no officer leads two forces.
        if (officer->post == kEntryRuler) {
            if (Force(k).rulerId == officer->id) rows.push_back(officer);
        } else if ((officer->post == kEntryServing || officer->post == kEntryFree) && IsEntryOfficerOfAge(*officer)) {
            rows.push_back(officer);
        }
    }
    return rows;
}

std::vector<CCity*> NewForceBaseCandidates(int k) {
    std::vector<CCity*> cities;
    const CBushou* ruler = Ruler(k);
    for (CCity& city : GetGameData().cities) {
        const int id = city.id;
        // The force's own base is held by its own corps and would fail the free-city test, so it
        // is let in separately.
        const bool own = ruler != nullptr && ruler->cityId == id;
        if ((own || !IsHeldByForce(city)) && !IsOtherBase(k, id)) cities.push_back(&city);
    }
    return cities;
}

void SetNewForceRuler(int k, CBushou* officer) {
    if (officer == nullptr || k < 0 || k >= kNewForceSlots) return;
    CGame& game = GetGameData();
    // Read before the ruler id is overwritten below. Choosing the same officer again skips the
    // release, so he keeps his base.
    CBushou* old = Ruler(k);
    if (old != nullptr && old != officer) {
        old->post = kEntryFree;
        old->gundanId = kNoId8;
        old->serviceStartYear = 0;
        // Comes before the old ruler's city id is reset, since that id says which city to free.
        // The freed city is then open to the new ruler.
        ClearCity(old->cityId < kSetupCities ? old->cityId : -1);
        old->cityId = kNoId8;
    }
    // Force, corps and officer must name one another: force to ruler, corps to force and leader,
    // officer to corps. For panel 1 these are force 51 and corps 117.
    Force(k).rulerId = officer->id;
    Corps(k).forceId = static_cast<std::uint8_t>(kFirstNewForce + k);
    Corps(k).leaderId = officer->id;
    officer->post = kEntryRuler;
    officer->gundanId = static_cast<std::uint8_t>(kFirstNewForceCorps + k);
    const int startYear = game.state.startYear;
    // Outside the accepted years the officer keeps the service year he had.
    if (startYear >= kEntryYearMin && startYear <= kEntryServiceYearMax) officer->serviceStartYear = static_cast<std::int16_t>(startYear);

    const int home = officer->cityId;
    if (home < kSetupCities && !IsOtherBase(k, home)) {
        const CCity& city = game.cities[static_cast<std::size_t>(home)];
        // The corps was tied to its force just above, so a home it already owns now counts as
        // held; this test lets the ruler stay there.
        const bool ours = city.gundanId == kFirstNewForceCorps + k;
        if (ours || !IsHeldByForce(city)) {
            MakeBase(k, *officer, home);
            return;
        }
    }
    // His home is taken or he has none: the first free city in table order becomes the base.
    for (const CCity& city : game.cities) {
        if (IsHeldByForce(city) || IsOtherBase(k, city.id)) continue;
        MakeBase(k, *officer, city.id);
        return;
    }
    // No city was free. The force keeps its ruler but has no base.
    officer->cityId = kNoId8;
}

void MoveNewForceBase(int k, int city) {
    CBushou* ruler = k >= 0 && k < kNewForceSlots ? Ruler(k) : nullptr;
    if (ruler == nullptr || city < 0 || city >= kSetupCities) return;
    const int old = ruler->cityId;
    // Choosing the present base again skips the release and merely rewrites the same links.
    if (old < kSetupCities && old != city) {
        ClearCity(old);
        // Serving officers in the old base follow the ruler; free ones stay. The old city was
        // saved above because MakeBase overwrites the ruler's city.
        for (CBushou* officer : EntryList)
            if (officer->post == kEntryServing && officer->cityId == old) officer->cityId = static_cast<std::uint8_t>(city);
    }
    MakeBase(k, *ruler, city);
}

void SetNewForceColour(int k, int colour) {
    // This range check also drops the -1 of a cancelled colour dialog, so ChooseColour can pass
    // the result on untested.
    if (k < 0 || k >= kNewForceSlots || colour < kFirstNewForceColour || colour >= kFirstNewForceColour + kNewForceColourCount)
        return;
    CGame& game = GetGameData();
    const int own = Force(k).colorId;
    if (own == colour) return;
    for (int f = kFirstNewForce; f < kFirstNewForce + kNewForceColourCount; ++f) {
        CForce& other = game.forces[static_cast<std::size_t>(f)];
        // A swap keeps the colours distinct: if force 50 has colour 50 and takes 53 from force 53,
        // force 53 ends up with 50.
        if (f != kFirstNewForce + k && other.colorId == colour) other.colorId = static_cast<std::uint8_t>(own);
    }
    Force(k).colorId = static_cast<std::uint8_t>(colour);
}

void CNewForceInputWin::Draw() {
    if (!IsVisible() || force == nullptr) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x = static_cast<float>(at.x);
    const float y = static_cast<float>(at.y);
    SetDlgWinBack(&back, {x, y}, {412.0f, 156.0f}, true);
    QueueControlPrims(&back.glass, sizeof(back));
    SetPlateSprite(&faceFrame, {x + 24.0f, y + 27.0f}, {104.0f, 104.0f});
    QueueControlPrims(&faceFrame, sizeof(faceFrame));
    const CGame& game = GetGameData();
    const CBushou* ruler = force->rulerId < CBushou::kCount ? &game.bushous[force->rulerId] : nullptr;
    DrawEntryFace(&portrait, ruler, {x + 28.0f, y + 31.0f}, {96.0f, 96.0f});
    // Colours 0-69 are accepted; without a ruler the chip shows 69, whatever colour the force
    // record holds.
    const int colour = ruler != nullptr && force->colorId < kNoColour + 1 ? force->colorId : kNoColour;
    PaintColorChip(&swatch, colour, false, {x + 214.0f, y + 110.0f}, {60.0f, 16.0f});
    QueueControlPrims(&swatch, sizeof(swatch));
    // Offset and width of the three lines. A value starts 44 to the right of its label and is that
    // much narrower: the first sits at x 198, 86 wide. The third line has the colour chip in place
    // of a text.
    static constexpr int kLines[3][3] = {{154, 28, 130}, {154, 68, 130}, {154, 108, 40}};
    for (int i = 0; i < 3; ++i) {
        labels[i].Setup(-1, kLines[i][0], kLines[i][1], 40, 20);
        labels[i].label.anchor = 3;
        labels[i].SetText(SystemText(1632 + i));
        // The labels are not added as children but drawn from here, so the parent is set by hand
        // to place them relative to the panel.
        labels[i].parent = this;
        labels[i].Draw();
    }
    const char* name = ruler != nullptr ? GetBushouName(ruler->id) : SystemText(kNone);
    const char* base = ruler != nullptr && ruler->cityId < kSetupCities ? GetCityName(ruler->cityId) : SystemText(kNone);
    const char* texts[2] = {name, base};
    for (int i = 0; i < 2; ++i) {
        values[i].Setup(-1, kLines[i][0] + 44, kLines[i][1], kLines[i][2] - 44, 20);
        values[i].label.anchor = 0;
        values[i].SetText(texts[i]);
        values[i].parent = this;
        values[i].Draw();
    }
}

void CNewForceManageDlg::Open() {
    OpenOnSetupRect(*this);
    for (int k = 0; k < kNewForceSlots; ++k) {
        CNewForceInputWin& panel = panels[k];
        // Points into the game data, so a choice shows at the next draw without the panel being
        // told.
        panel.force = &Force(k);
        panel.x = kPanelAt[k][0];
        panel.y = kPanelAt[k][1];
        panel.width = 412;
        panel.height = 156;
        panel.SetVisible(true);
        AddChild(&panel, kWindowLayerCount);
        for (int b = 0; b < 3; ++b) {
            CStringButton& button = buttons[k][b];
            // The three buttons of a panel share this id, 10201 for panel 1, so Run tells them
            // apart by address.
            button.id = kNewForceFirstButtonId + 100 * k;
            // The buttons are children of the dialog, not of the panel, hence the panel's position
            // is added.
            button.x = kPanelAt[k][0] + 298;
            button.y = kPanelAt[k][1] + 24 + 40 * b;
            button.width = 90;
            button.height = 28;
            button.SetText(SystemText(kButtonText));
            AddChild(&button, kWindowLayerCount);
        }
    }
    AddBackButton(*this, back);
    RefreshButtons();
}

void CNewForceManageDlg::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    // The controls are members of a dialog that lives on the stack in RunNewForceManageDlg, so
    // they are taken out of the layers before it goes.
    for (int k = 0; k < kNewForceSlots; ++k) {
        layers.RemoveView(&panels[k]);
        for (CStringButton& button : buttons[k]) layers.RemoveView(&button);
    }
    layers.RemoveView(&back);
    CCmnWindow::Close();
}

void CNewForceManageDlg::Input() {
    PressSetupBackWhenAsked(GetActiveFrame().layers, back);
}

void CNewForceManageDlg::RefreshButtons() {
    const int n = CountNewForceRulerCandidates();
    const int j = CountConfiguredNewForces();
    for (int k = 0; k < kNewForceSlots; ++k) {
        const bool ruled = Ruler(k) != nullptr;
        // A ruler can be changed in a configured panel or chosen in the next one, if there are
        // officers enough. With two candidates and one force set up, panels 0 and 1 are enabled;
        // panel 2 would need a third candidate and a second force.
        buttons[k][0].SetEnabled(n >= k + 1 && k <= j);
        buttons[k][1].SetEnabled(ruled);
        buttons[k][2].SetEnabled(ruled);
    }
}

void CNewForceManageDlg::ChooseRuler(int k) {
    const std::vector<CBushou*> rows = NewForceRulerCandidates(k);
    const int chosen = RunBushouListChoice({.officers = rows, .firstTab = kBushouListSetupTab});
    // The list returns an id, matched back to the rows; an id that fits none of them changes
    // nothing.
    for (CBushou* officer : rows)
        if (officer->id == chosen) SetNewForceRuler(k, officer);
}

void CNewForceManageDlg::ChooseBaseCity(int k) {
    CBushou* ruler = Ruler(k);
    if (ruler == nullptr) return;
    const std::vector<CCity*> cities = NewForceBaseCandidates(k);
    const std::vector<CBushou*> officers{ruler};
    CBigmapCitySelDlg map;
    // The map is given the addresses of these two local vectors, so they must outlive its Run.
    map.SetMode(0, &cities, &officers);
    if (map.Run() != 0) MoveNewForceBase(k, map.resultCity);
}

void CNewForceManageDlg::ChooseColour(int k) {
    CForceColorSelDlg dialog;
    SetNewForceColour(k, dialog.Run());
    // The colour dialog put up its own guide text, so the management text is restored.
    ShowGuide(kNewForceGuideText);
}

void CNewForceManageDlg::Run() {
    ShowGuide(kNewForceGuideText);
    Open();
    while (true) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        // -2 is no click, -1 is back, and 0-11 is 3 x panel + button. Click 7 gives 7 / 3 = 2 and
        // 7 % 3 = 1: the base city of panel 2.
        int click = -2;
        if (g_forceScript.on) {
            click = -1;
            if (!g_forceScript.clicks.empty()) {
                click = g_forceScript.clicks.front();
                g_forceScript.clicks.pop_front();
            }
        } else {
            layers.UpdateMouse();
            const CCmnControl* clicked = layers.activated;
            if (clicked == &back) click = -1;
            for (int k = 0; k < kNewForceSlots; ++k)
                for (int b = 0; b < 3; ++b)
                    if (clicked == &buttons[k][b]) click = 3 * k + b;
        }
        if (click == -1) {
            layers.ClearFocus();
            break;
        }
        if (click >= 0 && click < 3 * kNewForceSlots) {
            layers.ClearFocus();
            const int k = click / 3;
            // Hidden while the choice runs its own window, and refreshed before it reappears,
            // since a new ruler can enable further buttons.
            SetVisible(false);
            if (click % 3 == 0) ChooseRuler(k);
            if (click % 3 == 1) ChooseBaseCity(k);
            if (click % 3 == 2) ChooseColour(k);
            RefreshButtons();
            SetVisible(true);
        }
        // A script runs without frames. For the player, a non-zero result ends the dialog just as
        // back does, and choices already made stay written.
        if (!g_forceScript.on && RunFrame() != 0) break;
    }
    Close();
}

void CForceColorSelDlg::Open() {
    OpenOnSetupRect(*this);
    for (int i = 0; i < kNewForceColourCount; ++i) {
        CStringButton& button = buttons[i];
        button.id = 10000 + i;
        // Two rows of five: button 7 is in column 2 of row 1, at x 465 and y 328.
        button.x = 281 + 92 * (i % 5);
        button.y = 222 + 106 * (i / 5);
        button.width = 70;
        button.height = 28;
        button.SetText(SystemText(kColourButtonText));
        AddChild(&button, kWindowLayerCount);
    }
    AddBackButton(*this, back);
}

void CForceColorSelDlg::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    for (CStringButton& button : buttons) layers.RemoveView(&button);
    layers.RemoveView(&back);
    CCmnWindow::Close();
}

void CForceColorSelDlg::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x = static_cast<float>(at.x);
    const float y = static_cast<float>(at.y);
    SetDlgWinBack(&plate, {x + 240.0f, y + 144.0f}, {520.0f, 244.0f}, true);
    QueueControlPrims(&plate.glass, sizeof(plate));
    for (int i = 0; i < kNewForceColourCount; ++i) {
        // Centred over the buttons: a chip at 296, 40 wide, and a button at 281, 70 wide, share
        // the middle 316. The chip's top is 45 above the button's.
        const SPrimPoint where{x + 296.0f + 92.0f * static_cast<float>(i % 5), y + 177.0f + 106.0f * static_cast<float>(i / 5)};
        PaintColorChip(&swatches[i], kFirstNewForceColour + i, true, where, {40.0f, 40.0f});
        QueueControlPrims(&swatches[i], sizeof(swatches[i]));
    }
}

void CForceColorSelDlg::Input() {
    PressSetupBackWhenAsked(GetActiveFrame().layers, back);
}

int CForceColorSelDlg::Run() {
    if (g_forceScript.on) {
        // A script answers before any window opens, and its value is returned as it stands;
        // SetNewForceColour does the checking.
        if (g_forceScript.colours.empty()) return -1;
        const int colour = g_forceScript.colours.front();
        g_forceScript.colours.pop_front();
        return colour;
    }
    ShowGuide(kForceColourGuideText);
    Open();
    int result = -1;
    while (true) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        layers.UpdateMouse();
        const CCmnControl* clicked = layers.activated;
        if (clicked == &back) {
            layers.ClearFocus();
            break;
        }
        bool chosen = false;
        for (int i = 0; i < kNewForceColourCount; ++i) {
            if (clicked == &buttons[i]) {
                // The button's position gives the colour: button 3 is 53.
                result = kFirstNewForceColour + i;
                chosen = true;
            }
        }
        // A choice leaves without running another frame. When RunFrame ends the loop instead, the
        // result is still -1.
        if (chosen || RunFrame() != 0) break;
    }
    Close();
    return result;
}

void RunNewForceManageDlg() {
    CNewForceManageDlg dialog;
    dialog.Run();
    // Drops whatever the script did not use, so the next run listens to the player again.
    g_forceScript = SScript{};
}

void ScriptNewForceDlg(std::vector<int> clicks, std::vector<int> colours) {
    // Has to be called before the dialog runs. It replaces an earlier script, and with both lists
    // empty the management dialog closes on its first pass.
    g_forceScript.on = true;
    g_forceScript.clicks = std::deque<int>(clicks.begin(), clicks.end());
    g_forceScript.colours = std::deque<int>(colours.begin(), colours.end());
}

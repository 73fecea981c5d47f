// The registered officer's main window: his portrait, his name line, a strip of three tabs over
// the base-data, kin and biography pages, and register and discard below. Its loop opens the
// sub-pages one at a time, stepping aside while each runs, and ends by registering the officer
// or discarding the edit.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "editor/edit_anime_win.h"
#include "editor/entry_edit.h"
#include "editor/entry_pages.h"
#include "setup/setup_paint.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/list_buttons.h"
#include "ui/toolkit/radio_group.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kEntryMainTabSwitch = 2955;
inline constexpr int kEntryMainFirstTab = 2956;
inline constexpr int kEntryMainRandomMan = 2959;
inline constexpr int kEntryMainRandomWoman = 2960;
inline constexpr int kEntryMainRegister = 2961;
inline constexpr int kEntryMainDiscard = 2962;
inline constexpr int kEntryMainTabCount = 3;
inline constexpr int kEntryMainNoTab = 3;
inline constexpr int kEntryNewGuide = 115;

// The name line: family and given name, or with a style name the format (system text 1657) with
// both: its first two "%s" take them, any other "%" is shown as it stands.
void FormatEntryNameLine(const CEntryBushou& entry, const char* format, char* out, std::size_t size);

class CSkill;
class CTactics;

// The special-skill list's rows: the skills with a name; the tactic list's: the game's tactics
// outside 250-299; both sorted as their lists sort column 0.
[[nodiscard]] std::vector<CSkill*> EntrySpecialSkillCandidates();
[[nodiscard]] std::vector<CTactics*> EntryTacticCandidates();
// A chooser's choice (a record id, -1 for none chosen) into the record: the special skill below
// 30, the tactic below 300, the key-retainer skill below 19 (the empty record 19 and above store
// none). 0 when nothing was stored.
int StoreEntryChoice(int buttonId, int chosenId, CEntryBushou& entry);

// The buttons of the base and kin pages whose pages are built; the others stay off.
[[nodiscard]] bool IsEntryPageBuilt(int buttonId);

class CRegistrationBushouEditMainWin;

class CRegistrationBushouWindowTab : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void SetLabels(const char* const (&texts)[kEntryMainTabCount]);
    // Tab 0-2 chosen as by a click (the host hears of it); any other does nothing.
    void SelectTab(int n);
    // The switch's click: the chosen index, then the host's page switch.
    void OnSwitch();

    CSwitchControl tabSwitch;
    std::array<CListTabButton, kEntryMainTabCount> tabs;
    int selected = kEntryMainNoTab;
    CRegistrationBushouEditMainWin* host = nullptr;
};

class CRegistrationBushouEditMainWin : public CCmnWindow {
public:
    // Starts the edit of officer 700-849 (1 an existing one, else a new one). False for another id.
    [[nodiscard]] bool BeginEdit(int officerId, int mode);
    void Open() override;
    void Close() override;
    void Draw() override;
    // A right click or Escape presses discard.
    void Input() override;
    // The editing loop: until register, a confirmed discard, or the end of the frame.
    bool RunLoop();
    // The tab strip's change: the page of the chosen tab shown and refreshed.
    void OnTabChanged(int index);
    // The portrait's face and the name line from the record.
    void RefreshHeader();

    std::array<CStringButton, 2> randomButtons;
    CBushouEditAnimeWin<CRegistrationBushouWindowTab> tabStrip;
    CImageButton discard;
    CImageButton registerButton;
    CKoumokuString nameLabel;
    CParamString nameValue;
    CBushouEditAnimeWin<CRegistrationBushouBaseWindow> basePage;
    CBushouEditAnimeWin<CRegistrationBushouKinWindow> kinPage;
    CBushouEditAnimeWin<CRegistrationBushouLivesWindow> livesPage;
    SWinBack9 back;
    std::array<CPrimStretch3, 2> rules;
    CPrimStretch9 portraitFrame;
    CPrimSprt portrait;
    SEntryEditSession session;
    int currentTab = 0;
    int face = -1;
    char nameText[128] = {};
    // The last run ended with the frame.
    bool frameEnded = false;

private:
    // Steps aside, runs the page over the record, comes back.
    template <class Page>
    void RunSubPage();
    void RunBiographyInput();
    // The face choice window for the officer, stepping aside for it.
    void RunFaceChoice();
    // The special-skill, tactic or key-retainer-skill list, stepping aside for it.
    void RunChooser(int buttonId);
    void EnablePageButtons();
};

// The menu's "new" (the lowest free slot) and "edit" (a chosen registered officer, again until
// none is chosen) and "delete" (the ticked officers, after message 10056). Each runs while the
// menu steps aside.
void RunEntryBushouNew(int officerId);
void RunEntryBushouEdit();
void RunEntryBushouDelete();

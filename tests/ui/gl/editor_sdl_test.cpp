// The officer editor reached as a player reaches it, on the sdl back end under SDL's offscreen
// video driver: past the title and the first start's notice, the start menu's editor choice
// opens the editor's top window; its registered-officer command the menu with its "%d/150"
// plate; "new" the registered officer's main window with its portrait and name line; the name
// page's buttons open the text input, where a family name and a given name are typed; OK and
// register give the menu back counting one officer, whose edit data a restart reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_main.h"
#include "app/application.h"
#include "app/data_archive.h"
#include "app/frame_services.h"
#include "app/game_heap.h"
#include "app/game_steps.h"
#include "app/static_init.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "editor/bushou_edit_win.h"
#include "editor/entry_main_win.h"
#include "editor/face_list_win.h"
#include "editor/value_rows.h"
#include "editor/entry_menu_win.h"
#include "editor/name_page.h"
#include "lists/entry_list.h"
#include "platform/backend.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/sdl/test_events.h"
#include "platform/text_input.h"
#include "platform/window.h"
#include "setup/start_menu.h"
#include "tests/editor/editor_files_script.h"
#include "tests/editor/editor_pages_script.h"
#include "tests/support/golden_file.h"
#include "tests/ui/gl/presented_frame.h"
#include "ui/system/text_input_dlg.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEditorSceneFrameLimit = 20000;
constexpr int kEditorSceneSettle = 30;

struct SEditorSceneSeen {
    int frames = 0;
    int pass = -1;
    int button = 0;
    int x = 0;
    int y = 0;
    const CCmnControl* target = nullptr;
    bool noticeAnswered = false;
    bool editorChosen = false;
    bool topLeft = false;
    int menuVisits = 0;    // the menu's openings acted in
    int namesTyped = 0;    // 0 none, 1 the family name, 2 both
    int typing = 0;        // frames into the typing of the current name, 0 none
    bool nameOk = false;
    bool registered = false;
    bool menuCountedOne = false;
    bool startMenuAgain = false;
    int stillFrames = 0;
    const CCmnControl* still = nullptr;
    void (*handleMessage)() = nullptr;
};
SEditorSceneSeen g_editorScene;

struct SEditorSceneCheck {
    bool probed = false;
    std::string misses;
    std::string picture;
};
SEditorSceneCheck g_editorMenuCheck;
SEditorSceneCheck g_editorMainCheck;

using zorel::test::FindEditorShown;

void ExpectEditorElement(SEditorSceneCheck& check, const char* name, const SViewRect& r, std::uint32_t backdrop, int least) {
    const int unlike = zorel::test::UnlikeClear({r.x, r.y, r.width, r.height}, backdrop, 7, 24);
    if (unlike < least) check.misses += std::string(name) + " (" + std::to_string(unlike) + " of 49 unlike); ";
}

void FinishEditorCheck(SEditorSceneCheck& check, const char* screen) {
    check.probed = true;
    if (check.misses.empty()) return;
    check.picture =
        (fs::temp_directory_path() / ("zorel_" + std::string(screen) + "_" + std::to_string(::getpid()) + ".png")).string();
    if (!zorel::test::WritePresentedFrame(check.picture)) check.picture = "(not written)";
}

// The window stood still for the settle count of presents.
bool EditorStandsStill(const CCmnControl& win) {
    if (win.IsBusy() || GetWindowLayers().IsAnyControlBusy()) {
        g_editorScene.stillFrames = 0;
        return false;
    }
    if (g_editorScene.still != &win) {
        g_editorScene.still = &win;
        g_editorScene.stillFrames = 0;
    }
    return ++g_editorScene.stillFrames >= kEditorSceneSettle;
}

void ProbeEditorMenu(const CRegistrationBushouEditMenuWin& menu) {
    const SViewRect r = menu.numPlate.GetAbsoluteRect();
    ExpectEditorElement(g_editorMenuCheck, "the %d/150 plate", r, zorel::test::PresentedPixel(r.x - 40, r.y + r.height / 2), 15);
    const SViewRect n{r.x + 110, r.y + 4, 68, 20};
    ExpectEditorElement(g_editorMenuCheck, "the count", n, zorel::test::PresentedPixel(r.x + 100, r.y + 2), 4);
    FinishEditorCheck(g_editorMenuCheck, "editor_menu");
}

void ProbeEditorMain(const CRegistrationBushouEditMainWin& main) {
    const SViewRect w = main.GetAbsoluteRect();
    const SViewRect portrait{w.x + 155, w.y + 72, 211, 299};
    ExpectEditorElement(g_editorMainCheck, "the portrait", portrait, zorel::test::PresentedPixel(w.x + 147, w.y + 200), 20);
    const SViewRect label = main.nameLabel.GetAbsoluteRect();
    ExpectEditorElement(g_editorMainCheck, "the name label", label, zorel::test::PresentedPixel(label.x - 6, label.y - 6), 10);
    for (const CListTabButton& tab : main.tabStrip.tabs) {
        const SViewRect t = tab.GetAbsoluteRect();
        ExpectEditorElement(g_editorMainCheck, "a tab", t, zorel::test::PresentedPixel(t.x + 30, t.y - 12), 10);
    }
    const SViewRect button = main.basePage.buttons[1].GetAbsoluteRect();
    ExpectEditorElement(g_editorMainCheck, "the name button", button, zorel::test::PresentedPixel(button.x + 60, button.y - 5), 10);
    FinishEditorCheck(g_editorMainCheck, "editor_main");
}

// Whether the next present may be probed: the watches probe only a window that has stood still for
// one present short of the settle count, and the player's step adds at most one to that count a frame.
bool EditorMayProbeNext() {
    const SEditorSceneSeen& s = g_editorScene;
    return s.pass < 0 && s.still != nullptr && s.stillFrames >= kEditorSceneSettle - 2;
}

// Just before a present: a window that has stood still is probed once, before the player goes on.
void WatchEditor() {
    const bool still = g_editorScene.stillFrames >= kEditorSceneSettle - 1 && !GetWindowLayers().IsAnyControlBusy();
    if (!still || g_editorScene.pass >= 0) return;
    if (FindEditorShown<CBushouNameEditWin>() != nullptr || FindEditorShown<CInputStringDlg>() != nullptr) return;
    if (const CRegistrationBushouEditMainWin* main = FindEditorShown<CRegistrationBushouEditMainWin>(); main != nullptr) {
        if (!g_editorMainCheck.probed && g_editorScene.still == main) ProbeEditorMain(*main);
    } else if (const CRegistrationBushouEditMenuWin* menu = FindEditorShown<CRegistrationBushouEditMenuWin>(); menu != nullptr) {
        if (!g_editorMenuCheck.probed && g_editorScene.still == menu) ProbeEditorMenu(*menu);
    }
}

void StartEditorClick(int button, int x, int y, const CCmnControl* target) {
    g_editorScene.button = button;
    g_editorScene.x = x;
    g_editorScene.y = y;
    g_editorScene.target = target;
    g_editorScene.pass = 0;
    g_editorScene.still = nullptr;
}
void StartEditorClickOn(const CCmnControl& control) {
    const SViewRect r = control.GetAbsoluteRect();
    StartEditorClick(0, r.x + r.width / 2, r.y + r.height / 2, &control);
}

void StepEditorClick() {
    SEditorSceneSeen& s = g_editorScene;
    const int p = s.pass;
    if (p == 0) (void)platform::sdl::PushMouseMotion(s.x, s.y);
    if (p == 2 && s.target != nullptr && GetWindowLayers().hovered != s.target) return;
    if (p == 2) (void)platform::sdl::PushMouseButton(s.button, true, s.x, s.y);
    if (p == 4) (void)platform::sdl::PushMouseButton(s.button, false, s.x, s.y);
    s.pass = p >= 6 ? -1 : p + 1;
}

// One character typed and Return, a step a frame once the dialog's shade has faded in.
void StepEditorTyping(const char* utf8) {
    SEditorSceneSeen& s = g_editorScene;
    ++s.typing;
    if (s.typing == 20) (void)platform::sdl::PushTextEvent(utf8);
    if (s.typing == 24) (void)platform::sdl::PushKeyEvent('\r', true);
    if (s.typing == 26) (void)platform::sdl::PushKeyEvent('\r', false);
    if (s.typing == 26) {
        s.typing = 0;
        ++s.namesTyped;
    }
}

// The frame count, a click under way and the title's click; true when one of them took the frame.
bool StepEditorOpening() {
    SEditorSceneSeen& s = g_editorScene;
    if (++s.frames > kEditorSceneFrameLimit) {
        RequestQuit();
    } else if (s.pass >= 0) {
        StepEditorClick();
    } else if (const CTitleControl* title = FindEditorShown<CTitleControl>(); title != nullptr) {
        if (title->titleState == 4 && s.frames % 120 == 0) StartEditorClick(0, 640, 360, nullptr);
    } else {
        return false;
    }
    return true;
}

// The first start's notice, answered once; true while a notice is up.
bool StepEditorNotice() {
    CCmnConfirmWinBase* notice = FindEditorShown<CCmnConfirmWinBase>();
    if (notice == nullptr) return false;
    if (!g_editorScene.noticeAnswered && notice->IsActive()) {
        StartEditorClickOn(notice->okButton);
        g_editorScene.noticeAnswered = true;
    }
    return true;
}
bool StepEditorOpeningOrNotice() { return StepEditorOpening() || StepEditorNotice(); }

// The start menu: the editor's choice once the notice is answered, the quit when it comes back
// with the scene's work `done`.
void StepEditorStartMenu(bool done) {
    SEditorSceneSeen& s = g_editorScene;
    CStartMenuBase* startMenu = FindEditorShown<CStartMenuBase>();
    if (startMenu == nullptr) return;
    const CStartMenuButton& last = startMenu->buttons[kStartMenuButtons - 1];
    if (last.alpha != 255 || last.x != 128) return;
    if (!s.editorChosen && s.noticeAnswered) {
        StartEditorClickOn(startMenu->buttons[kStartChoiceEditor]);
        s.editorChosen = true;
    } else if (done) {
        s.startMenuAgain = true;
        RequestQuit();
    }
}

// The editor's top window (its registered-officer command, back once the menu has been left
// at `menuLeft`) and the start menu (the editor's choice, the quit when it comes back).
void StepEditorTopOrStartMenu(int menuLeft) {
    SEditorSceneSeen& s = g_editorScene;
    if (CBushouEditWin* top = FindEditorShown<CBushouEditWin>(); top != nullptr) {
        if (!EditorStandsStill(*top)) return;
        if (s.menuVisits == 0) {
            StartEditorClickOn(top->commands[1]);
        } else if (s.menuVisits == menuLeft && !s.topLeft) {
            StartEditorClickOn(top->back);
            s.topLeft = true;
        }
    } else {
        StepEditorStartMenu(s.topLeft);
    }
}

void StepEditorUser() {
    SEditorSceneSeen& s = g_editorScene;
    if (StepEditorOpeningOrNotice()) {
        // the frame is taken
    } else if (FindEditorShown<CInputStringDlg>() != nullptr && platform::sdl::IsSystemTextInputActive()) {
        if (s.namesTyped < 2) StepEditorTyping(s.namesTyped == 0 ? "\xE4\xB8\xAD" : "\xE6\x96\x87");
    } else if (CBushouNameEditWin* page = FindEditorShown<CBushouNameEditWin>(); page != nullptr) {
        if (!EditorStandsStill(*page)) return;
        if (s.namesTyped < 2) {
            StartEditorClickOn(page->nameButtons[static_cast<std::size_t>(s.namesTyped)]);
        } else if (!s.nameOk) {
            StartEditorClickOn(page->ok);
            s.nameOk = true;
        }
    } else if (CRegistrationBushouEditMainWin* main = FindEditorShown<CRegistrationBushouEditMainWin>(); main != nullptr) {
        if (!EditorStandsStill(*main) || !g_editorMainCheck.probed) return;
        if (!s.nameOk) {
            StartEditorClickOn(main->basePage.buttons[1]);
        } else if (!s.registered) {
            StartEditorClickOn(main->registerButton);
            s.registered = true;
        }
    } else if (CRegistrationBushouEditMenuWin* menu = FindEditorShown<CRegistrationBushouEditMenuWin>(); menu != nullptr) {
        if (!EditorStandsStill(*menu) || !g_editorMenuCheck.probed) return;
        if (s.menuVisits == 0) {
            StartEditorClickOn(menu->commands[0]);
            s.menuVisits = 1;
        } else if (s.menuVisits == 1 && s.registered) {
            s.menuCountedOne = menu->numPlate.count == 1;
            StartEditorClickOn(menu->back);
            s.menuVisits = 2;
        }
    } else {
        StepEditorTopOrStartMenu(2);
    }
    if (s.handleMessage != nullptr) s.handleMessage();
}

// The second scene: the demo's registered officers, in the save folder, exported from the menu
// (the first three ticked, yes to the question, the count told) and imported again (the list of
// the files read, left with cancel), then one of them edited: the face command opens the face
// choice window, whose grid is probed and held against a reference, and back and discard end it.
struct SEditorFilesSeen {
    bool on = false;
    int phase = 0;         // 0 export, 1 import, 2 edit, 3 done
    int ticks = 0;         // export rows ticked
    bool exportOk = false;
    bool asked = false;    // the export's question answered
    int told = 0;          // confirm boxes answered after the first start's notice
    std::vector<std::string> imported;  // the import list's names, in its order
    std::vector<std::string> readings;  // the export list's readings, in its order
    bool importLeft = false;
    bool edited = false;   // the edit list's choice made
    bool faceOpened = false;
    bool faceLeft = false;
    bool discarded = false;
    bool editListLeft = false;
};
SEditorFilesSeen g_editorFiles;
SEditorSceneCheck g_editorFaceCheck;
std::string g_editorFaceGrid;

void ProbeEditorFaceGrid(const CBushouFaceListWindow& win) {
    const SViewRect w = win.GetAbsoluteRect();
    const std::uint32_t backdrop = zorel::test::PresentedPixel(w.x + 4, w.y + w.height / 2);
    std::ostringstream grid;
    for (std::size_t n = 0; n < win.faceButtons.size(); ++n) {
        const CBushouFaceCGButton& button = win.faceButtons[n];
        const SViewRect r = button.GetAbsoluteRect();
        const int unlike = zorel::test::UnlikeClear({r.x + 4, r.y + 4, r.width - 8, r.height - 8}, backdrop, 7, 24);
        const bool drawn = button.IsVisible() && unlike >= 10;
        grid << "button " << n << " face " << button.face << (drawn ? " drawn" : " blank") << "\n";
        if (button.face >= 0 && !drawn)
            g_editorFaceCheck.misses += "face " + std::to_string(button.face) + " (" + std::to_string(unlike) + " of 49 unlike); ";
    }
    g_editorFaceGrid = grid.str();
    if (const char* write = std::getenv("ZOREL_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1")
        (void)zorel::test::WritePresentedFrame((fs::temp_directory_path() / "zorel_editor_face_grid.png").string());
    FinishEditorCheck(g_editorFaceCheck, "editor_face_grid");
}

void WatchEditorFiles() {
    const bool still = g_editorScene.stillFrames >= kEditorSceneSettle - 1 && !GetWindowLayers().IsAnyControlBusy();
    if (!still || g_editorScene.pass >= 0 || g_editorFaceCheck.probed) return;
    if (const CBushouFaceListWindow* win = FindEditorShown<CBushouFaceListWindow>(); win != nullptr && g_editorScene.still == win)
        ProbeEditorFaceGrid(*win);
}

void StepEditorFilesList(CIchiranEntryBushouList& list) {
    SEditorFilesSeen& f = g_editorFiles;
    if (!EditorStandsStill(list)) return;
    if (f.phase == 0 && list.mode == kIchiranModeCheck) {
        if (f.readings.empty())
            for (const auto& row : list.rows) f.readings.emplace_back(row.record->nameReading);
        if (f.ticks < 3 && f.ticks < static_cast<int>(list.rows.size())) {
            StartEditorClickOn(list.lineObjects[static_cast<std::size_t>(f.ticks)]);
            ++f.ticks;
        } else if (!f.exportOk) {
            StartEditorClickOn(list.okButtons.buttons[0]);
            f.exportOk = true;
        }
    } else if (f.phase == 1 && list.mode == kIchiranModeCheck) {
        if (!f.importLeft) {
            for (const auto& row : list.rows) f.imported.emplace_back(std::string(row.record->familyName) + row.record->givenName);
            StartEditorClickOn(list.okButtons.buttons[1]);
            f.importLeft = true;
            f.phase = 2;
        }
    } else if (f.phase == 2 && list.mode == kIchiranModeSingle) {
        if (!f.edited) {
            StartEditorClickOn(list.lineObjects[0]);
            f.edited = true;
        } else if (f.discarded && !f.editListLeft) {
            const SViewRect r = list.GetAbsoluteRect();
            StartEditorClick(1, r.x + r.width / 2, r.y + r.height / 2, nullptr);
            f.editListLeft = true;
            f.phase = 3;
        }
    }
}

void StepEditorFilesUser() {
    SEditorSceneSeen& s = g_editorScene;
    SEditorFilesSeen& f = g_editorFiles;
    if (StepEditorOpening()) {
        // the frame is taken
    } else if (CCmnYesNoWinBase* box = FindEditorShown<CCmnYesNoWinBase>(); box != nullptr) {
        if (box->IsActive() && EditorStandsStill(*box)) {
            StartEditorClickOn(box->yesButton);
            if (f.phase == 0) f.asked = true;
            if (f.faceLeft) f.discarded = true;
        }
    } else if (CCmnConfirmWinBase* notice = FindEditorShown<CCmnConfirmWinBase>(); notice != nullptr) {
        if (notice->IsActive() && EditorStandsStill(*notice)) {
            StartEditorClickOn(notice->okButton);
            if (s.noticeAnswered) ++f.told;
            s.noticeAnswered = true;
            if (f.phase == 0 && f.asked) f.phase = 1;
        }
    } else if (CBushouFaceListWindow* faces = FindEditorShown<CBushouFaceListWindow>(); faces != nullptr) {
        if (!EditorStandsStill(*faces) || !g_editorFaceCheck.probed || f.faceLeft) return;
        StartEditorClickOn(faces->backButton);
        f.faceLeft = true;
    } else if (CIchiranEntryBushouList* list = FindEditorShown<CIchiranEntryBushouList>(); list != nullptr) {
        StepEditorFilesList(*list);
    } else if (CRegistrationBushouEditMainWin* main = FindEditorShown<CRegistrationBushouEditMainWin>(); main != nullptr) {
        if (!EditorStandsStill(*main)) return;
        if (!f.faceOpened) {
            StartEditorClickOn(main->basePage.buttons[0]);
            f.faceOpened = true;
        } else if (f.faceLeft && !f.discarded) {
            StartEditorClickOn(main->discard);
        }
    } else if (CRegistrationBushouEditMenuWin* menu = FindEditorShown<CRegistrationBushouEditMenuWin>(); menu != nullptr) {
        if (!EditorStandsStill(*menu)) return;
        if (s.menuVisits == 0) {
            StartEditorClickOn(menu->commands[4]);
            s.menuVisits = 1;
        } else if (s.menuVisits == 1 && f.phase == 1) {
            StartEditorClickOn(menu->commands[5]);
            s.menuVisits = 2;
        } else if (s.menuVisits == 2 && f.phase == 2) {
            StartEditorClickOn(menu->commands[1]);
            s.menuVisits = 3;
        } else if (s.menuVisits == 3 && f.phase == 3) {
            StartEditorClickOn(menu->back);
            s.menuVisits = 4;
        }
    } else {
        StepEditorTopOrStartMenu(4);
    }
    if (s.handleMessage != nullptr) s.handleMessage();
}

// The third scene: the editing pages of one of the demo's registered officers, by the script its
// headless twin plays too (tests/editor/editor_pages_script.h). On each page the changed row is
// read from the presented frame before the change and after it: drawn both times, and not the
// same picture.
struct SEditorPagesSeen {
    bool on = false;
    zorel::test::SEditorPagesScript script;
    struct SRowPicture {
        bool probed = false;
        std::uint64_t signature = 0;
        int unlike = 0;
        // A value row's edit frame, down one column beside its left arrow: how many rows from its
        // top and from its bottom are not the frame's inside (-1: not a value row).
        int topEdge = -1;
        int bottomEdge = -1;
        // On the personal page: a pixel of the voice icon at rest (-1: not read).
        std::int64_t iconPixel = -1;
    };
    std::array<SRowPicture, static_cast<std::size_t>(zorel::test::EditorPagesStep::Done)> rows{};
};
SEditorPagesSeen g_editorPages;
SEditorSceneCheck g_editorPagesCheck;

bool IsEditorPagesProbedStep(zorel::test::EditorPagesStep step) {
    return zorel::test::SEditorPagesScript::ProbedRow(step) != nullptr;
}

void ProbeEditorPagesRow(zorel::test::EditorPagesStep step, const CCmnControl& row) {
    const SViewRect r = row.GetAbsoluteRect();
    // A value row's value sits on its bar between the arrows; a button's text fills the button.
    const bool valueRow = dynamic_cast<const CBushouEditChangeWin*>(&row) != nullptr;
    const SViewRect box = valueRow ? SViewRect{r.x + 110, r.y + 4, 110, 20} : SViewRect{r.x + 4, r.y + 3, r.width - 8, r.height - 6};
    const std::uint32_t backdrop = zorel::test::PresentedPixel(box.x + 1, box.y + 1);
    std::uint64_t signature = 1469598103934665603ull;
    for (int y = box.y; y < box.y + box.height; y += 2)
        for (int x = box.x; x < box.x + box.width; x += 2)
            signature = (signature ^ zorel::test::PresentedPixel(x, y)) * 1099511628211ull;
    auto& seen = g_editorPages.rows[static_cast<std::size_t>(step)];
    seen.probed = true;
    seen.signature = signature;
    seen.unlike = zorel::test::UnlikeClear({box.x, box.y, box.width, box.height}, backdrop, 7, 24);
    if (step == zorel::test::EditorPagesStep::PersonStep && row.parent != nullptr) {
        // The icon stands at (627, 133) of the page, 32 units square, right of the voice row.
        const SViewPoint page = GetAbsolutePosition(*row.parent);
        seen.iconPixel = zorel::test::PresentedPixel(page.x + 627 + 8, page.y + 133 + 16);
    }
    if (!valueRow) return;
    // Past the left arrow (32 units from x 83) and short of the value's text: the frame's inside at
    // its middle, and its edges counted from either end until the inside shows.
    const int x = r.x + 120;
    const std::uint32_t inside = zorel::test::PresentedPixel(x, r.y + r.height / 2);
    auto edge = [&](int from, int step) {
        int rows = 0;
        for (int y = from; rows < r.height / 2 && zorel::test::ColourDistance(zorel::test::PresentedPixel(x, y), inside) > 24;
             y += step)
            ++rows;
        return rows;
    };
    seen.topEdge = edge(r.y, 1);
    seen.bottomEdge = edge(r.y + r.height - 1, -1);
}

void WatchEditorPages() {
    const bool still = g_editorScene.stillFrames >= kEditorSceneSettle - 1 && !GetWindowLayers().IsAnyControlBusy();
    if (!still || g_editorScene.pass >= 0) return;
    const zorel::test::EditorPagesStep step = g_editorPages.script.step;
    if (!IsEditorPagesProbedStep(step) || g_editorPages.rows[static_cast<std::size_t>(step)].probed) return;
    const zorel::test::SEditorPagesClick click = g_editorPages.script.Next();
    if (!click.Ready() || g_editorScene.still != click.window) return;
    ProbeEditorPagesRow(step, *zorel::test::SEditorPagesScript::ProbedRow(step));
}

void StepEditorPagesUser() {
    SEditorSceneSeen& s = g_editorScene;
    SEditorPagesSeen& p = g_editorPages;
    if (StepEditorOpeningOrNotice()) {
        // the frame is taken
    } else if (const zorel::test::SEditorPagesClick click = p.script.Next(); click.Ready()) {
        if (!EditorStandsStill(*click.window)) return;
        if (IsEditorPagesProbedStep(p.script.step) && !p.rows[static_cast<std::size_t>(p.script.step)].probed) return;
        if (click.right) {
            const SViewRect r = click.window->GetAbsoluteRect();
            StartEditorClick(1, r.x + r.width / 2, r.y + r.height / 2, nullptr);
        } else {
            StartEditorClickOn(*click.control);
        }
        p.script.Taken(click);
    } else {
        StepEditorStartMenu(p.script.Finished());
    }
    if (s.handleMessage != nullptr) s.handleMessage();
}

int ObserveEditorFlows(int flowIndex, int next) {
    if (flowIndex == kFlowOpening) {
        frame_services::FrameServices services = frame_services::GetFrameServices();
        g_editorScene.handleMessage = services.handleOneWindowMessage;
        services.handleOneWindowMessage = g_editorPages.on ? &StepEditorPagesUser : g_editorFiles.on ? &StepEditorFilesUser : &StepEditorUser;
        frame_services::InstallFrameServices(services);
        if (platform::Window* window = GetInputHostWindow(); window != nullptr && !window->IsActive()) {
            platform::WindowFeed::Activated(*window, true);
        }
        return next;
    }
    return kFlowQuit;
}

class EditorSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        home_ = fs::temp_directory_path() / ("zorel_editor_sdl_" + std::to_string(::getpid()));
        fs::create_directories(home_);
        ::setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
        const std::string folder = platform::ExecutableFolder();
        SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
        g_editorScene = SEditorSceneSeen{};
        g_editorMenuCheck = g_editorMainCheck = g_editorFaceCheck = SEditorSceneCheck{};
        g_editorFiles = SEditorFilesSeen{};
        g_editorPages = SEditorPagesSeen{};
        g_editorFaceGrid.clear();
        SetFlowObserver(&ObserveEditorFlows);
        // The game's frames pace themselves on the frame clock, without waiting.
        platform::sdl::SetFramesStepped(true);
        ASSERT_TRUE(platform::StartUp());
        ASSERT_STREQ(platform::BackendName(), "sdl");
    }
    void TearDown() override {
        SetFlowObserver(nullptr);
        // The scene's hand stays in the frame step's services: the next scene would call it too.
        frame_services::ResetFrameServices();
        platform::ShutDown();
        platform::sdl::SetFramesStepped(false);
        SetDataArchiveFolder(".");
        std::error_code ignored;
        fs::remove_all(home_, ignored);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    // The game from its start to its end, the watch looking at each present (the screen shaded
    // only for the presents it may probe); its exit code.
    static int PlayEditorScene(void (*watch)()) {
        CStaticObjectsScope staticObjects;
        zorel::test::PresentWatch presents(watch, &EditorMayProbeNext);
        return AppMain();
    }
    // The edit data read again as a restart reads it, on a game heap of its own, and `read` run
    // over it; false when it could not be read.
    template <class Read>
    static bool ReadEditDataAfterScene(Read read) {
        constexpr std::size_t kHeap = 8u << 20;
        void* region = std::aligned_alloc(4096, kHeap);
        if (region == nullptr || !GetGameHeap().Init(region, kHeap)) {
            std::free(region);
            return false;
        }
        ResetEditData();
        const bool loaded = LoadEditData();
        if (loaded) read();
        ResetEditData();
        GetGameHeap().Detach();
        std::free(region);
        return loaded;
    }
    fs::path home_;
};

TEST_F(EditorSdlTest, TheStartMenusEditorMakesANewOfficerNamedThroughTheTextInput) {
    const int result = PlayEditorScene(&WatchEditor);
    if (g_editorScene.frames == 0) GTEST_SKIP() << "the video driver gives no window here";
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(g_editorScene.editorChosen) << "the start menu never stood open";
    EXPECT_TRUE(g_editorMenuCheck.probed) << "the registered officers' menu never stood settled";
    EXPECT_EQ(g_editorMenuCheck.misses, "") << "the menu in " << g_editorMenuCheck.picture;
    EXPECT_TRUE(g_editorMainCheck.probed) << "the main window never stood settled";
    EXPECT_EQ(g_editorMainCheck.misses, "") << "the main window in " << g_editorMainCheck.picture;
    EXPECT_EQ(g_editorScene.namesTyped, 2);
    EXPECT_TRUE(g_editorScene.registered);
    EXPECT_TRUE(g_editorScene.menuCountedOne) << "the menu counts the new officer";
    EXPECT_TRUE(g_editorScene.startMenuAgain);
    // A restart reads the officer back from the edit data.
    std::string family;
    std::string given;
    ASSERT_TRUE(ReadEditDataAfterScene([&family, &given] {
        const CEntryBushou* entry = GetEditData().GetEntryBushou(700);
        family = entry != nullptr ? entry->familyName : "";
        given = entry != nullptr ? entry->givenName : "";
    }));
    EXPECT_EQ(family, "\xA4\xA4");
    EXPECT_EQ(given, "\xA4\xE5");
}

// The file names of a folder, sorted.
std::vector<std::string> EditorFolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(EditorSdlTest, TheDemoOfficersGoOutToFilesComeBackInTheImportListAndShowTheirFaces) {
    const std::string editData = zorel::test::CopyDemoEditDataToSaveFolder();
    ASSERT_FALSE(editData.empty()) << "the demo's edit data could not be copied";
    std::string officers;
    ASSERT_TRUE(GetRegisteredOfficerFolder(officers));
    g_editorFiles.on = true;
    const int result = PlayEditorScene(&WatchEditorFiles);
    if (g_editorScene.frames == 0) GTEST_SKIP() << "the video driver gives no window here";
    const SEditorFilesSeen& f = g_editorFiles;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(f.asked) << "the export's question never came";
    EXPECT_GE(f.told, 1) << "the export never told its count";
    ASSERT_GE(f.readings.size(), 3u);
    EXPECT_TRUE(std::is_sorted(f.readings.begin(), f.readings.end())) << "the export list opens in reading order";
    // The three ticked officers went out as three files, and the import lists those three.
    const std::vector<std::string> written = EditorFolderFiles(officers);
    EXPECT_EQ(written.size(), 3u);
    // The same files as the headless twin writes (tests/editor/editor_flow_test.cpp).
    zorel::test::ExpectMatchesGolden(zorel::test::DescribeEditorFolderFiles(officers), "tests/ui/gl/golden/editor_files_written.txt");
    EXPECT_EQ(f.imported.size(), 3u);
    for (const std::string& name : f.imported) {
        const std::string file = platform::Cp950ToUtf8(name);
        const bool listed = std::any_of(written.begin(), written.end(), [&file](const std::string& w) { return w.rfind(file, 0) == 0; });
        EXPECT_TRUE(listed) << file << " was imported but not written";
    }
    EXPECT_TRUE(f.faceOpened);
    EXPECT_TRUE(g_editorFaceCheck.probed) << "the face choice window never stood settled";
    EXPECT_EQ(g_editorFaceCheck.misses, "") << "the face grid in " << g_editorFaceCheck.picture;
    zorel::test::ExpectMatchesGolden(g_editorFaceGrid, "tests/ui/gl/golden/editor_face_grid.txt");
    EXPECT_TRUE(f.discarded);
    EXPECT_TRUE(g_editorScene.startMenuAgain);
}

TEST_F(EditorSdlTest, AnOfficersPersonalAbilityAndBloodPagesChangeARowEachAndRegister) {
    const std::string editData = zorel::test::CopyDemoEditDataToSaveFolder();
    ASSERT_FALSE(editData.empty()) << "the demo's edit data could not be copied";
    g_editorPages.on = true;
    const int result = PlayEditorScene(&WatchEditorPages);
    if (g_editorScene.frames == 0) GTEST_SKIP() << "the video driver gives no window here";
    const SEditorPagesSeen& p = g_editorPages;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(p.script.Finished()) << "the script stopped at step " << static_cast<int>(p.script.step);
    using S = zorel::test::EditorPagesStep;
    struct {
        S before;
        S after;
        const char* row;
    } const pages[] = {{S::PersonStep, S::PersonOk, "the voice type"},
                       {S::AbilityStep, S::AbilityOk, "the first ability"},
                       {S::BloodClear, S::BloodOk, "the spouse"}};
    for (const auto& page : pages) {
        const auto& before = p.rows[static_cast<std::size_t>(page.before)];
        const auto& after = p.rows[static_cast<std::size_t>(page.after)];
        EXPECT_TRUE(before.probed && after.probed) << page.row << " never stood settled";
        EXPECT_GE(before.unlike, 4) << page.row << " drawn before the change";
        EXPECT_NE(before.signature, after.signature) << page.row << " shows the change";
    }
    EXPECT_GE(p.rows[static_cast<std::size_t>(S::PersonOk)].unlike, 4) << "the stepped voice type drawn";
    // The voice icon at rest is picture 38 of the common sprites: the demo draws it a neutral grey.
    const std::int64_t icon = p.rows[static_cast<std::size_t>(S::PersonStep)].iconPixel;
    ASSERT_GE(icon, 0) << "the voice icon never read";
    const auto channel = [icon](int shift) { return static_cast<int>((icon >> shift) & 0xFF); };
    EXPECT_LE(std::abs(channel(16) - channel(8)), 6) << std::hex << icon;
    EXPECT_LE(std::abs(channel(8) - channel(0)), 6) << std::hex << icon;
    EXPECT_TRUE(channel(8) >= 0x60 && channel(8) <= 0xC0) << std::hex << icon;
    // The value sits in the edit frame, whose 8-unit corner cells keep the atlas cell's 4-pixel edge
    // at the row's 28 units rather than stretching it with the middle.
    for (const S step : {S::PersonStep, S::PersonOk}) {
        const auto& row = p.rows[static_cast<std::size_t>(step)];
        EXPECT_EQ(row.topEdge, 4) << "the voice type's frame, top edge";
        EXPECT_EQ(row.bottomEdge, 4) << "the voice type's frame, bottom edge";
    }
    EXPECT_GE(p.rows[static_cast<std::size_t>(S::AbilityOk)].unlike, 4) << "the stepped ability drawn";
    EXPECT_TRUE(g_editorScene.startMenuAgain);
    ASSERT_GE(p.script.officer, 0);
    ASSERT_GE(p.script.spouse, 0);
    // The edit data the headless twin leaves too.
    std::string described;
    ASSERT_TRUE(ReadEditDataAfterScene([&described, &editData] {
        std::ifstream file(editData, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        const zorel::test::SEditorPagesScript& script = g_editorPages.script;
        described = zorel::test::DescribeEditorPagesResult(*GetEditData().GetEntryBushou(script.officer),
                                                           *GetEditData().GetEntryBushou(script.spouse), bytes.str());
    }));
    zorel::test::ExpectMatchesGolden(described, "tests/ui/gl/golden/editor_pages_editdata.txt");
}

}  // namespace

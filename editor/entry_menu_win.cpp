/*
 * Runs the registered officers' menu as a modal window: a column of command buttons, a back button
 * and the plate with the slot count, polled once per frame. Commands 0 to 2 go to the editing
 * runs, 3 to 6 to the birth-year change, the export and the imports. Either way the menu closes
 * first, the command runs to its end, and the menu is opened again. Open() recounts the slots, so
 * the plate, the first free id and the buttons are taken from the current data.
 */
#include "editor/entry_menu_win.h"

#include <algorithm>
#include <cstdio>

#include "app/app_main.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/entry_bushou.h"
#include "editor/bundle_birth.h"
#include "editor/edit_anime_win.h"
#include "editor/editor_random.h"
#include "editor/entry_file.h"
#include "editor/exchange_import.h"
#include "editor/entry_main_win.h"
#include "setup/setup_sprites.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kEntryMenuFirstText = 51;
constexpr int kEntryMenuPlateText = 1266;
constexpr int kEntryMenuPlateGlyph = 20;

}  // namespace

void CRegistrationBushouNumWindow::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    SetPlateSprite(&plate, at, {194.0f, 28.0f});
    QueueControlPrims(&plate);
    char text[16] = {};
    (void)std::snprintf(text, sizeof text, "%d/150", count);
    label.glyphSize = static_cast<float>(kEntryMenuPlateGlyph);
    number.glyphSize = static_cast<float>(kEntryMenuPlateGlyph);
    label.SetText(GetSystemText(kEntryMenuPlateText));
    number.SetText(text);
    const int px = static_cast<int>(at.x);
    const int py = static_cast<int>(at.y);
    label.Draw(0, kDrawKeyDefault, px + 16, py + 4, 80, 20);
    number.Draw(0, kDrawKeyDefault, px + 110, py + 4, 68, 20);
}

void CRegistrationBushouEditMenuWin::Open() {
    SetEditorGuide(kEntryMenuGuide);
    SViewRect rect;
    InitCenteredDialogRect(&rect);
    SetIdAndRect(kEntryMenuWindowId, rect);
    SetActive(true);
    CCmnWindow::Open();
    back.Setup(kEntryMenuBackButton, kSetupBackKind, 438, 568, 1.0f);
    back.SetPressSound(2);
    AddChild(&back, kWindowLayerCount);
    for (int i = 0; i < kEntryMenuCommandCount; ++i) {
        CSetupCmdButton& button = commands[static_cast<std::size_t>(i)];
        button.id = kEntryMenuFirstButton + i;
        button.x = 326;
        // The buttons stand 63 apart: the seventh (i = 6) lands at y 409, clear of the count plate
        // at 473.
        button.y = 31 + 63 * i;
        const char* text = GetSystemText(kEntryMenuFirstText + i);
        button.SetLabel(text != nullptr ? text : "");
        button.SetVisible(true);
        AddChild(&button, kWindowLayerCount);
    }
    numPlate.SetIdAndRect(-1, {403, 473, 194, 28});
    numPlate.SetVisible(true);
    AddChild(&numPlate, kWindowLayerCount);
    (void)ApplyEntryBushouToGame();
    // Comes last because it writes the count into the plate and sets the enabled state of buttons
    // that must already be set up.
    Refresh();
}

void CRegistrationBushouEditMenuWin::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    // The children are members of this window, so their views are taken out of the layer set
    // before the window itself closes.
    for (CSetupCmdButton& button : commands) layers.RemoveView(&button);
    layers.RemoveView(&back);
    layers.RemoveView(&numPlate);
    CCmnWindow::Close();
}

void CRegistrationBushouEditMenuWin::Refresh() {
    slotsInUse = CountEntryBushouSlots(&firstFree);
    numPlate.count = slotsInUse;
    UpdateButtons();
}

// Asks for both file counts on each call, but uses slotsInUse as the last Refresh() left it.
void CRegistrationBushouEditMenuWin::UpdateButtons() {
    const std::array<bool, kEntryMenuCommandCount> enabled =
        EntryMenuButtonsEnabled(slotsInUse, CountEntryBushouFiles(), CountExchangeFiles());
    for (std::size_t i = 0; i < commands.size(); ++i) commands[i].SetEnabled(enabled[i]);
}

void CRegistrationBushouEditMenuWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetCommonWinBack(&plate, {static_cast<float>(at.x + 269), static_cast<float>(at.y + 4)}, {464.0f, 536.0f}, true);
    QueueControlPrims(&plate.glass, sizeof(plate));
}

void CRegistrationBushouEditMenuWin::Input() { PressSetupBackWhenAsked(GetActiveFrame().layers, back); }

bool CRegistrationBushouEditMenuWin::RunLoop() {
    // CloseAndWait and OpenAndWait come from the derived wrapper, so this downcast holds only for
    // a menu created as CBushouEditAnimeWin, as RunEntryBushouMenu does.
    auto& self = static_cast<CBushouEditAnimeWin<CRegistrationBushouEditMenuWin>&>(*this);
    for (;;) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        layers.UpdateMouse();
        const int fired = layers.GetActivatedControlId();
        if (fired == kEntryMenuBackButton) {
            layers.ClearFocus();
            return true;
        }
        // Ids 2942 to 2948 become 0 to 6, so 2943 is command 1, edit. Any other id falls outside
        // both range tests below and the pass merely runs a frame.
        const int command = fired - kEntryMenuFirstButton;
        if (command >= 0 && command < 3 && commands[static_cast<std::size_t>(command)].IsEnabled()) {
            layers.ClearFocus();
            (void)ApplyEntryBushouToGame();
            self.CloseAndWait();
            switch (command) {
                // firstFree is the lowest free id found by the last Refresh().
                case 0: RunEntryBushouNew(firstFree); break;
                case 1: RunEntryBushouEdit(); break;
                default: RunEntryBushouDelete(); break;
            }
            self.OpenAndWait();
        }
        if (command >= 3 && command < kEntryMenuCommandCount) {
            // The file counts may have changed since the buttons were last set, so they are
            // updated before the enabled state is trusted.
            UpdateButtons();
            if (commands[static_cast<std::size_t>(command)].IsEnabled()) RunFileCommand(command);
        }
        if (RunFrame() != 0) return true;
    }
}

void CRegistrationBushouEditMenuWin::RunFileCommand(int command) {
    auto& self = static_cast<CBushouEditAnimeWin<CRegistrationBushouEditMenuWin>&>(*this);
    CWindowLayerSet& layers = GetActiveFrame().layers;
    const int files = CountEntryBushouFiles();
    // With 140 slots used the room is 10, so 25 entry files lead to the call
    // ImportEntryBushouFiles(25, 10).
    const int room = CEntryBushou::kRegisteredCount - slotsInUse;
    layers.ClearFocus();
    self.CloseAndWait();
    switch (command) {
        case 3: RunBundleChangeBirth(); break;
        // Passes how many files may still be added below the limit: 990 present leave 10.
        case 4: RunEntryBushouExport(kEntryFileLimit - files); break;
        case 5: ImportEntryBushouFiles(files, std::min(files, room)); break;
        case 6: {
            const int exchange = CountExchangeFiles();
            ImportExchangeBushou(exchange, std::min(exchange, room));
            break;
        }
        default: break;
    }
    self.OpenAndWait();
}

bool RunEntryBushouMenu() {
    SeedEditorRandomFromCounter();
    CBushouEditAnimeWin<CRegistrationBushouEditMenuWin> menu;
    menu.Open();
    (void)menu.RunModal();
    menu.Close();
    return true;
}

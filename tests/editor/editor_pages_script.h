// What a player does on the editing pages of a registered officer, one click at a time, for the
// windows the editor shows: from the top window to the registered officers' menu and its edit
// list, where the first officer with a spouse is chosen; on his main window the personal page
// steps the voice type once, the ability page the first ability, the blood-relation page clears
// the spouse, each closed with OK; register, and back out to the top window and past it. The
// scene on a real window and its headless twin run this same script, so both must leave the same
// edit data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/application.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "editor/bushou_edit_win.h"
#include "editor/entry_main_win.h"
#include "editor/entry_menu_win.h"
#include "editor/ketsuen_page.h"
#include "editor/param_page.h"
#include "editor/person_page.h"
#include "lists/entry_list.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

template <class T>
T* FindEditorShown() {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (CCmnControl* control : layers.Layer(layer))
            if (auto* found = dynamic_cast<T*>(control); found != nullptr && found->IsVisible()) return found;
    return nullptr;
}

// The script's steps in order; the pages' steps before and after each change are probed.
enum class EditorPagesStep {
    TopOfficers,
    MenuEdit,
    ListOfficer,
    MainPersonal,
    PersonStep,
    PersonOk,
    MainAbility,
    AbilityStep,
    AbilityOk,
    MainKinTab,
    MainBlood,
    BloodClear,
    BloodOk,
    MainRegister,
    ListLeave,
    MenuBack,
    TopBack,
    Done,
};

// One click of the script: on a control, or a right click anywhere; `window` is the window that
// must stand still first.
struct SEditorPagesClick {
    const CCmnControl* window = nullptr;
    const CCmnControl* control = nullptr;
    bool right = false;
    [[nodiscard]] bool Ready() const { return window != nullptr && (right || control != nullptr); }
};

// The demo's edit data (demo_save/editdata.zrl beside the programs) copied into the save folder,
// as both scenes start; its path there, empty when it could not be copied.
inline std::string CopyDemoEditDataToSaveFolder() {
    std::string path;
    if (!CreateUserDataSubfolder(platform::kSaveDataFolderName) || !EditDataPath(path)) return {};
    std::error_code copied;
    std::filesystem::copy_file(std::filesystem::path(platform::ExecutableFolder()) / "demo_save" / "editdata.zrl", path,
                               std::filesystem::copy_options::overwrite_existing, copied);
    return copied ? std::string() : path;
}

// The top window's registered-officer command, or its back; the menu's command n, or its back
// (n < 0). Not ready while the window is not shown.
inline SEditorPagesClick EditorTopClick(bool back) {
    if (const CBushouEditWin* top = FindEditorShown<CBushouEditWin>(); top != nullptr)
        return {top, back ? static_cast<const CCmnControl*>(&top->back) : &top->commands[1]};
    return {};
}
inline SEditorPagesClick EditorMenuClick(int command) {
    if (const auto* menu = FindEditorShown<CRegistrationBushouEditMenuWin>(); menu != nullptr)
        return {menu, command < 0 ? static_cast<const CCmnControl*>(&menu->back)
                                  : &menu->commands[static_cast<std::size_t>(command)]};
    return {};
}

struct SEditorPagesScript {
    EditorPagesStep step = EditorPagesStep::TopOfficers;
    int officer = -1;  // the officer chosen in the edit list
    int spouse = -1;   // his spouse as the list showed him

    [[nodiscard]] bool Finished() const { return step == EditorPagesStep::Done; }

    // The click the shown windows call for now; not ready while the step's window is not up.
    [[nodiscard]] SEditorPagesClick Next() const {
        using S = EditorPagesStep;
        switch (step) {
            case S::TopOfficers:
            case S::TopBack: return EditorTopClick(step == S::TopBack);
            case S::MenuEdit: return EditorMenuClick(1);
            case S::MenuBack: return EditorMenuClick(-1);
            case S::ListOfficer:
            case S::ListLeave: return ListClick();
            case S::MainPersonal:
            case S::MainAbility:
            case S::MainKinTab:
            case S::MainBlood:
            case S::MainRegister: return MainClick();
            case S::PersonStep:
            case S::PersonOk:
                if (const auto* page = FindEditorShown<CBushouPersonEditWin>(); page != nullptr)
                    return {page, step == S::PersonOk ? static_cast<const CCmnControl*>(&page->ok) : &page->rows[1].right};
                return {};
            case S::AbilityStep:
            case S::AbilityOk:
                if (const auto* page = FindEditorShown<CBushouParamEditWin>(); page != nullptr)
                    return {page, step == S::AbilityOk ? static_cast<const CCmnControl*>(&page->ok) : &page->rights[0]};
                return {};
            case S::BloodClear:
            case S::BloodOk:
                if (const auto* page = FindEditorShown<CBushouKetsuenEditWin>(); page != nullptr)
                    return {page, step == S::BloodOk ? static_cast<const CCmnControl*>(&page->ok) : &page->clears[2]};
                return {};
            case S::Done: return {};
        }
        return {};
    }

    // The click was made: on to the next step (the officer noted from the list).
    void Taken(const SEditorPagesClick& click) {
        if (step == EditorPagesStep::ListOfficer)
            if (const auto* list = FindEditorShown<CIchiranEntryBushouList>(); list != nullptr)
                for (std::size_t n = 0; n < list->lineObjects.size(); ++n)
                    if (&list->lineObjects[n] == click.control) {
                        officer = list->lineObjects[n].row.record->id;
                        spouse = list->lineObjects[n].row.record->spouseId;
                    }
        step = static_cast<EditorPagesStep>(static_cast<int>(step) + 1);
    }

    // The page's row that the step changes and probes: the voice type's, the first ability's, the
    // spouse's; null for the other steps.
    [[nodiscard]] static const CCmnControl* ProbedRow(EditorPagesStep at) {
        using S = EditorPagesStep;
        if (at == S::PersonStep || at == S::PersonOk)
            if (const auto* page = FindEditorShown<CBushouPersonEditWin>(); page != nullptr) return &page->rows[1];
        if (at == S::AbilityStep || at == S::AbilityOk)
            if (const auto* page = FindEditorShown<CBushouParamEditWin>(); page != nullptr) return &page->values[0];
        if (at == S::BloodClear || at == S::BloodOk)
            if (const auto* page = FindEditorShown<CBushouKetsuenEditWin>(); page != nullptr) return &page->names[2];
        return nullptr;
    }

private:
    [[nodiscard]] SEditorPagesClick ListClick() const {
        const auto* list = FindEditorShown<CIchiranEntryBushouList>();
        if (list == nullptr || list->mode != kIchiranModeSingle) return {};
        if (step == EditorPagesStep::ListLeave) return {list, nullptr, true};
        for (const auto& line : list->lineObjects)
            if (line.IsVisible() && line.row.record != nullptr && line.row.record->spouseId >= 0) return {list, &line};
        return {};
    }
    [[nodiscard]] SEditorPagesClick MainClick() const {
        const auto* main = FindEditorShown<CRegistrationBushouEditMainWin>();
        if (main == nullptr) return {};
        const CCmnControl* control = nullptr;
        switch (step) {
            case EditorPagesStep::MainPersonal: control = &main->basePage.buttons[2]; break;
            case EditorPagesStep::MainAbility: control = &main->basePage.buttons[4]; break;
            case EditorPagesStep::MainKinTab: control = &main->tabStrip.tabs[1]; break;
            case EditorPagesStep::MainBlood: control = &main->kinPage.buttons[1]; break;
            default: control = &main->registerButton; break;
        }
        if (!control->IsVisible() || !control->IsEnabled()) return {};
        return {main, control};
    }
};

// What the script leaves in the edit data: the chosen officer's voice type (kept in the birthplace
// field), first ability and spouse, his former spouse's, and a digest of the whole file (FNV-1a
// over its bytes).
inline std::string DescribeEditorPagesResult(const CEntryBushou& officer, const CEntryBushou& spouse,
                                             const std::string& fileBytes) {
    std::uint64_t digest = 1469598103934665603ull;
    for (const char c : fileBytes) digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hex[17];
    for (int n = 0; n < 16; ++n) hex[n] = "0123456789abcdef"[(digest >> (60 - 4 * n)) & 0xFu];
    hex[16] = '\0';
    return "officer " + std::to_string(officer.id) + " voice " + std::to_string(officer.birthplace) + " ability " +
           std::to_string(officer.ability[0]) + " spouse " + std::to_string(officer.spouseId) + "\nofficer " +
           std::to_string(spouse.id) + " spouse " + std::to_string(spouse.spouseId) + "\nedit data " +
           std::to_string(fileBytes.size()) + " bytes, digest " + hex + "\n";
}

}  // namespace zorel::test

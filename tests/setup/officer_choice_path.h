// The way a player takes from a new game's set-up to the officer he plays, through the real
// officer list: the player selection's button of the officers of kinds 0 to 3, the list that
// opens (its rows noted), a click on its second column's header (the rows noted again), and a
// click on the first line; the set-up's confirmation notes the officer and ends the run. The
// headless flow test and the scene on the screen walk it alike, each with its own mouse, and
// must see the same rows and the same officer: both hold what they saw against one golden file.
#pragma once

#include <string>
#include <vector>

#include "app/frame_services.h"
#include "lists/bushou_list.h"
#include "setup/new_game_setup.h"
#include "setup/player_sel_dlg.h"
#include "setup/setup_flow.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

class OfficerChoicePath {
public:
    enum Step { kSelection, kList, kSorted, kChosen };

    OfficerChoicePath() {
        script.scenario = [] { return GetSetupScenario(); };
        script.entries = [] { return true; };
        script.options = [](int) { return true; };
        script.confirm = [this](int, int officer) {
            chosen = officer;
            frame_services::RequestQuit();
            return false;
        };
        script.inlineJobs = true;
    }

    // The officer list standing open and settled; null while none is.
    static CIchiranBushouList* OpenList() {
        const CWindowLayerSet& layers = GetWindowLayers();
        for (CCmnControl* control : layers.Layer(kIchiranWindowLayer)) {
            auto* list = dynamic_cast<CIchiranBushouList*>(control);
            if (list == nullptr || !list->IsVisible()) continue;
            const CAnimeWindowState* state = list->GetAnimeState();
            if (state != nullptr && state->IsAnimationRunning()) return nullptr;
            return list;
        }
        return nullptr;
    }

    // The control to click next, once the screen stands ready for it; null to wait.
    const CCmnControl* Next() {
        switch (step) {
            case kSelection: {
                const CCmnControl* button = SelectionButton();
                if (button == nullptr) return nullptr;
                step = kList;
                return button;
            }
            case kList: {
                CIchiranBushouList* list = OpenList();
                if (list == nullptr) return nullptr;
                opened = RowIds(*list);
                for (const CIchiranBushouListLine& line : list->lineObjects)
                    if (line.row.record != nullptr && line.IsVisible()) ++lines;
                step = kSorted;
                return &list->columnButtons[1];
            }
            case kSorted: {
                CIchiranBushouList* list = OpenList();
                if (list == nullptr || list->sortColumn == kBushouListNoSort) return nullptr;
                sortColumn = list->sortColumn;
                sorted = RowIds(*list);
                first = list->lineObjects[0].row.record != nullptr ? list->lineObjects[0].row.record->id : -1;
                step = kChosen;
                return &list->lineObjects[0];
            }
            default: return nullptr;
        }
    }

    // What the walk saw, as the golden file both walks are held against holds it
    // (tests/setup/officer_choice_golden.txt).
    [[nodiscard]] std::string Seen() const {
        std::string text = "lines " + std::to_string(lines) + "\nopened";
        for (const int id : opened) text += " " + std::to_string(id);
        text += "\nsorted by column " + std::to_string(sortColumn);
        for (const int id : sorted) text += " " + std::to_string(id);
        text += "\nchosen " + std::to_string(chosen) + "\n";
        return text;
    }
    static constexpr const char* kGolden = "tests/setup/officer_choice_golden.txt";

    NewGameSetupScript script;
    Step step = kSelection;
    std::vector<int> opened;  // the rows' officers as the list opened
    std::vector<int> sorted;  // after the header's click
    int lines = 0;            // lines showing an officer as it opened
    int sortColumn = -1;
    int first = -1;   // the first line's officer after the sort
    int chosen = -1;  // the officer the set-up's confirmation was given

private:
    static const CCmnControl* SelectionButton() {
        const CWindowLayerSet& layers = GetWindowLayers();
        for (int layer = 0; layer < kWindowLayerCount; ++layer) {
            for (CCmnControl* control : layers.Layer(layer)) {
                auto* dialog = dynamic_cast<CPlayerSelDlg*>(control);
                if (dialog == nullptr || !dialog->IsVisible() || dialog->mode != 0) continue;
                const CCmnControl& button = dialog->mainButtons[1];
                return button.IsVisible() && button.IsEnabled() ? &button : nullptr;
            }
        }
        return nullptr;
    }
    static std::vector<int> RowIds(const CIchiranBushouList& list) {
        std::vector<int> ids;
        for (const auto& row : list.rows) ids.push_back(row.record != nullptr ? row.record->id : -1);
        return ids;
    }
};

}  // namespace zorel::test

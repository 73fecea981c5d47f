// What a player does to send the demo's registered officers out to files and read them back, one
// click at a time: from the top window to the registered officers' menu; its export, where the
// first three rows of the list are ticked, OK, yes to the question and OK to the count told; its
// import, whose list of the files read is noted and left with cancel; and back out. The scene on a
// real window plays these clicks and its headless twin this script; both must write the same files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "lists/entry_list.h"
#include "tests/editor/editor_pages_script.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {

enum class EditorFilesStep {
    TopOfficers,
    MenuExport,
    TickFirst,
    TickSecond,
    TickThird,
    ExportOk,
    ExportYes,
    ExportTold,
    MenuImport,
    ImportLeave,
    MenuBack,
    TopBack,
    Done,
};

struct SEditorFilesScript {
    EditorFilesStep step = EditorFilesStep::TopOfficers;
    std::vector<std::string> imported;  // the import list's names (family and given), in its order

    [[nodiscard]] bool Finished() const { return step == EditorFilesStep::Done; }

    [[nodiscard]] SEditorPagesClick Next() const {
        using S = EditorFilesStep;
        switch (step) {
            case S::TopOfficers:
            case S::TopBack: return EditorTopClick(step == S::TopBack);
            case S::MenuExport: return EditorMenuClick(4);
            case S::MenuImport: return EditorMenuClick(5);
            case S::MenuBack: return EditorMenuClick(-1);
            case S::TickFirst:
            case S::TickSecond:
            case S::TickThird:
            case S::ExportOk:
            case S::ImportLeave: {
                const auto* list = FindEditorShown<CIchiranEntryBushouList>();
                if (list == nullptr || list->mode != kIchiranModeCheck) return {};
                if (step == S::ExportOk) return {list, &list->okButtons.buttons[0]};
                if (step == S::ImportLeave) return {list, &list->okButtons.buttons[1]};
                const auto n = static_cast<std::size_t>(static_cast<int>(step) - static_cast<int>(S::TickFirst));
                return {list, &list->lineObjects[n]};
            }
            case S::ExportYes:
                if (const auto* box = FindEditorShown<CCmnYesNoWinBase>(); box != nullptr && box->IsActive())
                    return {box, &box->yesButton};
                return {};
            case S::ExportTold:
                if (const auto* box = FindEditorShown<CCmnConfirmWinBase>(); box != nullptr && box->IsActive())
                    return {box, &box->okButton};
                return {};
            case S::Done: return {};
        }
        return {};
    }

    void Taken(const SEditorPagesClick& /*click*/) {
        if (step == EditorFilesStep::ImportLeave)
            if (const auto* list = FindEditorShown<CIchiranEntryBushouList>(); list != nullptr)
                for (const auto& row : list->rows) imported.emplace_back(std::string(row.record->familyName) + row.record->givenName);
        step = static_cast<EditorFilesStep>(static_cast<int>(step) + 1);
    }
};

// The files of a folder in name order, each with its size and a digest of its bytes (FNV-1a).
inline std::string DescribeEditorFolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& name : names) {
        std::ifstream file(std::filesystem::path(folder) / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        std::uint64_t digest = 1469598103934665603ull;
        for (const char c : bytes.str()) digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        std::ostringstream line;
        line << name << " " << bytes.str().size() << " bytes, digest " << std::hex << digest << "\n";
        out += line.str();
    }
    return out;
}

}  // namespace zorel::test

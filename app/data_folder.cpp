/*
 * Looks on disk for the data folder, the program's own folder first and then the installed one,
 * and falls back to the first.
 */
#include "app/data_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/process.h"

std::string DataFolderFor(const std::string& programFolder) {
    const std::string beside = programFolder.empty() ? std::string(".") : programFolder;
    // Passing this makes a failed lookup count as not found instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::path(beside) / "DATA0.ZRL", error)) return beside;
    const std::filesystem::path installed =
        (std::filesystem::path(beside) / InstalledDataFolderFromPrograms()).lexically_normal();
    if (std::filesystem::is_directory(installed, error)) return installed.string();
    return beside;
}

std::string DefaultDataFolder() { return DataFolderFor(platform::ExecutableFolder()); }

/*
 * Takes the archive's place from a compile-time path and checks both data files before touching
 * the target, so a missing build leaves the target folder as it was.
 */
#include "tests/support/demo_archive.h"

#include <filesystem>
#include <system_error>

namespace zorel::test {

const std::string& BuiltDemoArchiveFolder() {
    static const std::string folder = ZOREL_DEMO_ARCHIVE_FOLDER;
    return folder;
}

bool CopyDemoArchive(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    const fs::path from(BuiltDemoArchiveFolder());
    std::error_code code;
    if (!fs::is_regular_file(from / "DATA0.ZRL", code) || !fs::is_regular_file(from / "DATA1.ZRL", code)) {
        if (error != nullptr) *error = "no demo archive was built in " + from.string();
        return false;
    }
    fs::create_directories(folder, code);
    if (!code) {
        fs::copy(from, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, code);
    }
    // Holds the failure of either step: when create_directories fails the copy is skipped, so its
    // reason is not overwritten; files copied before a failure stay.
    if (code) {
        if (error != nullptr) *error = "cannot copy the demo archive into " + folder + ": " + code.message();
        return false;
    }
    return true;
}

}  // namespace zorel::test

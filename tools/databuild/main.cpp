// zorel_databuild: writes the demo data set (the archive, the "res" folder and the stream files
// in "sound", the music files in "bgm", and in "demo_save" the officer editor's data file with the
// demo's registered officers, to be copied into a user's save folder) from the sources kept in
// the repository's demo/ folder; and the game's icon for the desktop, "zorel.png".
//
//   zorel_databuild --demo <source folder> --out <folder of the game's executable>
//                   [--archive-from <folder>]
//
// With --archive-from the archive (its two files and the "res" folder) is copied from a folder
// where the same sources' archive was written already (the tests' copy of it), instead of being
// built a second time.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/file.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/demo_films.h"
#include "tools/databuild/edit_data_writer.h"
#include "tools/databuild/game_icon.h"
#include "tools/databuild/system_data_writer.h"
#include "tools/databuild/entry_file_writer.h"
#include "tools/databuild/stream_manifest.h"
#include "tools/databuild/track_table.h"

namespace {

// Copies an archive written by BuildDemoArchive into the output folder, over what is there.
bool CopyArchive(const std::string& from, const std::string& to, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code code;
    if (!fs::is_regular_file(fs::path(from) / "DATA0.ZRL", code) ||
        !fs::is_regular_file(fs::path(from) / "DATA1.ZRL", code)) {
        *error = "no archive was written in " + from;
        return false;
    }
    fs::create_directories(to, code);
    if (!code) fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, code);
    if (code) {
        *error = "cannot copy the archive from " + from + " into " + to + ": " + code.message();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string demo;
    std::string out;
    std::string archiveFrom;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--demo") == 0 && i + 1 < argc) {
            demo = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--archive-from") == 0 && i + 1 < argc) {
            archiveFrom = argv[++i];
        } else {
            std::fprintf(stderr, "usage: zorel_databuild --demo <folder> --out <folder> [--archive-from <folder>]\n");
            return 2;
        }
    }
    if (demo.empty() || out.empty()) {
        std::fprintf(stderr, "usage: zorel_databuild --demo <folder> --out <folder> [--archive-from <folder>]\n");
        return 2;
    }
    if (!platform::FolderExists(demo)) {
        std::fprintf(stderr, "zorel_databuild: no demo sources at %s\n", demo.c_str());
        return 1;
    }
    std::string error;
    const bool archived = archiveFrom.empty() ? databuild::BuildDemoArchive(demo, out, &error)
                                              : CopyArchive(archiveFrom, out, &error);
    if (!archived || !databuild::BuildDemoStreams(demo, out, &error) ||
        !databuild::BuildDemoMusic(demo, out, &error) || !databuild::BuildDemoFilms(demo, out, &error) ||
        !databuild::BuildDemoEditData(demo, out, &error) || !databuild::BuildDemoEntryFiles(demo, out, &error) ||
        !databuild::BuildDemoSystemData(demo, out, &error) || !databuild::BuildGameIcon(out, &error)) {
        std::fprintf(stderr, "zorel_databuild: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// zorel_databuild: writes the demo data set (the archive, the "res" folder and the stream files
// in "sound", the music files in "bgm", and in "demo_save" the officer editor's data file with the
// demo's registered officers, to be copied into a user's save folder) from the sources kept in
// the repository's demo/ folder.
//
//   zorel_databuild --demo <source folder> --out <folder of the game's executable>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/demo_films.h"
#include "tools/databuild/edit_data_writer.h"
#include "tools/databuild/system_data_writer.h"
#include "tools/databuild/entry_file_writer.h"
#include "tools/databuild/stream_manifest.h"
#include "tools/databuild/track_table.h"

int main(int argc, char** argv) {
    std::string demo;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--demo") == 0 && i + 1 < argc) {
            demo = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: zorel_databuild --demo <folder> --out <folder>\n");
            return 2;
        }
    }
    if (demo.empty() || out.empty()) {
        std::fprintf(stderr, "usage: zorel_databuild --demo <folder> --out <folder>\n");
        return 2;
    }
    if (!platform::FolderExists(demo)) {
        std::fprintf(stderr, "zorel_databuild: no demo sources at %s\n", demo.c_str());
        return 1;
    }
    std::string error;
    if (!databuild::BuildDemoArchive(demo, out, &error) || !databuild::BuildDemoStreams(demo, out, &error) ||
        !databuild::BuildDemoMusic(demo, out, &error) || !databuild::BuildDemoFilms(demo, out, &error) ||
        !databuild::BuildDemoEditData(demo, out, &error) || !databuild::BuildDemoEntryFiles(demo, out, &error) ||
        !databuild::BuildDemoSystemData(demo, out, &error)) {
        std::fprintf(stderr, "zorel_databuild: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

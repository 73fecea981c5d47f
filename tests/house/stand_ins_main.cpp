// zorel_stand_ins ROOT: lists every file below ROOT named as a stand-in and every line of the
// game's sources and build files that says it stands in for code to come. Exits 0 when there is
// none, 1 when there is any, 2 when ROOT cannot be checked.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tests/house/stand_ins.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorel_stand_ins ROOT\n");
        return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(argv[1], error)) {
        std::fprintf(stderr, "stand-ins: %s is not a folder\n", argv[1]);
        return 2;
    }
    try {
        const auto found = house::CheckStandIns(argv[1]);
        for (const house::StandInFinding& f : found) {
            if (f.line == 0) {
                std::printf("%s: named as a stand-in\n", f.file.c_str());
            } else {
                std::printf("%s:%d: %s\n", f.file.c_str(), f.line, f.text.c_str());
            }
        }
        if (!found.empty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "stand-ins: %zu files or lines stand in for code to come\n", found.size());
            return 1;
        }
        std::printf("stand-ins: no file is named or says it is a stand-in\n");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stand-ins: %s\n", e.what());
        return 2;
    }
}

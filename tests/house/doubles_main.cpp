// zorel_doubles ROOT: lists every function or class that a stand-in below ROOT defines and a real
// file defines as well. Exits 0 when there is none, 1 when there is any, 2 when ROOT cannot be checked.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tests/house/doubles.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorel_doubles ROOT\n");
        return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(argv[1], error)) {
        std::fprintf(stderr, "doubles: %s is not a folder\n", argv[1]);
        return 2;
    }
    try {
        const auto doubles = house::CheckDoubles(argv[1]);
        for (const house::DoubleDefinition& d : doubles) {
            std::printf("%s: defined by the stand-in %s and by %s\n", d.name.c_str(), d.standIn.c_str(), d.real.c_str());
        }
        if (!doubles.empty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "doubles: %zu names defined by a stand-in and a real file\n", doubles.size());
            return 1;
        }
        std::printf("doubles: no stand-in defines a name a real file defines\n");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "doubles: %s\n", e.what());
        return 2;
    }
}

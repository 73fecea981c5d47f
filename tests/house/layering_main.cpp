// zorel_layering ROOT: lists every include below ROOT that crosses the folder layering.
// Exits 0 when there is none, 1 when there is any, 2 when ROOT cannot be checked.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tests/house/layering.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorel_layering ROOT\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        std::fprintf(stderr, "layering: %s is not a folder\n", argv[1]);
        return 2;
    }
    try {
        const auto violations = house::CheckLayering(root);
        for (const house::LayeringViolation& v : violations) {
            std::printf("%s:%d: %s: %s\n", v.file.c_str(), v.line, v.rule.c_str(), v.include.c_str());
        }
        if (!violations.empty()) {
            std::fprintf(stderr, "layering: %zu violations\n", violations.size());
            return 1;
        }
        std::printf("layering: %zu files checked, no violations\n", house::ListSourceFiles(root).size());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "layering: %s\n", e.what());
        return 2;
    }
}

// Writes the demo archive that the tests copy: the builder's archive alone, from the checkout's
// demo sources.
//   zorel_test_archive <out folder>
#include <cstdio>
#include <string>

#include "tests/support/demo_folder.h"
#include "tools/databuild/archive_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorel_test_archive <out folder>\n");
        return 2;
    }
    std::string error;
    if (!databuild::BuildDemoArchive(zorel::test::DemoFolder(), argv[1], &error)) {
        std::fprintf(stderr, "zorel_test_archive: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

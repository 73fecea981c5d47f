/*
 * Keeps the compile-time path in one string, built on first call.
 */
#include "tests/support/demo_folder.h"

namespace zorel::test {

const std::string& DemoFolder() {
    static const std::string folder = ZOREL_DEMO_FOLDER;
    return folder;
}

}  // namespace zorel::test

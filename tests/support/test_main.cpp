#include <gtest/gtest.h>

namespace zorel::test {
void InstallTestFolderListener();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zorel::test::InstallTestFolderListener();
    return RUN_ALL_TESTS();
}

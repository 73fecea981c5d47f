// Opening a web page: the opener is found only in absolute PATH folders, and it gets the address
// as its one argument, never through a shell, so an address with shell syntax runs nothing else.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/web_page.h"
#include "tests/support/test_env.h"

namespace {

class WebPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "";
    }
    void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

    // An opener that writes each of its arguments on a line of the pipe args beside itself.
    static std::string PutOpener(const std::string& folder) {
        const std::string out = zorel::test::TestPath(folder + "/args");
        const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "'\n";
        const std::string path = zorel::test::WriteTestFile(folder + "/xdg-open", script);
        EXPECT_EQ(chmod(path.c_str(), 0755), 0);
        (void)unlink(out.c_str());
        EXPECT_EQ(mkfifo(out.c_str(), 0600), 0);
        return path;
    }
    // What the opener wrote, read from its own process's end of the pipe: the read waits for it
    // to open the pipe and ends when it closes it.
    static std::string ReadArgs(const std::string& folder) {
        std::ifstream in(zorel::test::TestPath(folder + "/args"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string savedPath_;
};

TEST_F(WebPageTest, TheOpenerIsFoundOnlyInAbsoluteFolders) {
    const std::string opener = PutOpener("bin");
    (void)zorel::test::WriteTestFile("plain/xdg-open", "not a program");
    const std::string plain = zorel::test::TestPath("plain");
    setenv("PATH", (std::string("relative:") + plain + "::" + zorel::test::TestPath("bin")).c_str(), 1);
    EXPECT_EQ(platform::FindWebPageOpener(), opener) << "a file that cannot run is passed over";
    setenv("PATH", plain.c_str(), 1);
    EXPECT_EQ(platform::FindWebPageOpener(), "");
    setenv("PATH", "", 1);
    EXPECT_EQ(platform::FindWebPageOpener(), "");
}

TEST_F(WebPageTest, TheAddressIsOneArgumentAndNoShellSeesIt) {
    const std::string opener = PutOpener("bin");
    setenv("PATH", zorel::test::TestPath("bin").c_str(), 1);
    const std::string address = "https://example.org/a b;touch " + zorel::test::TestPath("bin/ran") + " $(id)";
    ASSERT_TRUE(platform::OpenWebPage(address.c_str()));
    EXPECT_EQ(ReadArgs("bin"), address + "\n");
    struct stat info {};
    EXPECT_NE(stat(zorel::test::TestPath("bin/ran").c_str(), &info), 0);
    EXPECT_FALSE(platform::SpawnWebPageOpener(opener, ""));
    EXPECT_FALSE(platform::SpawnWebPageOpener(zorel::test::TestPath("bin/missing"), "https://example.org/"));
}

}  // namespace

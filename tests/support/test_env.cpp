#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zorel::test {
namespace {

std::string g_root;

void SetEnv(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

#ifndef ZOREL_TEST_CACHE_FOLDER
#error "ZOREL_TEST_CACHE_FOLDER names the build's cache folder of the tests"
#endif

// Gives every test its own HOME and XDG folders, so no test sees another's files. The cache
// folder alone is the build's, shared by its tests: the game keeps nothing there, and the system's
// libraries keep what they make once for many runs (the software renderer's compiled shaders, a
// second or more of every scene test that starts without them).
class TestFolderListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/zorel-test-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "cannot make a test folder under %s\n", pattern.c_str());
            std::abort();
        }
        g_root = pattern;
        // The test keeps a cache folder of its own as ever (tests count the folder's entries),
        // though XDG_CACHE_HOME names the build's.
        for (const char* sub : {"home", "config", "runtime", "data", "cache"}) {
            std::filesystem::create_directories(g_root + "/" + sub);
        }
        ::chmod((g_root + "/runtime").c_str(), 0700);
        SetEnv("HOME", g_root + "/home");
        SetEnv("XDG_CONFIG_HOME", g_root + "/config");
        SetEnv("XDG_RUNTIME_DIR", g_root + "/runtime");
        SetEnv("XDG_DATA_HOME", g_root + "/data");
        std::error_code ignored;
        std::filesystem::create_directories(ZOREL_TEST_CACHE_FOLDER, ignored);
        SetEnv("XDG_CACHE_HOME", ZOREL_TEST_CACHE_FOLDER);
        ::unsetenv("XDG_DOCUMENTS_DIR");
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::error_code ignored;
        std::filesystem::remove_all(g_root, ignored);
        g_root.clear();
    }
};

}  // namespace

const std::string& TestRoot() { return g_root; }

std::string TestPath(const std::string& relative) { return g_root + "/" + relative; }

std::string WriteTestFile(const std::string& relative, const std::string& bytes) {
    const std::string path = TestPath(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void InstallTestFolderListener() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestFolderListener);
}

}  // namespace zorel::test

/*
 * Gives the process a private environment and offers small helpers for files, heap checks and
 * input words. InitFuzzProcess makes the temporary user folders first, so that the system block
 * and game heap are set up with HOME and the XDG variables already redirected. The folder's path
 * is kept in g_root, which FuzzRoot hands out and RemoveRoot deletes at exit.
 */
#include "fuzz/support/fuzz_env.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"

namespace zorel::fuzz {
namespace {

std::string g_root;
bool g_initialised = false;

void RemoveRoot() {
    std::error_code ignored;
    // The overload with an error code is used because an exception leaving an exit handler would
    // terminate the process.
    if (!g_root.empty()) std::filesystem::remove_all(g_root, ignored);
}

void MakeUserFolders() {
    const char* tmp = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored: "work" gives a folder under /tmp. mkdtemp then replaces the
    // six X characters in place, so the string has to be writable.
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/zorel-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a folder under %s\n", pattern.c_str());
        std::abort();
    }
    g_root = pattern;
    for (const char* sub : {"home", "config", "runtime", "data", "cache"}) {
        std::filesystem::create_directories(g_root + "/" + sub);
    }
    ::chmod((g_root + "/runtime").c_str(), 0700);
    ::setenv("HOME", (g_root + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_root + "/config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (g_root + "/runtime").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (g_root + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (g_root + "/cache").c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    // Exit handlers run on a normal exit; after an abort the folder stays.
    std::atexit(RemoveRoot);
}

}  // namespace

void InitFuzzProcess(const FuzzProcessOptions& options) {
    // The first call decides the set-up; options passed by later calls have no effect.
    if (g_initialised) return;
    g_initialised = true;
    MakeUserFolders();
    if (options.systemBlock != 0) {
        // Both blocks live as long as the process.
        void* block = std::aligned_alloc(64, options.systemBlock);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        ZOREL_FUZZ_CHECK(block != nullptr && vhgl::CreateSystem(block, options.systemBlock, &params) != nullptr);
    }
    if (options.gameHeap != 0) {
        void* region = std::aligned_alloc(4096, options.gameHeap);
        ZOREL_FUZZ_CHECK(region != nullptr && GetGameHeap().Init(region, options.gameHeap));
    }
    if (options.dataArchiveFolder) SetDataArchiveFolder(DemoDataFolder());
}

const std::string& DemoDataFolder() {
    // Worked out once, on the first call, so the variable has to be set before that. An empty
    // value counts as unset; the fallback is the folder of the running program, or "." if its link
    // cannot be read.
    static const std::string folder = [] {
        if (const char* set = std::getenv("ZOREL_FUZZ_DATA"); set != nullptr && set[0] != '\0') {
            return std::string(set);
        }
        std::error_code error;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::string(".") : self.parent_path().string();
    }();
    return folder;
}

const std::string& FuzzRoot() { return g_root; }

// An unreadable file and an empty one both give an empty vector.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

GameHeapMark::GameHeapMark() : freeBytes_(GetGameHeap().FreeBytes()) {}

// Compares for equality, so memory still held since the mark and memory released beyond it both
// fail.
void GameHeapMark::Check() const { ZOREL_FUZZ_CHECK(GetGameHeap().FreeBytes() == freeBytes_); }

// Reads low byte first and takes bytes past the end as zero: with the bytes 11 22, at 0 gives
// 0x2211 and at 1 gives 0x22. Short inputs therefore need no check by the caller.
std::uint32_t InputWord(const std::uint8_t* data, std::size_t size, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (at + i < size) word |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
    }
    return word;
}

}  // namespace zorel::fuzz

// What the fuzz targets share: a process set up as the game runs (its own user folders, the
// graphics library's system object, the game heap, the data archive's folder) and the checks that
// an input left nothing behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorel::fuzz {

struct FuzzProcessOptions {
    std::size_t systemBlock = 16u << 20;  // the graphics library's system object and its heap
    std::size_t gameHeap = 64u << 20;     // 0: no game heap
    bool dataArchiveFolder = true;        // point the data archive at the demo data
};

// Once per process: HOME and the XDG folders inside a fresh temporary folder (removed at exit),
// the system object and the game heap as asked. Later calls do nothing.
void InitFuzzProcess(const FuzzProcessOptions& options = {});

// The demo data set: $ZOREL_FUZZ_DATA when set, else the folder of the running program (the
// build writes the demo data beside its programs).
[[nodiscard]] const std::string& DemoDataFolder();

// The temporary folder InitFuzzProcess made.
[[nodiscard]] const std::string& FuzzRoot();

// Reads a whole file; empty when it cannot be read.
[[nodiscard]] std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// Notes the game heap's free bytes at construction; Check aborts when they differ afterwards.
class GameHeapMark {
public:
    GameHeapMark();
    void Check() const;

private:
    std::size_t freeBytes_ = 0;
};

// Reads a little-endian word of the input at `at`, 0 beyond its end; for targets that split an
// input into parts.
[[nodiscard]] std::uint32_t InputWord(const std::uint8_t* data, std::size_t size, std::size_t at);

}  // namespace zorel::fuzz

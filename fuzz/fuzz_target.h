// One fuzz target: a reader of outside data fed arbitrary bytes the way the game calls it. A
// target file states its entry with ZOREL_FUZZ_TARGET; built with the fuzzing engine
// (ZOREL_FUZZ_ENGINE) that is the program's entry, otherwise the target joins the replay
// program's table under its name, which is the file's name.
//
//   static void SetUp() { ... once per process ... }
//   static int Run(const std::uint8_t* data, std::size_t size) { ...; return 0; }
//   ZOREL_FUZZ_TARGET(zp_image, SetUp, Run)
//
// An entry leaves the process as it found it (the next input sees the same state) and returns 0.
// A fault the sanitizers cannot see (a refused load that changed the game, memory kept) is
// reported with ZOREL_FUZZ_CHECK, which ends the process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorel::fuzz {

using FuzzSetUp = void (*)();
using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
    const char* name = nullptr;
    FuzzSetUp setUp = nullptr;  // may be null
    FuzzEntry entry = nullptr;
};

// The replay program's table.
bool RegisterFuzzTarget(const FuzzTarget& target);
[[nodiscard]] const FuzzTarget* FindFuzzTarget(const char* name);
[[nodiscard]] std::size_t FuzzTargetCount();
[[nodiscard]] const FuzzTarget& FuzzTargetAt(std::size_t index);

// Prints what failed and where, then aborts.
[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);

}  // namespace zorel::fuzz

#define ZOREL_FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::zorel::fuzz::FuzzCheckFailed(#condition, __FILE__, __LINE__))

#if defined(ZOREL_FUZZ_ENGINE)
#define ZOREL_FUZZ_TARGET(name, setUp, entry)                                                \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                     \
        ::zorel::fuzz::FuzzSetUp zorel_set_up = (setUp);                                     \
        if (zorel_set_up != nullptr) zorel_set_up();                                         \
        return 0;                                                                            \
    }                                                                                        \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {      \
        return (entry)(data, size);                                                          \
    }
#else
#define ZOREL_FUZZ_TARGET(name, setUp, entry)                 \
    [[maybe_unused]] static const bool zorel_fuzz_target_##name = \
        ::zorel::fuzz::RegisterFuzzTarget({#name, (setUp), (entry)});
#endif

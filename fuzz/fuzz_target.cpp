/*
 * Keeps a process-wide list of targets that static initialisers can fill before main starts, then
 * serves lookups by name and by index.
 */
#include "fuzz/fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zorel::fuzz {
namespace {

std::vector<FuzzTarget>& Table() {
    // Built on the first call, so a registration from another file's static initialiser cannot
    // reach it before it is constructed.
    static std::vector<FuzzTarget> table;
    return table;
}

}  // namespace

bool RegisterFuzzTarget(const FuzzTarget& target) {
    Table().push_back(target);
    return true;
}

const FuzzTarget* FindFuzzTarget(const char* name) {
    for (const FuzzTarget& target : Table()) {
        if (std::strcmp(target.name, name) == 0) return &target;
    }
    return nullptr;
}

std::size_t FuzzTargetCount() { return Table().size(); }

const FuzzTarget& FuzzTargetAt(std::size_t index) { return Table().at(index); }

void FuzzCheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace zorel::fuzz

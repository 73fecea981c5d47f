// A built display-list buffer as text, for the golden files: the record counts, every record
// (front ones first, then the back ones from the end) and every vertex.
#pragma once

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/effect/effect_display_list.h"

namespace zorel::test {

inline std::string DumpListBuffer(const vhgl::S_EFFECT_LIST_BUFFER& buffer) {
    std::ostringstream run;
    run << "records " << buffer.records.total << " front " << buffer.records.front << " back " << buffer.records.back
        << " special " << buffer.records.special << " vertices " << buffer.vertexCount << "\n";
    char line[256];
    auto dumpRecord = [&](const char* side, const vhgl::S_EFFECT_DRAW_RECORD& r) {
        std::snprintf(line, sizeof line, "%s %08x %08x %08x type %3u alpha %3u flags %u mesh %d\n", side, r.word0,
                      r.word1, r.word2, r.commandType, r.alphaRef, r.flags, r.meshPlace != 0 ? 1 : 0);
        run << line;
    };
    for (std::uint32_t i = 0; i < buffer.records.front; ++i) dumpRecord("front", buffer.records.records[i]);
    for (std::uint32_t i = 0; i < buffer.records.back; ++i) {
        dumpRecord("back ", buffer.records.records[buffer.records.capacity - 1 - i]);
    }
    for (std::uint32_t v = 0; v < buffer.vertexCount; ++v) {
        vhgl::S_EFFECT_VERTEX x;
        std::memcpy(&x, buffer.vertices + v * sizeof x, sizeof x);
        std::snprintf(line, sizeof line, "v%02u %9.4f %9.4f %9.4f %9.4f %08x %08x %7.4f %7.4f\n", v, x.x, x.y, x.z,
                      x.w, x.colour0, x.colour1, x.u, x.v);
        run << line;
    }
    return run.str();
}

// The dump against the golden file at `path`; a differing dump is written beside it (.new).
inline void ExpectGolden(const std::string& dump, const std::string& path) {
    std::ifstream in(path);
    std::stringstream golden;
    golden << in.rdbuf();
    if (golden.str() != dump) {
        std::ofstream(path + ".new") << dump;
        ADD_FAILURE() << "the dump differs from " << path << "; the new one is beside it (.new)";
    }
}

}  // namespace zorel::test

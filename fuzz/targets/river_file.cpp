// The river file read from memory as the set-up job reads it (CStage::ReadRivers into the stage's
// river network), then written back: the write drops the empty groups and curves, and what it
// writes reads again and writes the same bytes. The points of every group are taken as the river
// renderer takes them.
//
// A refused file leaves the network empty, and every input ends with the network released and
// the curve heap given back.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/archive.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "stage/core/stage.h"
#include "stage/scenery/curve_web.h"

namespace {

void SetUp() {
    zorel::fuzz::FuzzProcessOptions options;
    options.dataArchiveFolder = false;
    zorel::fuzz::InitFuzzProcess(options);
}

// The network written into a buffer as large as the input (a compacted network never needs more).
std::string Written(CCurveWeb& network, std::size_t capacity) {
    std::string buffer(capacity, '\0');
    CArchive archive;
    ZOREL_FUZZ_CHECK(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(capacity), buffer.data()));
    ZOREL_FUZZ_CHECK(network.Load(archive));
    buffer.resize(archive.Position());
    return buffer;
}

void Explore(CRiverData& rivers, std::size_t size) {
    std::vector<std::array<float, 2>> xz;
    std::uint32_t groups = 0;
    for (std::uint32_t g = 0; g < rivers.groups.size(); ++g) {
        xz.clear();
        rivers.AppendGroupXZ(g, xz);
        ZOREL_FUZZ_CHECK(xz.size() == rivers.groups[g].pointCount);
        if (rivers.groups[g].pointCount > 0) ++groups;
    }
    const std::string once = Written(rivers, size + 8);
    // After the compaction the groups with points lead and every reference names one of them.
    for (std::uint32_t g = 0; g < rivers.groups.size(); ++g) ZOREL_FUZZ_CHECK((rivers.groups[g].pointCount > 0) == (g < groups));
    for (const SCurve& c : rivers.curves) {
        for (std::uint32_t r = 0; r < c.refCount; ++r) {
            const std::uint16_t group = c.refs[r] & kCurveRefGroupMask;
            ZOREL_FUZZ_CHECK(group < groups || group == kCurveRefGroupMask);
        }
    }
    CArchive again;
    ZOREL_FUZZ_CHECK(again.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(once.size()), once.data()));
    ZOREL_FUZZ_CHECK(rivers.Load(again) && again.Remaining() == 0);
    ZOREL_FUZZ_CHECK(Written(rivers, once.size()) == once);
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX / 2) return 0;
    CStage& stage = GetStage();
    CRiverData& rivers = stage.riverData;
    (void)rivers.Init(&stage.desc, CRiverData::kGroupCapacity, CRiverData::kCurveCapacity);
    static const std::uint8_t kEmpty = 0;
    if (stage.ReadRivers(size != 0 ? data : &kEmpty, static_cast<std::uint32_t>(size))) {
        Explore(rivers, size);
    } else {
        for (const SPointGroup& g : rivers.groups) ZOREL_FUZZ_CHECK(g.points == nullptr && g.pointCount == 0);
        for (const SCurve& c : rivers.curves) ZOREL_FUZZ_CHECK(c.refs == nullptr && c.refCount == 0);
    }
    rivers.Release();
    ZOREL_FUZZ_CHECK(CurveHeapUsers() == 0 && CurveHeapArrays() == 0);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(river_file, SetUp, Run)

// G1M models from the writer: a skinned box on two bones in each container version, with the
// geometry chunk in an early and a late version, and with every chunk of the simulated parts;
// and the demo archive's figure, whose cloth chunks hold a sheet, a ponytail, a Verlet cloth and
// a skinned strip with its "0WLB" chunk, with its weapon.
#include <array>
#include <string>
#include <utility>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/figure_set.h"
#include "tools/databuild/figure_source.h"
#include "tools/databuild/g1m_writer.h"
#include "tools/databuild/stage_models.h"

namespace {

using namespace databuild;

G1mFile Box(const std::string& version, const std::string& geometryVersion) {
    G1mSkeleton skeleton;
    skeleton.idMap = {0, 1};
    skeleton.groupTable = {1};
    skeleton.bones.resize(2);
    skeleton.bones[1].parent = 0;
    skeleton.bones[1].translation = {0.0f, 1.0f, 0.0f};
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    G1mGeometry g;
    g.version = geometryVersion;
    g.meshStates = {std::array<std::uint32_t, 16>{}};
    g.materials = {G1mMaterial{1, -1, {G1mTextureEntry{}}}};
    g.parameterSets = {{G1mParameter{"fBW", 0, 1, 1, std::string(4, '\0')}}};
    g.vertexBuffers = {G1mVertexBuffer{12, 0, std::string(96, '\0')}};
    g.layouts = {G1mLayout{{0}, {G1mElement{0, 0, 2, 0, 0, 0}}}};
    g.boneMaps = {{G1mBoneMapEntry{0, 0, 0}, G1mBoneMapEntry{1, 1, 1}}};
    g.indexBuffers = {G1mIndexBuffer{16, 0, {0, 1, 2, 2, 1, 3, 4, 5, 6}}};
    G1mSubmesh s;
    s.drawCalls = {G1mDrawCall{3, 0, 8, 0, 9}};
    g.submeshes = {s};
    G1mGroup group;
    group.bindingCountA = 1;
    group.bindings = {G1mBinding{"plain", 0, 0, 0, 0, {0}}};
    G1mGroup second = group;
    second.listWord = 1;
    g.groups = {group, second};
    G1mFile file;
    file.version = version;
    file.chunks = {SkeletonChunk(skeleton), MatrixChunk({identity, identity}), GeometryChunk(g)};
    return file;
}

G1mEntry Entry(std::size_t words, std::vector<std::uint32_t> first, const std::vector<std::size_t>& arrays) {
    first.resize(words, 0);
    G1mEntry e{first, {}};
    for (std::size_t n : arrays) e.arrays.emplace_back(n, '\x01');
    return e;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    auto add = [&](const std::string& label, const G1mFile& file) {
        const std::string bytes = WriteG1m(file);
        sink.Add(label, bytes.data(), bytes.size());
    };
    for (std::string_view v : kG1mVersions) add("box-" + std::string(v), Box(std::string(v), "4400"));
    add("box-geometry-0400", Box("6300", "0400"));
    add("box-geometry-1400", Box("6300", "1400"));
    G1mFile parts = Box("6300", "4400");
    std::array<float, 24> shape{};
    shape[4] = 1.0f;
    shape[8] = 2.0f;
    parts.chunks.push_back(WrappedChunk("ONUN", "3300", {G1mSubChunk{1, {Entry(25, {0, 1, 1, 1, 1, 1}, {16, 24, 48, 8, 4})}},
                                                          G1mSubChunk{2, {Entry(20, {0, 0, 1, 1}, {32, 4})}}}));
    parts.chunks.push_back(WrappedChunk("VNUN", "0100", {G1mSubChunk{1, {Entry(25, {0, 1, 1, 1}, {16, 24, 48, 4})}}}));
    parts.chunks.push_back(WrappedChunk("SNUN", "0100", {G1mSubChunk{1, {Entry(48, {0, 1, 5}, {16, 32, 4})}}}));
    parts.chunks.push_back(WrappedChunk("RIAH", "0100", {G1mSubChunk{1, {Entry(12, {0, 1, 1, 1}, {28, 4, 12})}}}));
    parts.chunks.push_back(WrappedChunk("RTXE", "0100", {G1mSubChunk{1, {G1mEntry{{}, {std::string(48, '\0')}}}}}));
    parts.chunks.push_back(CollisionChunk(1, {G1mColliderSet{1, {shape}}}));
    parts.chunks.push_back(RawChunk("XXXX", "0100", std::string(8, '\0')));
    add("box-with-parts", parts);
    for (const auto& [label, entry] : {std::pair{"demo-figure", kDemoFigureEntry}, std::pair{"demo-weapon", kDemoWeaponEntry}}) {
        const std::string bytes = zorel::fuzz::DemoArchiveEntry(entry);
        if (bytes.empty()) return false;
        sink.Add(label, bytes.data(), bytes.size());
    }
    // The unit figures' caped officer: its ponytail drives the cape's bones.
    {
        databuild::FigureSetModel officer;
        officer.shape = "officer";
        officer.colours = {0x3946bf, 0xe0b890, 0x7f7733};
        const std::string bytes = databuild::FigureSetModelG1m(officer);
        if (bytes.empty()) return false;
        sink.Add("figure-set-officer", bytes.data(), bytes.size());
    }
    // The map stage's flat-shaded models: faces of their own colour and normal.
    for (const char* kind : {"pagoda", "farm"}) {
        const std::string bytes = databuild::StageModelG1m(kind);
        if (bytes.empty()) return false;
        sink.Add(std::string("stage-") + kind, bytes.data(), bytes.size());
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(g1m_model, Write)

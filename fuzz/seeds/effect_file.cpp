// G1FX effect files: the demo data's effects (archive entry 1070, a pack of files) and files from
// the writer: several containers and effects, a data offset with a gap, no containers, and blocks
// with fades, warm-up and item lists, among them continuous emitters and burst items holding
// parameter records whose expression streams come from the builder's assembler, and elements of
// every built kind with operators of each shape and texture frames of each mode.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/element_writer.h"
#include "tools/databuild/emitter_writer.h"
#include "tools/databuild/fx_expression.h"
#include "tools/databuild/g1fx_writer.h"
#include "tools/databuild/motion_source.h"

namespace {

using databuild::G1fxContainer;
using databuild::G1fxEffect;
using databuild::G1fxFile;
using databuild::ParticleBlock;

constexpr int kEffectsEntry = 1070;

// Reads four bytes at any alignment through memcpy, in the machine's own byte order. A read that
// would pass the end gives 0 instead: in a string of 8 bytes, 4 is the last position that yields
// data. Write relies on this to see an unreadable, empty pack as a count of 0.
std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return 0;
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Serializes the block at the moment of the call, so its lists and fields must be complete by
// then; later changes to the block do not reach the returned effect.
G1fxEffect Particles(const ParticleBlock& block) {
    G1fxEffect effect;
    (void)databuild::WriteParticleBlock(block, &effect.block);
    return effect;
}

// Adds nothing when the writer refuses the file. The callers pass the false on, which ends the
// run.
bool Add(zorel::fuzz::SeedSink& sink, const std::string& label, const G1fxFile& file) {
    std::string bytes;
    if (!databuild::WriteG1fx(file, &bytes)) return false;
    sink.Add(label, bytes.data(), bytes.size());
    return true;
}

// A burst item: its size, a count of parameter records and a self-relative link to each, then the
// records one after the other.
bool RecordsItem(const std::vector<const char*>& texts, std::string* item) {
    // All records are assembled before any link is written, because each link depends on the
    // lengths of the records in front of its target.
    std::vector<std::vector<std::uint32_t>> records;
    for (const char* text : texts) {
        std::vector<std::uint32_t> record;
        std::string error;
        if (!databuild::AssembleParameterRecord(vhgl::ExprType::kScalar, 0, text, &record, &error)) return false;
        records.push_back(std::move(record));
    }
    // The first word is only a placeholder here; the size is known once the records and the
    // padding are in.
    std::vector<std::uint32_t> words = {0, static_cast<std::uint32_t>(records.size())};
    // Counted in words from the start of the item: the first record follows the two header words
    // and one link per record.
    std::size_t at = 2 + records.size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // words.size() is the index of the link about to be added, so the distance is measured
        // from the link itself. With records of 5 and 3 words, the first link is word 2 and holds
        // 4 * (4 - 2) = 8, and the second is word 3 and holds 4 * (9 - 3) = 24.
        words.push_back(static_cast<std::uint32_t>(4 * (at - words.size())));
        at += records[i].size();
    }
    for (const auto& record : records) words.insert(words.end(), record.begin(), record.end());
    // Keeps the item a multiple of eight bytes. This has to come before the size is stored, so
    // that the size counts the padding: 13 words become 14, and the size is 56.
    if (words.size() % 2 != 0) words.push_back(0);
    words[0] = static_cast<std::uint32_t>(4 * words.size());
    item->assign(reinterpret_cast<const char*>(words.data()), 4 * words.size());
    return true;
}

// Elements of kinds 0-2, 10 and 11: templates, attribute offsets, operators and frames.
bool AddElements(zorel::fuzz::SeedSink& sink) {
    using databuild::AnimatorBytes;
    using databuild::AnimatorOperator;
    std::vector<std::uint32_t> scalar, matrix;
    std::string error;
    if (!databuild::AssembleExpression(vhgl::ExprType::kScalar, "mulc(var 108, 2.0)", &scalar, &error) ||
        !databuild::AssembleExpression(vhgl::ExprType::kMatrix, "copy(data[0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0])",
                                       &matrix, &error)) {
        return false;
    }
    // In this block lists[0] takes continuous emitters, lists[1] burst emitters and lists[2]
    // elements. They refer to one another by position: targetElement counts in lists[2], children
    // count in lists[1].
    ParticleBlock block;
    // The order here fixes the positions in lists[2]: kind 0 is element 0, kind 2 is element 2. A
    // kind inserted before them would redirect the burst emitters below.
    for (std::uint32_t kind : {0u, 1u, 2u, 10u, 11u}) {
        databuild::ElementItem e;
        e.kind = kind;
        e.flags = 0x120;
        e.rows = kind >= 10 ? 0 : 2;
        // Kind 2 needs the longer template because its fields lie 0x30 further on: age at 0x9C
        // instead of 0x6C, life at 0x98 instead of 0x68. Those offsets would fall outside 0x80
        // bytes.
        e.particleTemplate.assign(kind == 2 ? 0xC0 : 0x80, '\0');
        e.particleTemplate[0x2A] = 23;
        e.particleTemplate[6] = 7;
        // Set before the operators are built, since one of them reads this offset back as its
        // target.
        e.attributes[39] = kind == 2 ? 0xA0 : 0x70;
        e.layerFlags = 0xB;
        // Kinds 10 and 11 stop at the template, attribute and flag settings above; they get no
        // operators, frames, program or volume test.
        if (kind < 10) {
            const std::int32_t age = kind == 2 ? 0x9C : 0x6C;
            const std::int32_t life = kind == 2 ? 0x98 : 0x68;
            e.operators = {
                AnimatorOperator(1, 0x34, age, life, 0, 0.0f, AnimatorBytes(0, {0, 1, 1, 2})),
                AnimatorOperator(11, 0x38, age, 0, 0x34, 1.0f, AnimatorBytes(4, {0, 1, 0.5f, 2, 1, 0, 3})),
                databuild::WrapperOperator(8, 0x33, AnimatorOperator(1, e.attributes[39], age, life, 0, 0.0f,
                                                                     AnimatorBytes(2, {0, 1, 1, -1}))),
                databuild::PulseOperator(15, 0x74 + (kind == 2 ? 0x30 : 0), age, 0, 1.0f, {{0.1f, 1}, {0.6f, 2}}),
                databuild::WrapperOperator(13, 0, databuild::ExpressionOperator(4, 0x3C, 0, scalar)),
                databuild::ExpressionOperator(20, 0x40, 2, matrix),
                databuild::FadedAlphaOperator(0x33),
            };
            // The first argument runs through 1, 2 and 3 for kinds 0, 1 and 2, so the loop covers
            // a different variant with each element.
            e.frames = databuild::TextureFrames(kind + 1, 2.0f, {{0, 0, 0.5f, 1}, {0.5f, 0, 1, 1}});
            e.attributes[6] = 0x50;
            e.attributes[57] = 0x7C;
            e.attributes[1] = 0x30;
            e.program = {{10, 3}, {11, 3}, {0, 9}, {1, 0}, {1, 12}, {17, 0}, {10, 3}};
            e.volumeTest = databuild::VolumeTestRecord(
                kind + 2, kind, {0x111, 0, 0, 0, 1}, databuild::kIdentity16,
                databuild::ShapeRecord(kind == 1 ? 1 : 0, databuild::kIdentity16, {0.5f, 4, -3, 3, 0, 3}));
        }
        std::string item;
        if (!databuild::WriteElementItem(e, &item)) return false;
        block.lists[2].push_back(item);
    }
    // Burst emitters into the first and third elements: one with every parameter and shape, one
    // placing its particles along a line.
    databuild::BurstEmitterItem full;
    full.targetElement = 0;
    full.flags = 0x13;
    full.count = "rand(2.5, 1.0)";
    full.frameRange = 3;
    full.velocityInheritance = 0.5f;
    // Fills the eleven fields from 64 to 104. Together with 52 and 60 and the shapes at 44, 48 and
    // 56, each four-byte step from 44 to 104 is set exactly once.
    for (std::uint32_t field = 64; field <= 104; field += 4) full.scalars[field] = "mul(var 32, lit 0.5)";
    full.scalars[52] = "lit 0.7";
    full.scalars[60] = "lit 2.0";
    for (std::uint32_t field : {44u, 48u, 56u}) {
        // The shape number comes from the field offset: 44 gives 1, 48 gives 2 and 56 gives 4.
        full.shapes[field] = databuild::ShapeRecord(field / 4 - 10, databuild::kIdentity16, {1.0f, 0.5f, 0.25f});
    }
    databuild::BurstEmitterItem line;
    line.targetElement = 2;
    line.count = "lit 4.0";
    line.placement = "translate(identity, vec(var 156, var 152, 0, 0))";
    // The order matters: full becomes burst emitter 0 and line becomes 1, the numbers that the
    // children lists below use.
    for (const auto* e : {&full, &line}) {
        std::string item, error;
        if (!databuild::WriteBurstEmitter(*e, &item, &error)) return false;
        block.lists[1].push_back(item);
    }
    // Continuous emitters driving them: per second on a sphere patch with every option, per
    // step at a point.
    databuild::ContinuousEmitterItem spread;
    spread.flags = 1 | 0x20 | 0x40 | 0x80 | 0x100;
    spread.rate = 30.0f;
    // The two ranges run from 0 to 2π and from 0 to π, a full turn and a half turn.
    spread.shape = databuild::ShapeRecord(3, databuild::kIdentity16, {1.5f, 0, 6.2831853f, 0, 3.1415927f});
    spread.children = {0, 1};
    databuild::ContinuousEmitterItem step;
    step.flags = 0;
    step.rate = 2.5f;
    step.shape = databuild::ShapeRecord(10, databuild::kIdentity16, {});
    // Burst emitter 1 is thus driven by both continuous emitters, and burst emitter 0 by the first
    // alone.
    step.children = {1};
    block.lists[0] = {databuild::WriteContinuousEmitter(spread), databuild::WriteContinuousEmitter(step)};
    G1fxFile file;
    file.containers = {G1fxContainer{}};
    file.containers[0].effects = {Particles(block)};
    return Add(sink, "block-with-elements", file);
}

// Trails of each kind (a facing trail with a head sprite and both animations, a smoothed line
// trail fading with the effect, a ribbon with a head quad) and a chain, fed by a continuous emitter.
bool AddTrails(zorel::fuzz::SeedSink& sink) {
    ParticleBlock block;
    // The three trails become elements 0 to 2 and the chain after them element 3, which the burst
    // loop further down counts on.
    for (std::uint32_t kind : {4u, 5u, 6u}) {
        const bool ribbon = kind == 6;
        databuild::ElementItem e;
        e.kind = kind;
        e.flags = 0x120;
        e.rows = 2;
        e.trail.length = 6;
        e.trail.segmentTime = 0.1f;
        e.trail.widthFade = 0.5f;
        e.trail.flags = kind == 5 ? 0x12 : 0x1D;
        e.particleTemplate.assign(ribbon ? 0x220 : 0x190, '\0');
        e.particleTemplate[0x20] = 5;
        e.particleTemplate[6] = 7;
        const float one = 1.0f, empty = -1.0f;
        // The template is zero-filled, so only the ones need writing. For the ribbon, 0x40, 0x54,
        // 0x68 and 0x7C lie 20 bytes apart, the diagonal of a 4 by 4 block of floats, which makes
        // that block an identity matrix.
        for (const std::size_t at : ribbon ? std::vector<std::size_t>{0x40, 0x54, 0x68, 0x7C, 0x88, 0x8C, 0x90, 0xA8}
                                           : std::vector<std::size_t>{0x58, 0x5C, 0x68}) {
            std::memcpy(&e.particleTemplate[at], &one, 4);
        }
        std::memcpy(&e.particleTemplate[ribbon ? 0x110 : 0xA0], &empty, 4);
        e.particleTemplate[ribbon ? 0x87 : 0x57] = static_cast<char>(0xC0);
        e.attributes[6] = ribbon ? 0x70 : 0x40;
        e.layerFlags = 1;
        // The line trail, kind 5, goes without texture frames. The others get two sets that cut
        // the unit square in half along different axes, one for the head and one for the trail.
        if (kind != 5) {
            e.frames = databuild::TextureFrames(1, 2.0f, {{0, 0, 0.5f, 1}, {0.5f, 0, 1, 1}});
            e.trail.frames = databuild::TextureFrames(2, 1.0f, {{0, 0, 1, 0.5f}, {0, 0.5f, 1, 1}});
        }
        // The second operation follows the kind: 3, 4 and 5 for kinds 4, 5 and 6. The cast is
        // there because a braced initializer does not accept narrowing from a run-time int.
        e.program = {{1, 0}, {0, static_cast<std::int16_t>(kind == 4 ? 3 : kind == 5 ? 4 : 5)}};
        std::string item;
        if (!databuild::WriteElementItem(e, &item)) return false;
        block.lists[2].push_back(item);
    }
    // A chain beside them (its links have no node until path groups feed it).
    databuild::ElementItem chain;
    chain.kind = 9;
    chain.flags = 0x120;
    chain.rows = 2;
    chain.particleTemplate.assign(0xE0, '\0');
    chain.particleTemplate[0x20] = 5;
    chain.particleTemplate[6] = 7;
    chain.attributes[6] = 0x80;
    chain.layerFlags = 9;
    // The shift binds tighter than the or, so the value is 0x21D.
    chain.chain.flags = 0x1D | 2 << 8;
    chain.chain.repeat = 2;
    chain.chain.frames = databuild::TextureFrames(0, 0.0f, {{0, 0, 1, 1}});
    chain.program = {{1, 0}, {0, 8}};
    std::string chainItem;
    if (!databuild::WriteElementItem(chain, &chainItem)) return false;
    block.lists[2].push_back(chainItem);
    databuild::BurstEmitterItem burst;
    burst.count = "lit 1.0";
    // One burst emitter per element, in the same order, so burst emitter n feeds element n. The
    // burst object is reused and only its target changes.
    for (int target = 0; target < 4; ++target) {
        burst.targetElement = target;
        std::string item, error;
        if (!databuild::WriteBurstEmitter(burst, &item, &error)) return false;
        block.lists[1].push_back(item);
    }
    databuild::ContinuousEmitterItem spread;
    spread.flags = 1;
    spread.rate = 8.0f;
    spread.shape = databuild::ShapeRecord(3, databuild::kIdentity16, {1.5f, 0, 6.2831853f, 0, 3.1415927f});
    spread.children = {0, 1, 2, 3};
    block.lists[0] = {databuild::WriteContinuousEmitter(spread)};
    G1fxFile file;
    file.containers = {G1fxContainer{}};
    file.containers[0].effects = {Particles(block)};
    return Add(sink, "block-with-trails-and-a-chain", file);
}

// Seeds go to the sink as they are made, the demo's effects first, so a false return can follow
// seeds already added.
bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string pack = zorel::fuzz::DemoArchiveEntry(kEffectsEntry);
    const std::uint32_t count = Le32(pack, 0);
    if (count == 0) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The pack starts with its count, followed by a pair of offset and size for each slot:
        // slot 2 has its offset at byte 20 and its size at byte 24.
        const std::uint32_t offset = Le32(pack, 4 + 8 * std::size_t{i});
        const std::uint32_t size = Le32(pack, 8 + 8 * std::size_t{i});
        // The sum is taken in 64 bits because it could wrap in 32: 0xFFFFFFF0 plus 0x20 would come
        // out as 0x10 and pass the test.
        if (std::uint64_t{offset} + size > pack.size()) return false;
        if (size == 0) continue;  // a kind without an effect
        // Labels carry the slot number, so skipped slots leave gaps in the numbering.
        sink.Add("demo-effect" + std::to_string(i), pack.data() + offset, size);
    }

    // Force-field instances: a framed compound over a vortex and a uniform push, and a weighted
    // compound under a point weight.
    ParticleBlock fields;
    const std::string vortex = databuild::FieldRecord(6, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.25f, 2});
    const std::string push = databuild::FieldRecord(1, {0, -1, 0, 0});
    // Force fields go in lists[3]. The push record is serialized once and used in both compounds.
    fields.lists[3] = {databuild::CompoundFieldRecord(0, {vortex, push}, true),
                       databuild::CompoundFieldRecord(10, {push}, false, databuild::PointWeightRecord({0, 1, 0}, 1, 2))};
    G1fxFile withFields;
    withFields.containers = {G1fxContainer{}};
    withFields.containers[0].effects = {Particles(fields)};
    if (!Add(sink, "block-with-fields", withFields)) return false;

    // Mesh elements fed by a continuous emitter's bursts: meshes by distance and by the life
    // fraction.
    ParticleBlock meshes;
    for (const std::uint16_t mode : {0, 4}) {
        databuild::ElementItem e;
        e.kind = 7;
        e.particleTemplate.assign(0xB0, '\0');
        e.particleTemplate[0x33] = '\x7F';
        e.attributes[3] = 0xAC;
        e.attributes[4] = 0xA8;
        e.attributes[6] = 0x80;
        e.layerFlags = 1;
        e.program = {{1, 0}};
        e.mesh.extent = {0.5f, 0.5f, 0.5f};
        e.mesh.mode = mode;
        e.mesh.thresholds = {0.25f, 0.5f, 4.0f, 1.0f};
        e.mesh.numbers = {0, 1, 5};
        std::string item;
        if (!databuild::WriteElementItem(e, &item)) return false;
        meshes.lists[2].push_back(item);
    }
    // Burst emitter n feeds mesh element n, so the children 0 and 1 of the emitter below reach
    // both meshes.
    for (std::uint32_t target : {0u, 1u}) {
        databuild::BurstEmitterItem burst;
        burst.targetElement = target;
        burst.count = "lit 3.0";
        std::string item, error;
        if (!databuild::WriteBurstEmitter(burst, &item, &error)) return false;
        meshes.lists[1].push_back(item);
    }
    databuild::ContinuousEmitterItem feed;
    feed.flags = 1;
    feed.rate = 8.0f;
    feed.shape = databuild::ShapeRecord(10, databuild::kIdentity16, {});
    feed.children = {0, 1};
    meshes.lists[0] = {databuild::WriteContinuousEmitter(feed)};
    G1fxFile withMeshes;
    withMeshes.containers = {G1fxContainer{}};
    withMeshes.containers[0].effects = {Particles(meshes)};
    if (!Add(sink, "block-with-meshes", withMeshes)) return false;

    ParticleBlock linear;
    linear.fadeMode = 1;
    linear.fadeDuration = 2.0f;
    ParticleBlock exponential;
    exponential.fadeMode = 2;
    exponential.fadeDuration = 0.5f;
    exponential.warmUpSteps = 3;
    exponential.warmUpStep = 0.1f;
    ParticleBlock items;
    items.lists[0] = {std::string(16, '\0')};
    // The explicit length is needed because the literal holds zero bytes; without it the string
    // would end after its first byte. The first word is the item's own size, 16, as in the items
    // RecordsItem builds.
    items.lists[2] = {std::string("\x10\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0", 16)};

    G1fxFile several;
    several.flags = 0x13;
    G1fxContainer a;
    a.effects = {Particles(linear), Particles(exponential)};
    G1fxContainer b;
    b.matrix[12] = 4.0f;
    b.timing.startDelay = 0.5f;
    b.timing.endTime = 1.0f;
    b.effects = {Particles(linear)};
    // The containers hold two effects, one effect and none, so the empty case sits beside filled
    // ones.
    several.containers = {a, b, G1fxContainer{}};
    if (!Add(sink, "three-containers", several)) return false;

    // Copied from the file above so that the data offset is the only difference between the two
    // seeds.
    G1fxFile gap = several;
    gap.dataOffset = 40;
    if (!Add(sink, "data-offset-40", gap)) return false;
    if (!Add(sink, "no-containers", G1fxFile{})) return false;
    G1fxFile withItems;
    withItems.containers = {G1fxContainer{}};
    withItems.containers[0].effects = {Particles(items)};
    if (!Add(sink, "block-with-items", withItems)) return false;

    ParticleBlock expressions;
    std::string item;
    if (!RecordsItem({"mul(var 12, rand(6.0, 1.0))", "select(var 0, 1.0, 5.0, 2.0, 6.0, 7.0)",
                      "ifpos(var 0, bind(1.0, 2.0, sub(var 0, var 4)))", "len(copy(data[1 2 3 4]))"},
                     &item)) {
        return false;
    }
    // The records take the place of a burst emitter in lists[1]. With four of them the first
    // record starts at word 6, and its link at word 2 holds 16.
    expressions.lists[1] = {item};
    G1fxFile withExpressions;
    withExpressions.containers = {G1fxContainer{}};
    withExpressions.containers[0].effects = {Particles(expressions)};
    if (!Add(sink, "block-with-expressions", withExpressions)) return false;
    return AddElements(sink) && AddTrails(sink);
}

}  // namespace

ZOREL_FUZZ_SEEDS(effect_file, Write)

// G1FX effect files: the demo data's effects (archive entry 1070, a pack of files) and files from
// the writer: several containers and effects, a data offset with a gap, no containers, and blocks
// with fades, warm-up and item lists.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/g1fx_writer.h"

namespace {

using databuild::G1fxContainer;
using databuild::G1fxEffect;
using databuild::G1fxFile;
using databuild::ParticleBlock;

constexpr int kEffectsEntry = 1070;

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return 0;
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

G1fxEffect Particles(const ParticleBlock& block) {
    G1fxEffect effect;
    (void)databuild::WriteParticleBlock(block, &effect.block);
    return effect;
}

bool Add(zorel::fuzz::SeedSink& sink, const std::string& label, const G1fxFile& file) {
    std::string bytes;
    if (!databuild::WriteG1fx(file, &bytes)) return false;
    sink.Add(label, bytes.data(), bytes.size());
    return true;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string pack = zorel::fuzz::DemoArchiveEntry(kEffectsEntry);
    const std::uint32_t count = Le32(pack, 0);
    if (count == 0) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t offset = Le32(pack, 4 + 8 * std::size_t{i});
        const std::uint32_t size = Le32(pack, 8 + 8 * std::size_t{i});
        if (std::uint64_t{offset} + size > pack.size()) return false;
        sink.Add("demo-effect" + std::to_string(i), pack.data() + offset, size);
    }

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
    several.containers = {a, b, G1fxContainer{}};
    if (!Add(sink, "three-containers", several)) return false;

    G1fxFile gap = several;
    gap.dataOffset = 40;
    if (!Add(sink, "data-offset-40", gap)) return false;
    if (!Add(sink, "no-containers", G1fxFile{})) return false;
    G1fxFile withItems;
    withItems.containers = {G1fxContainer{}};
    withItems.containers[0].effects = {Particles(items)};
    return Add(sink, "block-with-items", withItems);
}

}  // namespace

ZOREL_FUZZ_SEEDS(effect_file, Write)

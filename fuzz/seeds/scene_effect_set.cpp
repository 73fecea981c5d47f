// Scene effect sets: one of three kinds, the same cut inside its files, and one that gives nothing.
#include <string>

#include "fuzz/seed_writer.h"
#include "tools/databuild/scene_effect_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string set = databuild::WriteSceneEffectSet({{206, "first"}, {207, "second"}, {208, "third"}});
    sink.Add("scene-effects-three", set.data(), set.size());
    sink.Add("scene-effects-cut", set.data(), set.size() - 4);
    const std::string none = databuild::WriteSceneEffectSet({});
    sink.Add("scene-effects-none", none.data(), none.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(scene_effect_set, Write)

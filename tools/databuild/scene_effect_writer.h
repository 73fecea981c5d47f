// A scene's effect set (render/scene_effect_set.h) from the demo's effect sources: the list of
// kinds as item 0, then the kinds' effect files.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace databuild {

// The set of the (kind, effect file) pairs, in order.
[[nodiscard]] std::string WriteSceneEffectSet(const std::vector<std::pair<int, std::string>>& effects);

// scene_effects <kind> <source> ...: each kind gets the first effect of its source.
[[nodiscard]] bool BuildSceneEffectsEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                          std::string* bytes, std::string* error);

}  // namespace databuild

// Writes the stage's shader link file (archive entry 505): a 32-bit little-endian count, the
// (offset, size) pair of each library from the start of the file, then the libraries in order.
// The reader is stage/scenery/stage_shaders.h.
#pragma once

#include <string>
#include <vector>

namespace databuild {

[[nodiscard]] std::string WriteShaderLink(const std::vector<std::string>& libraries);

// stage_shaders <library source> x 18: the link file of the eighteen stage shader kinds, each a
// library source of demo/shaders/ (".txt" added to the name).
[[nodiscard]] bool BuildStageShadersEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                          std::string* bytes, std::string* error);

// shadow_shaders <library source> x 6: the shadow shader pack (archive entry 312), the same
// form: the six libraries of the shadow passes ("SHADOW" twice, "SDCTH" twice, "SM-B1",
// "SHADOW-Inst"). The reader is render/shadow_scene.h.
[[nodiscard]] bool BuildShadowShadersEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                           std::string* bytes, std::string* error);

}  // namespace databuild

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

// unit_shaders <library source> x 18: the unit figures' shader pack (archive entry 251), the same
// form: the libraries of the figures' techniques 0-17, item 16 the replace-colour shader of the
// far figures' sprites. The reader is battle/figures/figure_draw.h.
[[nodiscard]] bool BuildUnitShadersEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                         std::string* bytes, std::string* error);

// shader_library <library source>: one library of demo/shaders/ as an entry of its own (the
// one-on-one scenes' figure shaders, entries 252-262).
[[nodiscard]] bool BuildShaderLibraryEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                           std::string* bytes, std::string* error);

}  // namespace databuild

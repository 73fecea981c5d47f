// The demo's post-effect source form (demo/posteffect/posteffect.txt describes it) and the
// programs it names: GLSL pixel bodies in demo/posteffect/ with "//@" constant lines, and the
// pass vertex programs, made from one body for every sampling kind.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/shader_program.h"
#include "tools/databuild/post_effect_writer.h"

namespace databuild {

// The pass vertex program of a sampling kind (0-8) or the user kind (256) from the vertex body:
// "g_vPosOffset", "g_vTexParam" and, for kinds 1-8, "g_vUVOffsetSampling" with the kind's
// vectors. False with the reason for another kind or a body that does not build.
[[nodiscard]] bool MakePostEffectVertexProgram(const std::string& body, std::int32_t kind,
                                               platform::gfx::ShaderProgram* program, std::string* error);

// Reads a source; program files are read from `folder`. False with the line and the reason; with
// `check`, also when a program does not compile as the OpenGL back end would compile it.
[[nodiscard]] bool ParsePostEffectSource(const std::string& text, const std::string& folder,
                                         PostEffectSource* source, std::string* error, bool check = false);

// The demo post effect (demo/posteffect/posteffect.txt under the demo folder), written whole in
// the given version ("4100" or "3100"); `check` as for the parse.
[[nodiscard]] bool BuildDemoPostEffect(const std::string& demoFolder, bool old, std::string* bytes,
                                       std::string* error, bool check = false);
// The same for another source of demo/posteffect/ (the game's own, "game.txt").
[[nodiscard]] bool BuildDemoPostEffectFile(const std::string& demoFolder, const std::string& file, bool old,
                                           std::string* bytes, std::string* error, bool check = false);

}  // namespace databuild

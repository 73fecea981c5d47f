// The demo's shader library source form (demo/shaders/material.txt describes it) and the
// programs it names: GLSL bodies in demo/shaders/ whose "//@" lines list the constants they read.
// A program is its file with "#define WORD 1" lines for its variant words in front; the builder
// numbers the constants' registers in the order listed. The library's common mask is taken from
// the common parameters the programs read.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/shader_program.h"
#include "tools/databuild/shader_library_writer.h"

namespace databuild {

// The program of a "//@"-annotated GLSL body for those variant words; false with the reason.
[[nodiscard]] bool MakeLibraryProgram(const std::string& text, platform::gfx::ShaderStage stage,
                                      const std::vector<std::string>& words, platform::gfx::ShaderProgram* program,
                                      std::string* error);

// Reads a library source; program files are read from `folder`. False with the line and the
// reason in *error.
[[nodiscard]] bool ParseShaderLibrarySource(const std::string& source, const std::string& folder,
                                            ShaderLibrarySource* library, std::string* error);

// Any library source of demo/shaders/ by its file name, its programs checked against the OpenGL
// device's prelude, written whole.
[[nodiscard]] bool BuildDemoShaderLibrary(const std::string& demoFolder, const std::string& file, std::string* bytes,
                                          std::string* error);
// The demo material library (demo/shaders/material.txt under the demo folder), written whole.
[[nodiscard]] bool BuildDemoMaterialLibrary(const std::string& demoFolder, std::string* bytes, std::string* error);
// The same for demo/shaders/accessory.txt, the material with an accessory record of every creator.
[[nodiscard]] bool BuildDemoAccessoryLibrary(const std::string& demoFolder, std::string* bytes, std::string* error);
// And for demo/shaders/accessory_kinds.txt: every other form of the creators' records.
[[nodiscard]] bool BuildDemoAccessoryKindsLibrary(const std::string& demoFolder, std::string* bytes,
                                                  std::string* error);

// demo/shaders/grass.txt (the grass blades) and demo/shaders/cloud.txt (the cloud plane).
[[nodiscard]] bool BuildDemoGrassLibrary(const std::string& demoFolder, std::string* bytes, std::string* error);
[[nodiscard]] bool BuildDemoCloudLibrary(const std::string& demoFolder, std::string* bytes, std::string* error);
// demo/shaders/effect.txt: a pass for each command type of the programmable effect shader.
[[nodiscard]] bool BuildDemoEffectLibrary(const std::string& demoFolder, std::string* bytes, std::string* error);
// demo/shaders/shadow_map.txt (the casters of a shadow pass) and demo/shaders/static_light.txt
// (baked-light receivers of the sun's shadow).
[[nodiscard]] bool BuildDemoShadowMapLibrary(const std::string& demoFolder, std::string* bytes, std::string* error);
[[nodiscard]] bool BuildDemoStaticLightLibrary(const std::string& demoFolder, std::string* bytes, std::string* error);
// demo/shaders/height_fog.txt: the full-screen distance and height fog.
[[nodiscard]] bool BuildDemoHeightFogLibrary(const std::string& demoFolder, std::string* bytes, std::string* error);
// demo/shaders/motion_blur.txt: models drawn again with the previous frame's palette.
[[nodiscard]] bool BuildDemoMotionBlurLibrary(const std::string& demoFolder, std::string* bytes, std::string* error);
// demo/shaders/water.txt: stream and calm water surfaces with their light model.
[[nodiscard]] bool BuildDemoWaterLibrary(const std::string& demoFolder, std::string* bytes, std::string* error);

}  // namespace databuild

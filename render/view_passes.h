// The parts of the game-side renderer that the stage's passes draw through and that the display
// lists (render/display_list_mgr.h), the view set (render/view_set.h) and the shadow scene
// (render/shadow_scene.h) do not keep themselves.
//
// - The stage's shadow record and shadow caster list, one of each per display-list buffer: the
//   writer fills those of the buffer being written. The shadow scene gathers the casters it draws
//   through its own links; the record only tells a pass that it receives shadows.
// - The passes of the view set by target: each target opens its scene pass with that pass's light
//   context (the terrain pass 0, the objects 1, the third target 2, the figures 3) and, given the
//   stage's shadow record, the shadow maps drawn for the buffer being read. The scene knows the
//   view's 56 technique names, by which models find the shaders of the technique table (a model
//   naming "STD" is drawn by the shader of technique 43). No target has a render target of its
//   own, so every pass draws to the screen. Each pass that opens is noted in a short pass log.
// - A stage model object's draw items with the scene's shaders, the material hook first.
// - The capture of the screen before a season change, and the model colour.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/view_set.h"
#include "stage/core/render_helpers.h"

namespace vhgl {
class CScene;
class CShader;
class CSceneContext;
struct S_CAMERA;
struct S_SG_INSTANCE_RUN;
struct S_MATERIAL_BINDING;
}  // namespace vhgl

class CStageModelObject;
namespace vhgl {
struct S_DX9_GD_TEX_CTX;
}  // namespace vhgl

// ---------------------------------------------------------------------------------------------
// The stage's shadow lists and its model drawing

inline constexpr std::uint32_t kShadowRecordEntries = 512;
inline constexpr std::uint32_t kShadowCasterEntries = 128;

struct SShadowRecordEntry {
    std::int32_t kind = 0;
    void* model = nullptr;
};

// The models that throw shadows in a frame: a count, 512 entries and one for the overflow.
struct SShadowRecord {
    std::uint32_t count = 0;
    std::array<SShadowRecordEntry, kShadowRecordEntries> entries{};
    SShadowRecordEntry overflow{};
};

// What the drawing of one model object did (for the tests).
struct SModelDrawStats {
    std::uint32_t objects = 0;      // objects drawn with at least one item
    std::uint32_t items = 0;        // draw items drawn
    std::uint32_t unbound = 0;      // items skipped: no shader for their technique
    std::uint32_t materials = 0;    // material hooks run
    std::uint32_t passes = 0;       // shader passes begun
    std::uint32_t draws = 0;        // the submesh drawer's draw calls
    std::uint32_t instances = 0;    // copies written to instance buffers for instanced draws
};

// A stage model object's draw items of list 0 with the scene's shaders, each item's shader by
// its technique: the object's material hook before each item of kinds 0 and 2, then every pass
// of the shader over the item's submeshes, placed by the object's node matrices. An object with
// instance streams draws `instances` copies from them (none drawn for 0). Given one of its items,
// only that item is drawn. Drawn only inside an open pass of the scene.
void DrawStageModelObject(vhgl::CScene& scene, CStageModelObject& object, std::uint32_t instances,
                          const vhgl::S_MATERIAL_BINDING* item = nullptr);
// A stage model object into a shadow map, where no pass of the scene is open (the shaders' state
// manager is the device's): its draw items of list 0 (only `item` when one is named) with the
// shadow shader given, every pass, placed by its node matrices, no material hooks. An instancing
// object draws the run's copies, written as DrawStageModelInstances writes them, and nothing
// without a run.
void DrawStageModelShadow(vhgl::CScene& scene, CStageModelObject& object, vhgl::CShader& shader,
                          const vhgl::S_SG_INSTANCE_RUN* run, const vhgl::S_MATERIAL_BINDING* item);
// An instancing object's copies, one for each instanced node of the run (their SStageInstance):
// the copies' matrix columns and colours written in node order into the object's instance
// buffers of the frame (the set its instance ring draws from, as many as it holds), then its
// items (only the given one, when one is) drawn once for them all, each item by the instanced
// technique of its own ("STD" by "STD-I", "STD-N" by "STD-NI"). An item whose technique has no
// instanced form or no shader is not drawn. A node without its copy is left out.
void DrawStageModelInstances(vhgl::CScene& scene, CStageModelObject& object, const vhgl::S_SG_INSTANCE_RUN& run,
                             const vhgl::S_MATERIAL_BINDING* item = nullptr);
// An instancing object's copies first to first + count - 1 of the instance buffers its ring
// draws from (written by its owner), every item drawn by the one shader given, or, without one,
// by the instanced technique of its own; nothing for 0.
void DrawStageModelCopies(vhgl::CScene& scene, CStageModelObject& object, vhgl::CShader* shader, std::uint32_t first,
                          std::uint32_t count);
// The instanced form of a view technique (index 0-55), or -1 when it has none.
[[nodiscard]] std::int32_t InstancedViewTechnique(std::uint32_t index);
[[nodiscard]] SModelDrawStats& ModelDrawStats();

// The stage's shadow lists of one display-list buffer.
struct SStageShadowBuffer {
    SShadowRecord shadow;
    std::array<SOrientedBoxEntry, kShadowCasterEntries> casterEntries{};
    SOrientedBoxList shadowCasters{};
};

// Those of the buffer being written, and of the buffer being read (buffer 0 without the
// display-list manager).
[[nodiscard]] SStageShadowBuffer& WriteStageShadowBuffer();
[[nodiscard]] SStageShadowBuffer& ReadStageShadowBuffer();
// Every buffer's lists of the display-list manager and the stage's shadow lists emptied (the
// stage's models are going).
void ResetDisplayLists();

// ---------------------------------------------------------------------------------------------
// The view set's passes

enum class EPassTarget : std::uint8_t { Terrain, Object, Third, Figure };

// The scene pass a target draws in, and that pass's light context (null while the view set has
// none).
[[nodiscard]] std::uint32_t ScenePassOf(EPassTarget target);
[[nodiscard]] vhgl::CSceneContext* ViewPassContext(EPassTarget target);

// The view set's scene to draw and bind models with. When there is a graphics device and the view
// set has no scene on it (a test that made its own device, without start-up), the view set is set
// up on that device first, its views kept as they are, and the technique names registered with
// the new scene (the shaders the table holds bound in it). Null without a scene.
[[nodiscard]] vhgl::CScene* GetViewScene();

// Opens the target's pass of the view set's scene with a camera and an optional shadow record,
// noting `name` in the pass log; false (nothing noted) without a scene or while a pass is open.
// With a shadow record the pass's shadow receivers read the maps of the display-list buffer being
// read (its mapper becomes the scene's pass listener); without one the listener stays as it is.
[[nodiscard]] bool BeginViewPass(const char* name, const vhgl::S_CAMERA& camera, const SShadowRecord* shadow,
                                 EPassTarget target);
void EndViewPass();
// The names of the passes opened (the latest 256), and its clearing.
[[nodiscard]] const std::vector<std::string>& ScenePassLog();
void ClearScenePassLog();
// A note in the pass log beside the passes (a target's clear).
void NoteScenePass(const std::string& note);

// ---------------------------------------------------------------------------------------------
// The post effects' capture of the screen before a season change, which the stage's fade shows:
// none until the post effects capture (a test may set one).

[[nodiscard]] const vhgl::S_DX9_GD_TEX_CTX* SeasonCaptureTexture();
void SetSeasonCaptureTexture(const vhgl::S_DX9_GD_TEX_CTX* texture);

// ---------------------------------------------------------------------------------------------
// The render manager's model colour

void SetModelColor(float r, float g, float b, float a);
[[nodiscard]] const std::array<float, 4>& ModelColor();

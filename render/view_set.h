// The view set: what every 3-D drawing of the game shares — the two camera views (view 0 the view
// of every scene, view 1 the debate's second), the scene with the light contexts of its eight
// passes, and two draw cameras refreshed from the views before each 3-D drawing; and beside it the
// technique table that binds the shaders the game makes to the scene's 56 named techniques.
// Both are set up during start-up and released at shut-down. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/camera.h"
#include "engine/system/allocator.h"
#include "render/view.h"

namespace vhgl {
class CScene;
class CSceneContext;
class CShader;
class CShaderStateManager;
}  // namespace vhgl

inline constexpr std::uint32_t kViewSetBlockBytes = 16416;
inline constexpr std::uint32_t kViewSetHeapBytes = 16384;
inline constexpr std::uint32_t kScenePassCount = 8;
// Each pass context: group 0 two records, group 1 four, groups 2 and 3 one, and an ambient colour.
inline constexpr std::uint32_t kPassContextCapacity = 0x9142;

struct ViewSet {
    // Drops the contexts and the scene (a pass still open is closed first; the technique table
    // lets go of the scene) and the state manager, detaches the allocator's heap and gives the
    // block back. Nothing for what is not there, so it may run again.
    void Release();
    // Both views set up: 40 degrees, clip planes 64 and 80000, the whole screen in effect.
    void SetupViews();
    // The camera part of each view (flags included) into its draw camera, matrices to be rebuilt.
    void RefreshDrawCameras();
    // The device viewport to view 0's rectangle (the pending 2-D batch flushed first).
    void ApplyViewport() const;
    // After the device was reset for a new screen size or mode: both views sized to the screen in
    // effect (1024-1920 x 720-1200) with their aspect, then the camera module's requested switch
    // and, with a module, its OnScreenReset and one step.
    void OnScreenSizeChanged();
    // The point through view 0's view-projection and the pixel transform of the device's back
    // buffer (the screen in effect without a device), divided by its w: (x, y, z, 1); all 0 for a
    // point in the eye's plane.
    void ProjectToBackBuffer(vhgl::S_VECTOR4& out, const vhgl::S_VECTOR4& in) const;

    void* heapBlock = nullptr;
    vhgl::CMemoryAllocator allocator;
    vhgl::CScene* scene = nullptr;
    std::array<vhgl::CSceneContext*, kScenePassCount> passContexts{};
    // One reference to the shader state manager that the scene's passes hand their lights to,
    // held while the scene is (taken only when there is a graphics device).
    vhgl::CShaderStateManager* stateManager = nullptr;
    std::array<CView, 2> views;
    std::array<vhgl::CCamera, 2> drawCameras;
};

// The one view set, built on first use with both views set up against the screen in effect.
[[nodiscard]] ViewSet& GetViewSet();
// View 0: the camera of every 3-D scene.
[[nodiscard]] CView& GetMainView();
// View 0 back to a fresh, set-up view (the tests' fresh start).
void ResetMainView();
// The render side back to its start, for the tests' fresh start: the view set released, the
// display lists, the scene-pass log, the model colour, the season capture and the main view.
void ResetPlayRender();
// Start-up: the view set built; then its block, scene and pass contexts (an earlier set-up
// released first) and the views set up. Without room in the game heap for the block the scene and
// its contexts come from the library's default allocator. False when the scene or a context
// cannot be made (what was made stays for the next release).
void CreateViewSet();
[[nodiscard]] bool InitViewSet();

// ---------------------------------------------------------------------------------------------
// The technique table

inline constexpr std::uint32_t kTechniqueSlots = 64;
inline constexpr std::uint32_t kViewTechniqueCount = 56;
// The technique number of a free slot, and the slot AddTechniqueShader gives when the table is full.
inline constexpr std::int32_t kNoTechnique = 56;
inline constexpr std::uint32_t kNoTechniqueSlot = 64;

struct TechniqueShaderTable {
    vhgl::CScene* scene = nullptr;
    std::array<std::int32_t, kTechniqueSlots> techniqueIndex{};
    // The table owns the reference each user handed over with its shader.
    std::array<vhgl::CShader*, kTechniqueSlots> shader{};
    TechniqueShaderTable() { techniqueIndex.fill(-1); }
};

[[nodiscard]] TechniqueShaderTable& GetTechniqueShaderTable();
// The technique names (0-55; 29-42 are empty).
[[nodiscard]] const char* ViewTechniqueName(std::uint32_t index);
// Keeps the scene, frees every slot without a shader and registers the 56 names with it under
// their indexes; a shader the table already holds stays in its slot and becomes this scene's
// override of its technique.
void RegisterViewTechniques(vhgl::CScene& scene);
// The first slot without a shader takes the technique and the shader (and its reference), and the
// shader becomes the scene's override of that technique; the slot, or 64 with nothing stored when
// every slot is taken or there is no shader.
[[nodiscard]] std::uint32_t AddTechniqueShader(std::int32_t technique, vhgl::CShader* shader);
// One slot given back by its user: the scene's override of its technique cleared, the slot free
// and the table's reference dropped; nothing for a free slot or one outside 0-63.
void RemoveTechniqueShader(std::uint32_t slot);
// Every override of techniques 0-55 cleared, every slot freed with its reference dropped, no scene.
void ReleaseTechniqueShaders();

// What the sky, the pattern map and the lens flare read of the view set.
// The sky gradient weight: how far the background's top band is brightened to the sky colour
// (0-1); 0, so the top band is the darker one.
[[nodiscard]] float GetViewSetSkyWeight();
// The main light's direction (from the light into the scene, four floats), which the sky, the
// pattern map and the lens flare look along: the first directional light of the terrain pass's
// light context (the display lists hand the passes their lights); else the stage render set's
// first pass light of view 0 (the sun) when the set is built and that light is lit; else the
// stage environment's sun light for the current view.
[[nodiscard]] std::array<float, 4> GetViewSetMainLightDirection();

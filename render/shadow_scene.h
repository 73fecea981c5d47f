// The shadow scene: what renders the shadows of the unit figures and the stage objects. It exists
// while the strategy frame does (the duel and debate scenes run over it): the frame's background
// set-up builds it, loads its six shadow shaders, makes the shadow-map targets and hands them to
// the display-list manager's shadow mappers; the frame's leave releases all of it.
//
// Every frame that shows the 3-D scene runs four steps per view: PrepareView (after BeginWrite)
// starts the shadow job of the write buffer on the shadow-map worker; GatherCasters (after
// StoreViewState) waits for it, hands its result to the buffer's mapper and collects the casters
// near the view into the view's two shadow coordinators; SubmitCasters copies them into the
// view's display lists 11 and 13; RenderShadowMaps (in the draw) renders each shadow split of
// the read buffer's mapper from those lists.
//
// With the picture quality at 2 no shadow map is attached to the mappers (they get a 4 x 4
// texture), nothing is gathered, and the split passes open and close empty.
//
// Main thread only; the set-up runs once on the "BackRead" thread before the frame's first update.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/scene/camera.h"
#include "engine/system/allocator.h"
#include "engine/system/math_types.h"
#include "render/scene_coordinator.h"
#include "stage/core/render_helpers.h"

namespace vhgl {
class CDX9Surface;
class CDX9Texture;
class CScene;
class CShader;
class CShadowMapper;
}  // namespace vhgl

class CArchivePack;
class CStageModelObject;
class CUnitMainModelObject;

// The shadow shader pack's entry and its six libraries.
inline constexpr int kShadowShaderEntry = 312;
inline constexpr std::uint32_t kShadowShaderCount = 6;
// The technique of each pack item.
inline constexpr std::array<std::int32_t, kShadowShaderCount> kShadowShaderTechniques = {47, 47, 49, 49, 51, 52};
// The key by which the last shader chooses its instanced variant.
inline constexpr std::uint32_t kShadowInstancedVariantKey = 256;

// The shadow map and its depth surface, and the small stand-in map of quality 2.
inline constexpr std::uint32_t kShadowMapWidth = 2048;
inline constexpr std::uint32_t kShadowMapHeight = 4096;
inline constexpr std::uint32_t kShadowDummySize = 4;

inline constexpr std::size_t kShadowHeapBytes = 5u << 20;
inline constexpr std::uint32_t kShadowNodeStackWords = 56035;
inline constexpr std::uint32_t kShadowCasterLinks = 512;
inline constexpr std::uint32_t kShadowCoordinatorEntries = 8000;
inline constexpr std::uint32_t kShadowCoordinatorStates = 4000;
inline constexpr std::uint32_t kShadowViews = 2;

// The depth range the shadow passes draw the light's view with, between frames.
inline constexpr float kShadowNearDefault = 10000.0f;
inline constexpr float kShadowFarDefault = 200000.0f;

// A shadow shader, the technique-table slot it was bound in and its technique; (null, -1, -1)
// when free.
struct SShadowShaderRecord {
    vhgl::CShader* shader = nullptr;
    std::int32_t slot = -1;
    std::int32_t technique = -1;
};

// A model that casts a shadow this frame, appended by the stage and the unit figures.
struct SShadowCasterLink {
    std::uint32_t word = 0;
    const void* caster = nullptr;
};

// The coordinators of a shadow pass: section 0 (the nodes drawn solid) without alpha test or
// blending, culled clockwise while cullOn is set; section 1 (the cut-out and blended casters) with
// both on, culled unless cullKeep is set. Their buffers come from the shadow scene's allocator.
template <class T>
class CShadowSceneCoordinator
    : public vhgl::CSceneCoordinatorTemplate<vhgl::S_SG_PRIMSET<T, vhgl::S_SG_PRIMSET_DRAW_STATE>> {
public:
    ~CShadowSceneCoordinator() override = default;
    void Draw(vhgl::CScene& scene) override;
    // The draw nodes are built on the shadow scene's node stack (none: nothing is added).
    void UseNodeStack(vhgl::S_SG_COMMAND_AREA* area) { this->commands_ = area; }

    std::uint8_t cullKeep = 0;
    std::uint8_t cullOn = 1;
};

class CUnitShadowSceneCoordinator final : public CShadowSceneCoordinator<CUnitMainModelObject> {
public:
    // The figure's body as one solid node (false when there is no room).
    bool AddFigure(CUnitMainModelObject* body);
};
class CStgShadowSceneCoordinator final : public CShadowSceneCoordinator<CStageModelObject> {
public:
    // A stage model as a caster, drawn with the shadow shaders: its items in their runs, an
    // instanced node (`instance`, its SStageInstance) drawn with every other copy of its object
    // in the run (false when there is no room).
    bool AddCaster(CStageModelObject* model, std::uint32_t mode, const float* colour, const void* instance);
};

class ShadowScene {
public:
    ShadowScene();
    ~ShadowScene();
    ShadowScene(const ShadowScene&) = delete;
    ShadowScene& operator=(const ShadowScene&) = delete;

    // Set-up: the heap and its allocator, the global shader parameters' depth range, the node
    // stack and the coordinators' buffers, the frustum box of view 0, the shader table.
    void Init();
    // The six shaders of entry 312 through the technique table; false when the pack cannot be read.
    bool LoadShaders();
    // The same from a pack in memory (a shader already in its record stops the loop).
    void LoadShadersFrom(const CArchivePack& pack);
    void ReleaseShaders();
    // The shadow targets handed to nobody, dropped; the cleared-once flag cleared.
    void ReleaseTargets();
    // Everything Init built given back (the targets first).
    void Release();

    // The per-frame steps of view a (0 or 1).
    void PrepareView(std::uint32_t view);
    void SetUpShadowJob(std::uint32_t view, vhgl::CCamera& camera);
    void GatherCasters(std::uint32_t view);
    void SubmitCasters(std::uint32_t view);
    bool RenderShadowMaps(std::uint32_t view);
    // Binds the six shaders again as the scene's overrides of their techniques.
    void ReapplyShadowTechniques();

    // Appends a caster link; past the 512 every one shares the overflow record.
    void AddCasterLink(const void* caster);

    // The frustum box: its corners and the matrix that places it.
    struct SFrustumBox {
        vhgl::S_VECTOR4 minimum{};
        vhgl::S_VECTOR4 maximum{};
        const vhgl::S_MATRIX* placement = nullptr;
        std::uint32_t words[3] = {};
    };
    struct SViewSettings {
        float biasScale = 1.0f;
        float biasOffset = 0.0015f;
        float shadowNear = kShadowNearDefault;
        float shadowFar = kShadowFarDefault;
    };

    vhgl::CMemoryAllocator* allocator = nullptr;
    void* heapBlock = nullptr;
    SShadowShaderRecord* shaderTable = nullptr;
    // The draw nodes' words: a zero header word, then the capacity.
    std::uint32_t* nodeStack = nullptr;
    std::uint32_t* nodeTop = nullptr;
    std::uint32_t nodeUsed = 0;
    std::uint32_t nodeCapacity = 0;
    // The node stack as the coordinators take words from it.
    vhgl::S_SG_COMMAND_AREA nodeArea{};
    std::uint32_t casterLinkCount = 0;
    vhgl::CCamera lightCamera;
    float boxFar = 10000.0f;
    vhgl::S_MATRIX splitMatrix{};
    std::array<vhgl::S_MATRIX, kShadowViews> viewToWorld{};
    SFrustumBox frustumBox;
    std::array<CUnitShadowSceneCoordinator, kShadowViews> unitCoordinators;
    std::array<CStgShadowSceneCoordinator, kShadowViews> stageCoordinators;
    std::array<SViewSettings, kShadowViews> perView{};
    std::array<SShadowCasterLink, kShadowCasterLinks> casterLinks{};
    SShadowCasterLink overflowLink{};
    // The boxes of the stage's casters registered with this frame's job.
    std::array<SOrientedBoxEntry, 128> stageCasterEntries{};
    SOrientedBoxList stageCasters{};
    // A shadow job went out for the buffer and has not been waited for yet.
    std::array<bool, 3> jobPending{};

private:
    void ReleaseBuffers();
};

// The shadow steps of a frame that shows the 3-D scene (the strategy, duel and debate frames);
// nothing while no shadow scene exists. After BeginWrite, view 0's job goes out. After
// StoreViewState, view 0's casters are gathered and put into its lists; a frame that shows the
// second view as well then runs all three steps for view 1 (a buffer has one job: view 1's goes
// out once view 0's is consumed). In the draw, after BeginRead and the viewport, the view's shadow
// maps (true when a split was rendered).
void StartFrameShadows();
void FinishFrameShadows(bool secondView);
bool DrawFrameShadows(std::uint32_t view);

// The global shadow scene; null while no strategy frame exists.
[[nodiscard]] ShadowScene* GetShadowScene();
// Frame set-up: the scene from the game heap, constructed, into the global pointer (null and
// false without room; an existing one is kept).
[[nodiscard]] bool CreateShadowScene();
// Frame leave: the mappers' targets to none, the targets, the shaders, the scene itself; the
// pointer null. Nothing without a scene.
void DestroyShadowScene();
// Test hook: while set, CreateShadowScene finds no room.
void SetShadowSceneCreationFails(bool fails);

// A shadow shader over a shader library in memory for the mapper: null unless the bytes are a
// shader library the shadow-map shader can use.
[[nodiscard]] vhgl::CShader* CreateShadowShader(const void* data, std::uint32_t size, vhgl::CShadowMapper* mapper);

// The shadow map, the 4 x 4 map and the depth surface (under the device's resource lock); false
// when the map or the surface is missing.
[[nodiscard]] bool CreateShadowTargets();
// The targets to the display-list manager's mappers: the map and its depth surface, or, at
// quality 2, the 4 x 4 map and no surface.
void ApplyShadowTargets();
// The targets made (null when not).
[[nodiscard]] vhgl::CDX9Texture* GetShadowTexture();
[[nodiscard]] vhgl::CDX9Texture* GetShadowDummyTexture();
[[nodiscard]] vhgl::CDX9Surface* GetShadowDepthSurface();
// The shadow targets were cleared since they were made (quality 2).
[[nodiscard]] bool AreShadowTargetsCleared();

// The distance within which unit figures cast shadows.
[[nodiscard]] float ShadowCasterDistance();
// The device states of a shadow pass.
void SetShadowRenderStates();
// Clears the shadow map and the 4 x 4 map to white, depth 1 and stencil 0.
void ClearShadowTargets();
// Opens the scene's shadow pass of the mapper's split i; false (the pass closed again) when it
// cannot.
[[nodiscard]] bool RenderShadowSplit(vhgl::CShadowMapper& mapper, std::uint32_t split);

// The drawing of the unit figures: the four coordinators the late update fills (the figures drawn
// solid, the fading ones, and the far figures' sprites of each side), the per-buffer colour
// tables the draw records point into, and the draw passes the frames call after the stage.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle/figures/section_heap.h"
#include "battle/figures/unit_main_model.h"
#include "engine/system/allocator.h"
#include "engine/system/math_types.h"
#include "render/scene_coordinator.h"

namespace vhgl {
class CScene;
class CShader;
}  // namespace vhgl

#include "battle/figures/figure_model.h"

inline constexpr int kClothDisplayBuffers = 3;
inline constexpr int kClothColourEntries = 1024;
// The layers of a coordinator: a figure's distance byte.
inline constexpr std::uint32_t kClothCoordinatorBuckets = 128;

// The pass ids while a pass runs (-1 outside).
inline constexpr int kUnitPassNone = -1;
inline constexpr int kUnitPassModels = 2;
inline constexpr int kUnitPassFading = 3;
inline constexpr int kUnitPassBillboards = 4;
inline constexpr int kUnitPassEnd = 5;

// The display lists of the figures (list numbers of the render side's unit kind).
inline constexpr std::uint32_t kUnitSolidList = 5;
inline constexpr std::uint32_t kUnitFadingList = 6;
inline constexpr std::uint32_t kUnitSpriteListSide0 = 3;
inline constexpr std::uint32_t kUnitSpriteListSide1 = 4;
// The view's other model list, drawn in the figures' model passes beside their solid models.
inline constexpr std::uint32_t kUnitOtherModelList = 10;

// The figures' shaders: the pack of entry 251 (items 0-17, registered under techniques 0-17,
// item 16 the replace-colour shader of the far figures' sprites) and the one-on-one scenes'
// eleven shader files, entries 252-262 under techniques 18-28.
inline constexpr int kUnitShaderPackEntry = 251;
inline constexpr int kUnitShaderCount = 18;
inline constexpr int kUnitReplaceColourItem = 16;
inline constexpr int kOneOnOneShaderFirstEntry = 252;
inline constexpr int kOneOnOneShaderCount = 11;
inline constexpr int kOneOnOneShaderFirstKey = 18;
// A slot id without a shader.
inline constexpr std::int32_t kNoUnitShaderSlot = 64;

class CSceneCoordinatorCloth final
    : public vhgl::CSceneCoordinatorTemplate<vhgl::S_SG_PRIMSET<CUnitMainModelObject, vhgl::S_SG_PRIMSET_DRAW_STATE>> {
public:
    CSceneCoordinatorCloth() { commands_ = &area_; }
    ~CSceneCoordinatorCloth() override { ReleaseDrawBuffer(); }
    CSceneCoordinatorCloth(const CSceneCoordinatorCloth&) = delete;
    CSceneCoordinatorCloth& operator=(const CSceneCoordinatorCloth&) = delete;

    // Room for `entries` sorted entries and `records` draw records; false without it.
    bool SetupDrawBuffer(vhgl::IMemoryAllocator* allocator, std::uint32_t entries, std::uint32_t records);
    void ReleaseDrawBuffer();
    // A new frame's list; its end sorts what was added into the two ranges.
    void BeginList();
    void EndList();
    // A record of the object under the layer; translucent records go to the second range.
    bool AddRecord(CUnitMainModelObject* object, int layer, bool translucent, const float* colour);
    // The first range solid (cull by the cull flag), the second blended with the alpha reference
    // of its flag (128 or 0), culled unless the keep-culling flag is set.
    void DrawCoordinator(vhgl::CScene& scene) const;
    void Draw(vhgl::CScene& scene) override { DrawCoordinator(scene); }

    bool alphaReference = true;
    bool keepCulling = false;
    bool cull = true;

private:
    vhgl::S_SG_COMMAND_AREA area_;
    std::vector<std::uint32_t> words_;
};

class CClothDrawSection {
    template <std::size_t N>
    static constexpr std::array<std::int32_t, N> MakeEmptySlots() {
        std::array<std::int32_t, N> slots{};
        for (std::int32_t& slot : slots) slot = kNoUnitShaderSlot;
        return slots;
    }

public:
    CClothDrawSection() = default;
    // The coordinators' buffers go back to the section's heap while it is still there.
    ~CClothDrawSection() { ReleaseClothDrawBuffers(); }
    CClothDrawSection(const CClothDrawSection&) = delete;
    CClothDrawSection& operator=(const CClothDrawSection&) = delete;
    // The coordinators, no pass, no colours, the one-on-one flag clear.
    void InitClothDrawSection();
    // The shader pack loaded (false when its entry cannot be), the per-buffer tables cleared and
    // the section's 2 MiB heap from the game heap (false without room).
    [[nodiscard]] bool LoadClothDrawSection();
    void ReleaseClothDrawSection();
    // The coordinators' buffers: solid 32000/8000, fading 1600/400, sprites 960/960 each; the
    // fading and sprite ranges blend without an alpha reference and the solid one keeps culling.
    [[nodiscard]] bool SetupClothDrawBuffers();
    void ReleaseClothDrawBuffers();
    [[nodiscard]] bool HasDrawBuffers() const { return buffersReady_; }

    // The pack of entry 251 into the technique table: false only when the entry cannot be
    // loaded; an item that gives no shader keeps slot 64. A second load keeps the shaders there are.
    [[nodiscard]] bool LoadUnitShaderPack();
    // The same from a pack in memory (the entry's bytes): false when they are no pack.
    bool LoadUnitShadersFrom(const void* bytes, std::uint32_t size);
    void ReleaseUnitShaders();
    // A technique-table slot whose shader was registered elsewhere, kept as the item's from now
    // on (and given back with the section's own); nothing for an item outside 0-17.
    void AdoptUnitShaderSlot(int item, std::int32_t slot);
    // Entries 252-262 in order, each one shader; false at the first that cannot be loaded or made
    // into a shader (those made before stay until the release).
    [[nodiscard]] bool LoadOneOnOneShaders();
    void ReleaseOneOnOneShaders();
    [[nodiscard]] std::int32_t UnitShaderSlot(int item) const;
    [[nodiscard]] std::int32_t OneOnOneShaderSlot(int file) const;
    // The replace-colour shader's "vReplaceColor" set to blue (0, 0, 1, 1) for side 0 and red
    // (1, 0, 0, 1) for side 1; nothing without the constant.
    void SetReplaceColour(int side);
    [[nodiscard]] int ReplaceColourConstant() const { return replaceConstant_; }
    // The shader the far figures' sprites are drawn with (null without the pack's item 16).
    [[nodiscard]] vhgl::CShader* ReplaceShader() const { return replaceShader_; }
    // A body object's rim colour onto the shader that draws it: with the "Rim" accessory its
    // "cRim" takes the object's entry of the buffer's highlight colours; nothing for a shader
    // without the accessory or an object without an entry in that buffer.
    void ApplyRimColour(vhgl::CShader& shader, const CUnitMainModelObject& object, int buffer) const;
    // The same as an object is drawn: a shader with the accessory but no colour of the object in
    // the buffer gets no rim (0, 0, 0, 0), so that it does not keep the figure drawn before.
    void DrawRimColour(vhgl::CShader& shader, const CUnitMainModelObject& object, int buffer) const;

    // The buffer's colour tables emptied (the start of its late update).
    void BeginBuffer(int buffer);
    // The next rim colour entry of the buffer filled with the colour: its number, or -1 when
    // the buffer's table is full.
    int AddRimColour(int buffer, const std::array<float, 4>& colour);
    [[nodiscard]] const float* RimColour(int buffer, int entry) const;
    // A copy of a draw record's colour that lasts as long as the buffer; null when full.
    const float* KeepColour(int buffer, const vhgl::S_VECTOR4& colour);

    // The figures' lists of the buffer: every drawable figure of the draw list (only the duel
    // figures in the one-on-one scenes) to the solid or the fading coordinator.
    void BeginLists();
    void AddFigureModels(const CModelDrawList& models, int buffer, bool oneOnOne);
    void EndLists();
    // The coordinators into the display lists of the buffer being written.
    void SubmitCoordinators() const;

    // The passes, each after the stage, from the buffer being read.
    void DrawUnitModelsOpaque(vhgl::CScene& scene, bool stencil);
    void DrawUnitModelsBlended(vhgl::CScene& scene, bool stencil);
    void DrawUnitModelsFading(vhgl::CScene& scene, bool stencil);
    void DrawBillboardSides(vhgl::CScene& scene);
    void MarkUnitModelPassEnd();
    [[nodiscard]] int PassId() const { return passId_; }

    [[nodiscard]] CSceneCoordinatorCloth& Solid() { return solid_; }
    [[nodiscard]] CSceneCoordinatorCloth& Fading() { return fading_; }
    [[nodiscard]] CSceneCoordinatorCloth& Sprites(int side) { return side == 0 ? spritesA_ : spritesB_; }

private:
    void SetUnitRenderStates(vhgl::CScene& scene, bool stencil) const;
    // Every shader slot below 64 bound again as the scene's override of its technique.
    void BindUnitShaders(vhgl::CScene& scene) const;

    CSceneCoordinatorCloth solid_;
    CSceneCoordinatorCloth fading_;
    CSceneCoordinatorCloth spritesA_;
    CSceneCoordinatorCloth spritesB_;
    int passId_ = kUnitPassNone;
    std::array<std::array<std::array<float, 4>, kClothColourEntries>, kClothDisplayBuffers> rimColours_{};
    std::array<std::array<std::array<float, 4>, kClothColourEntries>, kClothDisplayBuffers> drawColours_{};
    std::array<int, kClothDisplayBuffers> rimCount_{};
    std::array<int, kClothDisplayBuffers> colourCount_{};
    bool buffersReady_ = false;
    std::array<std::int32_t, kUnitShaderCount> packSlots_ = MakeEmptySlots<kUnitShaderCount>();
    std::array<std::int32_t, kOneOnOneShaderCount> oneOnOneSlots_ = MakeEmptySlots<kOneOnOneShaderCount>();
    vhgl::CShader* replaceShader_ = nullptr;
    int replaceConstant_ = -1;
    CFigureSectionHeap heap_;
};

// out is m with the first two columns of every row turned by the angle about z; the other
// columns copied.
void RotateMatrixZ(vhgl::S_MATRIX* out, const vhgl::S_MATRIX& m, float angle);

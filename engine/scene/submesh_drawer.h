// Drawing one primitive set (a model object and its draw state): for each submesh of a mesh-group
// binding the skinning palette, the render-state record, the material and its textures and the
// shader parameters go to the shader, then the geometry is bound and the draw calls issued. The
// drawer keeps what it set last so that the submeshes of one model do not repeat work.
#pragma once

#include <cstdint>

namespace vhgl {

class CDX9GraphicsDevice;
class CDX9TexContext;
class CModelInstanceContext;
class CModelObject;
class CShader;
class CShaderStateManager;
struct S_MODEL_BONE_MAP;
struct S_MESH_STATE_RECORD;
struct S_MATERIAL_RECORD;

// The draw item of a primitive set: the index of its palette block and its submeshes.
struct S_SUBMESH_DRAW_ITEM {
    // Of an item that carries cloth: bit 15 the linked model; the low 15 bits a cloth sheet
    // below 10000, a Verlet cloth (index - 10000) from 10000 on.
    std::uint16_t clothReference = 0;
    std::uint16_t paletteBlock = 0;
    std::uint16_t submeshCount = 0;
    const std::uint32_t* submeshes = nullptr;
};

// The draw state: palette memory (three float4 per entry, or null: built from the node
// matrices), the value of draw-state parameters ("fBW"), per pass an instance count and first
// instance, and the palette description.
//
// The previous frame's palette lies in the same memory. Doubled (mode 2): every block of b
// entries is followed by its previous-frame copy, as the model object's palette builders leave
// room for with palette mode 2, so the item's block index counts twice and each block takes 2 b
// entries. Beside (mode 1): a whole second palette follows the current one, so a block's copy
// lies the mesh group's palette size further on. `previousOffset` nonzero says the copy at that
// offset holds the previous frame; zero (a figure with no earlier pose yet) hands the current
// block on as the previous one, so nothing moves.
struct S_SUBMESH_DRAW_STATE {
    const float* paletteMemory = nullptr;
    const void* drawValue = nullptr;
    std::uint16_t instanceCount[2] = {0, 0};
    std::uint16_t firstInstance[2] = {0, 0};
    std::uint8_t registersPerEntry = 3;
    std::uint8_t paletteForm = 0;    // 1: dual quaternions
    std::uint8_t previousMode = 0;   // 0 none, 1 beside, 2 doubled
    std::uint8_t previousOffset = 0;
};

// What a drawer did (for the figures and the tests).
struct S_SUBMESH_DRAW_STATS {
    std::uint32_t skinningCalls = 0;
    std::uint32_t paletteUploads = 0;
    std::uint32_t draws = 0;
    std::uint32_t instancedDraws = 0;
    std::uint32_t streamBinds = 0;
};

class CSubmeshDrawer {
public:
    CSubmeshDrawer(CDX9GraphicsDevice* device, CShaderStateManager* manager) : device_(device), manager_(manager) {}

    // Draws the item's submeshes with the shader; the object's textures come from the texture
    // context, its instance streams (when set) from the instance context.
    void DrawSubmeshes(CShader* shader, CModelObject& object, const S_SUBMESH_DRAW_ITEM& item,
                       const S_SUBMESH_DRAW_STATE& state, CDX9TexContext* textures,
                       CModelInstanceContext* instances);
    // The same with the object's own texture and instance contexts.
    void DrawSubmeshes(CShader* shader, CModelObject& object, const S_SUBMESH_DRAW_ITEM& item,
                       const S_SUBMESH_DRAW_STATE& state);
    // An item that carries cloth: the point count of the cloth it names goes to the shader's
    // skinning choice with every submesh.
    void DrawClothSubmeshes(CShader* shader, CModelObject& object, const S_SUBMESH_DRAW_ITEM& item,
                            const S_SUBMESH_DRAW_STATE& state);

    std::uint32_t pass = 0;
    S_SUBMESH_DRAW_STATS stats;

private:
    void BindInstanceStreams(CModelInstanceContext& instances, const S_SUBMESH_DRAW_STATE& state);
    void Palette(CShader* shader, const CModelObject& object, std::uint32_t submesh, const S_SUBMESH_DRAW_STATE& state,
                 std::uint32_t clothPoints);
    // Where the previous frame's copy of the current palette block lies (the block itself when
    // the state says it has none at an offset).
    [[nodiscard]] const float* PreviousBlock(const CModelObject& object, const S_SUBMESH_DRAW_STATE& state,
                                             std::uint32_t bones) const;
    void Draw(CShader* shader, CModelObject& object, const S_SUBMESH_DRAW_ITEM& item, const S_SUBMESH_DRAW_STATE& state,
              CDX9TexContext* textures, CModelInstanceContext* instances, std::uint32_t clothPoints);

    CDX9GraphicsDevice* device_;
    CShaderStateManager* manager_;
    const float* palette_ = nullptr;
    const S_SUBMESH_DRAW_STATE* lastState_ = nullptr;
    const S_MODEL_BONE_MAP* lastBoneMap_ = nullptr;
    CShader* lastPaletteShader_ = nullptr;
    const S_MESH_STATE_RECORD* lastRecord_ = nullptr;
    CShader* lastRecordShader_ = nullptr;
    const S_MATERIAL_RECORD* lastMaterial_ = nullptr;
    CDX9TexContext* lastTextures_ = nullptr;
    std::uint32_t lastTextureBase_ = UINT32_MAX;
    struct {
        const void* stream = nullptr;
        std::uint32_t offset = 0;
    } boundInstances_[4];
};

}  // namespace vhgl

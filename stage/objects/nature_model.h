// The trees of a battle stage: up to 4096 nature models drawn as instances of the model registry's
// nine nature objects, sorted into the terrain's blocks, levelled by distance each frame and swayed
// by one wind.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"

class CArchive;
class CStageDesc;
class CStageModelObject;
class CStageObjectCoordinator;
struct SOrientedBoxList;
namespace vhgl {
class CCamera;
class CGust;
class CSceneCoordinatorBase;
namespace grass {
class CWind;
}  // namespace grass
}  // namespace vhgl

// One tree: its kind (18-26, tree model kind - 18; 27 or more counts as free), its detail level
// and the registry's object it is drawn with, its placement and the world matrix built from it.
class CNatureModel : public CStageBase {
public:
    static constexpr std::uint8_t kFirstTreeKind = 18;
    static constexpr std::uint8_t kTreeKinds = 9;
    static constexpr std::uint8_t kFreeKind = 255;
    // Kinds from here on are free.
    static constexpr std::uint8_t kFirstFreeKind = 27;
    static constexpr std::uint8_t kLevelNear = 0;
    static constexpr std::uint8_t kLevelFar = 1;
    static constexpr std::uint8_t kLevelHidden = 255;
    // flags: the cell under the tree has cell flag bit 1; the tree is set up.
    static constexpr std::uint8_t kOnFlaggedCell = 0x01;
    static constexpr std::uint8_t kSetUp = 0x02;
    // A tree's record in a battle stage file: the model number, then seven floats.
    static constexpr std::uint32_t kRecordSize = 29;

    CNatureModel() = default;
    virtual ~CNatureModel() = default;

    // The placement on the terrain `desc` (a battle stage scales the models by 12.75), the cell
    // flag under it and the model it is drawn with.
    void Setup(const CStageDesc& desc, std::uint8_t treeKind, float x, float y, float z, float sx, float sy, float sz,
               float angle);
    // The registry's object of the kind: on a battle stage its nature object, on the land map
    // the instancing object of models 362-364; null for other kinds or without a registry.
    void SelectModel(const CStageDesc& desc);
    // The file record moved either way; a record read sets the tree up.
    void Load(CArchive& archive, const CStageDesc& desc);
    [[nodiscard]] bool IsFree() const { return kind >= kFirstFreeKind; }

    std::uint8_t kind = kFreeKind;
    std::uint8_t lodLevel = kLevelHidden;
    std::uint8_t flags = 0;
    CStageModelObject* model = nullptr;
    vhgl::S_VECTOR3 position{};
    vhgl::S_VECTOR3 scale{};
    float angle = 0.0f;
    vhgl::S_MATRIX matrix{};
    std::uint32_t spareWord = 0;
};

// A block of the terrain's trees: the trees standing in it and its centre on the ground.
struct SNatureBlock {
    std::vector<CNatureModel*> trees;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class CNatureModelManager : public CStageBase {
public:
    static constexpr unsigned kCapacity = 4096;
    // Blocks of trees near the camera that throw shadows in one frame.
    static constexpr unsigned kShadowBlocks = 128;

    CNatureModelManager();
    virtual ~CNatureModelManager();

    // From the ground's read and from the first battle stage's: the terrain, no trees, the
    // blocks and a new wind. True.
    [[nodiscard]] bool Init(CStageDesc* desc);
    // Every tree free, every block empty, no block near the camera.
    void Clear();
    // The blocks of the terrain, empty, with their centres.
    void BuildBlocks();
    // The battle stage file's tree section, read or written. A count the section cannot hold
    // (29 bytes a tree, at most 4096) fails the archive and keeps no tree.
    [[nodiscard]] bool Load(CArchive& archive);
    // The trees of the battle stage's forest cells, in place of those read.
    void Generate();
    // Per frame on a battle stage, in this order.
    void UpdateVisibleBlocks(const vhgl::CCamera& camera);
    void SelectLevels(const vhgl::CCamera& camera);
    void AnimateWind();
    void SubmitMainPass(CStageObjectCoordinator& coordinator);
    void SubmitShadowMapCasters(SOrientedBoxList& list);
    void SubmitShadowPass(vhgl::CSceneCoordinatorBase& coordinator);
    // The stage is left: the trees go and so does the wind.
    void Release();

    [[nodiscard]] CNatureModel& Tree(std::uint32_t i) { return trees_[i]; }
    [[nodiscard]] const CNatureModel& Tree(std::uint32_t i) const { return trees_[i]; }

    std::uint8_t ready = 0;
    CStageDesc* desc = nullptr;
    std::uint32_t blocksX = 0;
    std::uint32_t blocksZ = 0;
    float blockWidth = 0.0f;
    float blockDepth = 0.0f;
    std::vector<SNatureBlock> blocks;
    std::vector<SNatureBlock*> visibleBlocks;
    std::uint32_t treeCount = 0;
    // Kept for the parts that will read them: a list, a rectangle, a second list and its count.
    std::vector<std::uint32_t> spareList;
    std::array<std::int32_t, 4> spareRect{};
    std::vector<std::uint32_t> spareListB;
    std::uint32_t spareCount = 0;
    // Two rows of ten colours: white and half grey, alpha rising by a tenth.
    std::array<std::array<float, 4>, 20> fadeColours{};
    vhgl::grass::CWind* wind = nullptr;
    vhgl::CGust* gust = nullptr;
    float swayTime = 0.0f;

private:
    void CreateWind();
    void ReleaseWind();
    // The block a point lies in, or null outside the grid.
    [[nodiscard]] SNatureBlock* BlockAt(float x, float z);

    std::unique_ptr<CNatureModel[]> trees_;
    std::vector<SNatureBlock*> previousVisible_;
    std::array<vhgl::S_MATRIX, kShadowBlocks> shadowMatrices_{};
};

// The stage's manager while it lives; null otherwise.
[[nodiscard]] CNatureModelManager* GetNatureModelManager();

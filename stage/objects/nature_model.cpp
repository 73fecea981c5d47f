// The trees of a battle stage: their placement (from the file or planted on the forest cells),
// the terrain's blocks they stand in, the blocks near the camera, a detail level per tree, the
// wind that sways the nine shared tree models, and the passes that draw them and their shadows.
#include "stage/objects/nature_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>

#include "app/archive.h"
#include "engine/nature/wind.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_data.h"
#include "engine/system/matrix.h"
#include "render/scene_coordinator.h"
#include "render/shadow_scene.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/render_helpers.h"
#include "stage/core/stage_allocator.h"
#include "stage/objects/artificial_object.h"
#include "stage/objects/model_resource.h"
#include "stage/objects/stage_model_object.h"
#include "stage/objects/stage_object_coordinator.h"
#include "stage/scenery/grass_render.h"
#include "stage/terrain/stage_desc.h"

namespace {

// A battle stage's trees are modelled at this fraction of their size on the map.
constexpr float kNatureBattleScale = 12.75f;
// Trees stand a hair above the ground.
constexpr float kNatureLift = 0.01f;
// How far round the camera blocks of trees are looked at, and the coarsest terrain detail that
// still shows them.
constexpr float kNatureBattleReach = 60000.0f;
constexpr float kNatureLandReach = 30000.0f;
constexpr std::uint8_t kNatureHiddenDetail = 6;
// The detail distances: near below the first, far below the second, hidden beyond.
constexpr float kNatureNear = 10000.0f;
constexpr float kNatureFar = 100000.0f;
// The level camera sees a little more than the view.
constexpr float kNatureCullNear = 1.0f;
// One degree in radians, added to the camera's field of view. SelectLevels tests just the point a
// tree stands on, so this margin and the pull-back keep a tree whose foot is slightly outside the
// picture while its crown still reaches into it.
constexpr float kNatureCullWiden = 0.017453292f;
constexpr float kNatureCullPullBack = 1250.0f;
// A block's shadow box reaches this far above and below its centre.
constexpr float kNatureShadowHalfHeight = 500.0f;

// The coordinators' modes: a registry object drawn through its instance buffers, its shadow
// drawn the same way, or a model drawn on its own.
constexpr std::uint32_t kNatureDrawInstanced = 2;
constexpr std::uint32_t kNatureShadowInstanced = 5;
constexpr std::uint32_t kNatureShadowPosed = 0;

// The planting: the generator's constants, the seed of the sway, and the spread of sizes and
// headings.
constexpr std::uint32_t kNatureHashMul = 1103515245u;
constexpr std::uint32_t kNatureHashAdd = 12345u;
// Equals kNatureHashMul + kNatureHashAdd, the unshifted state NatureHash computes for input 1.
// AnimateWind also uses the seed less kNatureHashMul, which for the first kind leaves 12345, the
// state for input 0.
constexpr std::uint32_t kNatureSwaySeed = 1103527590u;
constexpr std::uint32_t kNatureSwayStep = 740563387u;
constexpr std::uint8_t kNatureForestKind = 4;
constexpr float kNatureTwoPi = 6.2831855f;
constexpr float kNaturePi = 3.1415927f;
// The sway of the crowns: its clock's step, the swing and the wind's lean of nodes 1 and 3.
constexpr float kNatureSwayTick = 0.01f;
// Angles in radians: the swing is three degrees to either side. The two leans are multiplied by
// the wind's power and a factor of the kind, and the lean of node 3 is half that of node 1.
constexpr float kNatureSwing = 0.05235988f;
constexpr float kNatureLeanLow = 0.029321529f;
constexpr float kNatureLeanHigh = 0.0146607645f;

// Set by the constructor, so the manager built last is the one found. The destructor clears it
// only if it still points at the manager being destroyed.
CNatureModelManager* g_natureModels = nullptr;

// The planting's stateless generator.
std::uint32_t NatureHash(std::uint32_t s) { return (s * kNatureHashMul + kNatureHashAdd) >> 16; }

// A float's value times 100000 cut toward zero, wrapped to 32 bits.
std::uint32_t NatureSeedOf(float v) {
    const float scaled = v * 100000.0f;
    // An infinity or NaN has no integer value to convert, so it contributes a seed of 0.
    if (!std::isfinite(scaled)) return 0;
    const double whole = std::trunc(static_cast<double>(scaled));
    // The remainder brings even a huge float within the range of a 64-bit integer and keeps its
    // sign, and the last conversion then wraps it modulo 2^32. For example, -1.5 scales to -150000
    // and yields 4294817296.
    const double wrapped = std::fmod(whole, 4294967296.0);
    const auto bits = static_cast<std::int64_t>(wrapped);
    return static_cast<std::uint32_t>(bits);
}

const vhgl::CModelData* NatureModelData(const CStageModelObject* model) {
    return model != nullptr ? model->attach.first.modelData : nullptr;
}

bool NatureIsInstancing(const CStageModelObject& model) { return model.instanceContext != nullptr; }

float NatureDistanceSquared(float ax, float az, float bx, float bz) {
    const float dx = ax - bx;
    const float dz = az - bz;
    return dx * dx + dz * dz;
}

float NatureDistanceSquared3(const vhgl::S_VECTOR3& p, const vhgl::S_VECTOR4& eye) {
    const float dx = p.x - eye.x;
    const float dy = p.y - eye.y;
    const float dz = p.z - eye.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// ---- one tree

void CNatureModel::Setup(const CStageDesc& desc, std::uint8_t treeKind, float x, float y, float z, float sx, float sy,
                         float sz, float turn) {
    kind = treeKind;
    lodLevel = kLevelHidden;
    // Position, scale and angle keep the values as given. The battle factor and the lift go into
    // the matrix alone, because Load writes these fields back to the file and they would otherwise
    // grow with each save and read.
    position = {x, y, z};
    scale = {sx, sy, sz};
    angle = turn;
    spareWord = 0;
    flags = 0;
    model = nullptr;
    const float f = desc.isBattleStage != 0 ? kNatureBattleScale : 1.0f;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    matrix = vhgl::S_MATRIX{};
    // The scale followed by a turn about the vertical axis, for row vectors, with the translation
    // in the last row. With a turn of 0 the upper part is the plain diagonal; a battle tree with a
    // scale of 1 gets 12.75 there.
    matrix.m[0][0] = c * sx * f;
    matrix.m[0][2] = -s * sx * f;
    matrix.m[1][1] = sy * f;
    matrix.m[2][0] = s * sz * f;
    matrix.m[2][2] = c * sz * f;
    matrix.m[3][0] = x;
    matrix.m[3][1] = y + kNatureLift;
    matrix.m[3][2] = z;
    matrix.m[3][3] = 1.0f;
    const float width = static_cast<float>(desc.cellsX) * desc.cellWidth;
    const float depth = static_cast<float>(desc.cellsZ) * desc.cellDepth;
    if (x >= 0.0f && x < width && z >= 0.0f && z < depth) {
        // The clamp has to come before the conversion below, since turning a float of -1 or less
        // into an unsigned integer is undefined.
        const float cx = std::max((x - desc.originX) / desc.cellWidth, 0.0f);
        const float cz = std::max((z - desc.originZ) / desc.cellDepth, 0.0f);
        const auto i = std::min(static_cast<std::uint32_t>(cx), desc.cellsX);
        const auto j = std::min(static_cast<std::uint32_t>(cz), desc.cellsZ);
        // The grid's edge row has no cell: the tree there stands on none.
        const CTerrainCell* cell = desc.Cell(i, j);
        if (cell != nullptr && (cell->flags & 0x02) != 0) flags |= kOnFlaggedCell;
    }
    // Needs the kind stored above. The set-up flag follows it, and SelectLevels hides a tree that
    // lacks the flag.
    SelectModel(desc);
    flags |= kSetUp;
}

void CNatureModel::SelectModel(const CStageDesc& desc) {
    model = nullptr;
    CModelResource* registry = GetModelResource();
    // The lower bound matters as much as the upper one: a kind below 18 would make the unsigned
    // subtraction below wrap to a huge index.
    if (registry == nullptr || kind < kFirstTreeKind || kind >= kFirstFreeKind) return;
    const std::uint32_t k = kind - kFirstTreeKind;
    if (desc.isBattleStage != 0) {
        model = &registry->natureObjects[k];
    } else {
        // The land map has three nature objects for the nine kinds, so they share them in turn:
        // kind 22 gives k = 4 and takes the object at kFirstNatureModel + 1.
        model = &registry->objects[static_cast<std::size_t>(kFirstNatureModel) + k % 3];
    }
}

void CNatureModel::Load(CArchive& archive, const CStageDesc& desc) {
    // The file holds the model number, not the kind: kind 23 is stored as 5. A number of 9 or more
    // read from a file gives a kind outside 18 to 26, for which SelectModel leaves the model null
    // and which the draw passes skip.
    std::uint8_t number = static_cast<std::uint8_t>(kind - kFirstTreeKind);
    float values[7] = {position.x, position.y, position.z, scale.x, scale.y, scale.z, angle};
    // The same calls serve reading and writing, so their order is the file format: one byte and
    // seven 4-byte floats, the 29 bytes of kRecordSize. They work on local copies, so a failed
    // read leaves the tree as it was.
    archive.Transfer8(number);
    for (float& v : values) archive.Transfer32(v);
    if (!archive.IsReading() || archive.Failed()) return;
    Setup(desc, static_cast<std::uint8_t>(number + kFirstTreeKind), values[0], values[1], values[2], values[3],
          values[4], values[5], values[6]);
}

// ---- the manager

CNatureModelManager::CNatureModelManager() : trees_(new CNatureModel[kCapacity]) { g_natureModels = this; }

CNatureModelManager::~CNatureModelManager() {
    ReleaseWind();
    if (g_natureModels == this) g_natureModels = nullptr;
}

CNatureModelManager* GetNatureModelManager() { return g_natureModels; }

bool CNatureModelManager::Init(CStageDesc* terrain) {
    NoteStageStep("CNatureModelManager::Setup");
    for (std::size_t row = 0; row < 2; ++row) {
        const float grey = row == 0 ? 1.0f : 0.5f;
        // Alpha runs from 0.0 to 0.9 and does not reach 1. Entry 13, for instance, is in the
        // second row: grey 0.5 with alpha 0.3.
        for (std::size_t i = 0; i < 10; ++i) {
            fadeColours[row * 10 + i] = {grey, grey, grey, static_cast<float>(i) * 0.1f};
        }
    }
    desc = terrain;
    treeCount = 0;
    // The crowns' sway starts with the stage's trees, not where a stage before them left it.
    swayTime = 0.0f;
    // BuildBlocks reads the terrain through desc, so desc must be set first.
    BuildBlocks();
    CreateWind();
    spareList.clear();
    spareRect = {};
    spareListB.clear();
    spareCount = 0;
    ready = 1;
    return true;
}

void CNatureModelManager::CreateWind() {
    // Init may run more than once in the manager's life; letting the former pair go first keeps it
    // from leaking.
    ReleaseWind();
    gust = vhgl::CGust::Create(nullptr);
    if (gust != nullptr) ApplyStageGustSettings(*gust);
    wind = vhgl::grass::CWind::Create(nullptr);
    if (wind != nullptr) ApplyStageWindSettings(*wind);
}

void CNatureModelManager::ReleaseWind() {
    if (gust != nullptr) gust->Release();
    if (wind != nullptr) wind->Release();
    // The null pointers make a repeated call do nothing, as when Release is followed by the
    // destructor.
    gust = nullptr;
    wind = nullptr;
}

void CNatureModelManager::Release() {
    if (ready != 0) NoteStageStep("CNatureModelManager::Release");
    // Clear comes before the blocks are destroyed, because visibleBlocks points into them and has
    // to be emptied with them.
    Clear();
    ReleaseWind();
    blocks.clear();
    ready = 0;
}

void CNatureModelManager::Clear() {
    for (std::uint32_t i = 0; i < kCapacity; ++i) {
        CNatureModel& tree = trees_[i];
        if (tree.IsFree()) continue;
        tree.kind = CNatureModel::kFreeKind;
        tree.model = nullptr;
    }
    spareList.clear();
    // The block lists point into the tree pool, so they are emptied together with freeing the
    // trees; otherwise the passes would still walk over freed entries.
    for (SNatureBlock& block : blocks) block.trees.clear();
    visibleBlocks.clear();
    spareRect = {};
    spareListB.clear();
    spareCount = 0;
}

void CNatureModelManager::BuildBlocks() {
    for (SNatureBlock& block : blocks) block.trees.clear();
    // The resize below can move the blocks, so pointers to them must not survive it.
    // previousVisible_ needs no clearing here, since UpdateVisibleBlocks refills it from this list
    // before reading it.
    visibleBlocks.clear();
    if (desc == nullptr || desc->blockCellsX == 0 || desc->blockCellsZ == 0) {
        blocksX = blocksZ = 0;
        blocks.clear();
        return;
    }
    blocksX = desc->cellsX / desc->blockCellsX;
    blocksZ = desc->cellsZ / desc->blockCellsZ;
    // The block count is cut to a whole number and the terrain's full width is then shared among
    // the blocks, so leftover cells widen them. With 100 cells and 16 to a block there are 6
    // blocks, each about 16.7 cells wide.
    blockWidth = blocksX != 0 ? static_cast<float>(desc->cellsX) * desc->cellWidth / static_cast<float>(blocksX) : 0.0f;
    blockDepth = blocksZ != 0 ? static_cast<float>(desc->cellsZ) * desc->cellDepth / static_cast<float>(blocksZ) : 0.0f;
    blocks.resize(std::size_t{blocksX} * blocksZ);
    for (std::uint32_t bz = 0; bz < blocksZ; ++bz) {
        for (std::uint32_t bx = 0; bx < blocksX; ++bx) {
            SNatureBlock& block = blocks[bx + std::size_t{bz} * blocksX];
            block.x = (static_cast<float>(bx) + 0.5f) * blockWidth;
            block.z = (static_cast<float>(bz) + 0.5f) * blockDepth;
            block.y = desc->GetTerrainHeightAt(block.x, block.z);
        }
    }
}

SNatureBlock* CNatureModelManager::BlockAt(float x, float z) {
    // The sizes are zero when the terrain gives no blocks, which would make the divisions below
    // meaningless.
    if (blockWidth <= 0.0f || blockDepth <= 0.0f) return nullptr;
    const float fx = x / blockWidth;
    const float fz = z / blockDepth;
    // Truncation toward zero: a point just left of or above the grid falls in its first block.
    if (!(fx > -1.0f && fz > -1.0f) || !(fx < static_cast<float>(blocksX)) || !(fz < static_cast<float>(blocksZ))) {
        return nullptr;
    }
    const auto bx = static_cast<std::uint32_t>(static_cast<std::int32_t>(fx));
    const auto bz = static_cast<std::uint32_t>(static_cast<std::int32_t>(fz));
    if (bx >= blocksX || bz >= blocksZ) return nullptr;
    return &blocks[bx + std::size_t{bz} * blocksX];
}

bool CNatureModelManager::Load(CArchive& archive) {
    if (desc == nullptr) {
        archive.Fail();
        return false;
    }
    if (archive.IsReading()) {
        // The old trees go before the count is read, so a rejected section leaves the manager
        // empty and not with a mix of two stages.
        Clear();
        BuildBlocks();
        treeCount = 0;
        std::uint32_t n = 0;
        archive.Transfer32(n);
        // The count must fit the pool and the bytes that follow it.
        if (archive.Failed() || n > kCapacity || n > archive.Remaining() / CNatureModel::kRecordSize) {
            // Dividing the remaining bytes by the record size, and not multiplying the count by
            // it, keeps a huge count from overflowing the test. With 100 bytes left, at most 3
            // trees are accepted.
            archive.Fail();
            return false;
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            CNatureModel& tree = trees_[i];
            tree.Load(archive, *desc);
            if (archive.Failed()) {
                Clear();
                return false;
            }
            // A tree outside the grid keeps its place in the pool but enters no list. Drawing,
            // shadows and writing all go through the block lists, so it is neither shown nor
            // saved.
            if (SNatureBlock* block = BlockAt(tree.position.x, tree.position.z)) block->trees.push_back(&tree);
        }
        treeCount = n;
        return true;
    }
    // The count precedes the records in the file, so the lists are walked twice. Both walks must
    // skip the same trees, or the count would not match. The records come out in block order,
    // which may differ from the order they were read in.
    std::uint32_t n = 0;
    for (const SNatureBlock& block : blocks) {
        for (const CNatureModel* tree : block.trees) {
            if (!tree->IsFree()) ++n;
        }
    }
    archive.Transfer32(n);
    for (SNatureBlock& block : blocks) {
        for (CNatureModel* tree : block.trees) {
            if (!tree->IsFree()) tree->Load(archive, *desc);
        }
    }
    return !archive.Failed();
}

void CNatureModelManager::Generate() {
    // On the land map this returns before Clear, so the trees already there are kept.
    if (desc == nullptr || desc->isBattleStage == 0) return;
    Clear();
    const CStageDesc& d = *desc;
    std::uint32_t used = 0;
    for (std::uint32_t a = 0; a < d.cellsX && used < kCapacity; ++a) {
        for (std::uint32_t b = 0; b < d.cellsZ && used < kCapacity; ++b) {
            const CTerrainCell* cell = d.Cell(b, a);
            // Forest cells are planted in a chequerboard: with a = 3, the cell at b = 5 can get a
            // tree and the one at b = 4 cannot.
            if (cell == nullptr || cell->kind != kNatureForestKind || (a + b) % 2 != 0) continue;
            const float x0 = b < d.cellsX ? static_cast<float>(b) * d.cellWidth + d.originX : 0.0f;
            const float z0 = a < d.cellsX ? static_cast<float>(a) * d.cellDepth + d.originZ : 0.0f;
            // The seed depends on the cell alone, so the same terrain grows the same forest each
            // time: a = 2 and b = 4 give 20400. The finished x and then z are mixed in before the
            // next draws, so altering or reordering any of these steps changes the later values
            // too.
            std::uint32_t s = (100u * a + b) * 100u;
            const float x = x0 + static_cast<float>(NatureHash(s) % 100) * d.cellWidth / 100.0f;
            s += NatureSeedOf(x);
            const float z = z0 + static_cast<float>(NatureHash(s) % 100) * d.cellDepth / 100.0f;
            s += NatureSeedOf(z);
            // Each draw is a whole number from 0 to 99, so sizes run from 0.7 to 1.492. The three
            // axes use neighbouring seeds and differ from one another.
            const float sx = 0.7f + static_cast<float>(NatureHash(s) % 100) * 0.8f / 100.0f;
            const float sy = 0.7f + static_cast<float>(NatureHash(s + 1) % 100) * 0.8f / 100.0f;
            const float sz = 0.7f + static_cast<float>(NatureHash(s + 2) % 100) * 0.8f / 100.0f;
            const float y = d.GetTerrainHeightAt(x, z);
            // Headings run from -pi to just under pi in steps of a hundredth of a turn; a draw of
            // 50 gives about 0.
            const float turn = static_cast<float>(NatureHash(s + 3) % 100) * kNatureTwoPi / 100.0f - kNaturePi;
            const auto kind = static_cast<std::uint8_t>(CNatureModel::kFirstTreeKind + NatureHash(s + 5) % 9);
            CNatureModel& tree = trees_[used++];
            tree.Setup(d, kind, x, y, z, sx, sy, sz, turn);
            if (SNatureBlock* block = BlockAt(x, z)) block->trees.push_back(&tree);
        }
    }
}

// ---- per frame

void CNatureModelManager::UpdateVisibleBlocks(const vhgl::CCamera& camera) {
    if (desc == nullptr) return;
    const float cx = camera.eye.x;
    const float cz = camera.eye.z;
    const float reach = desc->isBattleStage != 0 ? kNatureBattleReach : kNatureLandReach;
    const float reach2 = reach * reach;
    // The last frame's blocks, kept in a list of the manager's own so that a frame allocates
    // nothing once the lists have grown.
    std::vector<SNatureBlock*>& old = previousVisible_;
    // Taken before the list is rebuilt, to tell which blocks drop out this frame.
    old.assign(visibleBlocks.begin(), visibleBlocks.end());
    visibleBlocks.clear();
    for (std::uint32_t bz = 0; bz < blocksZ; ++bz) {
        for (std::uint32_t bx = 0; bx < blocksX; ++bx) {
            const std::size_t index = bx + std::size_t{bz} * blocksX;
            SNatureBlock& block = blocks[index];
            // A block without a detail entry, whether the terrain has no table or the table is too
            // short, counts as detailed enough to show.
            const bool detailed = desc->blockDetail == nullptr || index >= desc->blockCount ||
                                  desc->blockDetail[index] < kNatureHiddenDetail;
            if (NatureDistanceSquared(block.x, block.z, cx, cz) < reach2 && detailed) {
                visibleBlocks.push_back(&block);
            } else if (std::find(old.begin(), old.end(), &block) != old.end()) {
                // SelectLevels refreshes the models in visible blocks alone, so a block that has
                // just dropped out gets its refresh here, once.
                for (CNatureModel* tree : block.trees) tree->SelectModel(*desc);
            }
        }
    }
    // Nearest first, because the later passes fill limited room in this order: when the instance
    // caps or the 128 shadow boxes run out, the farthest blocks are the ones left out. Blocks at
    // equal distance keep their grid order.
    std::stable_sort(visibleBlocks.begin(), visibleBlocks.end(), [cx, cz](const SNatureBlock* l, const SNatureBlock* r) {
        return NatureDistanceSquared(l->x, l->z, cx, cz) < NatureDistanceSquared(r->x, r->z, cx, cz);
    });
}

void CNatureModelManager::SelectLevels(const vhgl::CCamera& camera) {
    if (desc == nullptr) return;
    // A copy, so that widening and moving it leaves the caller's camera alone. The distances below
    // are still measured from the real eye.
    vhgl::CCamera culling(static_cast<const vhgl::S_CAMERA&>(camera));
    culling.SetClipPlanes(kNatureCullNear, camera.farClip);
    culling.SetFieldOfView(camera.fieldOfView + kNatureCullWiden);
    culling.Dolly(-kNatureCullPullBack);
    (void)culling.UpdateMatrices(true, true);
    const float near2 = kNatureNear * kNatureNear;
    const float far2 = kNatureFar * kNatureFar;
    for (SNatureBlock* block : visibleBlocks) {
        for (CNatureModel* tree : block->trees) {
            if ((tree->flags & CNatureModel::kSetUp) == 0) {
                tree->lodLevel = CNatureModel::kLevelHidden;
            } else {
                const float d2 = NatureDistanceSquared3(tree->position, camera.eye);
                std::uint8_t level = CNatureModel::kLevelHidden;
                // Distances are compared squared to spare a root. A tree 20000 away has 4e8, which
                // lies between 1e8 and 1e10, and gets the far level.
                if (d2 < near2) {
                    level = CNatureModel::kLevelNear;
                } else if (d2 < far2) {
                    level = CNatureModel::kLevelFar;
                }
                if (level != CNatureModel::kLevelHidden) {
                    const vhgl::S_VECTOR4 p = vhgl::Vec4Transform(
                        vhgl::S_VECTOR4{tree->position.x, tree->position.y, tree->position.z, 1.0f}, culling.viewProjection);
                    // The view test is made in clip space before any division by w. Requiring a
                    // positive w rejects points behind the culling camera; depth runs from 0 to w.
                    const bool inside = p.w > 0.0f && p.x > -p.w && p.x < p.w && p.y > -p.w && p.y < p.w &&
                                        p.z > 0.0f && p.z < p.w;
                    if (!inside) level = CNatureModel::kLevelHidden;
                }
                tree->lodLevel = level;
            }
            tree->SelectModel(*desc);
        }
    }
}

void CNatureModelManager::AnimateWind() {
    if (gust != nullptr) {
        gust->Update(1.0f);
        if (wind != nullptr) wind->Update(*gust);
    }
    // A horizontal axis at right angles to the wind, so turning about it tips the crown along the
    // wind. Wind along +x gives the axis (0, 0, -1).
    const vhgl::S_VECTOR3 axis = wind != nullptr ? vhgl::S_VECTOR3{wind->direction.z, 0.0f, -wind->direction.x}
                                                 : vhgl::S_VECTOR3{0.0f, 0.0f, 0.0f};
    const float strength = wind != nullptr ? wind->power : 0.0f;
    CModelResource* registry = GetModelResource();
    std::uint32_t f = kNatureSwaySeed;
    for (std::uint32_t k = 0; k < kNatureObjects; ++k) {
        CStageModelObject* object = registry != nullptr ? &registry->natureObjects[k] : nullptr;
        const vhgl::CModelData* data = NatureModelData(object);
        if (data != nullptr && object->attach.first.nodeMatrices != nullptr) {
            const vhgl::S_MODEL_SKELETON_SET* skeleton = data->SkeletonSet(0);
            const std::uint32_t nodes = skeleton != nullptr ? skeleton->nodeCount : 0;
            object->GetModelNodeMatrices();
            // The kind's own pace, a factor from 0.5 to 1.985, keeps the nine models from swaying
            // in step. The first kind draws 0 here and gets 0.5; for the wind's lean below it
            // draws 38 and gets 1.07.
            const float p = (0.5f + static_cast<float>(((f - kNatureHashMul) >> 16) % 100) * 1.5f / 100.0f) * swayTime;
            const float q = (0.5f + static_cast<float>((f >> 16) % 100) * 1.5f / 100.0f) * strength;
            vhgl::S_MATRIX* matrices = object->attach.first.nodeMatrices;
            if (nodes > 1) {
                // Node 1 swings at three times the phase and node 3 at twice, so the two do not
                // move as one. This comes after GetModelNodeMatrices, so the rotations replace
                // whatever that call left in these nodes.
                matrices[1] = vhgl::MatrixRotationAxis(axis, vhgl::SinApprox(3.0f * p) * kNatureSwing + q * kNatureLeanLow);
            }
            if (nodes > 3) {
                matrices[3] = vhgl::MatrixRotationAxis(axis, vhgl::SinApprox(2.0f * p) * kNatureSwing + q * kNatureLeanHigh);
            }
            // The pose is the model's own, under no tree: the trees' matrices place the copies.
            object->attach.second = {};
            // The draw passes leave this pointing at the last tree they submitted, so it has to be
            // reset each frame before the shared pose is computed.
            object->rootMatrix = nullptr;
            object->linkNode = -1;
            const vhgl::S_MATRIX identity = vhgl::MatrixIdentity();
            object->UpdateSkeleton(&identity);
        }
        // Done even when a kind has no model, so each kind keeps its own factors whichever models
        // are loaded. The unsigned value wraps below zero by design of the type.
        f -= kNatureSwayStep;
    }
    // The clock advances by a fixed step per call, so the sway's speed follows the number of
    // frames and not elapsed time.
    swayTime += kNatureSwayTick;
}

void CNatureModelManager::SubmitMainPass(CStageObjectCoordinator& coordinator) {
    if (desc == nullptr || desc->isBattleStage == 0) return;
    CModelResource* registry = GetModelResource();
    if (registry == nullptr) return;
    CStageAllocator* allocator = GetStageAllocator();
    for (SNatureBlock* block : visibleBlocks) {
        for (CNatureModel* tree : block->trees) {
            // Levels from 2 up are not drawn, which covers the hidden level 255. The kind is
            // checked as well, since it becomes the index into the registry's arrays below.
            if (tree->lodLevel >= 2 || tree->IsFree() || tree->kind < CNatureModel::kFirstTreeKind) continue;
            const std::uint32_t k = tree->kind - CNatureModel::kFirstTreeKind;
            std::uint32_t& count = registry->natureInstancesUsed[k];
            // Trees beyond the kind's cap are dropped for this frame. The count rises only after a
            // copy has been made, so a tree skipped for want of a model or of scratch room uses up
            // no place.
            if (count >= registry->natureInstanceCaps[k]) continue;
            CStageModelObject& object = registry->natureObjects[k];
            if (NatureModelData(&object) == nullptr) continue;
            object.rootMatrix = &tree->matrix;
            object.linkNode = -1;
            // Every tree of the kind shares the object: the node keeps this tree's own matrix
            // and colour, in scratch B.
            void* room = allocator != nullptr ? allocator->scratchB.Take(sizeof(SStageInstance)) : nullptr;
            if (room == nullptr) continue;
            auto* copy = new (room) SStageInstance{tree->matrix, object.colorScale};
            (void)coordinator.AddModel(&object, kNatureDrawInstanced, copy->colour.data(), copy);
            ++count;
        }
    }
}

void CNatureModelManager::SubmitShadowMapCasters(SOrientedBoxList& list) {
    if (desc == nullptr) return;
    const vhgl::S_VECTOR4 eye = GetMainView().eye;
    const float limit = ShadowCasterDistance();
    const float limit2 = limit * limit;
    const float hw = static_cast<float>(desc->blockCellsX) * desc->cellWidth * 0.5f;
    const float hd = static_cast<float>(desc->blockCellsZ) * desc->cellDepth * 0.5f;
    std::uint32_t added = 0;
    for (const SNatureBlock* block : visibleBlocks) {
        if (added >= kShadowBlocks) break;
        const float dx = block->x - eye.x;
        const float dy = block->y - eye.y;
        const float dz = block->z - eye.z;
        if (!(dx * dx + dy * dy + dz * dz < limit2)) continue;
        // The matrix sits in a member array because the box refers to it by pointer; a local one
        // would be gone once the loop moves on. The next call overwrites it.
        vhgl::S_MATRIX& m = shadowMatrices_[added++];
        m = vhgl::MatrixIdentity();
        m.m[3][0] = block->x;
        m.m[3][1] = block->y;
        m.m[3][2] = block->z;
        SBoundingBox box;
        box.min = {-hw, -kNatureShadowHalfHeight, -hd, 1.0f};
        box.max = {hw, kNatureShadowHalfHeight, hd, 1.0f};
        box.orientation = &m;
        (void)AddBoundingBox(&list, box);
    }
}

void CNatureModelManager::SubmitShadowPass(vhgl::CSceneCoordinatorBase& coordinator) {
    CModelResource* registry = GetModelResource();
    if (registry == nullptr || desc == nullptr) return;
    // The main pass counts in the same fields, so without this reset its trees would use up the
    // shadow pass's caps.
    registry->ClearInstanceCounts();
    const vhgl::S_VECTOR4 eye = GetMainView().eye;
    const float limit = ShadowCasterDistance();
    const float limit2 = limit * limit;
    for (SNatureBlock* block : visibleBlocks) {
        for (CNatureModel* tree : block->trees) {
            if (tree->lodLevel >= 2 || tree->IsFree() || tree->kind < CNatureModel::kFirstTreeKind) continue;
            // Measured from the main view's eye, not from the light: a tree too far from the
            // viewer throws no shadow.
            if (!(NatureDistanceSquared3(tree->position, eye) < limit2)) continue;
            const std::uint32_t k = tree->kind - CNatureModel::kFirstTreeKind;
            std::uint32_t& count = registry->natureInstancesUsed[k];
            if (count >= registry->natureInstanceCaps[k]) continue;
            CStageModelObject& object = registry->natureObjects[k];
            // An object with an instance context is submitted in the instanced shadow mode, any
            // other as a model drawn on its own.
            if (NatureModelData(&object) != nullptr) {
                object.rootMatrix = &tree->matrix;
                object.linkNode = -1;
                (void)AddStageModelToCoordinator(coordinator, &object,
                                             NatureIsInstancing(object) ? kNatureShadowInstanced : kNatureShadowPosed);
            }
            ++count;
        }
    }
}

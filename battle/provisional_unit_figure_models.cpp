// Stand-in until the unit figures proper are built (see provisional_unit_figure_models.h).
#include "battle/provisional_unit_figure_models.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "battle/provisional_unit_models.h"
#include "data/force_color.h"
#include "data/game.h"
#include "engine/device/graphics_device.h"
#include "engine/device/vertex_decl.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_data.h"
#include "engine/scene/model_instance.h"
#include "engine/scene/motion_data.h"
#include "engine/scene/scene.h"
#include "engine/system/frustum.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"
#include "render/display_list_mgr.h"
#include "render/provisional_display_lists.h"
#include "render/provisional_scene_coordinator.h"
#include "render/view_set.h"
#include "stage/objects/stage_model_object.h"

namespace {

constexpr char kUnitFigureTableMagic[4] = {'U', 'F', 'T', 'B'};
constexpr std::uint32_t kUnitFigureTableHead = 8;
constexpr std::uint32_t kUnitFigureTableRow = 8;
// A submission's step of the walk motion.
constexpr float kUnitFigureFrameTime = 1.0f / 30.0f;
// The most copies one part draws in a frame: every soldier of the army figures' pool for the
// soldiers' models, fewer for the others.
constexpr std::uint32_t kUnitFigureSoldierCopies = 3840;
constexpr std::uint32_t kUnitFigureCopies = 1024;
constexpr int kUnitFigureFootModel = 38;
constexpr int kUnitFigureHorseModel = 39;
constexpr std::uint32_t kUnitFigureRingSets = 2;
constexpr std::uint32_t kUnitFigureInstanceStream = 12;

template <typename T>
void UnitFigureRelease(T*& resource) {
    if (resource != nullptr) (void)resource->Release();
    resource = nullptr;
}

std::uint16_t UnitFigureWord(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// One instanced object: a part of a model (plain or force-coloured) in one pose (standing or
// walking), with the node matrices of that pose.
struct SUnitFigurePart {
    vhgl::CModelData* copy = nullptr;
    vhgl::CModelInstanceContext* context = nullptr;
    CStageModelObject object;
    std::vector<vhgl::S_MATRIX> nodes;
    // The copies taken this frame.
    std::uint32_t taken = 0;

    [[nodiscard]] bool Ready() const { return copy != nullptr && context != nullptr; }

    void Release() {
        object.ReleaseResources();
        UnitFigureRelease(context);
        UnitFigureRelease(copy);
        nodes.clear();
    }
};

struct SUnitFigureModel {
    int number = -1;
    vhgl::CModelData* models[2] = {nullptr, nullptr};  // plain, force
    vhgl::CMotionData2* walk = nullptr;
    SUnitFigurePart parts[2][2];  // [plain, force][stand, walk]
    // How far from its point a figure of scale 1 can reach in any pose (see UnitFigureReach).
    float reach = 0.0f;

    void Release() {
        for (auto& byPart : parts) {
            for (SUnitFigurePart& part : byPart) part.Release();
        }
        for (vhgl::CModelData*& model : models) UnitFigureRelease(model);
        UnitFigureRelease(walk);
    }
};

// The coordinator the figures' copies are collected in each frame: one bucket of instanced nodes,
// with room for every copy the parts can draw.
class CUnitFigureCoordinator final
    : public vhgl::CSceneCoordinatorTemplate<vhgl::S_SG_PRIMSET<CStageModelObject, vhgl::S_SG_PRIMSET_DRAW_STATE>> {
public:
    static constexpr std::uint32_t kNodes = 12288;
    static constexpr std::uint32_t kBuckets = 2;

    CUnitFigureCoordinator() { commands_ = &area_; }
    ~CUnitFigureCoordinator() override { Release(); }
    CUnitFigureCoordinator(const CUnitFigureCoordinator&) = delete;
    CUnitFigureCoordinator& operator=(const CUnitFigureCoordinator&) = delete;

    bool Init() {
        Release();
        if (!Setup(vhgl::GetDefaultAllocator(), kBuckets, kNodes, kNodes)) return false;
        // A node and its pad, every node.
        words_.assign(std::size_t{kNodes} * (vhgl::kDrawNodeWords + 1), 0);
        area_ = {words_.data(), words_.data(), 0, static_cast<std::uint32_t>(words_.size())};
        return true;
    }
    void Release() {
        ReleaseBuffers();
        words_.clear();
        area_ = {};
    }
    // The area emptied and the buckets with it, for a new frame.
    void BeginFrame() {
        area_.write = area_.begin;
        area_.used = 0;
        vhgl::CoordinatorSort::Reset(*this);
    }
    bool AddCopy(CStageModelObject* model, const SStageInstance* copy) {
        return AddPrimitive(model, kBuckets - 1, vhgl::kDrawNodeInstanced, copy->colour.data(), copy);
    }

private:
    vhgl::S_SG_COMMAND_AREA area_;
    std::vector<std::uint32_t> words_;
};

struct SUnitFigureModels {
    std::vector<std::unique_ptr<SUnitFigureModel>> models;
    CUnitFigureCoordinator coordinator;
    bool coordinatorReady = false;
    bool shadersBound = false;
    float walkTime = 0.0f;
    std::uint32_t copies = 0;
    std::uint32_t dropped = 0;
};

std::unique_ptr<SUnitFigureModels> g_unitFigureModels;
const vhgl::S_MATRIX g_unitFigureRoot = vhgl::MatrixIdentity();

// An item of the pack, inflated into a game-heap block the caller frees; null on failure.
void* UnitFigureItem(CArchivePack& pack, int item, std::uint32_t* size) {
    if (item < 0 || static_cast<std::uint32_t>(item) >= pack.GetCount()) return nullptr;
    const auto i = static_cast<std::uint32_t>(item);
    void* packed = pack.LoadItem(i, nullptr);
    if (packed == nullptr) return nullptr;
    void* image = DecompressZpImageNew(packed, pack.GetItemSize(i), size);
    GameHeapFree(packed);
    return image;
}

vhgl::CModelData* UnitFigureReadModel(CArchivePack& pack, int item, vhgl::CDX9GraphicsDevice* device) {
    std::uint32_t size = 0;
    void* image = UnitFigureItem(pack, item, &size);
    if (image == nullptr) return nullptr;
    vhgl::CByteArrayInputStream stream;
    vhgl::CModelData* model = stream.Open(image, 0, size) ? vhgl::ReadModelDataChunks(&stream, device, nullptr, nullptr) : nullptr;
    stream.Reset();
    GameHeapFree(image);
    return model;
}

vhgl::CMotionData2* UnitFigureReadMotion(CArchivePack& pack, int item) {
    std::uint32_t size = 0;
    void* image = UnitFigureItem(pack, item, &size);
    if (image == nullptr) return nullptr;
    vhgl::CByteArrayInputStream stream;
    vhgl::CMotionData2* motion = stream.Open(image, 0, size) ? vhgl::ReadMotionData2(&stream, nullptr) : nullptr;
    stream.Reset();
    GameHeapFree(image);
    return motion;
}

std::uint32_t UnitFigureNodeCount(const vhgl::CModelData* model) {
    const vhgl::S_MODEL_SKELETON_SET* set = model != nullptr ? model->SkeletonSet(0) : nullptr;
    return set != nullptr ? set->nodeCount : 0;
}

// The part's instanced copy of the model, its instance buffers (the matrix columns in texture
// coordinates 3-5 and the colour on stream 12) and its node matrices at rest; false, nothing
// kept, when they cannot be made.
bool MakeUnitFigurePart(SUnitFigurePart& part, vhgl::CModelData* model, std::uint32_t copies,
                        vhgl::CDX9GraphicsDevice* device) {
    part.Release();
    const std::uint32_t n = std::min(copies, vhgl::GetMaxInstanceCount(model));
    if (model == nullptr || n == 0) return false;
    vhgl::CModelData* copy = vhgl::CloneModelData(model);
    vhgl::S_DX9_VERTEX_ELEMENT elements[4];
    const std::uint32_t count =
        vhgl::MakeInstanceElements4(elements, kUnitFigureInstanceStream, vhgl::kUsageTexCoord, 3, vhgl::kUsageTexCoord, 4,
                                    vhgl::kUsageTexCoord, 5, vhgl::kUsageColor, 1);
    vhgl::CModelInstanceContext* context = nullptr;
    if (copy != nullptr && vhgl::SetupInstancing(copy, device, elements, count, n)) {
        context = vhgl::CreateModelInstanceContext(copy, device, 0, kUnitFigureRingSets, nullptr, 0);
    }
    if (context == nullptr) {
        UnitFigureRelease(copy);
        return false;
    }
    part.copy = copy;
    part.context = context;
    part.object.vhgl::CModelObject::Attach(copy, nullptr, nullptr, nullptr);
    part.object.ReplaceInstanceData(context);
    const std::uint32_t nodes = UnitFigureNodeCount(copy);
    part.nodes.assign(nodes + 1, vhgl::MatrixIdentity());
    part.object.attach.first.nodeMatrices = part.nodes.data() + 1;
    part.object.GetModelNodeMatrices();
    part.object.UpdateSkeleton(&g_unitFigureRoot);
    return true;
}

// The walking parts' node matrices at the time of the walk.
void PoseUnitFigureWalk(SUnitFigureModel& model, float time) {
    if (model.walk == nullptr) return;
    const float length = model.walk->framesPerSecond > 0.0f ? model.walk->frameCount / model.walk->framesPerSecond : 0.0f;
    const float t = length > 0.0f ? std::fmod(time, length) : 0.0f;
    for (auto& byPart : model.parts) {
        SUnitFigurePart& part = byPart[1];
        if (!part.Ready()) continue;
        const vhgl::S_MODEL_SKELETON_SET* skeleton = part.copy->SkeletonSet(0);
        if (skeleton == nullptr || skeleton->bindPose == nullptr) continue;
        std::vector<vhgl::S_BIND_POSE_RECORD> pose(skeleton->bindPose, skeleton->bindPose + skeleton->nodeCount);
        vhgl::SampleToQuaternionTransforms(*skeleton, pose.data(), *model.walk, t);
        part.object.TransformsToMatrices(pose.data());
        part.object.UpdateSkeleton(&g_unitFigureRoot);
    }
}

SUnitFigureModel* FindUnitFigureModel(int number) {
    if (!g_unitFigureModels) return nullptr;
    for (const auto& model : g_unitFigureModels->models) {
        if (model->number == number) return model.get();
    }
    return nullptr;
}

// The colour a force's figures are drawn in: its force colour; white for none.
std::array<float, 4> UnitFigureForceColour(int force) {
    if (force < 0 || force >= CForce::kCount) return {1.0f, 1.0f, 1.0f, 1.0f};
    const UiColor c = GetForceColor(GetGameData().forces[static_cast<std::size_t>(force)].colorId, 255);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}

// How far from its point a figure of scale 1 reaches, whatever its pose: twice the farthest
// corner of its parts' boxes at rest. A limb turns about a joint within those boxes, so none of
// its points gets farther from the figure's point than that.
float UnitFigureReach(const SUnitFigureModel& model) {
    float farthest = 0.0f;
    for (const vhgl::CModelData* data : model.models) {
        if (data == nullptr) continue;
        const float x = std::max(std::fabs(data->boundsMin.x), std::fabs(data->boundsMax.x));
        const float y = std::max(std::fabs(data->boundsMin.y), std::fabs(data->boundsMax.y));
        const float z = std::max(std::fabs(data->boundsMin.z), std::fabs(data->boundsMax.z));
        farthest = std::max(farthest, std::sqrt(x * x + y * y + z * z));
    }
    return 2.0f * farthest;
}

// Whether a ball lies wholly beyond one side of the view (a NaN plane of an unset view leaves
// everything in).
bool UnitFigureOutOfView(const vhgl::S_FRUSTUM& frustum, const vhgl::S_VECTOR4& at, float radius) {
    for (const vhgl::S_PLANE& plane : frustum.planes) {
        if (plane.a * at.x + plane.b * at.y + plane.c * at.z + plane.d > radius) return true;
    }
    return false;
}

// Scale, then the turn about the vertical (the figure's +z goes to (sin yaw, 0, cos yaw)), then
// the point.
vhgl::S_MATRIX UnitFigureWorld(const vhgl::S_VECTOR4& at, float yaw, float scale) {
    const float s = std::sin(yaw);
    const float c = std::cos(yaw);
    vhgl::S_MATRIX m{};
    m.m[0][0] = c * scale;
    m.m[0][2] = -s * scale;
    m.m[1][1] = scale;
    m.m[2][0] = s * scale;
    m.m[2][2] = c * scale;
    m.m[3][0] = at.x;
    m.m[3][1] = at.y;
    m.m[3][2] = at.z;
    m.m[3][3] = 1.0f;
    return m;
}

}  // namespace

bool ReadUnitFigureTable(const void* data, std::uint32_t size, std::vector<SUnitFigureTableRow>* rows) {
    rows->clear();
    if (data == nullptr || size < kUnitFigureTableHead) return false;
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (std::memcmp(p, kUnitFigureTableMagic, sizeof kUnitFigureTableMagic) != 0) return false;
    const std::uint32_t count = UnitFigureWord(p + 4) | static_cast<std::uint32_t>(UnitFigureWord(p + 6)) << 16;
    if (count > (size - kUnitFigureTableHead) / kUnitFigureTableRow) return false;
    rows->reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* r = p + kUnitFigureTableHead + std::size_t{i} * kUnitFigureTableRow;
        SUnitFigureTableRow row;
        row.model = UnitFigureWord(r);
        row.plain = static_cast<std::int16_t>(UnitFigureWord(r + 2));
        row.force = static_cast<std::int16_t>(UnitFigureWord(r + 4));
        row.walk = static_cast<std::int16_t>(UnitFigureWord(r + 6));
        rows->push_back(row);
    }
    return true;
}

bool LoadUnitFigureModels() {
    ReleaseUnitFigureModels();
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return true;
    std::uint32_t size = 0;
    void* table = LoadArchiveData(kUnitFigureTableEntry, &size);
    std::vector<SUnitFigureTableRow> rows;
    const bool read = ReadUnitFigureTable(table, size, &rows);
    if (table != nullptr) GameHeapFree(table);
    if (!read) return false;
    CArchivePack pack;
    if (!pack.OpenIndex(kUnitFigurePackEntry)) return false;
    auto models = std::make_unique<SUnitFigureModels>();
    bool all = true;
    for (const SUnitFigureTableRow& row : rows) {
        auto model = std::make_unique<SUnitFigureModel>();
        model->number = row.model;
        const std::int16_t items[2] = {row.plain, row.force};
        for (int k = 0; k < 2; ++k) {
            if (items[k] < 0) continue;
            model->models[k] = UnitFigureReadModel(pack, items[k], device);
            if (model->models[k] == nullptr) all = false;
        }
        if (row.walk >= 0) {
            model->walk = UnitFigureReadMotion(pack, row.walk);
            if (model->walk == nullptr) all = false;
        }
        model->reach = UnitFigureReach(*model);
        const bool soldiers = row.model == kUnitFigureFootModel || row.model == kUnitFigureHorseModel;
        const std::uint32_t copies = soldiers ? kUnitFigureSoldierCopies : kUnitFigureCopies;
        for (int k = 0; k < 2; ++k) {
            if (model->models[k] == nullptr) continue;
            (void)MakeUnitFigurePart(model->parts[k][0], model->models[k], copies, device);
            if (model->walk != nullptr) (void)MakeUnitFigurePart(model->parts[k][1], model->models[k], copies, device);
        }
        models->models.push_back(std::move(model));
    }
    models->coordinatorReady = models->coordinator.Init();
    g_unitFigureModels = std::move(models);
    return all;
}

void ReleaseUnitFigureModels() {
    if (!g_unitFigureModels) return;
    for (const auto& model : g_unitFigureModels->models) model->Release();
    g_unitFigureModels->coordinator.Release();
    g_unitFigureModels.reset();
}

std::vector<int> LoadedUnitFigureModels() {
    std::vector<int> numbers;
    if (!g_unitFigureModels) return numbers;
    for (const auto& model : g_unitFigureModels->models) {
        if (model->models[0] != nullptr || model->models[1] != nullptr) numbers.push_back(model->number);
    }
    return numbers;
}

bool UnitFigureModelWalks(int model) {
    const SUnitFigureModel* found = FindUnitFigureModel(model);
    return found != nullptr && found->walk != nullptr;
}

void SubmitUnitFigures() {
    SUnitFigureModels* models = g_unitFigureModels.get();
    CDisplayListMgr* lists = WritingDisplayListMgr();
    if (models == nullptr || lists == nullptr || !models->coordinatorReady) return;
    const std::uint32_t b = lists->WriteBuffer();
    CDisplayListMgr::SDisplayListBase* list = lists->List(0, kUnitFigureDisplayList);
    if (list == nullptr) return;
    models->copies = 0;
    models->dropped = 0;
    // The models' shader names resolve against the view's scene once the stage has set it up.
    if (!models->shadersBound) {
        if (vhgl::CScene* scene = GetViewScene(); scene != nullptr) {
            bool bound = true;
            for (const auto& model : models->models) {
                for (vhgl::CModelData* data : model->models) {
                    if (data != nullptr) bound = scene->BindModelShaders(data, true) && bound;
                }
            }
            models->shadersBound = bound;
        }
    }
    models->walkTime += kUnitFigureFrameTime;
    for (const auto& model : models->models) {
        PoseUnitFigureWalk(*model, models->walkTime);
        for (auto& byPart : model->parts) {
            for (SUnitFigurePart& part : byPart) part.taken = 0;
        }
    }

    // Figures out of the view draw nothing: they are left out before they cost a copy (the view
    // as the stage's update left it, as its own draw list is culled).
    vhgl::S_FRUSTUM frustum{};
    vhgl::BuildFrustum(frustum, GetMainView().viewProjection, false, vhgl::kFrustumDepthZeroToOne);

    CUnitFigureCoordinator& coordinator = models->coordinator;
    coordinator.BeginFrame();
    const CMapFigureTable* table = GetMapFigureTable();
    for (int id = 0; table != nullptr && id < CMapFigureTable::kFigures; ++id) {
        const CMapFigureTable::SMapFigure* figure = table->FindFigure(id);
        if (figure == nullptr || figure->releaseMarked || figure->model < 0 || !(figure->scale > 0.0f)) continue;
        SUnitFigureModel* model = FindUnitFigureModel(figure->model);
        if (model == nullptr) continue;
        vhgl::S_VECTOR4 at = figure->position;
        float yaw = figure->heading;
        // A rider sits on its mount's back.
        if (const CMapFigureTable::SMapFigure* mount = table->FindFigure(figure->mount); mount != nullptr) {
            at = mount->position;
            at.y += kUnitFigureSeatHeight;
            yaw = mount->heading;
        }
        if (UnitFigureOutOfView(frustum, at, model->reach * figure->scale)) continue;
        const int pose = figure->motion == 1 && model->walk != nullptr ? 1 : 0;
        for (int k = 0; k < 2; ++k) {
            SUnitFigurePart& part = model->parts[k][pose];
            if (!part.Ready()) continue;
            if (part.taken >= part.context->instanceCount) {
                ++models->dropped;
                continue;
            }
            auto* copy = static_cast<SStageInstance*>(ScratchAlloc(lists->workScratch[b], sizeof(SStageInstance)));
            if (copy == nullptr) {
                ++models->dropped;
                continue;
            }
            new (copy) SStageInstance{UnitFigureWorld(at, yaw, figure->scale),
                                      k == 1 ? UnitFigureForceColour(figure->force) : std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}};
            if (coordinator.AddCopy(&part.object, copy)) {
                ++models->copies;
                ++part.taken;
            } else {
                ++models->dropped;
            }
        }
    }
    vhgl::CoordinatorSort::Sort(coordinator);
    CopyCoordinatorToList(b, coordinator, lists->workScratch[b], *list);
}

void DrawUnitFigureList(vhgl::CScene& scene, std::uint32_t buffer) {
    const CDisplayListMgr* lists = ReadingDisplayListMgr();
    if (lists == nullptr) return;
    if (const CDisplayListMgr::SDisplayListBase* list = lists->List(0, kUnitFigureDisplayList)) list->DrawSolid(scene, buffer);
}

std::uint32_t SubmittedUnitFigureCopies() { return g_unitFigureModels ? g_unitFigureModels->copies : 0; }
std::uint32_t DroppedUnitFigureCopies() { return g_unitFigureModels ? g_unitFigureModels->dropped : 0; }

// The backdrop of a match's scene (see match_backdrop.h).
#include "events/match/match_backdrop.h"

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_data.h"
#include "engine/scene/scene.h"
#include "engine/system/matrix.h"
#include "events/match/match_camera.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage_position.h"

namespace {

// This is both the largest count accepted and the number of table rows a pack must have room for.
constexpr std::uint32_t kMatchBackdropMaxItems = 2;
constexpr float kMatchBackdropFullTurn = 6.2831855f;

// Puts the word together byte by byte, lowest byte first, so the pointer needs no alignment.
std::uint32_t MatchBackdropWord(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

// Takes the pointer by reference so that the owner's member becomes null; letting go of the same
// member again then does nothing.
template <typename T>
void MatchBackdropLetGo(T*& resource) {
    if (resource != nullptr) (void)resource->Release();
    resource = nullptr;
}

// The entry's items; an empty list for a missing or broken entry.
struct SMatchBackdropPack {
    // The pack owns this block and frees it when it goes out of scope. The items hold only offsets
    // into it, so pointers from Item must not be kept longer than the pack.
    void* data = nullptr;
    std::uint32_t size = 0;
    std::vector<SMatchBackdropItem> items;
    explicit SMatchBackdropPack(int entry) {
        data = LoadArchiveData(entry, &size);
        if (data != nullptr && !ReadMatchBackdropPack(data, size, &items)) items.clear();
    }
    ~SMatchBackdropPack() {
        if (data != nullptr) GameHeapFree(data);
    }
    SMatchBackdropPack(const SMatchBackdropPack&) = delete;
    SMatchBackdropPack& operator=(const SMatchBackdropPack&) = delete;
    // An index past the last item gives null, which lets callers ask for the second item of a pack
    // that has one.
    [[nodiscard]] const unsigned char* Item(std::size_t i) const {
        return i < items.size() ? static_cast<const unsigned char*>(data) + items[i].offset : nullptr;
    }
};

vhgl::CModelData* MatchBackdropModel(const SMatchBackdropPack& pack, std::size_t i) {
    const unsigned char* at = pack.Item(i);
    if (at == nullptr) return nullptr;
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(at, 0, pack.items[i].size)) return nullptr;
    vhgl::CModelData* model = vhgl::ReadModelDataChunks(&stream, vhgl::GetGraphicsDevice(), nullptr, nullptr);
    stream.Reset();
    return model;
}

vhgl::CDX9TexContext* MatchBackdropTextures(const SMatchBackdropPack& pack, std::size_t i) {
    const unsigned char* at = pack.Item(i);
    return at != nullptr ? LoadTextureFromMemory(at, pack.items[i].size, true) : nullptr;
}

vhgl::S_MATRIX MatchBackdropAtOrigin(float turn) {
    // The translation row is written after the rotation is built, so the model turns about its own
    // origin and is then moved to the scene's place. An angle of 0 takes the identity directly.
    vhgl::S_MATRIX m = turn != 0.0f ? vhgl::MatrixRotationAxis(vhgl::S_VECTOR3{0.0f, 1.0f, 0.0f}, turn) : vhgl::MatrixIdentity();
    m.m[3][0] = kMatchSceneOrigin[0];
    m.m[3][1] = kMatchSceneOrigin[1];
    m.m[3][2] = kMatchSceneOrigin[2];
    return m;
}

}  // namespace

bool ReadMatchBackdropPack(const void* data, std::uint32_t size, std::vector<SMatchBackdropItem>* items) {
    items->clear();
    const auto* p = static_cast<const unsigned char*>(data);
    if (p == nullptr || size < 4) return false;
    const std::uint32_t count = MatchBackdropWord(p);
    // The count is checked before it bounds the loop, so the loop cannot read past the two table
    // rows tested for below.
    if (count < 1 || count > kMatchBackdropMaxItems) return false;
    // The table has room for both items whatever the count.
    if (size < 4 + 8 * kMatchBackdropMaxItems) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const SMatchBackdropItem item{MatchBackdropWord(p + 4 + 8 * i), MatchBackdropWord(p + 8 + 8 * i)};
        // The offset is tested first so that size - offset cannot wrap around. In a pack of 100
        // bytes an item at offset 20 may have 80 bytes, but not 81. One bad item empties the whole
        // list.
        if (item.size == 0 || item.offset > size || item.size > size - item.offset) {
            items->clear();
            return false;
        }
        items->push_back(item);
    }
    return true;
}

bool SMatchBackdrop::Load(int modelEntry, int textureEntry) {
    Release();
    // The buffer gets its full size here and must not be resized while a set is loaded, because
    // Pose hands out raw pointers into it. At 64 bytes a matrix it holds 16384 of them.
    work.assign(kWorkBytes / sizeof(vhgl::S_MATRIX), vhgl::MatrixIdentity());
    workUsed = 0;
    workCapacity = kWorkBytes;
    {
        // Each pack lives in its own block, so the archive data of the models is freed before the
        // textures are read.
        const SMatchBackdropPack models(modelEntry);
        model1 = MatchBackdropModel(models, 0);
        if (models.items.size() == 2) model2 = MatchBackdropModel(models, 1);
    }
    {
        const SMatchBackdropPack packs(textureEntry);
        textures1 = MatchBackdropTextures(packs, 0);
        textures2 = MatchBackdropTextures(packs, 1);
    }
    // On this failure the textures and the work buffer stay held until Release, which the next
    // Load and the destructor both call.
    if (model1 == nullptr) return false;
    if (vhgl::CScene* scene = GetViewScene(); scene != nullptr) {
        (void)scene->BindModelShaders(model1, true);
        if (model2 != nullptr) (void)scene->BindModelShaders(model2, true);
    }
    mainModel.Attach(model1, textures1);
    // A second model without its textures is never attached, so Update and Draw pass it over.
    if (HasSecondModel()) secondModel.Attach(model2, textures2);
    return true;
}

// The two objects let go first, then the set's own references, and the work buffer goes last. The
// node matrix pointers lead into that buffer and are cleared before it is freed. An empty set
// passes through unchanged, as null resources are skipped.
void SMatchBackdrop::Release() {
    mainModel.ReleaseResources();
    secondModel.ReleaseResources();
    mainModel.attach.first.nodeMatrices = nullptr;
    secondModel.attach.first.nodeMatrices = nullptr;
    MatchBackdropLetGo(model1);
    MatchBackdropLetGo(textures1);
    MatchBackdropLetGo(model2);
    MatchBackdropLetGo(textures2);
    work.clear();
    work.shrink_to_fit();
    workUsed = 0;
    workCapacity = 0;
    // The next set read starts with its sky unturned, whatever the last match turned it by.
    turn = 0.0f;
}

void SMatchBackdrop::Pose(event_match::CModelObject& object, const vhgl::S_MATRIX& world) {
    const vhgl::CModelData* data = object.attach.first.modelData;
    const vhgl::S_MODEL_SKELETON_SET* skeleton = data != nullptr ? data->SkeletonSet(0) : nullptr;
    // Cleared first so that every early return below leaves the object without matrices, which is
    // what Draw tests before drawing it.
    object.attach.first.nodeMatrices = nullptr;
    if (skeleton == nullptr) return;
    // One matrix more than the model has nodes: a skeleton of 30 nodes takes 31.
    const std::uint32_t bytes = (static_cast<std::uint32_t>(skeleton->nodeCount) + 1) * sizeof(vhgl::S_MATRIX);
    // workUsed never exceeds workCapacity, so the subtraction cannot wrap; a run that does not fit
    // takes nothing from the buffer.
    if (bytes > workCapacity - workUsed) return;
    vhgl::S_MATRIX* run = work.data() + workUsed / sizeof(vhgl::S_MATRIX);
    workUsed += bytes;
    // The extra slot sits just before the first node and holds the world matrix, so node index -1
    // reads the model's own placement.
    run[0] = world;
    object.attach.first.nodeMatrices = run + 1;
    object.GetModelNodeMatrices();
    object.UpdateSkeleton(&world);
}

void SMatchBackdrop::Update() {
    if (mainModel.attach.first.modelData == nullptr) return;
    // Starting again from 0 reuses the same memory each frame, so the matrices of the frame before
    // are overwritten and must not be kept.
    workUsed = 0;
    mainWorld = MatchBackdropAtOrigin(0.0f);
    Pose(mainModel, mainWorld);
    if (secondModel.attach.first.modelData == nullptr) return;
    secondWorld = MatchBackdropAtOrigin(turn);
    Pose(secondModel, secondWorld);
    // The angle moves on after the pose, so the first frame after a load shows the second model
    // unturned. A full turn takes about 18000 updates.
    turn += kTurnPerFrame;
    // Subtracting a turn instead of setting 0 keeps the small remainder, so the motion does not
    // jump.
    if (turn > kMatchBackdropFullTurn) turn -= 2.0f * 3.14159265f;
}

void SMatchBackdrop::Draw() {
    vhgl::CScene* scene = GetViewScene();
    // Needs an Update after the Load: until then the node matrices are null and nothing is drawn.
    if (scene == nullptr || mainModel.attach.first.nodeMatrices == nullptr) return;
    // The pass is ended below only when it was begun here; both models share it.
    if (!BeginViewPass("match backdrop", GetMainView(), nullptr, EPassTarget::Object)) return;
    DrawStageModelObject(*scene, mainModel, 0);
    if (secondModel.attach.first.nodeMatrices != nullptr) DrawStageModelObject(*scene, secondModel, 0);
    EndViewPass();
}

/*
 * Gathers the models of the unit figures into four draw buffers (solid, fading and two of
 * sprites), copies these into the display lists being written, and draws the lists being read in
 * separate passes. BeginLists empties the buffers, AddFigureModels fills them, EndLists sorts them
 * and SubmitCoordinators copies them out. The passes read only the display lists, so they don't
 * depend on what the buffers hold at that moment. Each pass sets its pass id while it draws and
 * gives the device its former states back. Rim and draw colours are kept apart for each display
 * buffer, so clearing one leaves the others' colours in place.
 */
#include "battle/figures/figure_draw.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/game_heap.h"
#include "battle/figures/figure_model.h"
#include "engine/device/graphics_device.h"
#include "engine/scene/scene.h"
#include "render/display_list_mgr.h"

namespace {

constexpr std::uint32_t kClothAlphaGreater = 4;
// The device's compare codes: less-or-equal for the depth, always for the stencil.
constexpr std::uint32_t kClothDepthLessEqual = 3;
constexpr std::uint32_t kClothStencilAlways = 7;
// Two mebibytes, from which the four draw buffers are set up.
constexpr std::size_t kClothHeapBytes = 2u << 20;
constexpr std::uint32_t kClothCullNone = static_cast<std::uint32_t>(platform::gfx::CullMode::None);
constexpr std::uint32_t kClothCullClockwise = static_cast<std::uint32_t>(platform::gfx::CullMode::Clockwise);

// Brings any buffer number into the range of the per-buffer arrays: a negative one becomes 0 and a
// larger one wraps round, so kClothDisplayBuffers itself also gives 0.
std::size_t ClothBufferOf(int buffer) { return static_cast<std::size_t>(buffer < 0 ? 0 : buffer % kClothDisplayBuffers); }

// The list of the buffer being read, for the passes.
const CDisplayListMgr::SDisplayListBase* ClothReadList(std::uint32_t index, std::uint32_t* buffer) {
    const CDisplayListMgr* lists = ReadingDisplayListMgr();
    // Without a manager the buffer number isn't written, so callers give it a value beforehand.
    if (lists == nullptr) return nullptr;
    *buffer = lists->ReadBuffer();
    return lists->List(0, index);
}

// The device's render states as a pass found them, given back when the pass ends.
class ClothSavedStates {
public:
    explicit ClothSavedStates(vhgl::CScene& scene) : device_(scene.device) {
        // Without a device nothing is saved, and the destructor then restores nothing.
        if (device_ != nullptr) states_.Assign(device_);
    }
    ~ClothSavedStates() {
        if (device_ == nullptr) return;
        // Primitives still waiting in the batch belong to the pass and must be drawn before its
        // states are replaced.
        device_->FlushPrimitiveBatch();
        states_.Apply(device_);
    }
    // A copy would restore the states a second time when it ends.
    ClothSavedStates(const ClothSavedStates&) = delete;
    ClothSavedStates& operator=(const ClothSavedStates&) = delete;

private:
    vhgl::CDX9GraphicsDevice* device_;
    vhgl::S_DX9_RENDER_STATE states_;
};

}  // namespace

// ---- the coordinator ----

bool CSceneCoordinatorCloth::SetupDrawBuffer(vhgl::IMemoryAllocator* allocator, std::uint32_t entries,
                                             std::uint32_t records) {
    // Releasing first lets the setup be repeated with other sizes, and leaves the buffer empty if
    // this one is refused.
    ReleaseDrawBuffer();
    if (allocator == nullptr || !Setup(allocator, kClothCoordinatorBuckets, entries, records)) return false;
    // A node and its pad for every record.
    words_.assign(std::size_t{records} * (vhgl::kDrawNodeWords + 1), 0);
    // The area points straight into the word vector, so the vector must not change its size while
    // the area is in use; the release resets both together.
    area_ = {words_.data(), words_.data(), 0, static_cast<std::uint32_t>(words_.size())};
    return true;
}

void CSceneCoordinatorCloth::ReleaseDrawBuffer() {
    ReleaseBuffers();
    words_.clear();
    words_.shrink_to_fit();
    area_ = {};
}

void CSceneCoordinatorCloth::BeginList() {
    // Only the write position and the count go back; the words keep their old content and are
    // written over.
    area_.write = area_.begin;
    area_.used = 0;
    vhgl::CoordinatorSort::Reset(*this);
}

void CSceneCoordinatorCloth::EndList() {
    // Sorting is skipped without buffers, so the call does no harm before the setup or after a
    // failed one.
    if (HasBuffers()) vhgl::CoordinatorSort::Sort(*this);
}

bool CSceneCoordinatorCloth::AddRecord(CUnitMainModelObject* object, int layer, bool translucent, const float* colour) {
    if (object == nullptr) return false;
    // A layer out of range goes into the nearest bucket instead of being refused: -3 lands in the
    // first, and a value that is too large in the last.
    const std::uint32_t bucket = static_cast<std::uint32_t>(std::clamp(layer, 0, static_cast<int>(kClothCoordinatorBuckets) - 1));
    return AddPrimitive(object, bucket, translucent ? vhgl::kDrawNodeTranslucent : vhgl::kDrawNodeOpaque, colour);
}

// Draws the opaque run first, with alpha test and blending off, and then the translucent run with
// both on, so that the latter blends over what is already there. The batch is flushed before each
// change of states, or primitives still waiting would be drawn with the wrong ones.
void CSceneCoordinatorCloth::DrawCoordinator(vhgl::CScene& scene) const {
    vhgl::CDX9GraphicsDevice* device = scene.device;
    if (device != nullptr) {
        device->FlushPrimitiveBatch();
        device->SetAlphaTestEnable(0);
        device->SetAlphaBlendEnable(0, 0);
        device->SetCullMode(cull ? kClothCullClockwise : kClothCullNone);
    }
    DrawNodes(scene, OpaqueRun(), OpaqueCount());
    if (device != nullptr) {
        device->FlushPrimitiveBatch();
        device->SetAlphaTestEnable(1);
        device->SetAlphaBlendEnable(0, 1);
        // The test passes alpha greater than the reference: 128 cuts away everything up to half
        // opacity, while 0 drops only pixels that are fully transparent.
        device->SetAlphaTest(kClothAlphaGreater, alphaReference ? 128u : 0u);
        // With keepCulling the translucent run uses the cull mode chosen for the opaque one, so an
        // object drawn without culling stays so in both runs.
        if (!keepCulling) device->SetCullMode(kClothCullClockwise);
    }
    DrawNodes(scene, TranslucentRun(), TranslucentCount());
}

// ---- the section ----

void CClothDrawSection::InitClothDrawSection() {
    passId_ = kUnitPassNone;
    ReleaseUnitShaders();
    ReleaseOneOnOneShaders();
    for (int b = 0; b < kClothDisplayBuffers; ++b) BeginBuffer(b);
    // Gives all four buffers the same flags. SetupClothDrawBuffers sets the differing ones
    // afterwards, so running this later would undo them.
    for (CSceneCoordinatorCloth* c : {&solid_, &fading_, &spritesA_, &spritesB_}) {
        c->alphaReference = true;
        c->keepCulling = false;
        c->cull = true;
    }
}

bool CClothDrawSection::LoadClothDrawSection() {
    // Without the shader pack the heap isn't created, and the load reports failure.
    if (!LoadUnitShaderPack()) return false;
    for (int b = 0; b < kClothDisplayBuffers; ++b) BeginBuffer(b);
    return heap_.Create(GetGameHeap(), kClothHeapBytes);
}

void CClothDrawSection::ReleaseClothDrawSection() {
    // The draw buffers were set up from the section's own heap, so they go before it.
    ReleaseClothDrawBuffers();
    for (int b = 0; b < kClothDisplayBuffers; ++b) BeginBuffer(b);
    heap_.Release();
    ReleaseOneOnOneShaders();
    ReleaseUnitShaders();
}

bool CClothDrawSection::SetupClothDrawBuffers() {
    vhgl::IMemoryAllocator* heap = heap_.Allocator();
    // The setups stop at the first failure, and the release below then clears those that had
    // succeeded. The solid and fading buffers have four entries for each record, the sprite
    // buffers one.
    buffersReady_ = solid_.SetupDrawBuffer(heap, 32000, 8000) && fading_.SetupDrawBuffer(heap, 1600, 400) &&
                    spritesA_.SetupDrawBuffer(heap, 960, 960) && spritesB_.SetupDrawBuffer(heap, 960, 960);
    // Fading models and sprites test against 0, because a reference of 128 would make them vanish
    // as soon as their alpha fell to half. The solid buffer keeps the 128 for hard cut-out edges.
    fading_.alphaReference = false;
    spritesA_.alphaReference = false;
    spritesB_.alphaReference = false;
    solid_.keepCulling = true;
    if (!buffersReady_) ReleaseClothDrawBuffers();
    return buffersReady_;
}

void CClothDrawSection::ReleaseClothDrawBuffers() {
    for (CSceneCoordinatorCloth* c : {&solid_, &fading_, &spritesA_, &spritesB_}) c->ReleaseDrawBuffer();
    buffersReady_ = false;
}

void CClothDrawSection::BeginBuffer(int buffer) {
    const std::size_t b = ClothBufferOf(buffer);
    // Resetting the counts is enough: old colours stay in the arrays, but RimColour refuses
    // entries at or above the count.
    rimCount_[b] = 0;
    colourCount_[b] = 0;
}

int CClothDrawSection::AddRimColour(int buffer, const std::array<float, 4>& colour) {
    const std::size_t b = ClothBufferOf(buffer);
    // A full table gives -1, which RimColour answers with null, so the result can be passed on
    // without a test.
    if (rimCount_[b] >= kClothColourEntries) return -1;
    const int entry = rimCount_[b]++;
    rimColours_[b][static_cast<std::size_t>(entry)] = colour;
    return entry;
}

const float* CClothDrawSection::RimColour(int buffer, int entry) const {
    const std::size_t b = ClothBufferOf(buffer);
    if (entry < 0 || entry >= rimCount_[b]) return nullptr;
    return rimColours_[b][static_cast<std::size_t>(entry)].data();
}

// Copies the colour into the section's own storage and returns a pointer to that copy, so the
// caller's vector may go away. The copy holds until the buffer is begun again and its entries are
// reused. A full table gives null.
const float* CClothDrawSection::KeepColour(int buffer, const vhgl::S_VECTOR4& colour) {
    const std::size_t b = ClothBufferOf(buffer);
    if (colourCount_[b] >= kClothColourEntries) return nullptr;
    std::array<float, 4>& kept = drawColours_[b][static_cast<std::size_t>(colourCount_[b]++)];
    kept = {colour.x, colour.y, colour.z, colour.w};
    return kept.data();
}

void CClothDrawSection::BeginLists() {
    for (CSceneCoordinatorCloth* c : {&solid_, &fading_, &spritesA_, &spritesB_}) c->BeginList();
}

void CClothDrawSection::AddFigureModels(const CModelDrawList& models, int buffer, bool oneOnOne) {
    // The list ends at its first null entry.
    for (int i = 0; CUnitMdModelBase* model = models.At(i); ++i) {
        if (model->status == nullptr || !model->HasBodyObject()) continue;
        if (model->status->modelId < 0 || model->status->modelId > kLastFigureModel) continue;
        bool visible = true;
        // Goes up through all parents, since a figure attached to a hidden one must not be drawn
        // alone: a visible rider on a hidden horse is left out. A parent without a status counts
        // as hidden.
        for (const CUnitMdModelBase* up = model; up != nullptr && visible; up = up->parent)
            visible = up->status != nullptr && up->status->IsVisible();
        if (!visible || (oneOnOne && !FigureDrawsInOneOnOne(*model))) continue;
        // Glow, tint and highlight are brought up to date before Draw, and only for models that
        // passed the tests above.
        model->ApplyGlow();
        model->TakeTint();
        model->UpdateHighlight(*this, buffer);
        // A translucent model goes as a whole into the fading buffer, which has a pass of its own,
        // DrawUnitModelsFading.
        model->Draw(*this, model->IsTranslucent() ? fading_ : solid_, buffer);
    }
}

void CClothDrawSection::EndLists() {
    for (CSceneCoordinatorCloth* c : {&spritesA_, &spritesB_, &fading_, &solid_}) c->EndList();
}

void CClothDrawSection::SubmitCoordinators() const {
    CDisplayListMgr* lists = WritingDisplayListMgr();
    // Nothing is copied until all four buffers were set up successfully.
    if (lists == nullptr || !buffersReady_) return;
    const std::uint32_t b = lists->WriteBuffer();
    const std::pair<const CSceneCoordinatorCloth*, std::uint32_t> targets[] = {
        {&solid_, kUnitSolidList}, {&fading_, kUnitFadingList}, {&spritesA_, kUnitSpriteListSide0}, {&spritesB_, kUnitSpriteListSide1}};
    for (const auto& [coordinator, index] : targets) {
        // A list that isn't there is passed over, and the remaining buffers are still copied.
        if (CDisplayListMgr::SDisplayListBase* list = lists->List(0, index); list != nullptr)
            CopyCoordinatorToList(b, *coordinator, lists->workScratch[b], *list);
    }
}

// Puts the device into a known state for a unit pass, whatever was drawn before, and binds the
// unit shaders. It saves nothing itself, so each pass creates its ClothSavedStates first.
void CClothDrawSection::SetUnitRenderStates(vhgl::CScene& scene, bool stencil) const {
    vhgl::CDX9GraphicsDevice* device = scene.device;
    if (device != nullptr) {
        device->FlushPrimitiveBatch();
        device->SetAlphaBlendEnable(0, 1);
        device->SetAlphaTestEnable(1);
        device->SetColorWriteEnable(0, 1, 1);
        device->SetDepthWrite(1);
        device->SetScissorTestEnable(0);
        device->SetStencilEnable(stencil ? 1 : 0);
        device->SetDepthTest(1);
        device->SetDepthFunc(kClothDepthLessEqual);
        device->SetFillMode(static_cast<std::uint32_t>(platform::gfx::FillMode::Solid));
        device->SetBlendMode(vhgl::kDefaultBlendWord);
        device->SetAlphaTest(kClothAlphaGreater, 0);
        device->SetShadeMode(static_cast<std::uint32_t>(platform::gfx::ShadeMode::Gouraud));
        // Without the stencil its function, operations and mask are set to values that let
        // everything pass. With it they stay as they were set before the pass.
        if (!stencil) {
            device->SetStencilFunc(kClothStencilAlways, 0, 0xFFFFFFFFu);
            device->SetStencilOps(0, 0, 0);
            device->SetStencilWriteMask(0xFFFFFFFFu);
        }
        device->SetCullMode(kClothCullClockwise);
    }
    BindUnitShaders(scene);
    // A stencilled pass tests the stencil again once the shaders are bound.
    if (device != nullptr && stencil) device->SetStencilEnable(1);
}

void CClothDrawSection::DrawUnitModelsOpaque(vhgl::CScene& scene, bool stencil) {
    passId_ = kUnitPassModels;
    const ClothSavedStates saved(scene);
    SetUnitRenderStates(scene, stencil);
    std::uint32_t b = 0;
    // Takes only the solid part of the two lists; DrawUnitModelsBlended draws the blended part of
    // the same lists, so other drawing can come between the two.
    for (const std::uint32_t index : {kUnitSolidList, kUnitOtherModelList}) {
        if (const CDisplayListMgr::SDisplayListBase* list = ClothReadList(index, &b)) list->DrawSolid(scene, b);
    }
    passId_ = kUnitPassNone;
}

void CClothDrawSection::DrawUnitModelsBlended(vhgl::CScene& scene, bool stencil) {
    passId_ = kUnitPassModels;
    const ClothSavedStates saved(scene);
    SetUnitRenderStates(scene, stencil);
    std::uint32_t b = 0;
    for (const std::uint32_t index : {kUnitSolidList, kUnitOtherModelList}) {
        if (const CDisplayListMgr::SDisplayListBase* list = ClothReadList(index, &b)) list->DrawBlended(scene, b);
    }
    passId_ = kUnitPassNone;
}

void CClothDrawSection::DrawUnitModelsFading(vhgl::CScene& scene, bool stencil) {
    passId_ = kUnitPassFading;
    const ClothSavedStates saved(scene);
    SetUnitRenderStates(scene, stencil);
    std::uint32_t b = 0;
    // Fading models have a single list, and both of its parts are drawn in one go.
    if (const CDisplayListMgr::SDisplayListBase* list = ClothReadList(kUnitFadingList, &b)) list->DrawSolidAndBlended(scene, b);
    passId_ = kUnitPassNone;
}

void CClothDrawSection::DrawBillboardSides(vhgl::CScene& scene) {
    passId_ = kUnitPassBillboards;
    const ClothSavedStates saved(scene);
    // Sprites are drawn without the stencil.
    SetUnitRenderStates(scene, false);
    std::uint32_t b = 0;
    for (int side = 0; side < 2; ++side) {
        // Each side's sprites take its colour: blue, then red.
        SetReplaceColour(side);
        if (const CDisplayListMgr::SDisplayListBase* list = ClothReadList(side == 0 ? kUnitSpriteListSide0 : kUnitSpriteListSide1, &b))
            list->DrawSolidAndBlended(scene, b);
    }
    passId_ = kUnitPassNone;
}

void CClothDrawSection::MarkUnitModelPassEnd() {
    passId_ = kUnitPassEnd;
    passId_ = kUnitPassNone;
}

// Turns the first two columns of every row, the last row included, and leaves the other two
// columns alone. With a quarter turn a row starting (1, 0) becomes (0, 1). The result is built in
// a copy, so the output may be the input matrix itself.
void RotateMatrixZ(vhgl::S_MATRIX* out, const vhgl::S_MATRIX& m, float angle) {
    if (out == nullptr) return;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    vhgl::S_MATRIX r = m;
    for (int row = 0; row < 4; ++row) {
        r.m[row][0] = m.m[row][0] * c - m.m[row][1] * s;
        r.m[row][1] = m.m[row][0] * s + m.m[row][1] * c;
    }
    *out = r;
}

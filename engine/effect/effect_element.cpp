// The element table: the slots every kind shares, the drawing kinds 0-2 (their step, update and
// cull), the group kinds 3 and 8 (group_element.cpp), the trail kinds 4-6 (their recording, cull
// and drawing in trail_element.cpp and trail_draw.cpp), the chain kind 9 (chain_element.cpp,
// chain_draw.cpp), the mesh kind 7 (its cull and container in mesh_element.cpp) and the parameter
// kinds 10 and 11.
#include "engine/effect/effect_element.h"

#include <cmath>
#include <cstring>

#include "engine/effect/attach_frame.h"
#include "engine/effect/attribute_program.h"
#include "engine/effect/block_pool.h"
#include "engine/effect/chain_element.h"
#include "engine/effect/effect_draw_list.h"
#include "engine/effect/group_element.h"
#include "engine/effect/motion_terms.h"
#include "engine/effect/element_kinds.h"
#include "engine/effect/mesh_element.h"
#include "engine/effect/particle_effect.h"
#include "engine/effect/particle_operator.h"
#include "engine/effect/self_offset.h"
#include "engine/effect/texture_frames.h"
#include "engine/effect/trail_element.h"
#include "engine/effect/volume_test.h"

namespace vhgl {

// Builds one row of function pointers per element kind and supplies the functions that the plain
// particle kinds share. Rows start as a copy of a shared row and override the slots their kind
// needs; callers reach them through ElementFuncs by the element's kind. A frame runs stepAll,
// which walks the live particles and steps or kills each, and then the cull slot, which tests them
// against the camera and registers the visible ones with the display list. Binding prepares the
// controller, volume test and operators before that. Particle fields are reached by byte offsets,
// so a layout and the code that reads it must change together.
IEffectEngine::~IEffectEngine() = default;

using E = S_EFFECT_ELEMENT;
using P = std::uint8_t*;

std::uint8_t* S_EFFECT_ELEMENT::Template() const { return FollowOffset<std::uint8_t>(particleTemplate); }

// The size is the first 32-bit word of the template, read from there because a live particle keeps
// its pool links and flags in those bytes.
std::uint32_t S_EFFECT_ELEMENT::RecordSize() const {
    std::uint32_t size = 0;
    std::memcpy(&size, Template(), sizeof size);
    return size;
}

S_PARTICLE_BLOCK* S_EFFECT_ELEMENT::Owner() const { return FollowOffset<S_PARTICLE_BLOCK>(ownerBlock); }

// The two tails overlay each other at 0x200 with different field orders. The count is at 0x208 for
// a single layer and at 0x204 for the others, where a layer keeps its motion controller offset, so
// the kind has to pick the union member.
std::uint32_t S_EFFECT_ELEMENT::OperatorCount() const {
    return IsSingleLayer() ? layer.operatorCount : group.operatorCount;
}

std::uint8_t* S_EFFECT_ELEMENT::Operator(std::uint32_t i) const {
    // Bound by reference on purpose: an offset counts from the address of the field that holds it,
    // so a local copy would resolve to somewhere on the stack.
    const std::int32_t& tableField = IsSingleLayer() ? layer.operators : group.operators;
    const std::int32_t* table = FollowOffset<const std::int32_t>(tableField);
    // Each entry counts from its own address too. With the table at 0x400, entry 2 sits at 0x408,
    // and a value of 0x38 there leads to 0x440. The index is not checked, so it must be below
    // OperatorCount().
    return FollowOffset<std::uint8_t>(table[i]);
}

S_VOLUME_TEST* S_EFFECT_ELEMENT::VolumeTest() const {
    return IsSingleLayer() ? FollowOffset<S_VOLUME_TEST>(layer.volumeTest) : FollowOffset<S_VOLUME_TEST>(group.volumeTest);
}

const CEffectContainer* S_EFFECT_ELEMENT::Container() const {
    const S_PARTICLE_BLOCK* block = Owner();
    return block != nullptr && block->effect != nullptr ? block->effect->owner : nullptr;
}

// Other kinds get null because the same word at 0x200 is their motion controller offset.
S_TEXTURE_FRAMES* S_EFFECT_ELEMENT::FrameAnimation() const {
    return IsSingleLayer() ? FollowOffset<S_TEXTURE_FRAMES>(layer.frameAnimation) : nullptr;
}

namespace {

using StepFn = void (*)(E*, P, float);

// Ends a life slightly early so that rounding in the summed age cannot buy an extra step: with a
// lifetime of 2.0, an age of 1.99998 scales to about 2.000004 and already counts as over.
constexpr float kLifetimeFactor = 1.0000119f;
constexpr float kQuadKeyLimit = 0.9999881f;

std::uint16_t Flags(const std::uint8_t* particle) { return reinterpret_cast<const S_PAGE_RECORD*>(particle)->state; }

// Copies the bytes instead of casting the pointer, which keeps reads from raw particle memory
// within the aliasing and alignment rules.
float LoadF(const std::uint8_t* at) {
    float v = 0.0f;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// A frame value as an index: truncated toward zero, negative and huge values read as 0.
std::uint32_t FrameIndexOf(float v) {
    // Written as a negated comparison so that NaN also reads as 0. Converting NaN or an
    // out-of-range float to an integer is undefined, so both must be caught before the cast; 3.7
    // passes and gives 3.
    if (!(v >= 0.0f) || v >= 4294967296.0f) return 0;
    return static_cast<std::uint32_t>(v);
}

// Where the drawing kinds keep their time fields and frame block (0: none), whether the frame
// animation also writes the texture rectangle, and whether the step ends with the trail kinds'
// second animation and recording.
struct S_STEP_LAYOUT {
    std::uint32_t age, lifetime, alpha, frameBlock;
    bool textureRect;
    bool records;
};
// The alpha offset is the base colour's offset plus 3: 0x30 gives 0x33 here and 0x40 gives 0x43
// for the chain. Moving a colour therefore means changing the layout and the row's getBaseColour
// function together.
constexpr S_STEP_LAYOUT kBillboardLayout{0x6C, 0x68, 0x33, 0x60, true, false};
constexpr S_STEP_LAYOUT kQuadLayout{0x9C, 0x98, 0x33, 0x90, true, false};
constexpr S_STEP_LAYOUT kMeshLayout{0xAC, 0xA8, 0x33, 0xA0, true, false};
constexpr S_STEP_LAYOUT kFacingTrailLayout{0x6C, 0x68, 0x57, 0x60, false, true};
constexpr S_STEP_LAYOUT kLineTrailLayout{0x6C, 0x68, 0x57, 0, false, true};
constexpr S_STEP_LAYOUT kRibbonTrailLayout{0xAC, 0xA8, 0x87, 0xA0, false, true};
constexpr S_STEP_LAYOUT kChainLayout{0xDC, 0xD8, 0x43, 0, false, false};
// The draw record starts directly after the 0x20 bytes of pool links and flags.
constexpr std::uint32_t kDrawItem = 0x20;
constexpr std::uint32_t kTextureRect = 0x40;

// The layout is a template argument, so each kind gets its own step with the offsets fixed at
// compile time. The order matters: age, operators, motion, frame animation, trail recording,
// volume test, each seeing what the earlier ones wrote. Both kills return at once, because the
// record has gone back to its page and must not be written again.
template <const S_STEP_LAYOUT& kLayout>
void StepLayerParticle(E* e, P particle, float dt) {
    float age = LoadF(particle + kLayout.age) + dt;
    std::memcpy(particle + kLayout.age, &age, sizeof age);
    if ((e->layer.layerFlags & kLayerLifetimeKill) != 0 && age * kLifetimeFactor >= LoadF(particle + kLayout.lifetime)) {
        KillParticle(e, particle);
        return;
    }
    const std::uint32_t count = e->layer.operatorCount;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* op = reinterpret_cast<S_PARTICLE_OPERATOR*>(e->Operator(i));
        OperatorOps(op).apply(op, particle, particle, dt);
    }
    // Runs after the operators, since they may have just changed the alpha, and is skipped for an
    // element without operators. The alpha is a byte, so 0 and 1 count as faded out and 2
    // survives.
    if (count > 0 && (e->layer.layerFlags & kLayerAlphaKill) != 0 && particle[kLayout.alpha] < 2) {
        KillParticle(e, particle);
        return;
    }
    // The no-motion flag holds back only the controller; the attachment is still placed. An
    // element without a controller does neither.
    if (std::uint8_t* controller = FollowOffset<std::uint8_t>(e->layer.motionController)) {
        if ((Flags(particle) & kParticleNoMotion) == 0) ApplyController(controller, e, particle, dt);
        PlaceAttachment(e, particle);
    }
    // Line trails and chains have a frame block offset of 0. Without that check the frame state
    // would be laid over the particle's pool links.
    if (const S_TEXTURE_FRAMES* frames = e->FrameAnimation(); frames != nullptr && kLayout.frameBlock != 0) {
        auto* state = reinterpret_cast<S_FRAME_STATE*>(particle + kLayout.frameBlock);
        const S_FRAME_MODE_OPS& ops = FrameModeOps(frames);
        // The frame is advanced first because the rectangle is looked up from the state's updated
        // current frame and age.
        ops.stepFrame(frames, state);
        if (kLayout.textureRect) {
            ops.frameRect(frames, reinterpret_cast<S_FRAME_RECT*>(particle + kTextureRect),
                          FrameIndexOf(state->current), state->age);
        }
    }
    if constexpr (kLayout.records) StepTrailTail(e, particle, dt);
    if (S_VOLUME_TEST* test = e->VolumeTest()) ApplyVolumeTest(test, e, particle);
}

// The volume test's own frame is advanced once, before any particle is tested against it, and only
// when frameFlag is set. Particles whose alive bit was cleared elsewhere are still met by the
// walk, and are returned to their page here instead of being stepped.
void StepAllLayer(E* e, float dt, int frameFlag) {
    if (S_VOLUME_TEST* test = e->VolumeTest(); test != nullptr && frameFlag != 0) {
        StepVolumeTestFrame(test, e->Container(), dt);
    }
    const StepFn step = ElementFuncs(e).stepParticle;
    WalkLiveParticles(e, [&](S_PARTICLE_PAGE* page, P particle) {
        if ((Flags(particle) & kParticleAlive) != 0) {
            step(e, particle, dt);
        } else {
            KillParticle(e, page, particle);
        }
    });
}

// --- culling --------------------------------------------------------------------------------

struct S_CLIP {
    float c[4];
};

// Multiplies a row vector by the matrix, so the translation is in the matrix's fourth row and p[3]
// scales it.
S_CLIP Clip(const float* p, const S_MATRIX& m) {
    S_CLIP out{};
    for (int j = 0; j < 4; ++j) out.c[j] = p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + p[3] * m.m[3][j];
    return out;
}

// The visibility test of one particle and its sort key; false when outside.
using CullTest = bool (*)(const std::uint8_t* particle, const S_MATRIX& cull, float p00, float p11, float* key);

// Extents widen only the x and y tests; depth is judged by the centre alone. With w = 10 and ex =
// 1, a centre at x = 10.5 is kept because 9.5 < 10, while 11.5 is rejected because 10.5 is not. A
// w of 0 always fails the strict depth test. The key is written even when the result is false.
bool InsideFlat(const S_CLIP& c, float ex, float ey, float* key) {
    const float w = std::fabs(c.c[3]);
    *key = w;
    return -w < c.c[2] && c.c[2] < w && c.c[0] + ex > -w && c.c[0] - ex < w && c.c[1] + ey > -w && c.c[1] - ey < w;
}

bool CullBillboardTest(const std::uint8_t* particle, const S_MATRIX& cull, float p00, float p11, float* key) {
    float p[4];
    std::memcpy(p, particle + 0x50, sizeof p);
    // Half the size times the projection scale is the reach in clip space: a width of 2 with p00 =
    // 1.5 gives 1.5. It is not divided by w because InsideFlat compares against w.
    const float ex = std::fabs(LoadF(particle + 0x34) * p00 * 0.5f);
    const float ey = std::fabs(LoadF(particle + 0x38) * p11 * 0.5f);
    return InsideFlat(Clip(p, cull), ex, ey, key);
}

bool CullRotatedTest(const std::uint8_t* particle, const S_MATRIX& cull, float p00, float p11, float* key) {
    float p[4];
    std::memcpy(p, particle + 0x50, sizeof p);
    // Half the sum of both sides is never less than half the diagonal for non-negative sizes, so
    // the bound holds at every rotation without reading the angle. Sides of 3 and 4 reach 2.5 from
    // the centre and are given 3.5.
    const float s = LoadF(particle + 0x34) + LoadF(particle + 0x38);
    return InsideFlat(Clip(p, cull), s * std::fabs(p00 * 0.5f), s * std::fabs(p11 * 0.5f), key);
}

// The quad has its own axes in space, so these go through the full cull matrix and the two
// projection scales are not needed.
bool CullQuadTest(const std::uint8_t* particle, const S_MATRIX& cull, float, float, float* key) {
    float centre[4], u[4], v[4];
    std::memcpy(centre, particle + 0x80, sizeof centre);
    std::memcpy(u, particle + 0x50, sizeof u);
    std::memcpy(v, particle + 0x60, sizeof v);
    const float hu = LoadF(particle + 0x34) * 0.5f;
    const float hv = LoadF(particle + 0x38) * 0.5f;
    for (int i = 0; i < 4; ++i) {
        u[i] *= hu;
        v[i] *= hv;
    }
    const S_CLIP cu = Clip(u, cull);
    const S_CLIP cv = Clip(v, cull);
    float e[4];
    // A corner is the centre plus or minus each half axis, so the sum of absolute values is the
    // furthest any corner can lie from the centre in that clip component. Half axes giving 3 and
    // -2 in x yield a reach of 5.
    for (int j = 0; j < 4; ++j) e[j] = std::fabs(cu.c[j]) + std::fabs(cv.c[j]);
    const S_CLIP c = Clip(centre, cull);
    // The quad's own w reach is added, and the sum is capped at kQuadKeyLimit for the key only;
    // the side tests below use it uncapped. A sum of 5 tests against 5 but sorts as 0.9999881.
    const float w = std::fabs(c.c[3]) + e[3];
    *key = w < kQuadKeyLimit ? w : kQuadKeyLimit;
    return c.c[2] + e[2] > -std::fabs(c.c[3] - e[3]) && c.c[2] - e[2] < std::fabs(c.c[3]) + e[3] &&
           c.c[0] + e[0] > -w && c.c[0] - e[0] < w && c.c[1] + e[1] > -w && c.c[1] - e[1] < w;
}

// The test is a template argument, which leaves one walk for all three drawing kinds. A visible
// particle without the drawable flag is neither registered nor killed; one outside is killed only
// if the layer asks for it, and otherwise lives on unseen. The registered pointer lies inside the
// particle record.
template <CullTest kTest>
void CullLayer(E* e, IEffectEngine* displayList, S_EFFECT_CAMERA* camera) {
    const S_MATRIX cull = camera->cull;
    const float p00 = camera->projection.m[0][0];
    const float p11 = camera->projection.m[1][1];
    const bool killOutside = (e->layer.layerFlags & kLayerCullKill) != 0;
    WalkLiveParticles(e, [&](S_PARTICLE_PAGE* page, P particle) {
        float key = 0.0f;
        if (kTest(particle, cull, p00, p11, &key)) {
            if ((Flags(particle) & kParticleDrawable) != 0) displayList->Register(particle + kDrawItem, key, 0);
        } else if (killOutside) {
            KillParticle(e, page, particle);
        }
    });
}

// --- binding --------------------------------------------------------------------------------

void BindOperators(E* e) {
    // Each operator is prepared before it is attached to the element. The count and the list come
    // from whichever tail the kind uses, so the parameter kinds can use this function directly as
    // their bind slot.
    const std::uint32_t count = e->OperatorCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* op = reinterpret_cast<S_PARTICLE_OPERATOR*>(e->Operator(i));
        PrepareOperator(op);
        OperatorOps(op).attachElement(op, e);
    }
}

}  // namespace

void BindLayerElement(E* e) {
    ResetTextureFrames(e->FrameAnimation());
    if (std::uint8_t* controller = FollowOffset<std::uint8_t>(e->layer.motionController)) {
        // The controller is reset before its row is selected, so the selection is made on the
        // reset state. Reselect later repeats only the selection.
        ResetFrameOperator(controller);
        SelectFrameOperatorRow(controller, e->motionControllerMode != 0);
    }
    if (S_VOLUME_TEST* test = e->VolumeTest()) InitVolumeTest(test, e->Container());
    // The attachment descriptor's reset and the hooks do nothing.
    BindOperators(e);
}

namespace {

// --- the shared slots -------------------------------------------------------------------------

void DropOrphans(E* e) {
    // A negative offset means that this element's particles have no frame reference, so there is
    // nothing to compare. Otherwise a particle survives while its frame's builder is 0 or 1, and
    // any other value kills it.
    const std::int32_t offset = e->Attribute(kSlotFrameRef);
    if (offset < 0) return;
    WalkLiveParticles(e, [&](S_PARTICLE_PAGE* page, P particle) {
        const S_ATTACH_FRAME* frame = nullptr;
        std::memcpy(&frame, particle + offset, sizeof frame);
        // A particle born outside any frame has no frame to outlive.
        if (frame != nullptr && (frame->builder < 0 || frame->builder >= 2)) KillParticle(e, page, particle);
    });
}

void Reselect(E* e) {
    std::int32_t& field = e->IsSingleLayer() ? e->layer.motionController : e->group.motionController;
    std::uint8_t* controller = FollowOffset<std::uint8_t>(field);
    // Before the element has started there is nothing to redo here; BindLayerElement makes the
    // same selection from the same mode word.
    if ((e->elementFlags & kElementStarted) != 0 && controller != nullptr) {
        SelectFrameOperatorRow(controller, e->motionControllerMode != 0);
    }
}
void RestartParticle(E* e, P particle) { RunRestartProgram(AttributeProgramOf(e), e, particle); }
void MarkParticle(E*, P particle) { reinterpret_cast<S_PAGE_RECORD*>(particle)->state |= kParticleMarked; }

bool IsAlive(E* e) {
    for (S_PARTICLE_PAGE* page = e->pages; page != nullptr; page = page->NextPage()) {
        if (page->liveCount != 0) return true;
    }
    return false;
}

int FourVertices(E*) { return 4; }
std::uint8_t* ColourAt30(E*, P record) { return record + 0x30; }

std::uint8_t* VolumeTestOf(E* e) {
    std::int32_t& field = e->IsSingleLayer() ? e->layer.volumeTest : e->group.volumeTest;
    return reinterpret_cast<std::uint8_t*>(&field) + field;
}

std::int32_t* DescriptorField(E* e) {
    if (e->IsSingleLayer()) return &e->layer.attachmentDescriptor;
    if (e->kind == EK_GROUP || e->kind == EK_PATH_GROUP) {
        // The group record is longer than the shared structure, which ends at 0x228, so this word
        // can be reached only by a raw offset and only after the kind has been checked.
        return reinterpret_cast<std::int32_t*>(reinterpret_cast<std::uint8_t*>(e) + 0x238);
    }
    return nullptr;
}

std::uint8_t* AttachmentDescriptorOf(E* e) {
    const std::int32_t* field = DescriptorField(e);
    return field != nullptr ? FollowOffset<std::uint8_t>(*field) : nullptr;
}

int AttachmentDescriptorIndex(E* e) {
    const std::uint8_t* descriptor = AttachmentDescriptorOf(e);
    if (descriptor == nullptr) return -1;
    std::int32_t index = 0;
    std::memcpy(&index, descriptor + 4, sizeof index);
    return index;
}

std::uint32_t PageCapacity(const E* e) {
    // Multiplied in 64 bits so that large counts cannot wrap: 65536 rows of 65536 columns would
    // become 0 in 32 bits, but here end at the cap of 65535.
    const std::uint64_t n = std::uint64_t{e->pageRows} * e->pageColumns;
    return n > 0xFFFF ? 0xFFFF : static_cast<std::uint32_t>(n);
}

bool CreatePool(E* e, IMemoryAllocator* allocator) {
    // Having nothing to do is success: a pool already made, a capacity of 0 or the no-pool flag
    // all answer true. False means only that the page could not be created.
    if (e->pages != nullptr || PageCapacity(e) == 0 || (e->elementFlags & kElementNoPool) != 0) return true;
    e->pages = CreatePage(allocator, e, PageCapacity(e));
    return e->pages != nullptr;
}

void DestroyPool(E* e, IMemoryAllocator*) {
    FreePageChain(e->pages);
    // Both pointers are cleared with the pages, so the cursor cannot point into freed memory and
    // CreatePool can build a new pool.
    e->pages = nullptr;
    e->pageCursor = nullptr;
}

void NoDrawCallback(E*, void*) {}
void UpdateVolumeTestFrame(E* e, float dt) {
    if (S_VOLUME_TEST* test = e->VolumeTest()) StepVolumeTestFrame(test, e->Container(), dt);
}
void NoMeshes(E*, CEffectMeshContainer*) {}

}  // namespace

// Only forgets the pointers and frees nothing. Pages still held by the element would be lost, so
// DestroyPool has to come first for an element that has a pool.
void ClearElementRuntime(E* e) {
    e->poolManager = nullptr;
    e->pages = nullptr;
    e->pageCursor = nullptr;
    e->restartCounter = 0;
    std::memset(e->runtime1B8, 0, sizeof e->runtime1B8);
    std::memset(e->runtime1E0, 0, sizeof e->runtime1E0);
}

namespace {

void ClearRuntime(E* e) { ClearElementRuntime(e); }

void SetAttachmentHost(E* e, IAttachmentHost* host) {
    // Attachments are dropped while the old host is still in place. The new host is then counted
    // before the old one is released, so passing the current host again cannot bring its count to
    // zero in between.
    DetachAll(e, true);
    if (host != nullptr) host->AddRef();
    if (e->attachmentHost != nullptr) (void)e->attachmentHost->Release();
    e->attachmentHost = host;
    // Only an element with both a host and a descriptor is entered in the registration table; -1
    // records that no table existed.
    if (host != nullptr && AttachmentDescriptorOf(e) != nullptr) {
        CPointerTable* table = PeekRegistrationTable();
        e->registrySlot = table != nullptr ? RegisterPointer(table, e) : -1;
    }
}

bool HasAttachments(E* e) { return e->attachmentHost != nullptr && AttachmentDescriptorOf(e) != nullptr; }
void SetAttachmentVolume(E* e, std::uint32_t value) { e->attachmentVolume = value; }
void SetAttachmentPitch(E* e, std::uint32_t value) { e->attachmentPitch = value; }
bool NoQuery(E*, std::uintptr_t) { return false; }
void Unused27(E*, std::uintptr_t) {}
void Unused28(E*, std::uintptr_t, std::uintptr_t) {}

// --- the slots a kind leaves empty -----------------------------------------------------------

void NoStep(E*, P, float) {}
int NoMessage(E*, std::uint32_t, EffectArgument, int) { return 0; }
void NoBind(E*) {}
void NoStepAll(E*, float, int) {}
void NoCull(E*, IEffectEngine*, S_EFFECT_CAMERA*) {}
void NoDrop(E*) {}
int NoVertices(E*) { return 0; }
std::uint8_t* NoColour(E*, P) { return nullptr; }
std::uint8_t* NoBlock(E*) { return nullptr; }
int NoIndex(E*) { return -1; }
bool NoPoolNeeded(E*, IMemoryAllocator*) { return true; }
void NoVolumeFrame(E*, float) {}

// Filled by position, so the order must match S_ELEMENT_FUNCS. Neighbours with the same signature,
// such as the volume and pitch setters, would swap without a compile error.
constexpr S_ELEMENT_FUNCS kSharedRow = {
    NoStep, NoMessage, NoBind, NoStepAll, NoCull, DropOrphans, Reselect, RestartParticle, MarkParticle, IsAlive,
    NoVertices, NoColour, VolumeTestOf, AttachmentDescriptorOf, AttachmentDescriptorIndex, CreatePool, DestroyPool,
    NoDrawCallback, UpdateVolumeTestFrame, NoMeshes, ClearRuntime, SetAttachmentHost, HasAttachments,
    SetAttachmentVolume, SetAttachmentPitch, NoQuery, NoQuery, Unused27, Unused28,
};

// The step, messages and binding of the single-layer kinds.
template <const S_STEP_LAYOUT& kLayout>
constexpr S_ELEMENT_FUNCS LayerRow() {
    S_ELEMENT_FUNCS r = kSharedRow;
    r.stepParticle = StepLayerParticle<kLayout>;
    r.handleElementMessage = HandleLayerMessage;
    r.bindElement = BindLayerElement;
    r.stepAll = StepAllLayer;
    return r;
}

template <const S_STEP_LAYOUT& kLayout, CullTest kTest>
constexpr S_ELEMENT_FUNCS DrawingRow() {
    S_ELEMENT_FUNCS r = LayerRow<kLayout>();
    r.cullAndSubmit = CullLayer<kTest>;
    r.verticesPerParticle = FourVertices;
    r.getBaseColour = ColourAt30;
    return r;
}

void ClearMeshKind(E* e) {
    // Clearing comes first so that it cannot wipe anything ShareMeshContainer stores in the
    // run-time words.
    ClearRuntime(e);
    ShareMeshContainer(e);
}

// Kind 7: its own cull and container slots; no vertices or base colour of its own.
constexpr S_ELEMENT_FUNCS MeshRow() {
    S_ELEMENT_FUNCS r = LayerRow<kMeshLayout>();
    r.cullAndSubmit = CullMeshes;
    r.setMeshContainer = SetMeshes;
    r.clearRuntime = ClearMeshKind;
    return r;
}

// Kinds 4-6: the recording step, their own cull, binding and callback, the ring's vertices.
template <const S_STEP_LAYOUT& kLayout>
constexpr S_ELEMENT_FUNCS TrailRow() {
    S_ELEMENT_FUNCS r = LayerRow<kLayout>();
    r.bindElement = BindTrail;
    r.cullAndSubmit = CullTrails;
    r.verticesPerParticle = TrailVerticesPerParticle;
    r.getBaseColour = TrailBaseColour;
    r.setDrawCallback = SetTrailDrawCallback;
    r.clearRuntime = ClearTrailRuntime;
    return r;
}

int TwoVertices(E*) { return 2; }
std::uint8_t* ColourAt40(E*, P record) { return record + 0x40; }

// Kind 9: its cull, binding and callback.
constexpr S_ELEMENT_FUNCS ChainRow() {
    S_ELEMENT_FUNCS r = LayerRow<kChainLayout>();
    r.bindElement = BindChain;
    r.cullAndSubmit = CullChain;
    r.verticesPerParticle = TwoVertices;
    r.getBaseColour = ColourAt40;
    r.setDrawCallback = SetChainDrawCallback;
    r.clearRuntime = ClearChainRuntime;
    return r;
}

// Kinds 3 and 8: their own slots, most of them passed down to the children.
template <bool kPath>
constexpr S_ELEMENT_FUNCS GroupRow() {
    // The reselect, volume test and descriptor slots stay shared, because those functions already
    // choose the group's fields by kind.
    S_ELEMENT_FUNCS r = kSharedRow;
    r.stepParticle = StepGroupParticle<kPath>;
    r.handleElementMessage = HandleGroupMessage;
    r.bindElement = BindGroup;
    r.stepAll = StepAllGroup<kPath>;
    r.cullAndSubmit = CullGroup;
    r.dropOrphans = DropGroupOrphans;
    r.restartParticle = RestartGroupParticle<kPath>;
    r.markParticle = MarkGroupParticle<kPath>;
    r.isAlive = IsGroupAlive;
    r.createPool = CreateGroupPool;
    r.destroyPool = DestroyGroupPool;
    r.updateVolumeTestFrame = UpdateGroupVolumeTestFrame;
    r.setMeshContainer = SetGroupMeshes;
    r.clearRuntime = ClearGroupRuntime;
    r.setAttachmentHost = SetGroupAttachmentHost;
    r.hasAttachments = GroupHasAttachments;
    r.setAttachmentVolume = SetGroupAttachmentVolume;
    r.setAttachmentPitch = SetGroupAttachmentPitch;
    return r;
}

// Kinds 10 and 11 hold no particles: slots 0, 3-6, 10-15 and 17-19 empty (15 answers true).
constexpr S_ELEMENT_FUNCS ParameterRow() {
    S_ELEMENT_FUNCS r = kSharedRow;
    r.handleElementMessage = HandleParameterMessage;
    r.bindElement = BindOperators;
    r.dropOrphans = NoDrop;
    // A parameter record may be as short as 0x20C bytes, while the group tail's volume test offset
    // is at 0x210. The shared functions would read past such a record, so these slots are
    // replaced. The shared isAlive can stay: no pool is made, and without pages it answers false.
    r.getVolumeTest = NoBlock;
    r.getAttachmentDescriptor = NoBlock;
    r.getAttachmentDescriptorIndex = NoIndex;
    r.createPool = NoPoolNeeded;
    r.updateVolumeTestFrame = NoVolumeFrame;
    return r;
}

}  // namespace

// Indexed directly by the record's kind with no range check, so the rows must follow ElementKind
// and the kind must be below 12 before any lookup. The extern declaration in the header is what
// gives this constexpr table external linkage.
constexpr S_ELEMENT_FUNCS g_EffectElementFuncs[kElementKindCount] = {
    DrawingRow<kBillboardLayout, CullBillboardTest>(),
    DrawingRow<kBillboardLayout, CullRotatedTest>(),
    DrawingRow<kQuadLayout, CullQuadTest>(),
    GroupRow<false>(),
    TrailRow<kFacingTrailLayout>(),
    TrailRow<kLineTrailLayout>(),
    TrailRow<kRibbonTrailLayout>(),
    MeshRow(),
    GroupRow<true>(),
    ChainRow(),
    ParameterRow(),
    ParameterRow(),
};

}  // namespace vhgl

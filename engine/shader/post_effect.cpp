// The post-effect system, post effects, techniques and the functor bases.
#include "engine/shader/post_effect.h"

#include <cstring>
#include <vector>

#include "engine/device/shader_object.h"
#include "engine/device/stream.h"
#include "engine/device/texture.h"
#include "engine/device/vertex_decl.h"
#include "engine/io/input_stream.h"
#include "engine/shader/post_effect_shader.h"
#include "engine/shader/post_effect_textures.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

// Computed at compile time, so Render can look up the scene input without hashing the name on each
// call.
constexpr std::uint32_t kInputSceneHash = HashName("INPUT_SCENE");

// A plain pointer that holds no reference of its own. It is set once creation has succeeded and
// cleared by OnLastRelease.
CPostEffectSystem* g_system = nullptr;

// Rounds up to a multiple of 8: 13 becomes 16 and 16 stays 16. The sizing pass in CreatePostEffect
// and the placement in BuildTechniques both go through it, which keeps their offsets equal.
std::size_t Align8(std::size_t n) { return (n + 7u) & ~std::size_t{7}; }

// The screen quad: position (x, y, 0.5, 1) and texture coordinate, drawn as a strip.
constexpr float kQuad[4][6] = {
    {0.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.5f, 1.0f, 0.0f, 1.0f},
    {1.0f, 0.0f, 0.5f, 1.0f, 1.0f, 0.0f},
    {1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f},
};
// Four vertices of 24 bytes each. Reset passes this constant as the size of the stream, so the two
// must agree.
static_assert(sizeof kQuad == kPostEffectQuadBytes);

}  // namespace

// --- functors --------------------------------------------------------------------------------

CPostEffectFunctor::~CPostEffectFunctor() {
    // Gives back the reference taken by SetTextureList.
    if (list_ != nullptr) list_->Release();
    list_ = nullptr;
}

// Only the destructor runs, because a functor sits inside the memory block of its effect. That
// block is freed as a whole by CPostEffect::OnLastRelease.
void CPostEffectFunctor::OnLastRelease() { this->~CPostEffectFunctor(); }

// The default needs nothing of its own and reports success; returning false from an override makes
// CreatePostEffect fail.
bool CPostEffectFunctor::CreateResources(CPostEffect*, CPostEffectShader*, IPostEffectTextureCreator*,
                                         CDX9GraphicsDevice*) {
    return true;
}

void CPostEffectFunctor::Reset() {}
void CPostEffectFunctor::SetArguments(const float*) {}

void CPostEffectFunctor::SetTextureList(CPostEffectTextureList* list) {
    // The new list is referenced before the old one is released, so setting the same list again
    // cannot destroy it in between. Null just detaches the functor.
    if (list != nullptr) list->AddRef();
    if (list_ != nullptr) list_->Release();
    list_ = list;
}

bool CPostEffectFunctorDefault::Run(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                    CPostEffectShader* shader) {
    // The steps short-circuit: a failed Prepare skips the drawing, and Finish runs only after a
    // successful Draw. An override must not count on Finish to undo its Prepare.
    return Prepare(container, device, shader) && Draw(container, device, shader) && Finish(container, device, shader);
}

bool CPostEffectFunctorDefault::Draw(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                     CPostEffectShader* shader) {
    // False tells DefaultDraw that no pass is open yet, so it begins one itself.
    return DefaultDraw(container, device, shader, false);
}

bool CPostEffectFunctorDefault::Prepare(CPostEffectParamContainer*, CDX9GraphicsDevice*, CPostEffectShader*) {
    return true;
}

bool CPostEffectFunctorDefault::Finish(CPostEffectParamContainer*, CDX9GraphicsDevice*, CPostEffectShader*) {
    return true;
}

void CPostEffectFunctorDefault::DeriveValues(CPostEffectParamContainer*) {}

// Draws the pass named by the functor's technique and pass fields. An override that has already
// begun the pass sets begun to true; the pass is ended here in either case.
bool CPostEffectFunctorDefault::DefaultDraw(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                                            CPostEffectShader* shader, bool begun) {
    if (!begun && !shader->BeginPassForFunctor(this, technique, pass)) return false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The size comes from the texture this pass renders into, if the list has it, then from the
    // shader's fixed size, and last from the display.
    const CDX9Texture* target = list_ != nullptr ? list_->Find(shader->GetPassTargetKey(technique, pass)) : nullptr;
    if (target != nullptr) {
        width = target->entry.width;
        height = target->entry.height;
    } else if (!shader->GetFixedSize(&width, &height)) {
        width = device->DisplayParams().width;
        height = device->DisplayParams().height;
    }
    // The offsets depend on the output size, so they can only be set once width and height are
    // settled.
    shader->ApplySampleOffsets(width, height);
    shader->ApplyContainer(container);
    // A failed texture binding does not stop the draw. It is kept in ok so that the pass is still
    // completed and ended before the failure is reported.
    const bool ok = shader->BindTextures(list_);
    shader->SetViewport(nullptr, nullptr);
    // The hook comes after the container's values and before Commit, so an override can compute
    // from those values and still have its results included.
    DeriveValues(container);
    shader->Commit();
    const CPostEffectVertexShader* vs = shader->CurrentVertexShader();
    // The vertex shader tells how many vertices to draw; without one it is the four of the screen
    // quad.
    device->Draw(4, 0, vs != nullptr ? static_cast<std::uint32_t>(vs->VertexCount()) : 4u);
    // EndPass stands first in the condition so that it runs even when ok is false; the other way
    // round a failed binding would leave the pass open.
    return shader->EndPass() && ok;
}

// --- technique -------------------------------------------------------------------------------

CPostEffectTechnique::CPostEffectTechnique(std::uint32_t index, std::uint32_t passCount)
    : index_(index), passCount_(passCount), functors_(reinterpret_cast<CPostEffectFunctor**>(this + 1)) {
    // The starting reference belongs to the effect, whose destructor releases it. The functor
    // array lies directly behind the object, so the caller must provide room for passCount_
    // pointers there.
    SetRefCount(1);
    for (std::uint32_t i = 0; i < passCount_; ++i) functors_[i] = nullptr;
}

CPostEffectTechnique::~CPostEffectTechnique() {
    for (std::uint32_t i = 0; i < passCount_; ++i) {
        // Slots can be null, for passes without a functor or after a build that stopped early.
        if (functors_[i] != nullptr) functors_[i]->Release();
        functors_[i] = nullptr;
    }
}

// As with the functors, the memory belongs to the effect's block and must not be freed here.
void CPostEffectTechnique::OnLastRelease() { this->~CPostEffectTechnique(); }

bool CPostEffectTechnique::Run(CPostEffectParamContainer* container, CDX9GraphicsDevice* device,
                               CPostEffectShader* shader) {
    // A technique without passes succeeds without touching the device state.
    if (passCount_ == 0) return true;
    S_PE_STATE_SAVE save;
    // The state is saved before depth writing and testing are switched off, and restored after the
    // loop whether or not a functor failed.
    SaveDeviceState(&save, device);
    // The passes cover the screen with a quad at depth 0.5, which a depth test could reject and
    // depth writing would leave behind in the buffer.
    device->SetDepthWrite(0);
    device->SetDepthTest(0);
    bool all = true;
    for (std::uint32_t i = 0; i < passCount_; ++i) {
        // Every functor runs even when an earlier one failed; the run reports the failure.
        if (functors_[i] != nullptr && !functors_[i]->Run(container, device, shader)) all = false;
    }
    RestoreDeviceState(&save);
    return all;
}

// --- post effect -----------------------------------------------------------------------------

CPostEffect::~CPostEffect() {
    // The array may be missing or partly filled, since a failed CreatePostEffect releases the
    // effect through this same path.
    for (std::uint32_t i = 0; techniques_ != nullptr && i < techniqueCount_; ++i) {
        if (techniques_[i] != nullptr) techniques_[i]->Release();
        techniques_[i] = nullptr;
    }
    // The techniques go first because their functors hold references to this list, and all of them
    // live in the block that is freed right afterwards.
    if (list_ != nullptr) list_->Release();
    list_ = nullptr;
    if (device_ != nullptr) device_->Release();
    if (shader_ != nullptr) shader_->Release();
}

void CPostEffect::OnLastRelease() {
    // The allocator is copied out because the member may not be read once the destructor has run.
    // Free then returns the effect, its list, techniques and functors at once.
    IMemoryAllocator* allocator = allocator_;
    this->~CPostEffect();
    allocator->Free(this);
}

// Fills the texture list for this run and then runs one technique. The container may be null.
bool CPostEffect::Render(CDX9Texture* input, std::uint32_t technique, CPostEffectParamContainer* container) {
    if (input != nullptr) {
        // A null input is accepted only if the list already has a texture with the scene semantic;
        // otherwise the passes would have no source image.
        if (!list_->SetInput(input)) return false;
    } else if (list_->FindBySemantic(kInputSceneHash) == nullptr) {
        return false;
    }
    if (container != nullptr) {
        // The container's textures enter the list before the technique runs, because the functors
        // bind their textures from this same list.
        for (std::uint32_t i = 0; i < container->BindingCount(); ++i) {
            const S_PE_CONTAINER_BINDING& b = container->Binding(i);
            (void)list_->Set(b.key, b.texture, b.name, nullptr);
        }
    }
    // An index past the end fails here, after the list has already been updated.
    if (technique >= techniqueCount_ || techniques_[technique] == nullptr) return false;
    const bool ok = techniques_[technique]->Run(container, device_, shader_);
    // Changes only on success, so after a failed run it still names the last technique that
    // worked.
    if (ok) lastTechnique_ = technique;
    return ok;
}

// --- system ----------------------------------------------------------------------------------

CPostEffectSystem* GetPostEffectSystem() { return g_system; }

// Creates the one system, or returns the existing one. In the second case the arguments are
// ignored and no reference is added for the caller.
CPostEffectSystem* CreatePostEffectSystem(IMemoryAllocator* allocator, CDX9GraphicsDevice* device) {
    if (g_system != nullptr) return g_system;
    allocator = ResolveAllocator(allocator);
    if (allocator == nullptr || device == nullptr) return nullptr;
    void* memory = allocator->AllocZero(static_cast<std::int32_t>(sizeof(CPostEffectSystem)), kPostEffectTag);
    if (memory == nullptr) return nullptr;
    auto* system = new (memory) CPostEffectSystem();
    // Stored before anything can fail, since OnLastRelease needs it to free the memory.
    system->allocator_ = allocator;
    device->AddRef();
    system->device_ = device;
    if (!system->Reset()) {
        // Giving the half-built system one reference and releasing it sends it through the normal
        // teardown. g_system is still null at this point, so the caller gets null.
        system->SetRefCount(1);
        system->Release();
        return g_system;
    }
    system->SetRefCount(1);
    g_system = system;
    return system;
}

CPostEffectSystem::~CPostEffectSystem() {
    // The cache keeps a reference to each pass vertex shader it holds, and these are returned here
    // while the device is still referenced.
    for (auto& row : cache_.shaders) {
        for (CPostEffectVertexShader*& shader : row) {
            if (shader != nullptr) shader->Release();
            shader = nullptr;
        }
    }
    if (quad_ != nullptr) quad_->Release();
    if (declaration_ != nullptr) declaration_->Release();
    if (device_ != nullptr) device_->Release();
    if (creator_ != nullptr) creator_->Release();
}

void CPostEffectSystem::OnLastRelease() {
    // The links are stored in the creators themselves, which are not part of the system's memory.
    // Cutting them keeps an old chain from reappearing when the built-in creators are registered
    // again.
    for (std::uint32_t i = 0; i < kBuiltInFunctorCreators; ++i) BuiltInFunctorCreator(i)->SetNext(nullptr);
    // A later system links the creators afresh.
    if (head_ != nullptr) {
        for (std::uint32_t i = 0; i < kBuiltInFunctorCreators; ++i) {
            if (head_ == BuiltInFunctorCreator(i)) head_ = nullptr;
        }
    }
    IMemoryAllocator* allocator = allocator_;
    // Both values are read before the destructor ends the life of the object. The comparison
    // matters for a system whose Reset failed, as that one was not published in g_system.
    const bool current = g_system == this;
    this->~CPostEffectSystem();
    allocator->Free(this);
    if (current) g_system = nullptr;
}

// Creates only what is missing, and RegisterFunctorCreator ignores a creator that is already
// linked, so a repeated call adds nothing twice.
bool CPostEffectSystem::Reset() {
    // Matches the layout of kQuad: four floats of position at offset 0, then two of texture
    // coordinate at offset 16.
    const S_DX9_VERTEX_ELEMENT elements[2] = {
        {0, 0, kElementFloat4, 0, kUsagePosition, 0},
        {0, 16, kElementFloat2, 0, kUsageTexCoord, 0},
    };
    if (declaration_ == nullptr) declaration_ = device_->GetVertexDeclaration(elements, 2);
    if (quad_ == nullptr) quad_ = device_->CreateVertexStream(kQuad, kPostEffectQuadBytes, 0);
    for (std::uint32_t i = 0; i < kBuiltInFunctorCreators; ++i) RegisterFunctorCreator(BuiltInFunctorCreator(i));
    return declaration_ != nullptr && quad_ != nullptr;
}

// Appends at the tail, so creators registered earlier are asked first. No reference is taken, so a
// creator has to outlive its place in the list.
void CPostEffectSystem::RegisterFunctorCreator(IPostEffectFunctorCreator* creator) {
    if (creator == nullptr) return;
    if (head_ == nullptr) {
        head_ = creator;
        return;
    }
    for (IPostEffectFunctorCreator* c = head_; c != nullptr; c = c->GetNext()) {
        // Tested at each node before appending; linking a creator twice would close the list into
        // a ring and the lookups would not end.
        if (c == creator) return;
        if (c->GetNext() == nullptr) {
            c->SetNext(creator);
            return;
        }
    }
}

void CPostEffectSystem::SetTextureCreator(IPostEffectTextureCreator* creator) {
    // Same order as in SetTextureList, so passing the current creator again does no harm.
    if (creator != nullptr) creator->AddRef();
    if (creator_ != nullptr) creator_->Release();
    creator_ = creator;
}

// Builds the functor in memory the caller provides, using the first creator that recognises the
// hashed name. The caller receives one reference and, through size, the bytes used; for an unknown
// name it gets null and a size of 0.
CPostEffectFunctor* CPostEffectSystem::CreateFunctor(void* memory, const char* typeName, std::uint32_t* size) {
    if (size != nullptr) *size = 0;
    const std::uint32_t hash = HashName(typeName);
    for (IPostEffectFunctorCreator* c = head_; c != nullptr; c = c->GetNext()) {
        if (CPostEffectFunctor* f = c->Create(memory, hash)) {
            if (size != nullptr) *size = c->GetSize(hash);
            f->AddRef();
            return f;
        }
    }
    return nullptr;
}

// Asks the creators in the same order as CreateFunctor, so the space planned and the space used
// come from the same creator. A size of 0 means that none of them knows the name.
std::uint32_t CPostEffectSystem::GetFunctorSize(const char* typeName) {
    const std::uint32_t hash = HashName(typeName);
    for (IPostEffectFunctorCreator* c = head_; c != nullptr; c = c->GetNext()) {
        if (const std::uint32_t size = c->GetSize(hash)) return size;
    }
    return 0;
}

namespace {

// The functor type name of a pass: a non-empty string of the area, or null.
const char* PassTypeName(const CPostEffectShader& shader, std::uint32_t global) {
    // The index counts passes across all techniques, and a pass without a description has no
    // functor.
    if (global >= shader.DescriptionCount()) return nullptr;
    const char* name = shader.String(shader.Description(global).typeName);
    return name != nullptr && name[0] != '\0' ? name : nullptr;
}

}  // namespace

// Everything but the shader lives in one block: the effect, its technique pointers, the texture
// list, then each technique followed by its functors. The sizes are added up first, then the parts
// are placed, targets created, functors given their resources and the shader code read. A null
// fixedSize leaves the size to the display.
CPostEffect* CPostEffectSystem::CreatePostEffect(IInputStream* stream, const std::uint32_t* fixedSize) {
    CPostEffectShader* shader = LoadPostEffectShader(allocator_, device_, stream);
    if (shader == nullptr) return nullptr;
    if (fixedSize != nullptr) shader->SetFixedSize(fixedSize[0], fixedSize[1]);
    std::uint32_t k = 0;
    // Textures of kind 5 get no entry. Kind 4 is counted although no target is made for it below,
    // so the list has room when its texture is supplied later.
    for (std::uint32_t i = 0; i < shader->TextureCount(); ++i) k += shader->Texture(i).kind != 5 ? 1 : 0;
    const std::uint32_t t = shader->TechniqueCount();
    std::size_t functorMemory = 0;
    for (std::uint32_t i = 0; i < t; ++i) {
        const S_PE_TECHNIQUE_RECORD& r = shader->Technique(i);
        // These terms must stay equal to the steps by which BuildTechniques advances its pointer;
        // a smaller sum would let it write past the block.
        functorMemory += Align8(sizeof(CPostEffectTechnique) + r.passCount * sizeof(void*));
        for (std::uint32_t p = 0; p < r.passCount; ++p) {
            if (const char* name = PassTypeName(*shader, r.firstPass + p)) functorMemory += Align8(GetFunctorSize(name));
        }
    }
    const std::size_t head = Align8(sizeof(CPostEffect)) + Align8(t * sizeof(void*));
    const std::size_t listBytes = Align8(sizeof(CPostEffectTextureList) + k * sizeof(S_PE_LIST_ENTRY));
    const std::size_t total = head + listBytes + functorMemory;
    // AllocZero takes a signed 32-bit size, so a larger total is refused rather than converted to
    // a wrong value.
    void* memory = total <= 0x7FFFFFF0u ? allocator_->AllocZero(static_cast<std::int32_t>(total), kPostEffectTag)
                                        : nullptr;
    if (memory == nullptr) {
        // No effect owns the shader yet, so it has to be released by hand. After the next few
        // lines, releasing the effect covers it.
        shader->Release();
        return nullptr;
    }
    auto* effect = new (memory) CPostEffect();
    effect->SetRefCount(1);
    effect->allocator_ = allocator_;
    device_->AddRef();
    effect->device_ = device_;
    // Takes over the reference returned by the loader, hence no AddRef, in contrast to the device
    // just above.
    effect->shader_ = shader;
    effect->techniqueCount_ = t;
    auto* bytes = static_cast<std::uint8_t*>(memory);
    // The memory was zeroed, so the technique pointers read as null until BuildTechniques fills
    // them, which the destructor relies on after a failure.
    effect->techniques_ = reinterpret_cast<CPostEffectTechnique**>(bytes + Align8(sizeof(CPostEffect)));
    effect->list_ = new (bytes + head) CPostEffectTextureList(k);
    bool ok = BuildTechniques(effect, bytes + head + listBytes);
    // ResetUsage and EndTextureCreation bracket the creation of all targets of one effect. Without
    // a creator, CreateTarget returns null and an effect that needs a target fails.
    if (ok && creator_ != nullptr) creator_->ResetUsage();
    for (std::uint32_t i = 0; ok && i < shader->TextureCount(); ++i) {
        const S_PE_TEXTURE_RECORD& r = shader->Texture(i);
        // These two kinds get no target of their own.
        if (r.kind == 4 || r.kind == 5) continue;
        CDX9Texture* target = CreateTarget(effect, i);
        if (target == nullptr) {
            ok = false;
            break;
        }
        ok = effect->list_->Set(i, target, shader->String(r.name), shader->String(r.semantic));
        // The reference from CreateTarget is given up whether or not the list accepted the
        // texture, so a failure leaks nothing.
        target->Release();
    }
    if (ok && creator_ != nullptr) creator_->EndTextureCreation();
    // Runs after the targets are in the list, so a functor can already look them up there. The
    // creator passed along may be null.
    for (std::uint32_t i = 0; ok && i < t; ++i) {
        CPostEffectTechnique* technique = effect->techniques_[i];
        for (std::uint32_t p = 0; ok && p < technique->PassCount(); ++p) {
            CPostEffectFunctor* f = technique->Functors()[p];
            if (f != nullptr) ok = f->CreateResources(effect, shader, creator_, device_);
        }
    }
    // Comes last and reads on from where the loader left the stream, so nothing before it may move
    // the stream.
    if (ok) ok = BuildShaders(effect, stream);
    if (!ok) {
        // One release undoes each stage reached so far, because the effect owns all of the parts.
        effect->Release();
        return nullptr;
    }
    return effect;
}

// Places each technique in the prepared memory with its functors right behind it. On false, what
// was built so far stays reachable from the effect, and the caller's release cleans it up.
bool CPostEffectSystem::BuildTechniques(CPostEffect* effect, std::uint8_t* memory) {
    CPostEffectShader& shader = *effect->shader_;
    for (std::uint32_t t = 0; t < effect->techniqueCount_; ++t) {
        const S_PE_TECHNIQUE_RECORD& r = shader.Technique(t);
        auto* technique = new (memory) CPostEffectTechnique(t, r.passCount);
        effect->techniques_[t] = technique;
        // Steps over the technique and the pointer array behind it; the first functor starts here.
        memory += Align8(sizeof(CPostEffectTechnique) + r.passCount * sizeof(void*));
        for (std::uint32_t p = 0; p < r.passCount; ++p) {
            const std::uint32_t global = r.firstPass + p;
            const char* name = PassTypeName(shader, global);
            if (name == nullptr) continue;
            std::uint32_t size = 0;
            CPostEffectFunctor* f = CreateFunctor(memory, name, &size);
            if (f == nullptr) return false;
            f->SetTextureList(effect->list_);
            f->technique = t;
            f->pass = p;
            if (const S_PE_PASS_DESC* linked = shader.GetPassDescription(global)) {
                for (int b = 0; b < 4; ++b) {
                    // 255 means not specified and keeps the functor's own default. Linked options
                    // of 1, 255, 0, 255 change only the first and third.
                    if (linked->options[b] != 255) f->options[b] = linked->options[b];
                }
            }
            float arguments[4];
            // The record's argument bytes are read as four floats; copying them avoids accessing
            // the field through a pointer of another type.
            std::memcpy(arguments, &shader.Description(global).arguments, sizeof arguments);
            f->SetArguments(arguments);
            memory += Align8(size);
            CPostEffectFunctor** slot = nullptr;
            for (std::uint32_t i = 0; i < technique->PassCount() && slot == nullptr; ++i) {
                // Functors are packed into the first free slot, so the array index need not be the
                // pass number. With passes A, unnamed and B, B sits in slot 1 while its pass field
                // is 2, and slot 2 stays null.
                if (technique->Functors()[i] == nullptr) slot = &technique->Functors()[i];
            }
            if (slot == nullptr) {
                // The functor is not in the array yet, so the technique's destructor would miss
                // it.
                f->Release();
                return false;
            }
            *slot = f;
        }
    }
    return true;
}

// Reads the pixel shaders, each a size word and its code, then the vertex shaders, each a 12-byte
// head and its code. They are bound to the passes once all have been created.
bool CPostEffectSystem::BuildShaders(CPostEffect* effect, IInputStream* stream) {
    CPostEffectShader& shader = *effect->shader_;
    const std::uint32_t v = shader.VertexCodeCount();
    const std::uint32_t f = shader.PixelCodeCount();
    const std::uint32_t largest = shader.LargestCodeSize();
    const std::uint64_t remaining = stream->Remaining();
    // Every record takes at least its size word; counts beyond the stream are refused unread.
    if (remaining != IInputStream::kUnknownRemaining && (std::uint64_t{v} * 12 + std::uint64_t{f} * 4 > remaining)) {
        return false;
    }
    // Keeps the scratch size within the signed 32-bit argument: at the limits, with 8-byte
    // pointers, it comes to 276824072 bytes.
    if (largest > 0x10000000u || std::uint64_t{v} + f > 0x100000u) return false;
    // One block holds the code buffer, then the pixel pointers, then the vertex pointers. It is
    // zeroed, so the release loops at the end can tell which shaders were created.
    const std::size_t scratchBytes = Align8(largest + 1) + (std::size_t{v} + f) * sizeof(void*);
    auto* scratch = static_cast<std::uint8_t*>(
        allocator_->AllocZero(static_cast<std::int32_t>(scratchBytes), kPostEffectTag));
    if (scratch == nullptr) return false;
    auto** pixel = reinterpret_cast<CDX9HLPixelShader**>(scratch + Align8(largest + 1));
    auto** vertex = reinterpret_cast<CPostEffectVertexShader**>(pixel + f);
    bool ok = true;
    for (std::uint32_t i = 0; ok && i < f; ++i) {
        std::uint32_t size = 0;
        // The size is checked against the buffer before the code is read into it, and a short read
        // counts as failure.
        ok = stream->Read(&size, 0, 4) == 4 && size <= largest && stream->Read(scratch, 0, size) == size;
        if (ok) {
            pixel[i] = device_->CreatePixelShader(scratch, size);
            ok = pixel[i] != nullptr;
        }
    }
    for (std::uint32_t i = 0; ok && i < v; ++i) {
        std::int32_t head[3] = {};
        ok = stream->Read(head, 0, 12) == 12;
        if (!ok) break;
        const std::int32_t profile = head[0];
        const std::int32_t kind = head[1];
        const auto size = static_cast<std::uint32_t>(head[2]);
        // The head comes straight from the stream, so profile and size are checked before they
        // reach the cache or the scratch buffer.
        ok = profile >= 0 && profile <= 4 && size <= largest;
        if (!ok) break;
        if (PassVertexShaderCached(cache_, profile, kind)) {
            // The code of a cached shader is not needed, but the stream must still move past it or
            // the next head would be read from the wrong place. The scratch buffer then keeps
            // older bytes.
            ok = stream->Skip(size) == size;
        } else {
            ok = stream->Read(scratch, 0, size) == size;
        }
        if (ok) {
            vertex[i] = CreatePassVertexShader(&cache_, profile, kind, scratch, size, device_, allocator_, quad_,
                                               declaration_);
            ok = vertex[i] != nullptr;
        }
    }
    if (ok) {
        // The handles are resolved only after the passes have their shaders, as the order of these
        // two calls requires.
        shader.BindPassShaders(vertex, pixel);
        ok = shader.ResolveConstantHandles();
    }
    // The local references are dropped on success and failure alike; shaders in use must be kept
    // by the references of the passes or the cache.
    for (std::uint32_t i = 0; i < f; ++i) {
        if (pixel[i] != nullptr) pixel[i]->Release();
    }
    for (std::uint32_t i = 0; i < v; ++i) {
        if (vertex[i] != nullptr) vertex[i]->Release();
    }
    allocator_->Free(scratch);
    return ok;
}

// Works out size and format for one texture record and hands them to the texture creator. The
// caller owns the reference it gets back; null stands for a missing creator, a bad index or a
// failed creation.
CDX9Texture* CPostEffectSystem::CreateTarget(CPostEffect* effect, std::uint32_t textureIndex) {
    if (effect == nullptr || creator_ == nullptr) return nullptr;
    const CPostEffectShader& shader = *effect->shader_;
    if (textureIndex >= shader.TextureCount()) return nullptr;
    const S_PE_TEXTURE_RECORD& r = shader.Texture(textureIndex);
    S_PE_TARGET_DESC d{};
    // 0xFFFF means that the record has no target description. The zeroed one then gives a target
    // of the full base size.
    if (r.target != 0xFFFF) d = shader.Target(r.target);
    // The display size is the base, unless the shader has a fixed size, which replaces both
    // values.
    std::uint32_t w = device_->DisplayParams().width;
    std::uint32_t h = device_->DisplayParams().height;
    (void)shader.GetFixedSize(&w, &h);
    auto size = [](float scale, std::int32_t value, std::uint32_t base) -> std::uint32_t {
        // With a scale, the value is an offset added to the scaled base: 1280 at 0.5 with value 16
        // gives 656. Results of 65536 or more become 0; a negative value ends there too, since it
        // is widened as an unsigned number.
        if (scale > 0.0f) {
            const double v = static_cast<double>(base) * scale + static_cast<double>(static_cast<std::uint32_t>(value));
            return v >= 0.0 && v < 65536.0 ? static_cast<std::uint32_t>(v) : 0u;
        }
        // Without a scale the value is the size in itself, and 0 stands for the base size.
        return value != 0 ? static_cast<std::uint32_t>(value) : base;
    };
    const std::uint32_t width = size(d.widthScale, d.width, w);
    const std::uint32_t height = size(d.heightScale, d.height, h);
    return creator_->Create(width, height, d.format, d.linear == 0 ? 1 : 0, d.renderTarget, d.plain, r.kind);
}

}  // namespace vhgl

/*
 * Builds effect objects in two ways, from a G1FX stream or as a copy of an object already loaded,
 * and tears both down along one path. CEffectObject::Make lays out a single block: the object, its
 * containers, and for copies also the effect pointer arrays and the particle effects. The offset
 * helpers at the top describe that layout and must agree with the size Make asks for. Both
 * builders set the reference count only at the end, so on failure they call OnLastRelease
 * directly, which destroys the containers and frees the block.
 */
#include "engine/effect/effect_object.h"

#include <new>

#include "engine/device/texture_context.h"
#include "engine/effect/particle_effect.h"
#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

// Rounds the object's size up to the container alignment: a size of 100 with an alignment of 16
// would give 112.
constexpr std::size_t ContainersOffset() {
    return (sizeof(CEffectObject) + alignof(CEffectContainer) - 1) / alignof(CEffectContainer) *
           alignof(CEffectContainer);
}

// Valid only for an object placed by Make, since the containers lie behind it in the same block
// and no pointer to them is stored.
CEffectContainer* ContainersOf(CEffectObject* object) {
    return reinterpret_cast<CEffectContainer*>(reinterpret_cast<std::uint8_t*>(object) + ContainersOffset());
}

// Puts the value together byte by byte, so neither the buffer's alignment nor the host's byte
// order matters: 01 02 00 00 gives 513.
std::uint32_t Word(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

// Constructs the containers in the memory behind the object, so `count` must be the one the block
// was sized for.
CEffectObject::CEffectObject(IMemoryAllocator* memory, std::uint32_t count) : allocator(memory), containerCount(count) {
    CEffectContainer* containers = ContainersOf(this);
    for (std::uint32_t i = 0; i < count; ++i) ::new (&containers[i]) CEffectContainer();
}

static CEffect** EffectArraysOf(CEffectObject* object, std::uint32_t count) {
    return reinterpret_cast<CEffect**>(reinterpret_cast<std::uint8_t*>(object) + ContainersOffset() +
                                       std::size_t{count} * sizeof(CEffectContainer));
}
// Keeps the pointer arrays as well aligned as the containers in front of them, whatever the
// container count.
static_assert(sizeof(CEffectContainer) % alignof(CEffect*) == 0);

// Where the particle effects start: 16-byte aligned after the effect arrays.
static std::uint64_t PartsOffset(std::uint32_t count, std::uint64_t effectSlots) {
    // An end at byte 1000 gives 1008.
    const std::uint64_t end =
        ContainersOffset() + std::uint64_t{count} * sizeof(CEffectContainer) + effectSlots * sizeof(CEffect*);
    return (end + 15) / 16 * 16;
}

CEffectObject* CEffectObject::Make(IMemoryAllocator* memory, std::uint32_t count, std::uint64_t effectSlots,
                                   std::uint64_t partBytes) {
    // Without particle bytes the block ends right after the effect pointers, with no padding. The
    // sums are 64-bit, so a large count reaches the limit check below instead of wrapping.
    const std::uint64_t bytes = partBytes == 0 ? ContainersOffset() + std::uint64_t{count} * sizeof(CEffectContainer) +
                                                     effectSlots * sizeof(CEffect*)
                                               : PartsOffset(count, effectSlots) + partBytes;
    if (bytes > static_cast<std::uint64_t>(INT32_MAX)) return nullptr;
    void* block = memory->AllocZero(static_cast<std::int32_t>(bytes), kEffectTag);
    if (block == nullptr) return nullptr;
    return ::new (block) CEffectObject(memory, count);
}

CEffectObject::~CEffectObject() {
    CEffectContainer* containers = ContainersOf(this);
    // The order matters to anyone adding a step: meshes are detached first, then the object leaves
    // its list, and the containers are cleared while they still exist. Their destructors run last.
    for (std::uint32_t i = 0; i < containerCount; ++i) containers[i].SetMeshContainer(nullptr);
    // Joins the two neighbours to each other; an object in no list has both pointers null and
    // skips this.
    if (prev != nullptr) prev->next = next;
    if (next != nullptr) next->prev = prev;
    prev = next = nullptr;
    for (std::uint32_t i = 0; i < containerCount; ++i) {
        containers[i].ResetPartsMessage(0);
        containers[i].Clear();
    }
    SetTextures(nullptr);
    // The containers were made with placement new, so their destructors have to be called by hand;
    // the memory itself goes back in OnLastRelease.
    for (std::uint32_t i = 0; i < containerCount; ++i) containers[i].~CEffectContainer();
}

void CEffectObject::OnLastRelease() {
    IMemoryAllocator* memory = allocator;
    this->~CEffectObject();
    memory->Free(this);
}

void CEffectObject::SetTextures(S_DX9_GD_TEX_CTX_LIST* list) {
    // Takes the new reference before dropping the old one, so that setting the list already held
    // cannot release its last reference in between.
    if (list != nullptr) (void)list->AddRef();
    if (textures != nullptr) (void)textures->Release();
    textures = list;
}

void CEffectObject::SetMeshContainer(CEffectMeshContainer* meshes) {
    CEffectContainer* containers = ContainersOf(this);
    for (std::uint32_t i = 0; i < containerCount; ++i) containers[i].SetMeshContainer(meshes);
}

CEffectContainer* CEffectObject::GetContainer(std::uint32_t i) {
    return i < containerCount ? &ContainersOf(this)[i] : nullptr;
}

bool CEffectObject::IsFinished() {
    CEffectContainer* containers = ContainersOf(this);
    // An inactive first container ends the whole effect, even if later ones are still running. An
    // object without containers also counts as finished.
    if (containerCount > 0 && (containers[0].timing.state & kEffectEnabled) == 0) return true;
    for (std::uint32_t i = 0; i < containerCount; ++i) {
        if (!containers[i].IsFinished()) return false;
    }
    return true;
}

CEffectObject* LoadEffectFile(IInputStream* stream, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool) {
    memory = ResolveAllocator(memory);
    if (memory == nullptr || stream == nullptr) return nullptr;
    std::uint8_t header[20];
    if (stream->Read(header, 0, sizeof header) != sizeof header) return nullptr;
    if (Word(header) != kG1fxMagic || Word(header + 4) != kG1fxVersion) return nullptr;
    // The mask keeps the low four bits, so a first byte of 0x35 gives 5 and the second byte has no
    // effect.
    const std::uint32_t fileFlags = (static_cast<std::uint32_t>(header[14]) | header[15] << 8) & 0xF;
    const std::uint32_t count = Word(header + 16);
    // A count of containers the stream cannot hold is refused before anything is taken for it.
    const std::uint64_t remaining = stream->Remaining();
    // Each container needs at least its 84-byte head, so a count of 1000 requires 84000 bytes. A
    // stream of unknown length skips this test and fails later, while reading.
    if (remaining != IInputStream::kUnknownRemaining && std::uint64_t{count} * kG1fxContainerHead > remaining) {
        return nullptr;
    }
    CEffectObject* object = CEffectObject::Make(memory, count);
    if (object == nullptr) return nullptr;

    bool read = false;
    std::uint32_t dataOffset = 0;
    // These are the last 4 of the 24 header bytes. The offset counts from the start of the header,
    // so 32 skips 8 more bytes, and anything below 24 is refused because it would point back into
    // the header.
    if (stream->Read(&dataOffset, 0, sizeof dataOffset) == sizeof dataOffset && dataOffset >= kG1fxHeaderSize) {
        read = dataOffset == kG1fxHeaderSize || stream->Skip(dataOffset - kG1fxHeaderSize) == dataOffset - kG1fxHeaderSize;
    }
    // The containers lie back to back in the stream, so the first failure ends the loop: the start
    // of the next one would be unknown.
    for (std::uint32_t i = 0; read && i < count; ++i) read = object->GetContainer(i)->ReadFromStream(stream, memory, pool);
    if (!read) {
        object->OnLastRelease();
        return nullptr;
    }

    object->SetRefCount(1);
    object->flags = fileFlags;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (object->GetContainer(i)->HasAttachedElements()) {
            object->flags |= kEffectFlagAttached;
            break;
        }
    }
    std::int64_t sumA = 0;
    std::int64_t sumB = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        CEffectContainer* container = object->GetContainer(i);
        for (std::uint32_t e = 0; e < container->effectCount; ++e) {
            sumA += container->effects[e]->CountA();
            sumB += container->effects[e]->CountB();
        }
    }
    // The flags keep only whether each total over all effects differs from 0. Instances take them
    // over unchanged.
    if (sumA != 0) object->flags |= kEffectFlagCountA;
    if (sumB != 0) object->flags |= kEffectFlagCountB;
    return object;
}

CEffectObject* Instantiate(CEffectObject* prototype, IMemoryAllocator* memory, S_EFFECT_BLOCK* pool) {
    memory = ResolveAllocator(memory);
    if (memory == nullptr || prototype == nullptr) return nullptr;
    // The containers' effect arrays follow the containers in the instance's one allocation, and
    // the particle effects follow the arrays: an instance is one block of the allocator.
    std::uint64_t effectSlots = 0;
    std::uint64_t partBytes = 0;
    // First pass: adds up the pointer slots and particle bytes that Make needs. It has to measure
    // the same effects that the copying pass below places.
    for (std::uint32_t i = 0; i < prototype->containerCount; ++i) {
        const CEffectContainer& from = *prototype->GetContainer(i);
        effectSlots += from.effectCount;
        for (std::uint32_t e = 0; e < from.effectCount; ++e) {
            const CEffect* effect = from.effects[e];
            if (effect->kind == kParticleEffectKind) {
                // Each size is rounded before it is added, so the total includes the padding
                // between particle effects.
                partBytes += RoundedPartBytes(static_cast<const CParticleEffect*>(effect)->CopyBytes());
            }
        }
    }
    CEffectObject* object = CEffectObject::Make(memory, prototype->containerCount, effectSlots, partBytes);
    if (object == nullptr) return nullptr;
    CEffect** arrays = EffectArraysOf(object, prototype->containerCount);
    std::uint8_t* parts = reinterpret_cast<std::uint8_t*>(object) + PartsOffset(prototype->containerCount, effectSlots);
    for (std::uint32_t i = 0; i < prototype->containerCount; ++i) {
        const CEffectContainer& from = *prototype->GetContainer(i);
        // Each container gets its own slice of the shared pointer array: with effect counts of 2
        // and 3, the slices start at slots 0 and 2.
        CEffect** storage = arrays;
        arrays += from.effectCount;
        // `parts` is passed by address so that the position in the particle area can carry over
        // from one container to the next. Without particle bytes that area does not exist, and
        // null is passed instead.
        if (!object->GetContainer(i)->CopyFrom(from, memory, pool, storage, partBytes != 0 ? &parts : nullptr)) {
            object->OnLastRelease();
            return nullptr;
        }
    }
    object->SetRefCount(1);
    object->flags = prototype->flags;
    // The instance holds its own reference on the list, so it can outlive the prototype's.
    object->SetTextures(prototype->textures);
    return object;
}

void ReleasePrototypePools(CEffectObject* prototype) {
    if (prototype == nullptr) return;
    for (std::uint32_t i = 0; i < prototype->GetContainerCount(); ++i) {
        CEffectContainer* container = prototype->GetContainer(i);
        for (std::uint32_t e = 0; e < container->effectCount; ++e) {
            CEffect* effect = container->effects[e];
            // The kind check is what makes the cast valid. The effects stay in their containers;
            // just their pools are given back.
            if (effect != nullptr && effect->kind == kParticleEffectKind) {
                static_cast<CParticleEffect*>(effect)->ReleasePools();
            }
        }
    }
}

}  // namespace vhgl

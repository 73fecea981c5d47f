/*
 * Builds a block of shader parameters from a linked chain of declaration ranges, then stores
 * values in it and records what changed. A name is turned into an index or handle by walking the
 * chain, and the setters take the index. A value lives either in the record's own four floats or
 * in memory its owner has bound, so matrices and larger arrays need BindParameterData or
 * WriteShaderConstants before a write can land. Writes set a bit in the block's changed mask, and
 * array and matrix writes also widen a pending element range in the record. Slot numbers depend on
 * the declared stages and the enabled mask, so they are recounted whenever that mask is set.
 */
#include "engine/shader/parameter_block.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/system/allocator.h"
#include "engine/system/math_types.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

constexpr S_ALLOC_TAG kBlockTag{6, 0};

// Whether a stored component equals a new one; NaN is never equal.
bool Same(float stored, float value) { return stored == value; }

// Gives null for a block without records or an index past its end; the setters and writers below
// rely on this as their only index check.
S_SHADER_PARAMETER* Record(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index) {
    return block.parameters == nullptr || index >= block.count ? nullptr : &block.parameters[index];
}

// The storage code is tested as well as the pointer, because SetShaderVector3 and
// UpdateShaderVectorParameter switch a record to inline without clearing data.
bool HasBoundMemory(const S_SHADER_PARAMETER& p) {
    return (p.storage == kParameterBoundData || p.storage == kParameterBoundConstants) && p.data != nullptr;
}

// Widens the pending range to cover [first, end).
void Widen(S_SHADER_PARAMETER& p, std::uint32_t first, std::uint32_t end) {
    // An empty range must not touch the pending one, so callers can pass first + n even when n
    // elements copied is 0.
    if (end <= first) return;
    if (p.pendingCount == 0) {
        p.pendingFirst = static_cast<std::uint16_t>(first);
        p.pendingCount = static_cast<std::uint16_t>(end - first);
        return;
    }
    // The old end is taken before pendingFirst is overwritten, since it depends on it. One range
    // has to cover both, gaps included: pending [2, 5) widened by [7, 9) becomes first 2, count 7.
    const std::uint32_t oldEnd = std::uint32_t{p.pendingFirst} + p.pendingCount;
    const std::uint32_t newFirst = std::min<std::uint32_t>(p.pendingFirst, first);
    p.pendingFirst = static_cast<std::uint16_t>(newFirst);
    p.pendingCount = static_cast<std::uint16_t>(std::max(oldEnd, end) - newFirst);
}

// Copies elements [first, first + count) into the bound memory, cut to what it holds; the count
// copied.
std::uint32_t CopyIntoBound(S_SHADER_PARAMETER& p, std::uint32_t first, std::uint32_t count, const void* data,
                            std::uint32_t elementBytes) {
    if (!HasBoundMemory(p) || data == nullptr || elementBytes == 0) return 0;
    // Integer division drops a partial last element: 100 bytes of 16-byte elements hold 6. Writing
    // 5 elements from first 4 then copies 2.
    const std::uint32_t capacity = p.dataBytes / elementBytes;
    // Keeps capacity - first below from wrapping around in unsigned arithmetic.
    if (first >= capacity) return 0;
    const std::uint32_t n = std::min(count, capacity - first);
    std::memcpy(static_cast<std::uint8_t*>(p.data) + std::size_t{first} * elementBytes, data,
                std::size_t{n} * elementBytes);
    return n;
}

// Numbers the parameters separately for each stage, in index order. Declared as vertex, both,
// pixel, three parameters get vertex slots 0, 1, -1 and pixel slots -1, 0, 1, with both counts
// ending at 2.
void SetupRecords(S_SHADER_PARAMETER_BLOCK& block) {
    block.vertexCount = 0;
    block.pixelCount = 0;
    for (std::uint32_t i = 0; i < block.count; ++i) {
        S_SHADER_PARAMETER& p = block.parameters[i];
        const S_PARAMETER_DESC* desc = FindParameterDesc(block.declarations, i);
        // A disabled parameter takes no slot number, so the enabled ones after it move down and
        // stay contiguous.
        if (desc == nullptr || !IsParameterEnabled(block, i)) {
            p.vertexSlot = -1;
            p.pixelSlot = -1;
            continue;
        }
        p.vertexSlot = (desc->stages & kParameterVertexStage) != 0 ? static_cast<std::int16_t>(block.vertexCount++) : -1;
        p.pixelSlot = (desc->stages & kParameterPixelStage) != 0 ? static_cast<std::int16_t>(block.pixelCount++) : -1;
    }
}

}  // namespace

std::uint32_t ParameterElementBytes(std::uint32_t kind) {
    // Indexed by the kParameter constants, with 0 for the unused kind 0. An int or bool element
    // takes 4 bytes, the same as a float.
    static constexpr std::uint32_t kBytes[] = {0, 4, 8, 12, 16, 4, 4, 64};
    return kind < 8 ? kBytes[kind] : 0;
}

// A 64-byte matrix fills four 16-byte registers; the other kinds take a whole register per
// element, even a single float.
std::uint32_t ParameterElementRegisters(std::uint32_t kind) { return kind == kParameterMatrix ? 4 : 1; }

// Only the newest node is read. This holds because each node starts where the previous one ends: a
// head with first 10 and count 3 means 13 parameters.
std::uint32_t ChainParameterCount(const S_PARAMETER_RANGE* head) {
    return head == nullptr ? 0 : head->first + head->count;
}

const S_PARAMETER_DESC* FindParameterDesc(const S_PARAMETER_RANGE* head, std::uint32_t index) {
    for (const S_PARAMETER_RANGE* node = head; node != nullptr; node = node->previous) {
        // The first test guards the subtraction, which would wrap for an index below the node's
        // start.
        if (index >= node->first && index - node->first < node->count) return &node->descs[index - node->first];
    }
    return nullptr;
}

int FindParameterHandle(const S_PARAMETER_RANGE* head, const char* name) {
    if (name == nullptr) return -1;
    for (const S_PARAMETER_RANGE* node = head; node != nullptr; node = node->previous) {
        for (std::uint32_t i = 0; i < node->count; ++i) {
            const char* declared = node->descs[i].name;
            if (declared != nullptr && std::strcmp(declared, name) == 0) {
                // Index in the low 8 bits, position within the node above them. Entry 2 of a node
                // starting at 10 gives 12 | 512 = 524. The readers mask the index with 0xFF, so it
                // survives the packing only below 256.
                return static_cast<int>((node->first + i) | (i << 8));
            }
        }
    }
    return -1;
}

// Nodes are searched newest first, so a name declared again in a newer node hides the older
// declaration.
int FindParameter(const S_PARAMETER_RANGE* head, const char* name) {
    if (name == nullptr) return -1;
    for (const S_PARAMETER_RANGE* node = head; node != nullptr; node = node->previous) {
        for (std::uint32_t i = 0; i < node->count; ++i) {
            const char* declared = node->descs[i].name;
            if (declared != nullptr && std::strcmp(declared, name) == 0) return static_cast<int>(node->first + i);
        }
    }
    return -1;
}

// Tries the hint's index, then its position in each node, and last the full search. Each guess is
// confirmed by comparing names, so a stale hint costs time but cannot return a parameter with
// another name.
int FindParameterWithHint(const S_SHADER_PARAMETER_BLOCK& block, int hint, const char* name) {
    if (name == nullptr) return -1;
    if (hint >= 0) {
        const std::uint32_t index = static_cast<std::uint32_t>(hint) & 0xFF;
        const S_PARAMETER_DESC* desc = FindParameterDesc(block.declarations, index);
        if (desc != nullptr && desc->name != nullptr && std::strcmp(desc->name, name) == 0) {
            // FindParameterDesc returns only the declaration, so the node is looked up again to
            // rebuild the position half of the handle.
            for (const S_PARAMETER_RANGE* node = block.declarations; node != nullptr; node = node->previous) {
                if (index >= node->first && index - node->first < node->count) {
                    return static_cast<int>(index | ((index - node->first) << 8));
                }
            }
        }
        // The position helps when the same table sits at another offset in this chain. Hint 524
        // carries position 2; if the table starts at 20 here, the result is 22 | 512 = 534, so
        // callers should keep the returned handle, not the hint. Only positions 0 to 63 can be
        // recovered.
        const std::uint32_t position = (static_cast<std::uint32_t>(hint) >> 8) & 0x3F;
        for (const S_PARAMETER_RANGE* node = block.declarations; node != nullptr; node = node->previous) {
            if (position < node->count && node->descs[position].name != nullptr &&
                std::strcmp(node->descs[position].name, name) == 0) {
                return static_cast<int>((node->first + position) | (position << 8));
            }
        }
    }
    return FindParameterHandle(block.declarations, name);
}

// Uses just the index half of the handle and returns a plain index, ready for the setters, where
// FindParameterWithHint returns a handle.
int FindParameterByHandle(const S_SHADER_PARAMETER_BLOCK& block, int handle, const char* name) {
    if (name == nullptr) return -1;
    if (handle >= 0) {
        const std::uint32_t index = static_cast<std::uint32_t>(handle) & 0xFF;
        const S_PARAMETER_DESC* desc = FindParameterDesc(block.declarations, index);
        if (desc != nullptr && desc->name != nullptr && std::strcmp(desc->name, name) == 0) {
            return static_cast<int>(index);
        }
    }
    return FindParameter(block.declarations, name);
}

S_SHADER_PARAMETER_BLOCK* InitParameterBlock(void* memory, std::size_t size, const S_PARAMETER_RANGE* head) {
    const std::uint32_t count = ChainParameterCount(head);
    if (memory == nullptr || size < ParameterBlockBytes(count) ||
        reinterpret_cast<std::uintptr_t>(memory) % alignof(S_SHADER_PARAMETER_BLOCK) != 0) {
        return nullptr;
    }
    // Placement new applies the default member values: one reference, no allocator and every
    // parameter enabled. With a null allocator, ReleaseParameterBlock leaves the memory to its
    // owner.
    auto* block = ::new (memory) S_SHADER_PARAMETER_BLOCK;
    block->declarations = head;
    block->count = count;
    // The records follow the header directly, the layout ParameterBlockBytes measures.
    auto* records = reinterpret_cast<S_SHADER_PARAMETER*>(static_cast<std::uint8_t*>(memory) +
                                                          sizeof(S_SHADER_PARAMETER_BLOCK));
    for (std::uint32_t i = 0; i < count; ++i) ::new (records + i) S_SHADER_PARAMETER;
    block->parameters = records;
    for (std::uint32_t i = 0; i < count; ++i) {
        S_SHADER_PARAMETER& p = block->parameters[i];
        const S_PARAMETER_DESC* desc = FindParameterDesc(head, i);
        // An index no node covers keeps kind 0 and no value.
        if (desc == nullptr) continue;
        p.kind = desc->kind;
        p.elements = desc->count;
        // Only what fits the record's four floats starts inline: single float vectors, and ints or
        // bools up to four elements, including the single value with count 0. Matrices and other
        // arrays have no value until memory is bound.
        const bool single = desc->count == 0 && desc->kind >= kParameterFloat && desc->kind <= kParameterFloat4;
        const bool smallArray = (desc->kind == kParameterInt || desc->kind == kParameterBool) && desc->count <= 4;
        p.storage = single || smallArray ? kParameterInline : kParameterNoValue;
    }
    SetupRecords(*block);
    return block;
}

S_SHADER_PARAMETER_BLOCK* CreateParameterBlock(IMemoryAllocator* allocator, const S_PARAMETER_RANGE* head,
                                               std::size_t extraBytes) {
    allocator = ResolveAllocator(allocator);
    if (allocator == nullptr) return nullptr;
    const std::size_t bytes = ParameterBlockBytes(ChainParameterCount(head)) + extraBytes;
    // The allocator takes a signed 32-bit size, so a larger total must be refused before the cast.
    if (bytes > 0x7FFFFFFF) return nullptr;
    void* memory = allocator->AllocAligned(static_cast<std::int32_t>(bytes), 16, kBlockTag);
    if (memory == nullptr) return nullptr;
    S_SHADER_PARAMETER_BLOCK* block = InitParameterBlock(memory, bytes, head);
    if (block == nullptr) {
        allocator->Free(memory);
        return nullptr;
    }
    // Set after InitParameterBlock, whose placement new resets the field to null. From here the
    // last release returns the memory to this allocator.
    block->allocator = allocator;
    return block;
}

void AddRefParameterBlock(S_SHADER_PARAMETER_BLOCK& block) { ++block.refCount; }

std::int32_t ReleaseParameterBlock(S_SHADER_PARAMETER_BLOCK* block) {
    if (block == nullptr) return 0;
    // The count is kept in a local because the block may be gone by the time it is returned.
    const std::int32_t count = --block->refCount;
    if (count == 0 && block->allocator != nullptr) block->allocator->Free(block);
    return count;
}

// The mask and the common flag must be stored first, since SetupRecords reads both through
// IsParameterEnabled. Values and change bits are left alone.
void SetEnabledMask(S_SHADER_PARAMETER_BLOCK& block, std::uint64_t enabled) {
    block.common = true;
    block.enabled = enabled;
    SetupRecords(block);
}

bool IsParameterEnabled(const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index) {
    if (!block.common) return true;
    // The range test comes first because shifting a 64-bit value by 64 or more is undefined. In a
    // common block, parameters from 64 on therefore count as disabled.
    return index < 64 && (block.enabled >> index & 1) != 0;
}

void MarkParameterChanged(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index) {
    if (index < 64) block.changed |= std::uint64_t{1} << index;
}

void MarkShaderConstantsDirty(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t first,
                              std::uint32_t count) {
    S_SHADER_PARAMETER* p = Record(block, index);
    if (p == nullptr || !HasBoundMemory(*p)) return;
    MarkParameterChanged(block, index);
    Widen(*p, first, first + count);
}

void MarkAllChanged(S_SHADER_PARAMETER_BLOCK& block) {
    for (std::uint32_t i = 0; i < block.count; ++i) {
        S_SHADER_PARAMETER& p = block.parameters[i];
        if (p.storage == kParameterNoValue) continue;
        MarkParameterChanged(block, i);
        p.pendingFirst = 0;
        // Replaces the pending range instead of widening it. With 10 elements, 8 read by the
        // vertex program and 3 by the pixel program, elements 0 to 7 become pending. A single
        // value has elements 0, so only its change bit matters.
        p.pendingCount = std::min<std::uint16_t>(p.elements, std::max(p.vertexElements, p.pixelElements));
    }
}

// Marks the parameter changed even if the value is the same, and leaves the other components and
// the storage code as they were.
bool SetFloatParameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float value) {
    S_SHADER_PARAMETER* p = Record(block, index);
    if (p == nullptr) return false;
    p->value[0] = value;
    MarkParameterChanged(block, index);
    return true;
}

bool SetFloat2Parameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x, float y) {
    S_SHADER_PARAMETER* p = Record(block, index);
    if (p == nullptr) return false;
    p->value[0] = x;
    p->value[1] = y;
    MarkParameterChanged(block, index);
    return true;
}

bool SetFloat3Parameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x, float y, float z) {
    S_SHADER_PARAMETER* p = Record(block, index);
    if (p == nullptr) return false;
    p->value[0] = x;
    p->value[1] = y;
    p->value[2] = z;
    MarkParameterChanged(block, index);
    return true;
}

bool SetShaderVector3(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x, float y, float z) {
    S_SHADER_PARAMETER* p = Record(block, index);
    if (p == nullptr) return false;
    // The stored floats are the current value only while storage is inline, so otherwise the write
    // goes ahead even if they match. A NaN component also forces a write each time, while 0.0 and
    // -0.0 compare equal and are skipped.
    if (p->storage == kParameterInline && Same(p->value[0], x) && Same(p->value[1], y) && Same(p->value[2], z)) {
        return true;
    }
    p->value[0] = x;
    p->value[1] = y;
    p->value[2] = z;
    // From here HasBoundMemory is false for this record, so range writes no longer reach memory
    // bound earlier.
    p->storage = kParameterInline;
    MarkParameterChanged(block, index);
    return true;
}

bool UpdateShaderVectorParameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, const float value[4]) {
    S_SHADER_PARAMETER* p = Record(block, index);
    if (p == nullptr) return false;
    if (p->storage == kParameterInline && Same(p->value[0], value[0]) && Same(p->value[1], value[1]) &&
        Same(p->value[2], value[2]) && Same(p->value[3], value[3])) {
        return true;
    }
    std::memcpy(p->value, value, sizeof p->value);
    p->storage = kParameterInline;
    MarkParameterChanged(block, index);
    return true;
}

bool SetIntParameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::int32_t value) {
    S_SHADER_PARAMETER* p = Record(block, index);
    if (p == nullptr) return false;
    // Copies the bit pattern into the float slot without converting it; a reader must copy it back
    // out as an integer.
    std::memcpy(&p->value[0], &value, sizeof value);
    MarkParameterChanged(block, index);
    return true;
}

bool SetBoolParameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::int32_t value) {
    return SetIntParameter(block, index, value);
}

bool SetMatrixParameter(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, const S_MATRIX& matrix) {
    S_SHADER_PARAMETER* p = Record(block, index);
    // Needs at least 64 bytes of bound memory. With less, nothing is copied and neither the change
    // bit nor the pending range is touched.
    if (p == nullptr || CopyIntoBound(*p, 0, 1, &matrix, 64) == 0) return false;
    MarkParameterChanged(block, index);
    Widen(*p, 0, 1);
    return true;
}

void WriteParameterRange(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t first,
                         std::uint32_t count, const std::int32_t* data) {
    S_SHADER_PARAMETER* p = Record(block, index);
    if (p == nullptr || data == nullptr) return;
    // More than four elements cannot fit inline, so these go to bound memory. The test uses the
    // record's current element count, which BindMemory replaces with what the bound memory holds.
    if (p->elements > 4) {
        const std::uint32_t n = CopyIntoBound(*p, first, count, data, 4);
        Widen(*p, first, first + n);
        MarkParameterChanged(block, index);
        return;
    }
    p->storage = kParameterInline;
    bool differs = false;
    // Input past the fourth slot is dropped: first 2 with count 5 writes slots 2 and 3 only.
    for (std::uint32_t i = 0; i < count && first + i < 4; ++i) {
        std::int32_t old = 0;
        std::memcpy(&old, &p->value[first + i], 4);
        // Compared as integers, so any change of bits counts, unlike the float comparison in Same.
        if (old != data[i]) differs = true;
        std::memcpy(&p->value[first + i], &data[i], 4);
    }
    if (differs) {
        // The end is cut the same way as the loop: first 2 with count 5 leaves [2, 4) pending.
        Widen(*p, first, std::min<std::uint32_t>(first + count, 4));
        MarkParameterChanged(block, index);
    }
}

namespace {

// Shared by the float2, float4 and matrix writers, which differ only in element size. The change
// bit is set before the copy and so does not depend on how much fits, but the pending range grows
// only by the elements copied.
void WriteBoundRange(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t first, std::uint32_t count,
                     const void* data, std::uint32_t elementBytes) {
    S_SHADER_PARAMETER* p = Record(block, index);
    if (p == nullptr) return;
    MarkParameterChanged(block, index);
    const std::uint32_t n = CopyIntoBound(*p, first, count, data, elementBytes);
    Widen(*p, first, first + n);
}

}  // namespace

void WriteFloat2Range(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t first, std::uint32_t count,
                      const float* data) {
    WriteBoundRange(block, index, first, count, data, 8);
}

void WriteFloat4Range(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t first, std::uint32_t count,
                      const float* data) {
    WriteBoundRange(block, index, first, count, data, 16);
}

void WriteMatrixRange(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t first, std::uint32_t count,
                      const S_MATRIX* data) {
    WriteBoundRange(block, index, first, count, data, 64);
}

// The caller's kind, not the declared one, decides the element size and the path taken. An unknown
// kind does nothing.
void SetParameterValues(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, std::uint32_t kind,
                        std::uint32_t count, const void* data) {
    S_SHADER_PARAMETER* p = Record(block, index);
    if (p == nullptr) return;
    switch (kind) {
        case kParameterFloat:
        case kParameterFloat3: {
            MarkParameterChanged(block, index);
            const std::uint32_t n = CopyIntoBound(*p, 0, count, data, ParameterElementBytes(kind));
            // The range is restarted at element 0 but keeps its old end: pending [3, 5) with 2
            // elements copied becomes [0, 5).
            const std::uint32_t oldEnd = p->pendingCount == 0 ? 0 : std::uint32_t{p->pendingFirst} + p->pendingCount;
            p->pendingFirst = 0;
            p->pendingCount = static_cast<std::uint16_t>(std::max(oldEnd, n));
            break;
        }
        case kParameterFloat2: WriteFloat2Range(block, index, 0, count, static_cast<const float*>(data)); break;
        case kParameterFloat4: WriteFloat4Range(block, index, 0, count, static_cast<const float*>(data)); break;
        case kParameterInt:
        case kParameterBool: WriteParameterRange(block, index, 0, count, static_cast<const std::int32_t*>(data)); break;
        case kParameterMatrix: WriteMatrixRange(block, index, 0, count, static_cast<const S_MATRIX*>(data)); break;
        default: break;
    }
}

namespace {

// Keeps the pointer and copies nothing, so the memory must outlive the binding. Binding does not
// mark the parameter changed; a later write or MarkShaderConstantsDirty does.
bool BindMemory(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, void* data, std::uint32_t bytes,
                std::uint16_t storage) {
    S_SHADER_PARAMETER* p = Record(block, index);
    const S_PARAMETER_DESC* desc = FindParameterDesc(block.declarations, index);
    if (p == nullptr || desc == nullptr) return false;
    const bool smallArray = (desc->kind == kParameterInt || desc->kind == kParameterBool) && desc->count >= 1 &&
                            desc->count <= 4;
    const bool singleValue = desc->count == 0 && desc->kind != kParameterMatrix;
    // These are the values held inline in the record, so they cannot be bound. A single matrix has
    // count 0 too, but is too big for the record and is let through.
    if (smallArray || singleValue) return false;
    if (data != nullptr && bytes > 0) {
        p->storage = storage;
        p->data = data;
        p->dataBytes = bytes;
        // A single matrix keeps elements at 0 and has no array range to clip.
        if (desc->count == 0) return true;
        const std::uint32_t elementBytes = ParameterElementBytes(desc->kind);
        // The count follows the memory, not the declaration: 200 bytes of float4 give 12 elements.
        // The cap keeps the result within the 16-bit field.
        p->elements = static_cast<std::uint16_t>(std::min<std::uint32_t>(
            elementBytes == 0 ? 0 : bytes / elementBytes, 0xFFFF));
        // A range left from earlier memory may reach past the new one. With 6 elements, pending
        // [4, 10) is cut to [4, 6), and [8, 10) ends up empty.
        const std::uint32_t first = std::min<std::uint32_t>(p->pendingFirst, p->elements);
        const std::uint32_t end = std::min<std::uint32_t>(std::uint32_t{p->pendingFirst} + p->pendingCount, p->elements);
        p->pendingFirst = static_cast<std::uint16_t>(first);
        p->pendingCount = static_cast<std::uint16_t>(end > first ? end - first : 0);
        return true;
    }
    p->storage = kParameterNoValue;
    p->data = nullptr;
    p->dataBytes = 0;
    std::memset(p->value, 0, sizeof p->value);
    // Without memory the element count returns to the declared one, and the change bit is dropped
    // because there is no value left to upload.
    p->elements = desc->count;
    if (index < 64) block.changed &= ~(std::uint64_t{1} << index);
    return true;
}

}  // namespace

// Despite the name, this only binds memory; it differs from BindParameterData in the storage code
// alone, and the writers above treat both codes alike.
bool WriteShaderConstants(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, void* data, std::uint32_t bytes) {
    return BindMemory(block, index, data, bytes, kParameterBoundConstants);
}

bool BindParameterData(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, void* data, std::uint32_t bytes) {
    return BindMemory(block, index, data, bytes, kParameterBoundData);
}

}  // namespace vhgl

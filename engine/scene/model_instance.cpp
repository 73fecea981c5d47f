/*
 * Allocates a model's per-instance vertex streams and writes instance matrices and colours into
 * them. Once a context exists, SetFillCallback installs a callback and can lock the streams of
 * fillSet, while LayoutInstanceRecord hands out index ranges from nextInstance. The fill functions
 * turn a slot's first index plus its count into an address in the first locked stream, and write
 * nothing when that stream is not locked. Installing a callback where none was active resets
 * nextInstance to 0, so records are laid out after that step. A null callback unlocks the streams.
 */
#include "engine/scene/model_instance.h"

#include <cstring>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/scene/model_data.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

constexpr S_ALLOC_TAG kInstanceTag{kAllocCategoryScene, 0};

// Where the slot's next instance goes in the first stream, or null past the stream's end.
std::uint8_t* InstanceAt(CModelInstanceContext& c, const S_INSTANCE_FILL_REQUEST& r, std::uint32_t bytes) {
    // Row 1, column 2 is slot 10. With a first index of 5 and a count of 3 the instance index is
    // 8, so 64-byte instances start at byte 512 and the stream must hold at least 576 bytes.
    const std::uint32_t slot = r.row * kInstanceSlotColumns + r.column;
    const std::uint32_t index = std::uint32_t{r.firsts[slot]} + r.counts[slot];
    CDX9VertexStream* stream = c.streams[c.fillSet][0];
    if (c.locked[0] == nullptr || stream == nullptr || std::uint64_t{index + 1} * bytes > stream->size) return nullptr;
    return static_cast<std::uint8_t*>(c.locked[0]) + std::size_t{index} * bytes;
}

void WriteColumns(std::uint8_t* out, const S_MATRIX& m) {
    // The fourth column is dropped and the rest is transposed, so the translation in row 3 ends up
    // as the last float of each of the three columns.
    for (int c = 0; c < 3; ++c) {
        const float column[4] = {m.m[0][c], m.m[1][c], m.m[2][c], m.m[3][c]};
        std::memcpy(out + 16 * c, column, 16);
    }
}

}  // namespace

bool FillInstanceMatrix(CModelInstanceContext& context, const S_INSTANCE_FILL_REQUEST& request) {
    if (std::uint8_t* out = InstanceAt(context, request, 48); out != nullptr) WriteColumns(out, *request.source);
    // True means the slot's count is still zero, so this is its first instance. The count is read
    // here and not advanced, and the result is the same whether or not anything was written.
    return request.counts[request.row * kInstanceSlotColumns + request.column] == 0;
}

void WriteInstanceMatrixColor(void* out, const S_MATRIX& matrix, const S_VECTOR4* color) {
    auto* bytes = static_cast<std::uint8_t*>(out);
    WriteColumns(bytes, matrix);
    const S_VECTOR4 white{1.0f, 1.0f, 1.0f, 1.0f};
    std::memcpy(bytes + 48, color != nullptr ? color : &white, 16);
}

bool FillInstanceMatrixColor(CModelInstanceContext& context, const S_INSTANCE_FILL_REQUEST& request) {
    if (std::uint8_t* out = InstanceAt(context, request, kInstanceMatrixColorBytes); out != nullptr) {
        WriteInstanceMatrixColor(out, *request.source, request.color);
    }
    return request.counts[request.row * kInstanceSlotColumns + request.column] == 0;
}

CModelInstanceContext::~CModelInstanceContext() = default;

void CModelInstanceContext::OnLastRelease() {
    // Sets that share a stream each took their own reference at creation, so releasing every
    // non-null entry balances the counts. Null entries occur when creation failed halfway.
    for (auto& set : streams) {
        for (CDX9VertexStream*& s : set) {
            if (s != nullptr) (void)s->Release();
            s = nullptr;
        }
    }
    // The allocator pointer is copied out first, because the member may not be read once the
    // destructor has run.
    IMemoryAllocator* a = allocator;
    this->~CModelInstanceContext();
    a->Free(this);
}

CModelInstanceContext* CreateModelInstanceContext(CModelData* model, CDX9GraphicsDevice* device, std::uint32_t usage,
                                                  std::uint32_t setCount, IMemoryAllocator* allocator,
                                                  std::uint32_t extraSlots) {
    if (model == nullptr || device == nullptr || model->indexBuffers == nullptr || model->indexBuffers->count == 0) {
        return nullptr;
    }
    if (allocator == nullptr) allocator = GetDefaultAllocator();
    if (allocator == nullptr) return nullptr;
    void* memory = allocator->AllocAlignedZero(static_cast<std::int32_t>(sizeof(CModelInstanceContext)), 16, kInstanceTag);
    if (memory == nullptr) return nullptr;
    // The constructor sets the reference count to 1, so the Release on the failure path below
    // destroys the context and whatever streams it already holds.
    auto* c = new (memory) CModelInstanceContext();
    c->allocator = allocator;
    c->instanceCount = model->instanceCount;
    c->setCount = static_cast<std::uint8_t>(setCount);
    c->streamCount = model->instanceStreamCount;
    for (std::uint32_t i = 0; i < c->streamCount && i < 4; ++i) {
        c->streamNumbers[i] = model->instanceStreams[i];
        const std::uint32_t stride = model->instanceStrides[i];
        const std::uint64_t bytes = std::uint64_t{extraSlots + 1} * c->instanceCount * stride;
        for (std::uint32_t set = 0; set < 3; ++set) {
            // A setCount of 0 creates streams for set 0 alone, 1 for sets 0 and 1, and 2 or more
            // for all three.
            if (set == 0 || set <= setCount) {
                // An empty stream, or a size that does not fit 32 bits, takes the same path as a
                // failed creation: the whole context is given up and null is returned.
                CDX9VertexStream* s = bytes == 0 || bytes > UINT32_MAX
                                          ? nullptr
                                          : device->CreateVertexStream(nullptr, static_cast<std::uint32_t>(bytes), usage);
                if (s == nullptr) {
                    (void)c->Release();
                    return nullptr;
                }
                s->stride = static_cast<std::uint16_t>(stride);
                s->frequencyKind = kStreamInstanceData;
                c->streams[set][i] = s;
            } else {
                // A set beyond setCount reuses the stream of the set before it and takes a
                // reference of its own, which OnLastRelease gives back.
                c->streams[set][i] = c->streams[set - 1][i];
                (void)c->streams[set][i]->AddRef();
            }
        }
    }
    return c;
}

InstanceFillCallback CModelInstanceContext::SetFillCallback(InstanceFillCallback callback, bool lock) {
    // There are three cases: installing a first callback resets nextInstance and may lock,
    // replacing an active one keeps the locks and nextInstance, and passing null unlocks and
    // clears.
    if (fillCallback == nullptr) {
        if (callback == nullptr) return nullptr;
        nextInstance = 0;
        fillCallback = callback;
        if (lock && streamCount > 0) {
            for (std::uint32_t i = 0; i < streamCount; ++i) {
                CDX9VertexStream* s = streams[fillSet][i];
                // A stream without a buffer leaves a null pointer here, which InstanceAt tests for
                // the first stream before it computes an address.
                locked[i] = s != nullptr && s->buffer != nullptr ? s->Lock(0, 0, 0) : nullptr;
            }
            if (setCount == 0) fillCallback = nullptr;
        }
        return fillCallback;
    }
    if (callback == nullptr) {
        for (std::uint32_t i = 0; i < streamCount; ++i) {
            // The streams are looked up through fillSet again, so fillSet must not change between
            // locking and unlocking.
            CDX9VertexStream* s = streams[fillSet][i];
            if (locked[i] != nullptr && s != nullptr) (void)s->Unlock();
            locked[i] = nullptr;
        }
        fillCallback = nullptr;
        return nullptr;
    }
    fillCallback = callback;
    return fillCallback;
}

void CModelInstanceContext::AddInstanceRecord(const void* key, S_INSTANCE_RECORD* record) {
    // The record goes to the head of the list, so of two records with one key the newer is found
    // first. It stays the caller's memory and must outlive its place in the list.
    record->key = key;
    record->next = records;
    record->nextInstance = &nextInstance;
    record->context = this;
    records = record;
}

S_INSTANCE_RECORD* CModelInstanceContext::FindInstanceRecord(const void* key) const {
    for (S_INSTANCE_RECORD* r = records; r != nullptr; r = r->next) {
        if (r->key == key) return r;
    }
    return nullptr;
}

void CModelInstanceContext::RemoveInstanceRecord(const void* key) {
    // Walking the links instead of the records lets the head and later entries be unlinked the
    // same way. The first match alone is removed, and its counts and firsts are left alone.
    for (S_INSTANCE_RECORD** link = &records; *link != nullptr; link = &(*link)->next) {
        if ((*link)->key != key) continue;
        S_INSTANCE_RECORD* r = *link;
        *link = r->next;
        r->next = nullptr;
        r->context = nullptr;
        r->nextInstance = nullptr;
        return;
    }
}

void CModelInstanceContext::LayoutInstanceRecord(S_INSTANCE_RECORD* record) {
    record->base = nextInstance;
    // Running sum over the slots: starting at 10 with counts 2, 0 and 3, the firsts become 10, 12
    // and 12 and nextInstance becomes 15. The sum has to fit 16 bits, the width of firsts and
    // nextInstance.
    std::uint32_t sum = nextInstance;
    for (std::uint32_t i = 0; i < record->slotCount; ++i) {
        record->firsts[i] = static_cast<std::uint16_t>(sum);
        sum += record->counts[i];
    }
    nextInstance = static_cast<std::uint16_t>(sum);
}

namespace {

std::uint32_t MakeElements(S_DX9_VERTEX_ELEMENT* e, std::uint16_t stream, const std::uint8_t (*pairs)[2], std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) {
        // Each float4 takes 16 bytes, so element i starts at 16 * i. No end marker is written; the
        // caller appends further elements at the returned count.
        e[i] = S_DX9_VERTEX_ELEMENT{stream, static_cast<std::uint16_t>(16 * i), kElementFloat4, 0, pairs[i][0], pairs[i][1]};
    }
    return n;
}

}  // namespace

std::uint32_t MakeInstanceElements3(S_DX9_VERTEX_ELEMENT* elements, std::uint16_t stream, std::uint8_t usage0,
                                    std::uint8_t index0, std::uint8_t usage1, std::uint8_t index1,
                                    std::uint8_t usage2, std::uint8_t index2) {
    const std::uint8_t pairs[3][2] = {{usage0, index0}, {usage1, index1}, {usage2, index2}};
    return MakeElements(elements, stream, pairs, 3);
}

std::uint32_t MakeInstanceElements4(S_DX9_VERTEX_ELEMENT* elements, std::uint16_t stream, std::uint8_t usage0,
                                    std::uint8_t index0, std::uint8_t usage1, std::uint8_t index1,
                                    std::uint8_t usage2, std::uint8_t index2, std::uint8_t usage3,
                                    std::uint8_t index3) {
    const std::uint8_t pairs[4][2] = {{usage0, index0}, {usage1, index1}, {usage2, index2}, {usage3, index3}};
    return MakeElements(elements, stream, pairs, 4);
}

}  // namespace vhgl

/*
 * Collects drawable items between BeginBuffer and the EndBuffer call that closes it, sorts them
 * into buckets by logarithmic depth, and turns them into vertices and draw records for DrawBuffer
 * to upload and draw. Items come in through RegisterEffectObject, whose containers call back into
 * the register object, which forwards to RegisterItem. The items, bucket heads and counters exist
 * once and restart with each opening, while vertices, records, header and camera belong to a
 * buffer of the ring. A buffer's state passes through building, built, drawing and free, and the
 * waits on it keep a buffer from being reopened during a build or a draw.
 */
#include "engine/effect/effect_display_list.h"

#include <cmath>
#include <cstring>
#include <new>
#include <thread>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/effect/effect_draw_pass.h"
#include "engine/effect/effect_object.h"
#include "engine/effect/effect_primitive.h"
#include "engine/scene/scene.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

constexpr std::size_t Round16(std::size_t n) { return (n + 15) & ~static_cast<std::size_t>(15); }

void WaitWhile(const volatile std::uint32_t& state, std::uint32_t value) {
    while (state == value) std::this_thread::yield();
}

}  // namespace

float DepthLog2(float x) {
    // Written as a negation so that NaN also ends here.
    if (!(x > 0.0f)) return -128.0f;
    int e = 0;
    const float m = std::frexp(x, &e);
    // Exact at powers of two and linear between them: 8 splits into 0.5 and 4, giving 1 + 4 - 2 =
    // 3, while 6 splits into 0.75 and 3, giving 2.5.
    return 2.0f * m + static_cast<float>(e) - 2.0f;
}

void CEffectCamera::Rebuild(const S_CAMERA& parameters) {
    static_cast<S_CAMERA&>(*this) = parameters;
    UpdateMatrices(true, true);
    const float n = nearClip;
    const float f = farClip;
    const float t = std::tan(fieldOfView * 0.5f);
    const float e = t * f;
    S_MATRIX p{};
    // Vectors are rows, so m[2][3] makes w = -z / far: 1 at the far plane and near / far at the
    // near plane. The other terms carry the same division by far, which cancels in the perspective
    // divide, so z / w still runs from -1 at near to 1 at far.
    p.m[0][0] = 1.0f / (aspect * e);
    p.m[1][1] = 1.0f / e;
    p.m[2][2] = -(n + f) / ((f - n) * f);
    p.m[2][3] = -1.0f / f;
    p.m[3][2] = -2.0f * n / (f - n);
    static_assert(sizeof(S_CAMERA) <= sizeof view.cameraFields);
    std::memcpy(view.cameraFields, static_cast<const S_CAMERA*>(this), sizeof(S_CAMERA));
    view.projection = p;
    view.cull = MatrixMultiply(rolledView, p);
}

// The caller gives no texture list; the tag is the one RegisterEffectObject stored before it
// walked the containers.
void CDX9EffectDisplayList::CEffectRegister::Register(const void* item, float depth, std::uintptr_t) {
    list_->RegisterItem(item, depth, list_->currentTag_);
}

CDX9EffectDisplayList* CreateEffectDisplayList(CDX9GraphicsDevice* device, std::uint32_t bucketCount,
                                               std::uint32_t itemCapacity, std::uint32_t vertexCapacity,
                                               std::uint32_t bufferCount, IMemoryAllocator* allocator,
                                               std::uintptr_t) {
    if (device == nullptr || bucketCount == 0 || itemCapacity == 0 || itemCapacity > kMaxListItems ||
        bufferCount == 0 || allocator == nullptr) {
        return nullptr;
    }
    const std::size_t a = bucketCount;
    const std::size_t b = itemCapacity;
    const std::size_t c = vertexCapacity;
    const std::size_t d = bufferCount;
    const std::size_t vertexBytes = Round16(c * sizeof(S_EFFECT_VERTEX));
    const std::size_t listBytes = Round16(sizeof(CDX9EffectDisplayList));
    const std::size_t bufferBytes = Round16(d * sizeof(S_EFFECT_LIST_BUFFER));
    const std::size_t itemBytes = Round16(b * sizeof(S_EFFECT_LIST_ITEM));
    const std::size_t recordBytes = Round16(b * d * sizeof(S_EFFECT_DRAW_RECORD));
    const std::size_t headBytes = Round16(a * sizeof(std::uint32_t));
    // One zeroed block holds the list, buffers, items, records, bucket heads and vertex areas in
    // that order, each size rounded to 16 to keep the next part aligned. The buffers share the
    // item array but have their own records and vertices.
    const std::size_t total = listBytes + bufferBytes + itemBytes + recordBytes + headBytes + d * vertexBytes;
    if (total > 0x7FFFFFF0u || vertexBytes > 0xFFFFFFF0u) return nullptr;
    auto* memory = static_cast<std::uint8_t*>(
        allocator->AllocAlignedZero(static_cast<std::int32_t>(total), 16, kEffectTag));
    if (memory == nullptr) return nullptr;
    auto* list = new (memory) CDX9EffectDisplayList();
    list->SetRefCount(1);
    list->allocator_ = allocator;
    list->device_ = device;
    std::uint8_t* at = memory + listBytes;
    list->buffers_ = new (at) S_EFFECT_LIST_BUFFER[d]();
    at += bufferBytes;
    list->items_ = reinterpret_cast<S_EFFECT_LIST_ITEM*>(at);
    at += itemBytes;
    auto* records = reinterpret_cast<S_EFFECT_DRAW_RECORD*>(at);
    at += recordBytes;
    list->bucketHeads_ = reinterpret_cast<std::uint32_t*>(at);
    at += headBytes;
    // Set before the stream is created, so that after a failure OnLastRelease can walk the
    // buffers, skip them for their null stream and free the block.
    list->bufferCount_ = bufferCount;
    CDX9VertexStream* stream =
        device->CreateVertexStream(nullptr, static_cast<std::uint32_t>(vertexBytes), MakeStreamUsage(1, 0));
    if (stream == nullptr) {
        list->Release();
        return nullptr;
    }
    for (std::uint32_t i = 0; i < bufferCount; ++i) {
        S_EFFECT_LIST_BUFFER& buffer = list->buffers_[i];
        InitDrawHeader(&buffer.header);
        // One stream serves the whole ring. The first buffer takes over the creation reference and
        // the others add their own, matching the one Release per buffer in OnLastRelease.
        if (i > 0) stream->AddRef();
        buffer.stream = stream;
        buffer.vertices = vertexBytes > 0 ? at + i * vertexBytes : nullptr;
        buffer.vertexBytes = static_cast<std::uint32_t>(vertexBytes);
        buffer.records.records = records + i * b;
    }
    list->capacity_ = itemCapacity;
    list->bucketCount_ = bucketCount;
    return list;
}

void CDX9EffectDisplayList::OnLastRelease() {
    for (std::uint32_t i = 0; i < bufferCount_; ++i) {
        S_EFFECT_LIST_BUFFER& buffer = buffers_[i];
        WaitWhile(buffer.state, kBufferBuilding);
        if (buffer.stream == nullptr) continue;
        if (device_->GetVertexStream(0).stream == buffer.stream) device_->SetVertexStream(0, nullptr, 0, 0);
        buffer.vertices = nullptr;
        buffer.stream->Release();
        buffer.stream = nullptr;
    }
    // Copied out because the member is gone once the destructor has run; the one Free returns the
    // buffers, items, records and vertices too.
    IMemoryAllocator* allocator = allocator_;
    this->~CDX9EffectDisplayList();
    allocator->Free(this);
}

bool CDX9EffectDisplayList::BeginBuffer(std::uint32_t openCount, const S_CAMERA* camera, const void* fog,
                                        const CSceneContext* scene) {
    if (openCount_ != 0 || camera == nullptr) return false;
    // EndBuffer brings the open count to zero before it builds, so the count alone does not show
    // that the last build is over.
    WaitWhile(buffers_[currentBuffer_].state, kBufferBuilding);
    // Steps round the ring, then waits until that buffer is neither being built nor drawn. A
    // buffer that was built but not drawn is reused, and its contents are lost.
    currentBuffer_ = (currentBuffer_ + 1) % bufferCount_;
    S_EFFECT_LIST_BUFFER& buffer = buffers_[currentBuffer_];
    while (buffer.state != kBufferFree && buffer.state != kBufferBuilt) std::this_thread::yield();
    buffer.state = kBufferBuilding;
    buffer.records.capacity = capacity_;
    buffer.records.total = buffer.records.back = buffer.records.special = buffer.records.front = 0;
    // Empties the key table that the items' links and the draw records both index, so this has to
    // come before the first registration.
    buffer.records.keyCount = buffer.records.lastKey = 0;
    S_EFFECT_DRAW_HEADER& header = buffer.header;
    header.light = {0, 0, 0, 0};
    if (scene != nullptr && scene->GroupCount(0) > 0 && scene->GroupCapacity(0) > 0 && scene->Group(0) != nullptr) {
        std::memcpy(&header.light, scene->Group(0), sizeof header.light);
    }
    buffer.camera = *camera;
    if (fog != nullptr) {
        std::memcpy(buffer.fog, fog, kFogBlockSize);
    } else {
        std::uint32_t off = 0;
        std::memcpy(buffer.fog + 16, &off, sizeof off);
    }
    buffer.drawSetting0 = drawSetting0_;
    buffer.drawSetting1 = drawSetting1_;
    // The axes are the columns of the view rotation. The eye undoes the translation through the
    // transposed rotation, its inverse while the axes are orthonormal: no rotation and a
    // translation of (0, 0, -10) give an eye at (0, 0, 10).
    const S_MATRIX& v = camera->rolledView;
    header.right = {v.m[0][0], v.m[1][0], v.m[2][0], 0.0f};
    header.up = {v.m[0][1], v.m[1][1], v.m[2][1], 0.0f};
    header.forward = {v.m[0][2], v.m[1][2], v.m[2][2], 0.0f};
    header.eye = {-(v.m[3][0] * v.m[0][0] + v.m[3][1] * v.m[0][1] + v.m[3][2] * v.m[0][2]),
                  -(v.m[3][0] * v.m[1][0] + v.m[3][1] * v.m[1][1] + v.m[3][2] * v.m[1][2]),
                  -(v.m[3][0] * v.m[2][0] + v.m[3][1] * v.m[2][1] + v.m[3][2] * v.m[2][2]), 1.0f};
    EncodeCameraVectors(&header);
    openCount_ = openCount;
    camera_.Rebuild(*camera);
    currentTag_ = nullptr;
    // Scales log depth so that near / far maps to 0 and a depth of 1 maps to 1. A far / near of
    // 1024 gives a ratio of 10 and a scale of 0.1. Equal planes give a scale of 0, and
    // RegisterItem then rejects everything.
    const float ratio = DepthLog2(camera->farClip / camera->nearClip);
    depthScale_ = ratio != 0.0f ? 1.0f / ratio : 0.0f;
    topBucket_ = itemCount_ = droppedCount_ = 0;
    chain_ = 0;
    std::memset(bucketHeads_, 0, bucketCount_ * sizeof(std::uint32_t));
    return true;
}

void CDX9EffectDisplayList::RegisterEffectObject(CEffectObject* object) {
    currentTag_ = object->textures;
    for (std::uint32_t i = 0; i < object->GetContainerCount(); ++i) {
        object->GetContainer(i)->RegisterDraw(&register_, &camera_.view);
    }
}

void CDX9EffectDisplayList::RegisterItem(const void* data, float depth, const void* tag) {
    // At a scale of 0.1, a depth of 1/32 has log -5 and lands on 0.5, the middle of the buckets.
    // Values outside [0, 1) are rejected without being counted as dropped.
    const float f = depthScale_ * DepthLog2(depth) + 1.0f;
    if (!(f >= 0.0f) || f >= 1.0f) return;
    std::lock_guard<std::mutex> hold(lock_);
    std::uint32_t tagIndex = 0;
    // Placing the key first means a full key table refuses the registration before a listed item
    // is evicted for it.
    if (!KeyPlace(&buffers_[currentBuffer_].records, tag, &tagIndex)) {
        ++droppedCount_;
        return;
    }
    auto b = static_cast<std::uint32_t>(f * static_cast<float>(bucketCount_));
    if (b >= bucketCount_) b = bucketCount_ - 1;
    std::uint32_t taken = 0;  // index + 1
    if (itemCount_ < capacity_) {
        taken = ++itemCount_;
        if (b > topBucket_) topBucket_ = b;
    } else {
        ++droppedCount_;
        // In a full list, a part no nearer than the farthest occupied bucket is refused; otherwise
        // the newest item of that bucket gives up its slot. One registration is lost either way,
        // hence the single count.
        if (b >= topBucket_) return;
        taken = bucketHeads_[topBucket_];
        // Heads hold a bare index + 1, so the evicted item's tag bits are masked off. The top
        // bucket then sinks past empty ones, but not below b, which is about to be filled.
        bucketHeads_[topBucket_] = items_[taken - 1].link & kListItemIndexMask;
        while (topBucket_ > b && bucketHeads_[topBucket_] == 0) --topBucket_;
    }
    S_EFFECT_LIST_ITEM* item = &items_[taken - 1];
    item->data = data;
    item->depth = f;
    // A head of 5 and tag place 3 give 0x03000005. New items go in front, so a bucket lists its
    // latest registration first.
    item->link = bucketHeads_[b] | tagIndex << kListItemIndexBits;
    bucketHeads_[b] = taken;
}

void CDX9EffectDisplayList::EndBuffer(S_EFFECT_DRAW_CONTEXT* context) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (openCount_ == 0) return;
        if (--openCount_ != 0) return;
    }
    // The chain is linked through the items' link words: the last item of each bucket takes the
    // first of the next lower bucket that holds any.
    std::uint32_t head = 0;
    S_EFFECT_LIST_ITEM* tail = nullptr;
    for (std::uint32_t b = topBucket_ + 1; b-- > 0;) {
        const std::uint32_t first = bucketHeads_[b];
        if (first == 0) continue;
        if (tail == nullptr) {
            head = first;
        } else {
            // The tag place in the top bits must survive the joining, because Build reads it
            // through Tag.
            tail->link = (tail->link & ~kListItemIndexMask) | first;
        }
        tail = &items_[first - 1];
        while ((tail->link & kListItemIndexMask) != 0) tail = &items_[(tail->link & kListItemIndexMask) - 1];
    }
    chain_ = head;
    // Refusals and evictions both count as dropped, so the sum is the demand: 130 registrations
    // against a capacity of 100 give 100 + 30.
    if (itemCount_ + droppedCount_ > peakRequested_) peakRequested_ = itemCount_ + droppedCount_;
    context->frameBlend = frameBlendByte_;
    context->modeByte = modeByte_;
    S_EFFECT_LIST_BUFFER* buffer = &buffers_[currentBuffer_];
    Build(buffer, context);
    if (buffer->vertexCount > peakVertices_) peakVertices_ = buffer->vertexCount;
    buffer->state = kBufferBuilt;
}

void CDX9EffectDisplayList::Build(S_EFFECT_LIST_BUFFER* buffer, S_EFFECT_DRAW_CONTEXT* context) {
    // The key table is left alone, since the items' links already hold places in it.
    buffer->records.total = buffer->records.back = buffer->records.special = buffer->records.front = 0;
    buffer->vertexCount = 0;
    if (buffer->vertices == nullptr) return;
    context->header = buffer->header;
    ResetDrawBudget(context, buffer->vertices, buffer->vertexBytes, &buffer->records);
    for (const S_EFFECT_LIST_ITEM* item = ItemAt(chain_); item != nullptr && buffer->records.total < capacity_;
         item = Next(item)) {
        const void* tag = Tag(item);
        context->currentSortKey = tag;
        // The commit copies the key out of the pending draw, so it has to be there before the
        // primitive is drawn.
        if (context->keysOn == 1) context->pending.sortKey = tag;
        DrawPrimitive(context, static_cast<S_PRIMITIVE_HEAD*>(const_cast<void*>(item->data)));
    }
    buffer->vertexCount = context->verticesUsed + context->refusedVertices;
}

void CDX9EffectDisplayList::WaitForBuild() { WaitWhile(buffers_[currentBuffer_].state, kBufferBuilding); }

bool CDX9EffectDisplayList::DrawBuffer(S_EFFECT_DRAW_CONTEXT* context, IEffectShader* shader,
                                       const CSceneContext* scene, int a, const S_CAMERA* camera, bool opaque,
                                       bool blended, std::uint32_t kindFilter) {
    S_EFFECT_LIST_BUFFER& buffer = buffers_[currentBuffer_];
    WaitWhile(buffer.state, kBufferBuilding);
    if (buffer.stream != nullptr && buffer.vertices != nullptr) {
        const std::uint32_t size = buffer.stream->size;
        const std::uint64_t wanted = static_cast<std::uint64_t>(buffer.vertexCount) * sizeof(S_EFFECT_VERTEX);
        const auto bytes = static_cast<std::uint32_t>(wanted < size ? wanted : size);
        if (bytes > 0) {
            void* target = buffer.stream->Lock(0, bytes, lockFlags_);
            if (target != nullptr) {
                std::memcpy(target, buffer.vertices, bytes);
                (void)buffer.stream->Unlock();
            }
        }
    }
    // The ring shares one stream, so the vertices are uploaded just before this pass. The drawing
    // state holds off BeginBuffer until the pass returns.
    buffer.state = kBufferDrawing;
    const bool drawn = DrawPass(context, &buffer, shader, scene, a, blendTable_, camera, opaque, blended, kindFilter);
    buffer.state = kBufferFree;
    return drawn;
}

}  // namespace vhgl

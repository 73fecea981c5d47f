/*
 * Loads a model file into one block of memory and sets up shared and instanced copies of the
 * result. ReadModelDataChunks computes the block size from the first chunk, puts the CModelData
 * object at the start of the block, and lets CModelReader fill the rest from both ends as the
 * later chunks arrive. A clone has its own object but uses the tables in its source's block, so it
 * holds a reference on the source and on the GPU resources. SetupInstancing then swaps a model's
 * vertex layouts for extended ones. OnLastRelease undoes all of these, and the order of its steps
 * matters.
 */
#include "engine/scene/model_data.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_reader.h"
#include "engine/shader/shader_hash.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

// The tag passed with both kinds of allocation here: the model objects and blocks, and the
// instancing layout list.
constexpr S_ALLOC_TAG kModelTag{kAllocCategoryScene, 0};

// Packs four characters with the first in the lowest byte, so a little-endian word read straight
// from the file compares equal to the text in file order: "FM1G" matches the bytes F, M, 1, G.
constexpr std::uint32_t Magic(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

// The largest block a model may ask for.
constexpr std::uint64_t kMaxModelBlock = 256ull << 20;

// The reference goes back through the device, so without a device nothing is done.
void ReleaseDeclaration(CDX9GraphicsDevice* device, CDX9VertexDeclaration* d) {
    if (device != nullptr) (void)device->ReleaseDeviceResource(d);
}

// Gives back one reference per stream and declaration. Missing tables and empty entries are
// skipped, so a model whose load stopped midway can pass through here too. The tables themselves
// are not freed, as they lie inside a model block.
void ReleaseStreams(CModelData& m) {
    if (m.indexBuffers != nullptr) {
        for (std::uint32_t i = 0; i < m.indexBuffers->count; ++i) {
            if (m.indexBuffers->records[i].stream != nullptr) (void)m.indexBuffers->records[i].stream->Release();
        }
    }
    if (m.vertexLayouts != nullptr) {
        for (std::uint32_t i = 0; i < m.vertexLayouts->count; ++i) {
            CDX9VertexDeclaration* d = m.vertexLayouts->records[i].declaration;
            if (d != nullptr) ReleaseDeclaration(m.device, d);
        }
    }
    if (m.vertexBuffers != nullptr) {
        for (std::uint32_t i = 0; i < m.vertexBuffers->count; ++i) {
            if (m.vertexBuffers->records[i].stream != nullptr) (void)m.vertexBuffers->records[i].stream->Release();
        }
    }
}

}  // namespace

// Turns a four-character version word into its decimal value, first character in the low byte:
// Magic("1200") gives 1, 12, 120, 1200. Any character that is not a digit makes the whole result
// 0.
std::uint32_t VersionNumber(std::uint32_t version) {
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t c = (version >> (8 * i)) & 0xFF;
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// ---- model data

CModelData::~CModelData() = default;

// Takes the model apart when its last reference goes. A model without ownsBuffers_ is left
// entirely alone, its memory included.
void CModelData::OnLastRelease() {
    if (!ownsBuffers_) return;
    // Must come before the source is released: a clone's tables lie in the source's block, which
    // may be freed by that release.
    ReleaseStreams(*this);
    if (source != nullptr) (void)source->Release();
    // Copied to a local because the member is gone once the destructor has run, and Free is still
    // to come.
    IMemoryAllocator* a = allocator;
    // After SetupInstancing, vertexLayouts and instanceLayouts are the same list and each
    // declaration in it carries two references. ReleaseStreams gave back one; this loop gives back
    // the other and then frees the list, which is an allocation of its own.
    if (instanceLayouts != nullptr) {
        for (std::uint32_t i = 0; i < instanceLayouts->count; ++i) {
            if (instanceLayouts->records[i].declaration != nullptr) ReleaseDeclaration(device, instanceLayouts->records[i].declaration);
        }
        a->Free(instanceLayouts);
    }
    // The object was built with placement new at the start of its allocation, so it is destroyed
    // by hand, and freeing its address frees the whole block with the tables in it.
    this->~CModelData();
    a->Free(this);
}

ICreateModelDataCallBack::~ICreateModelDataCallBack() = default;

// Creates a vertex stream of head[0] (stride) times head[1] bytes and reads the file data straight
// into the locked memory. An empty buffer or one past 32 bits is refused.
bool ICreateModelDataCallBack::CreateVertexBuffer(S_MODEL_VERTEX_BUFFER* record, std::uint32_t* bytesRead,
                                                  const std::uint32_t* head, IInputStream* stream,
                                                  CDX9GraphicsDevice* device) {
    // Multiplied in 64 bits so that a large stride and count cannot wrap to a small size that
    // would pass the test below.
    const std::uint64_t size = std::uint64_t{head[0]} * head[1];
    if (device == nullptr || size == 0 || size > UINT32_MAX) return false;
    CDX9VertexStream* vs = device->CreateVertexStream(nullptr, static_cast<std::uint32_t>(size), head[2]);
    if (vs == nullptr) return false;
    record->stride = head[0];
    record->offset = 0;
    // Stored before the lock, so that if a later step fails the stream is already in the record,
    // where ReleaseStreams looks for it.
    record->stream = vs;
    void* p = vs->Lock(0, 0, 0);
    if (p == nullptr) return false;
    *bytesRead = stream->Read(p, 0, static_cast<std::uint32_t>(size));
    // Unlock comes first in the condition so that it also runs after a short read; a short read
    // still fails the call.
    return vs->Unlock() && *bytesRead == size;
}

// The index counterpart of CreateVertexBuffer: head[0] is the index count and head[1] the bits per
// index. With 300 indexes of 16 bits the size is 300 * 16 / 8 = 600 bytes, and the third argument
// to the stream is 16 / 16 = 1; 32-bit indexes give 2.
bool ICreateModelDataCallBack::CreateIndexBuffer(S_MODEL_INDEX_BUFFER* record, std::uint32_t* bytesRead,
                                                 const std::uint32_t* head, IInputStream* stream,
                                                 CDX9GraphicsDevice* device) {
    const std::uint64_t size = std::uint64_t{head[0]} * head[1] / 8;
    if (device == nullptr || size == 0 || size > UINT32_MAX) return false;
    CDX9IndexStream* is = device->CreateIndexStream(nullptr, static_cast<std::uint32_t>(size), head[1] / 16, head[2]);
    if (is == nullptr) return false;
    record->baseIndex = 0;
    record->stream = is;
    void* p = is->Lock(0, 0, 0);
    if (p == nullptr) return false;
    *bytesRead = stream->Read(p, 0, static_cast<std::uint32_t>(size));
    return is->Unlock() && *bytesRead == size;
}

std::uint32_t ICreateModelDataCallBack::HashName(const char* name, std::size_t maxLength) {
    // The namespace qualifier is needed: a plain HashName here would find this method and call
    // itself without end.
    return vhgl::HashName(name, maxLength);
}

bool ICreateModelDataCallBack::NamesEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// ---- the reader's cursors and scopes

void CModelReader::Begin(CModelData* model, std::uint8_t* block, std::size_t size) {
    // Tables grow up from just behind the object and bulk data grows down from the end of the
    // block. The block is full when the two cursors would cross.
    model_ = model;
    up_ = block + sizeof(CModelData);
    down_ = block + size;
}

// Reads exactly n bytes or fails. left_ is the number of bytes the current scope may still take,
// so a chunk's reader cannot run into the next chunk. It is lowered before the read and not
// restored on failure, so a failed read ends the load.
bool CModelReader::Read(void* out, std::uint64_t n) {
    if (n > left_ || n > UINT32_MAX) return false;
    left_ -= n;
    return stream_->Read(out, 0, static_cast<std::uint32_t>(n)) == n;
}

bool CModelReader::Skip(std::uint64_t n) {
    if (n > left_) return false;
    left_ -= n;
    while (n > 0) {
        // Goes in steps of at most 1 GiB because n is 64 bits wide and the step handed to the
        // stream is 32.
        const auto step = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, 0x40000000u));
        if (stream_->Skip(step) != step) return false;
        n -= step;
    }
    return true;
}

// Narrows the limit to the next n bytes and hands back what will remain after them. With 1000
// bytes left, Enter(200) saves 800 and sets left_ to 200. The value must be passed to the matching
// Leave.
bool CModelReader::Enter(std::uint64_t n, std::uint64_t* saved) {
    if (n > left_) return false;
    *saved = left_ - n;
    left_ = n;
    return true;
}

// Skips whatever the chunk's reader did not use, so the stream stands at the next chunk, then
// restores the outer limit.
bool CModelReader::Leave(std::uint64_t saved) {
    if (!Skip(left_)) return false;
    left_ = saved;
    return true;
}

// Takes space from the low end, rounded up to 8 bytes so that pointers in the tables are aligned.
// Returns null, with the cursor unmoved, when the request does not fit.
void* CModelReader::Up(std::uint64_t bytes) {
    auto at = reinterpret_cast<std::uintptr_t>(up_);
    at = (at + 7) & ~std::uintptr_t{7};
    // The first test must precede the subtraction: rounding up can carry the address past down_,
    // and the difference would then wrap to a huge value.
    if (at > reinterpret_cast<std::uintptr_t>(down_) || bytes > reinterpret_cast<std::uintptr_t>(down_) - at) {
        return nullptr;
    }
    up_ = reinterpret_cast<std::uint8_t*>(at + bytes);
    return reinterpret_cast<void*>(at);
}

// Takes space from the high end with the start rounded down to 16 bytes: with the top at 1000, a
// request for 20 gives 980, rounded to 976.
void* CModelReader::Down(std::uint64_t bytes) {
    const auto top = reinterpret_cast<std::uintptr_t>(down_);
    const auto bottom = reinterpret_cast<std::uintptr_t>(up_);
    if (bytes > top - bottom) return nullptr;
    const std::uintptr_t at = (top - bytes) & ~std::uintptr_t{15};
    // Rounding down can cross the lower cursor even when the unrounded request fitted, hence a
    // second test.
    if (at < bottom) return nullptr;
    down_ = reinterpret_cast<std::uint8_t*>(at);
    return down_;
}

void* CModelReader::ReadUp(std::uint64_t bytes) {
    // Tested before any space is taken, so a count larger than the chunk is refused without using
    // up the block.
    if (bytes > left_) return nullptr;
    void* p = Up(bytes);
    return p != nullptr && Read(p, bytes) ? p : nullptr;
}

void* CModelReader::ReadDown(std::uint64_t bytes) {
    if (bytes > left_) return nullptr;
    void* p = Down(bytes);
    return p != nullptr && Read(p, bytes) ? p : nullptr;
}

// ---- G1MS, G1MM

bool CModelReader::ReadSkeleton(std::uint32_t chunkSize) {
    if (skeletonCount_ >= kMaxModelSkeletons) return false;
    std::uint32_t words[4];
    if (!Read(words, 16)) return false;
    const std::uint32_t transformsAt = words[0];
    const auto nodeCount = static_cast<std::uint16_t>(words[2] & 0xFFFF);
    const auto idMapCount = static_cast<std::int16_t>(words[2] >> 16);
    const auto groupTableCount = static_cast<std::int16_t>(words[3] & 0xFFFF);
    // The counts are signed in the file. Negative ones are refused before they are turned into
    // unsigned sizes below.
    if (idMapCount < 0 || groupTableCount < 0) return false;
    const std::uint32_t entries = static_cast<std::uint32_t>(idMapCount) + static_cast<std::uint32_t>(groupTableCount);
    // The tables are padded to 4 bytes in the file: 5 entries take 10 bytes and occupy 12.
    const std::uint32_t tableBytes = (2 * entries + 3) & ~3u;
    // 28 is the 12-byte chunk head plus the 16 bytes just read. The transforms must start behind
    // the tables and end inside the chunk, which also keeps the skip distance below from wrapping.
    if (transformsAt < 28 + tableBytes || transformsAt > chunkSize ||
        std::uint64_t{nodeCount} * 48 > chunkSize - transformsAt) {
        return false;
    }
    // The entries follow the head directly in the same piece of memory, so they are read to head +
    // 1.
    auto* head = static_cast<S_SKELETON_HEAD*>(Down(sizeof(S_SKELETON_HEAD) + 2 * std::uint64_t{entries}));
    if (head == nullptr) return false;
    head->skeletonFlags = words[1];
    head->nodeCount = nodeCount;
    head->idMapCount = idMapCount;
    head->groupTableCount = groupTableCount;
    if (!Read(head + 1, 2 * std::uint64_t{entries}) || !Skip(tableBytes - 2 * entries) ||
        !Skip(transformsAt - 28 - tableBytes)) {
        return false;
    }
    // The id map comes from the file: an entry outside the skeleton's nodes names no node, as -1
    // does, so every reader of the map may index the node matrices and the bind pose with it.
    std::int16_t* idMap = reinterpret_cast<std::int16_t*>(head + 1);
    for (std::int32_t i = 0; i < idMapCount; ++i) {
        if (idMap[i] < 0 || idMap[i] >= static_cast<std::int32_t>(nodeCount)) idMap[i] = -1;
    }
    // The nodes the skeleton update leaves alone: the runs the entries after the group counts name.
    std::int64_t palette = nodeCount;
    const std::int16_t* groups = head->GroupTable();
    // Each remaining entry takes its value plus one from the node count: 60 nodes with entries 3
    // and 0 leave 60 - 4 - 1 = 55.
    for (std::uint32_t i = head->GroupCount(); i < static_cast<std::uint32_t>(groupTableCount); ++i) {
        palette -= std::int64_t{groups[i]} + 1;
    }
    // The entries come from the file, so the result is held between 0 and the node count before it
    // is narrowed to 16 bits.
    head->paletteNodeCount = static_cast<std::uint16_t>(std::clamp<std::int64_t>(palette, 0, nodeCount));
    auto* transforms = static_cast<S_BIND_POSE_RECORD*>(ReadDown(std::uint64_t{nodeCount} * 48));
    if (transforms == nullptr && nodeCount != 0) return false;
    // Allocated at full capacity with the first skeleton, so the pointer published in the model
    // stays valid as more skeletons arrive.
    if (skeletons_ == nullptr) {
        skeletons_ = UpArray<S_MODEL_SKELETON_SET>(kMaxModelSkeletons);
        if (skeletons_ == nullptr) return false;
        model_->skeletonSets = skeletons_;
    }
    // The slot is taken only after all reads have succeeded, so a skeleton that failed is not
    // counted.
    S_MODEL_SKELETON_SET& set = skeletons_[skeletonCount_++];
    set.mapLength = static_cast<std::uint16_t>(idMapCount);
    set.map = head->IdMap();
    set.nodeCount = nodeCount;
    set.bindPose = transforms;
    set.head = head;
    model_->skeletonSetCount = skeletonCount_;
    return true;
}

// Only the first of the four words is used, as the matrix count. The result is published twice, as
// a table and as a bare count and pointer, and both name the same matrices.
bool CModelReader::ReadInverseBindMatrices() {
    std::uint32_t head[4];
    if (!Read(head, 16) || !Fits(head[0], 64)) return false;
    auto* table = UpArray<S_MODEL_RECORD_TABLE<S_MATRIX>>(1);
    if (table == nullptr) return false;
    table->count = head[0];
    table->records = static_cast<S_MATRIX*>(ReadDown(std::uint64_t{head[0]} * 64));
    if (table->records == nullptr && head[0] != 0) return false;
    model_->inverseBindMatrices = table;
    model_->matrixCount = table->count;
    model_->matrices = table->records;
    return true;
}

// ---- the container

std::size_t ModelBlockSize(const std::uint32_t* body) {
    // Takes a byte offset into the body, so F(36) is body[9]. Values are widened to signed 64 bits
    // because the formula subtracts and partial sums may go below zero.
    auto F = [body](int n) { return static_cast<std::int64_t>(body[n / 4]); };
    const std::int64_t a = (F(56) + 2 * (F(28) + F(76) - F(24)) + F(40) + F(44) - F(52) - 1) * 3 +
                           (F(68) + 10 * F(20) - F(64) - 10) * 5 + 2 * (F(60) + 2 * F(52)) + 14 * F(64) + 7 * F(24) +
                           11 * F(72) + F(80) + F(48) - 2;
    const std::int64_t b = F(32) + 4 * (a + F(64) + F(52) + F(24)) + 404;
    const std::int64_t h = F(176) == 0 ? 0 : 28 * F(180) + 12 * F(188) + 64 * F(176) + 4 * F(184) + 4;
    const std::int64_t c = (b + 24 * F(140) + 116 * F(132) + 4 * F(136) + 4 * F(152) + 224 * F(148) + 48 * F(160) +
                            16 * F(164) + 36 * F(156) + 8 * (std::max(F(172), F(148)) & 0x1FFFFFFF) + h +
                            ((2 * F(0) + 2 * F(124) + 29 * F(8)) & ~std::int64_t{15}) +
                            4 * (F(120) + F(108) + 6 * F(112) + 30 * F(104) - 30) + 88 * F(92) + 4 * F(96) +
                            12 * F(84) - 12 + 179) /
                           16;
    // The one product of two fields: held at a bound far past any block we accept, so that the
    // sums stay inside 64 bits whatever a file claims.
    constexpr std::int64_t kProductBound = std::int64_t{1} << 40;
    // Compared by division so that the product is not formed when it would exceed the bound; the
    // zero test guards that division.
    const std::int64_t product = F(4) != 0 && F(8) > kProductBound / F(4) ? kProductBound : F(4) * F(8);
    const std::int64_t units = F(112) + (F(36) + 15) / 16 + c + F(156) +
                               3 * (product + 2 * F(88) + F(144) + F(128) + F(116)) + 4 * F(16) + 4 * F(12) +
                               2 * F(100) + F(140) + 2;
    const std::int64_t size = 16 * units + F(168);
    if (size <= 0) return 0;
    // The formula sizes records of four-byte pointers; ours have eight, so every record is taken
    // at twice its size (no record grows by more), and the object and the value area come on top.
    const std::uint64_t ours = 2 * static_cast<std::uint64_t>(size) + sizeof(CModelData) + ((F(36) + 15) & ~15) + 256;
    return ours > kMaxModelBlock ? 0 : static_cast<std::size_t>(ours);
}

namespace {

bool AcceptedContainerVersion(std::uint32_t v) {
    return v == Magic("3300") || v == Magic("4300") || v == Magic("5300") || v == Magic("6300");
}

// A shorter body leaves the later fields at the zero the caller's array starts with. Other
// versions take 192 bytes, which is exactly the 48 words of that array.
std::uint32_t G1mfBodySize(std::uint32_t version) {
    if (version == Magic("0200")) return 128;
    if (version == Magic("1200")) return 132;
    if (version == Magic("2200")) return 148;
    return 192;
}

bool ReadChunks(CModelReader& reader, std::uint32_t chunkCount, std::uint32_t valueArea) {
    // Starts at 1 because the caller has already read the first chunk, which the count includes.
    for (std::uint32_t counter = 1; counter < chunkCount; ++counter) {
        std::uint32_t head[3];
        // The size in head[2] includes these 12 bytes, so a smaller value would wrap in the
        // subtraction below.
        if (!reader.Read(head, 12) || head[2] < 12) return false;
        std::uint64_t saved = 0;
        if (!reader.Enter(head[2] - 12, &saved)) return false;
        const std::uint32_t magic = head[0];
        const std::uint32_t version = head[1];
        // A chunk with an unknown magic stays ok and is passed over by Leave.
        bool ok = true;
        if (magic == Magic("SM1G")) ok = reader.ReadSkeleton(head[2]);
        else if (magic == Magic("MM1G")) ok = reader.ReadInverseBindMatrices();
        else if (magic == Magic("GM1G")) ok = reader.ReadGeometry(version, valueArea);
        else if (magic == Magic("ONUN")) ok = reader.ReadCloth(version);
        else if (magic == Magic("VNUN")) ok = reader.ReadClothVertices(version);
        else if (magic == Magic("SNUN")) ok = reader.ReadSoftBodies(version);
        else if (magic == Magic("LLOC")) ok = reader.ReadCollision();
        else if (magic == Magic("RIAH")) ok = reader.ReadHair(version);
        else if (magic == Magic("RTXE")) ok = reader.ReadExtras(version);
        if (!ok || !reader.Leave(saved)) return false;
    }
    return true;
}

}  // namespace

// Reads a whole model and returns it, or null on failure with nothing left allocated for it. A
// null callback or allocator is replaced by a default one.
CModelData* ReadModelDataChunks(IInputStream* stream, CDX9GraphicsDevice* device, IMemoryAllocator* allocator,
                                ICreateModelDataCallBack* callback) {
    if (stream == nullptr) return nullptr;
    ICreateModelDataCallBack defaults;
    if (callback == nullptr) callback = &defaults;
    if (allocator == nullptr) allocator = GetDefaultAllocator();
    if (allocator == nullptr) return nullptr;
    CModelReader reader(stream, device, callback);
    // Must be set before the first read, as Read refuses anything beyond the limit.
    reader.SetLimit(stream->Remaining());

    std::uint32_t header[6];
    if (!reader.Read(header, 24) || header[0] != Magic("_M1G") || !AcceptedContainerVersion(header[1]) ||
        header[3] < 24 || !reader.Skip(header[3] - 24)) {
        return nullptr;
    }
    std::uint32_t g1mf[3];
    std::uint32_t body[48] = {};
    if (!reader.Read(g1mf, 12) || g1mf[0] != Magic("FM1G")) return nullptr;
    const std::uint32_t bodySize = G1mfBodySize(g1mf[1]);
    if (g1mf[2] < 12 + bodySize || !reader.Read(body, bodySize) || !reader.Skip(g1mf[2] - 12 - bodySize)) {
        return nullptr;
    }
    const std::size_t blockSize = ModelBlockSize(body);
    if (blockSize == 0) return nullptr;
    auto* block = static_cast<std::uint8_t*>(allocator->AllocAlignedZero(static_cast<std::int32_t>(blockSize), 16, kModelTag));
    if (block == nullptr) return nullptr;
    auto* model = new (block) CModelData();
    model->allocator = allocator;
    model->blockSize_ = blockSize;
    // Set together with the allocator and device before any chunk is read, so that releasing a
    // half-read model on failure runs the full teardown.
    model->ownsBuffers_ = true;
    model->device = device;
    reader.Begin(model, block, blockSize);
    // The index check and the mesh group step wait until all chunks are in, and each runs only if
    // the step before it succeeded.
    const bool ok = ReadChunks(reader, header[5], body[9]) && reader.CheckIndexes() &&
                    reader.FinalizeMeshGroups(reader.GeometryVersion());
    if (!ok) {
        (void)model->Release();
        return nullptr;
    }
    return model;
}

// ---- clones and instancing

CModelData* CloneModelData(CModelData* model) {
    if (model == nullptr || model->allocator == nullptr) return nullptr;
    void* memory = model->allocator->AllocAlignedZero(static_cast<std::int32_t>(sizeof(CModelData)), 16, kModelTag);
    if (memory == nullptr) return nullptr;
    auto* clone = new (memory) CModelData();
    clone->allocator = model->allocator;
    clone->device = model->device;
    clone->ownsBuffers_ = true;
    clone->meshGroups = model->meshGroups;
    clone->indexBuffers = model->indexBuffers;
    clone->vertexBuffers = model->vertexBuffers;
    clone->vertexLayouts = model->vertexLayouts;
    clone->inverseBindMatrices = model->inverseBindMatrices;
    clone->boneMaps = model->boneMaps;
    clone->meshStates = model->meshStates;
    clone->shaderParamSets = model->shaderParamSets;
    clone->materials = model->materials;
    clone->submeshes = model->submeshes;
    clone->extras = model->extras;
    clone->skeletonSetCount = model->skeletonSetCount;
    clone->skeletonSets = model->skeletonSets;
    clone->colliderGroupCount = model->colliderGroupCount;
    clone->colliderGroups = model->colliderGroups;
    clone->sheets = model->sheets;
    clone->ponytails = model->ponytails;
    clone->verlets = model->verlets;
    clone->skinned = model->skinned;
    clone->boneListCount = model->boneListCount;
    clone->boneLists = model->boneLists;
    clone->matrixCount = model->matrixCount;
    clone->matrices = model->matrices;
    clone->boundsMin = model->boundsMin;
    clone->boundsMax = model->boundsMax;
    // The clone runs ReleaseStreams at its end like any other model, so it needs its own reference
    // on each stream and declaration.
    if (clone->indexBuffers != nullptr) {
        for (std::uint32_t i = 0; i < clone->indexBuffers->count; ++i) {
            if (clone->indexBuffers->records[i].stream != nullptr) (void)clone->indexBuffers->records[i].stream->AddRef();
        }
    }
    if (clone->vertexBuffers != nullptr) {
        for (std::uint32_t i = 0; i < clone->vertexBuffers->count; ++i) {
            if (clone->vertexBuffers->records[i].stream != nullptr) (void)clone->vertexBuffers->records[i].stream->AddRef();
        }
    }
    if (clone->vertexLayouts != nullptr) {
        for (std::uint32_t i = 0; i < clone->vertexLayouts->count; ++i) {
            if (clone->vertexLayouts->records[i].declaration != nullptr) {
                (void)model->device->AddRefDeviceResource(clone->vertexLayouts->records[i].declaration);
            }
        }
    }
    // Keeps alive the block that holds the shared tables; OnLastRelease gives this reference back.
    clone->source = model;
    (void)model->AddRef();
    return clone;
}

namespace {

// Byte size of a vertex element, indexed by its type.
constexpr std::uint8_t kElementTypeSizes[31] = {4, 8, 12, 16, 2, 4, 4, 8, 8, 16, 4, 8, 4, 4, 4, 1,
                                                 2, 2, 4, 3, 6, 2, 2, 2, 3, 6, 3, 6, 9, 6, 4};

// 0xFF marks a free slot. SetupInstancing refuses a model with any slot taken, so its failure
// paths call this to allow another try.
void ResetInstanceStreams(CModelData* model) {
    std::fill(std::begin(model->instanceStreams), std::end(model->instanceStreams), std::uint8_t{0xFF});
    model->instanceStreamCount = 0;
}

}  // namespace

// The smallest capacity among the index streams, since a draw may use any of them. Without index
// streams the result is UINT32_MAX, which means no limit.
std::uint32_t GetMaxInstanceCount(const CModelData* model) {
    std::uint32_t fewest = UINT32_MAX;
    if (model == nullptr || model->indexBuffers == nullptr) return fewest;
    for (std::uint32_t i = 0; i < model->indexBuffers->count; ++i) {
        if (const CDX9IndexStream* s = model->indexBuffers->records[i].stream; s != nullptr) {
            fewest = std::min(fewest, s->instanceCapacity);
        }
    }
    return fewest;
}

// Adds per-instance elements to all of the model's vertex layouts. Whatever can fail comes before
// the swap at the end, so a refusal leaves the layouts in use unchanged. It succeeds at most once
// while an instance stream is recorded.
bool SetupInstancing(CModelData* model, CDX9GraphicsDevice* device, const S_DX9_VERTEX_ELEMENT* elements,
                     std::uint32_t elementCount, std::uint32_t instanceCount) {
    if (model == nullptr || device == nullptr || model->allocator == nullptr || model->vertexLayouts == nullptr) {
        return false;
    }
    for (std::uint8_t s : model->instanceStreams) {
        if (s != 0xFF) return false;
    }
    std::uint32_t ends[16] = {};
    bool used[16] = {};
    for (std::uint32_t i = 0; i < elementCount; ++i) {
        const S_DX9_VERTEX_ELEMENT& e = elements[i];
        if (e.stream >= 16) return false;
        const std::uint32_t size = e.type < 31 ? kElementTypeSizes[e.type] : 0;
        used[e.stream] = true;
        // The stride is the furthest end of any element, not the sum of sizes: a 16-byte element
        // at offset 16 gives 32 whatever the order of the elements.
        ends[e.stream] = std::max(ends[e.stream], std::uint32_t{e.offset} + size);
    }
    std::uint32_t count = 0;
    for (std::uint32_t s = 0; s < 16; ++s) {
        if (!used[s]) continue;
        // The model has four slots, so a fifth distinct stream is refused. Slots fill in rising
        // stream number, not in element order.
        if (count == 4) {
            ResetInstanceStreams(model);
            return false;
        }
        model->instanceStreams[count] = static_cast<std::uint8_t>(s);
        model->instanceStrides[count] = static_cast<std::uint16_t>(ends[s]);
        ++count;
    }
    model->instanceStreamCount = static_cast<std::uint8_t>(count);
    // Instanced draws reuse the one copy of the indices, so an index stream holds as many
    // instances as the device draws in one call and cannot grow past that. A refusal leaves the
    // model as it was, to be set up again with fewer instances.
    if (instanceCount > GetMaxInstanceCount(model)) {
        ResetInstanceStreams(model);
        return false;
    }
    // An instanced draw takes its vertex range from the index stream: scanned once.
    constexpr std::uint16_t kInstancedRangeStamp = 2;
    for (std::uint32_t i = 0; model->indexBuffers != nullptr && i < model->indexBuffers->count; ++i) {
        CDX9IndexStream* s = model->indexBuffers->records[i].stream;
        // The stamp lives on the stream, so a stream shared with clones that has already reached
        // it is not scanned again.
        if (s != nullptr && s->rangeStamp < kInstancedRangeStamp) (void)s->ComputeIndexRange(kInstancedRangeStamp, 0);
    }
    // The model's own layouts must not feed the instance streams.
    const auto* own = model->vertexLayouts;
    for (std::uint32_t l = 0; l < own->count; ++l) {
        S_DX9_VERTEX_ELEMENT held[kMaxDeclarationElements];
        const std::uint32_t n = own->records[l].declaration->GetElements(held);
        for (std::uint32_t k = 0; k < n; ++k) {
            // The bound keeps an element with a stream number of 16 or more from indexing past
            // used.
            if (held[k].stream < 16 && used[held[k].stream]) {
                ResetInstanceStreams(model);
                return false;
            }
        }
    }
    // Header and records share one allocation, with the records right behind the header, so a
    // single Free disposes of both.
    const std::uint64_t bytes = sizeof(S_MODEL_RECORD_TABLE<S_MODEL_VERTEX_LAYOUT>) +
                                std::uint64_t{own->count} * sizeof(S_MODEL_VERTEX_LAYOUT);
    auto* list = static_cast<S_MODEL_RECORD_TABLE<S_MODEL_VERTEX_LAYOUT>*>(
        model->allocator->AllocAlignedZero(static_cast<std::int32_t>(bytes), 16, kModelTag));
    if (list == nullptr) {
        ResetInstanceStreams(model);
        return false;
    }
    list->count = own->count;
    list->records = reinterpret_cast<S_MODEL_VERTEX_LAYOUT*>(list + 1);
    for (std::uint32_t l = 0; l < own->count; ++l) {
        list->records[l] = own->records[l];
        list->records[l].declaration = device->ExtendVertexDeclaration(own->records[l].declaration, elements, elementCount);
        if (list->records[l].declaration == nullptr) {
            // Only the l declarations made so far are given back; the entry that failed holds
            // null.
            for (std::uint32_t k = 0; k < l; ++k) ReleaseDeclaration(device, list->records[k].declaration);
            model->allocator->Free(list);
            ResetInstanceStreams(model);
            return false;
        }
    }
    // The clone's layouts become the extended ones (its share of the old ones given back).
    for (std::uint32_t l = 0; l < own->count; ++l) ReleaseDeclaration(device, own->records[l].declaration);
    // A second reference for each declaration, because the list is reachable through both
    // vertexLayouts and instanceLayouts and OnLastRelease gives one back for each.
    for (std::uint32_t l = 0; l < own->count; ++l) (void)device->AddRefDeviceResource(list->records[l].declaration);
    model->instanceLayouts = list;
    model->vertexLayouts = list;
    // Held at the 16-bit maximum instead of wrapping: 70000 is stored as 65535, not 4464.
    model->instanceCount = static_cast<std::uint16_t>(std::min<std::uint32_t>(instanceCount, 0xFFFF));
    return true;
}

}  // namespace vhgl

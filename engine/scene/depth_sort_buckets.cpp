// The depth-bucket sort: collecting, counting, sorting and drawing a view's draw nodes.
#include "engine/scene/depth_sort_buckets.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/scene/scene.h"
#include "engine/shader/shader.h"
#include "engine/system/allocator.h"
#include "platform/gfx/types.h"

namespace vhgl {

namespace {

constexpr S_ALLOC_TAG kDepthSortTag{kAllocCategoryScene, 0};
constexpr float kDepthSortWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Flattens group and subgroup into one index for the counters of a material record. It is in range
// only for nodes whose Group() is not null, which Init checks before using it.
[[nodiscard]] std::uint32_t DepthSortSlot(const DrawNode& node) {
    return std::uint32_t{node.group} * kPrimSubgroupCount + node.subgroup;
}

}  // namespace

// ---- materials

S_SG_MATERIAL_GROUP* FindModelAttachment(const S_SG_MATERIAL& material, const void* key) {
    // The key is the address of the sort object, so one material can hold a separate record for
    // each sort that is collecting it.
    for (S_SG_MATERIAL_GROUP* r = material.attachments; r != nullptr; r = r->next) {
        if (r->key == key) return r;
    }
    return nullptr;
}

// Links the record itself into the list without a copy, so its memory has to last until
// RemoveModelAttachment. Duplicates are not checked; DrawNode::Init searches first.
void AddModelAttachment(S_SG_MATERIAL& material, S_SG_MATERIAL_GROUP& record, const void* key) {
    record.key = key;
    record.next = material.attachments;
    material.attachments = &record;
}

void RemoveModelAttachment(S_SG_MATERIAL& material, const S_SG_MATERIAL_GROUP& record) {
    // Walking the links instead of the records lets the head and a middle record be unlinked the
    // same way. A record that is not in the list changes nothing, and no memory is freed, as
    // records come from the arena.
    for (S_SG_MATERIAL_GROUP** link = &material.attachments; *link != nullptr; link = &(*link)->next) {
        if (*link == &record) {
            *link = record.next;
            return;
        }
    }
}

std::uint8_t GetPrimitiveDrawKind(const S_SG_PRIMSET_BASE& set) {
    return set.modes[0] == 1 && set.modes[1] == 1 ? 6 : 3;
}

// An explicit index wins; otherwise the slot picks a table entry with its top bit masked off, so
// slot 0x80000002 reads entry 2. The result is -1 when there is no table or the entry is out of
// range.
std::int32_t GetMeshMaterialIndex(const S_SG_PRIMSET_BASE& set) {
    if (set.meshMaterialIndex >= 0) return set.meshMaterialIndex;
    if (set.materials == nullptr || set.materials->table == nullptr) return -1;
    const std::uint32_t at = static_cast<std::uint32_t>(set.materialSlot) & 0x7FFFFFFFu;
    return at < set.materials->tableCount ? set.materials->table[at] : -1;
}

// The set's own material comes first, then a record of the model's materials. A negative slot goes
// through GetMeshMaterialIndex, any other reads the table directly. Null means no material, which
// callers treat as an ordinary case.
S_SG_MATERIAL* DrawNode::GetMaterial(const S_SG_PRIMSET_BASE& primset) {
    if (primset.material != nullptr) return primset.material;
    if (primset.model == nullptr || primset.materials == nullptr) return nullptr;
    const S_SG_MODEL_MATERIALS& m = *primset.materials;
    std::int32_t index = -1;
    if (primset.materialSlot < 0) {
        index = GetMeshMaterialIndex(primset);
    } else if (m.table != nullptr && static_cast<std::uint32_t>(primset.materialSlot) < m.tableCount) {
        index = m.table[primset.materialSlot];
    }
    if (index < 0 || m.records == nullptr || static_cast<std::uint32_t>(index) >= m.recordCount) return nullptr;
    return &m.records[index];
}

// ---- the arena and the nodes

void* S_SG_NODE_ARENA::Take(std::size_t size, std::size_t alignment) {
    if (begin == nullptr) return nullptr;
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(begin);
    // Rounds the address, not the offset, so begin itself need not be aligned; alignment has to be
    // a power of two. With base 0x1004, 10 bytes used and alignment 16, the address is 0x1010 and
    // the offset 12.
    const std::uintptr_t at = (base + used + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
    const std::size_t offset = at - base;
    // Testing the offset first keeps the subtraction from wrapping. A refused request leaves used
    // as it was, so a smaller one may still fit.
    if (offset > capacity || capacity - offset < size) return nullptr;
    used = offset + size;
    return begin + offset;
}

// Fills the node from the set and enrols it in its material's record for this sort. It fails only
// when the arena has no room for a new record, and then the node has not been counted anywhere.
bool DrawNode::Init(S_SG_PRIMSET_BASE& primset, std::uint16_t flags, std::uint16_t pass, DepthSortBuckets& sort,
                    S_SG_NODE_ARENA& arena) {
    attribute = primset.attribute;
    drawKind = GetPrimitiveDrawKind(primset);
    modes[0] = primset.modes[0];
    // The set's modes[1] is not carried over; it has already had its effect in drawKind.
    modes[1] = primset.modes[2];
    modes[2] = primset.modes[3];
    group = 0;
    subgroup = primset.index;
    passKind = pass;
    drawFlags = flags;
    keyBase = 0;
    colour = nullptr;
    materialGroup = nullptr;
    material = nullptr;
    std::memcpy(meshWords, primset.meshWords, sizeof meshWords);
    // Group() reads set, group and subgroup, so all three must be in place before the test below.
    set = &primset;
    next = nullptr;

    S_SG_MATERIAL* m = GetMaterial(primset);
    // Without a batch hook the node needs no record; SortNode will give it an entry of its own.
    if (m == nullptr || m->batchHook == nullptr || Group() == nullptr) return true;
    S_SG_MATERIAL_GROUP* record = FindModelAttachment(*m, &sort);
    if (record == nullptr) {
        void* memory = arena.Take(sizeof(S_SG_MATERIAL_GROUP), alignof(S_SG_MATERIAL_GROUP));
        if (memory == nullptr) return false;
        record = new (memory) S_SG_MATERIAL_GROUP();
        // The mark tells SortNode that the batch offsets have not been worked out yet.
        record->offsets[0] = kMaterialGroupUnprepared;
        AddModelAttachment(*m, *record, &sort);
    }
    // SortNode counts these back down. Since collecting ends before sorting starts, the first node
    // sorted finds the full counts.
    ++record->nodeCounts[DepthSortSlot(*this)];
    ++record->remaining;
    materialGroup = record;
    material = m;
    return true;
}

// Undoes the enrolment from Init for a node that will not be sorted. The last node out also
// unlinks the record, so the material keeps no pointer into the arena. A second call does nothing,
// because materialGroup is null by then.
void DrawNode::Withdraw() {
    if (materialGroup == nullptr) return;
    S_SG_MATERIAL_GROUP& record = *materialGroup;
    --record.nodeCounts[DepthSortSlot(*this)];
    if (--record.remaining == 0 && material != nullptr) RemoveModelAttachment(*material, record);
    materialGroup = nullptr;
    material = nullptr;
}

// Returns null for a missing set or an index outside the set's groups. CountNode refuses such
// nodes, which is why SortNode can dereference the result untested.
const S_SG_PRIM_GROUP* DrawNode::Group() const {
    if (set == nullptr || group >= kPrimGroupCount || subgroup >= kPrimSubgroupCount) return nullptr;
    return &set->groups[group][subgroup];
}

// ---- the sort object

DepthSortBuckets::~DepthSortBuckets() { Release(); }

bool DepthSortBuckets::Init(IMemoryAllocator* allocator, std::uint32_t pairCapacity, std::uint32_t entryCapacity) {
    // Releasing first allows a second Init, and leaves the object empty if one of the checks below
    // fails.
    Release();
    if (allocator == nullptr) return false;
    const std::size_t bytes = DepthSortBufferBytes(pairCapacity, entryCapacity);
    // The allocator takes a signed 32-bit size, so a larger total would not survive the cast.
    if (bytes > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
    void* block = allocator->AllocAlignedZero(static_cast<std::int32_t>(bytes), alignof(DrawEntry), kDepthSortTag);
    if (block == nullptr) return false;
    allocator_ = allocator;
    buffer_ = block;
    auto* bytesAt = static_cast<std::uint8_t*>(block);
    // One block holds the bucket heads, then the pairs, then the entries. The zeroed memory makes
    // the heads null, and Sort sets each back to null after walking it, so Reset need not touch
    // them.
    buckets_ = reinterpret_cast<DrawNode**>(bytesAt);
    pairs_ = new (bytesAt + sizeof(DrawNode*) * kSortBucketCount) DrawPair[pairCapacity];
    entries_ = new (bytesAt + sizeof(DrawNode*) * kSortBucketCount + sizeof(DrawPair) * pairCapacity)
        DrawEntry[entryCapacity];
    pairCapacity_ = pairCapacity;
    entryCapacity_ = entryCapacity;
    entriesUsed_ = 0;
    opaqueTotal_ = 0;
    translucentTotal_ = 0;
    dropped_ = 0;
    std::fill(std::begin(opaqueKeys_), std::end(opaqueKeys_), 0u);
    std::fill(std::begin(translucentKeys_), std::end(translucentKeys_), 0u);
    // The first and maximum values choose the part of each list that Draw shows. These defaults
    // cover everything, since the two totals together stay within pairCapacity.
    opaqueFirst = 0;
    opaqueMaximum = pairCapacity;
    translucentFirst = 0;
    translucentMaximum = pairCapacity;
    state_ = kSortStateIdle;
    arena_ = nullptr;
    return true;
}

// Freeing buffer_ returns all three arrays at once. Both Init and the destructor come through
// here, and a repeated call finds buffer_ null.
void DepthSortBuckets::Release() {
    if (buffer_ != nullptr && allocator_ != nullptr) allocator_->Free(buffer_);
    allocator_ = nullptr;
    buffer_ = nullptr;
    buckets_ = nullptr;
    pairs_ = nullptr;
    entries_ = nullptr;
    pairCapacity_ = 0;
    entryCapacity_ = 0;
    entriesUsed_ = 0;
    opaqueTotal_ = 0;
    translucentTotal_ = 0;
    state_ = kSortStateIdle;
    arena_ = nullptr;
}

// Opens a collection, and refuses while one is still open: Sort has to close it first. The arena
// must last until Sort has run, because the nodes and material records live in it.
bool DepthSortBuckets::Reset(S_SG_NODE_ARENA& arena) {
    if (state_ != kSortStateIdle || buffer_ == nullptr) return false;
    // state_ leaves idle here and then counts the nodes accepted.
    state_ = 0;
    std::fill(std::begin(opaqueKeys_), std::end(opaqueKeys_), 0u);
    std::fill(std::begin(translucentKeys_), std::end(translucentKeys_), 0u);
    opaqueTotal_ = 0;
    translucentTotal_ = 0;
    entriesUsed_ = 0;
    dropped_ = 0;
    arena_ = &arena;
    return true;
}

bool DepthSortBuckets::AddNode(S_SG_PRIMSET_BASE& set, std::uint16_t drawFlags) {
    return AddNodeAt(set, drawFlags, 0, kPassSplit, nullptr);
}

// Builds a node, counts its primitives and only then links it into a bucket. The set and the
// colour are kept by pointer through to Draw, so both have to last that long; a null colour is
// drawn as white.
bool DepthSortBuckets::AddNodeAt(S_SG_PRIMSET_BASE& set, std::uint16_t drawFlags, std::uint32_t bucket,
                                 std::uint16_t passKind, const float* colour) {
    if (state_ == kSortStateIdle || arena_ == nullptr) return false;
    void* memory = arena_->Take(sizeof(DrawNode), alignof(DrawNode));
    if (memory == nullptr) {
        ++dropped_;
        return false;
    }
    auto* node = new (memory) DrawNode();
    if (!node->Init(set, drawFlags, passKind, *this, *arena_)) {
        ++dropped_;
        return false;
    }
    node->colour = colour;
    if (!CountNode(*node)) {
        // CountNode has already added to dropped_. Without this step the record would wait for a
        // node that SortNode never meets, and remaining would not reach 0.
        node->Withdraw();
        return false;
    }
    // A bucket past the end goes into the last one instead of being refused.
    if (bucket >= kSortBucketCount) bucket = kSortBucketCount - 1;
    // Nodes go in at the front, so within a bucket the last one added is sorted first.
    node->next = buckets_[bucket];
    buckets_[bucket] = node;
    return true;
}

// Makes every test before it changes a count, so a refused node alters nothing but dropped_. The
// counts fix the size of each key's range in Sort and have to match what SortNode writes.
bool DepthSortBuckets::CountNode(const DrawNode& node) {
    const S_SG_PRIM_GROUP* group = node.Group();
    const std::uint32_t a = group != nullptr ? group->opaque : 0;
    const std::uint32_t n = group != nullptr ? a + group->translucent : 0;
    // Capacity is tested by subtraction, which cannot wrap because the totals never exceed it. An
    // empty group passes even without a primitive array.
    bool fits = group != nullptr && (n == 0 || group->primitives != nullptr) &&
                n <= pairCapacity_ - (opaqueTotal_ + translucentTotal_);
    for (std::uint32_t i = 0; fits && i < n; ++i) {
        const std::int32_t key = std::int32_t{node.keyBase} + group->primitives[i].shaderSlot;
        // The key indexes the count arrays here and the position arrays in Sort, so both ends of
        // the range are checked.
        fits = key >= 0 && key < static_cast<std::int32_t>(kSortKeyCount);
    }
    if (!fits) {
        ++dropped_;
        return false;
    }
    ++state_;
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto key = static_cast<std::uint32_t>(node.keyBase + group->primitives[i].shaderSlot);
        // Opaque primitives come first in the array. With 3 opaque and 2 translucent, a split pass
        // counts 0 to 2 as opaque and 3 to 4 as translucent; a forced pass puts all 5 on one side.
        const bool opaque = node.passKind == kPassOpaque || (node.passKind != kPassTranslucent && i < a);
        if (opaque) {
            ++opaqueKeys_[key];
            ++opaqueTotal_;
        } else {
            ++translucentKeys_[key];
            ++translucentTotal_;
        }
    }
    return true;
}

// Copies what drawing needs out of the node, so Draw does not depend on the arena. Returns null
// when the entries are used up.
DrawEntry* DepthSortBuckets::FillEntry(const DrawNode& node, std::uint16_t size, std::uint16_t first) {
    if (entriesUsed_ >= entryCapacity_) return nullptr;
    DrawEntry& e = entries_[entriesUsed_++];
    std::memcpy(e.meshWords, node.meshWords, sizeof e.meshWords);
    e.colour = node.colour;
    e.drawFlags = node.drawFlags;
    e.keyBase = static_cast<std::uint16_t>(node.keyBase);
    e.batchSize = size;
    e.batchFirst = first;
    e.batchSizeAgain = size;
    e.batchFirstAgain = first;
    e.drawKind = node.drawKind;
    std::memcpy(e.modes, node.modes, sizeof e.modes);
    e.attribute = node.attribute;
    e.set = node.set;
    return &e;
}

void DepthSortBuckets::SortNode(DrawNode& node, std::uint32_t* opaqueNext, std::uint32_t* translucentNext) {
    // A node outside any material record counts as a closed batch and gets its own entry.
    bool closes = true;
    std::uint16_t size = 0;
    std::uint16_t first = 0;
    if (node.materialGroup != nullptr) {
        S_SG_MATERIAL_GROUP& record = *node.materialGroup;
        S_SG_MATERIAL& material = *node.material;
        const std::uint32_t slot = DepthSortSlot(node);
        // The first node of a record to be sorted sets up the offsets, through the material's hook
        // if there is one and as zeros otherwise.
        if (record.offsets[0] == kMaterialGroupUnprepared) {
            if (material.prepareGroup != nullptr) {
                material.prepareGroup(material, record);
            } else {
                std::fill(std::begin(record.offsets), std::end(record.offsets), std::uint16_t{0});
            }
        }
        // Counted down before batchHook runs, so a hook that looks at the record finds only the
        // nodes still to come.
        --record.nodeCounts[slot];
        --record.remaining;
        closes = material.batchHook(*node.set, node);
        ++record.seen[slot];
        // If the hook answers false, false, true, true from offset 0, the third node gets size 3
        // and first 0, the fourth size 1 and first 3. The first two get no entry.
        if (closes) {
            size = record.seen[slot];
            first = record.offsets[slot];
            record.offsets[slot] = static_cast<std::uint16_t>(record.offsets[slot] + size);
            record.seen[slot] = 0;
        }
        if (record.remaining == 0) {
            // The record is unlinked before handBack gets it, so the hook finds the material's
            // list without it.
            RemoveModelAttachment(material, record);
            if (material.handBack != nullptr) material.handBack(material, record);
        }
    } else if (const S_SG_MATERIAL* m = DrawNode::GetMaterial(*node.set); m != nullptr) {
        size = m->count;
    }
    DrawEntry* entry = nullptr;
    if (closes) {
        entry = FillEntry(node, size, first);
        // The pairs are still written below, with a null entry. That keeps each key's range filled
        // exactly as counted, and DrawSortedPairs skips them.
        if (entry == nullptr) ++dropped_;
    }

    const S_SG_PRIM_GROUP& group = *node.Group();
    const std::uint32_t a = group.opaque;
    const std::uint32_t n = a + group.translucent;
    const auto keyOf = [&](std::uint32_t i) {
        return static_cast<std::uint32_t>(node.keyBase + group.primitives[i].shaderSlot);
    };
    // Opaque pairs fill their key's range from the front, so lower buckets are drawn first within
    // a key.
    const auto opaque = [&](std::uint32_t i) { pairs_[opaqueNext[keyOf(i)]++] = {&group.primitives[i], entry}; };
    // Translucent pairs fill their key's range from the back, so higher buckets are drawn first
    // within a key. In a range ending at 10, a node with two primitives takes places 8 and 9, and
    // the next node takes 7.
    const auto translucent = [&](std::uint32_t i) {
        pairs_[--translucentNext[keyOf(i)]] = {&group.primitives[i], entry};
    };
    switch (node.passKind) {
    case kPassOpaque:
        for (std::uint32_t i = 0; i < n; ++i) opaque(i);
        break;
    case kPassTranslucent:
        // Going backwards while the places also go backwards keeps the primitives of one node in
        // their own order.
        for (std::uint32_t i = n; i-- > 0;) translucent(i);
        break;
    default:
        for (std::uint32_t i = 0; i < a; ++i) opaque(i);
        for (std::uint32_t i = n; i-- > a;) translucent(i);
        break;
    }
}

// A counting sort: the counts from CountNode become positions, and one walk over the buckets puts
// each pair in its place. It closes the collection but keeps the totals, which Draw reads.
void DepthSortBuckets::Sort() {
    if (state_ == kSortStateIdle || buffer_ == nullptr) return;
    std::uint32_t opaqueNext[kSortKeyCount];
    std::uint32_t translucentNext[kSortKeyCount];
    std::uint32_t opaqueAt = 0;
    // The translucent ranges follow the opaque ones in the same array.
    std::uint32_t translucentEnd = opaqueTotal_;
    for (std::uint32_t k = 0; k < kSortKeyCount; ++k) {
        // Opaque positions are range starts, translucent ones are range ends. Opaque counts of 2,
        // 0 and 3 give starts 0, 2 and 2; translucent counts of 1 and 4 after those 5 pairs give
        // ends 6 and 10.
        opaqueNext[k] = opaqueAt;
        opaqueAt += opaqueKeys_[k];
        translucentEnd += translucentKeys_[k];
        translucentNext[k] = translucentEnd;
    }
    for (std::uint32_t b = 0; b < kSortBucketCount; ++b) {
        for (DrawNode* node = buckets_[b]; node != nullptr; node = node->next) {
            SortNode(*node, opaqueNext, translucentNext);
        }
        buckets_[b] = nullptr;
    }
    state_ = kSortStateIdle;
    arena_ = nullptr;
}

// Draws the lists from the last Sort, opaque before translucent, and leaves them unchanged.
// Without a device the state changes are left out, but the pairs are still handed on.
void DepthSortBuckets::Draw(S_SG_DRAW_CONTEXT& context) {
    if (pairs_ == nullptr) return;
    CDX9GraphicsDevice* device = context.scene != nullptr ? context.scene->device : nullptr;
    if (opaqueTotal_ > opaqueFirst) {
        // The test above keeps the subtraction from wrapping when opaqueFirst lies past the end.
        const std::uint32_t n = std::min(opaqueMaximum, opaqueTotal_ - opaqueFirst);
        if (device != nullptr) {
            device->SetAlphaTestEnable(0);
            device->SetAlphaBlendEnable(0, 0);
            device->SetDepthTest(1);
        }
        DrawSortedPairs(context, pairs_ + opaqueFirst, n, false);
    }
    if (translucentTotal_ > translucentFirst) {
        const std::uint32_t n = std::min(translucentMaximum, translucentTotal_ - translucentFirst);
        if (device != nullptr) {
            device->SetAlphaTestEnable(1);
            device->SetAlphaTest(kSortAlphaGreater, kSortAlphaReference);
            device->SetAlphaBlendEnable(0, 1);
        }
        DrawSortedPairs(context, pairs_ + opaqueTotal_ + translucentFirst, n, true);
    }
}

// ---- drawing the pairs

namespace {

// saved is the mode to return to at the end; current follows the device so that an unchanged mode
// is not set again.
struct SDepthSortCull {
    CDX9GraphicsDevice* device = nullptr;
    std::uint32_t saved = 0;
    std::uint32_t current = 0;
};

// Brings shader set, colour, fog and culling in line with one pair before it is drawn. A bit in
// context.fixed leaves the matching value as the caller set it.
void PrepareDrawPair(S_SG_DRAW_CONTEXT& context, const DrawPair& pair, bool translucent, SDepthSortCull& cull) {
    const DrawEntry& entry = *pair.entry;
    if ((context.fixed & kDrawFixShaders) == 0 && context.bindShaderSet != nullptr) {
        const void* set = entry.set != nullptr && entry.set->shaderSet != nullptr ? entry.set->shaderSet
                                                                                  : context.defaultShaderSet;
        context.bindShaderSet(set, context.user);
    }
    if ((context.fixed & kDrawFixColour) == 0 && context.setModelColour != nullptr) {
        context.setModelColour(entry.colour != nullptr ? entry.colour : kDepthSortWhite, context.user);
    }
    if ((context.fixed & kDrawFixFog) == 0) {
        const bool fog = (entry.drawFlags & kDrawFlagNoFog) == 0 && context.fog;
        // context.shaderFog remembers the last setting, so the callback runs only on a change.
        if (fog != context.shaderFog) {
            context.shaderFog = fog;
            if (context.setShaderFog != nullptr) context.setShaderFog(fog, context.user);
        }
    }
    context.shaderMode = entry.drawFlags & kDrawFlagModeMask;
    const std::uint16_t noCull = translucent ? kDrawFlagNoCullTranslucent : kDrawFlagNoCullOpaque;
    // The entry's no-cull flag for this pass comes first, then the primitive's own mode, then the
    // mode the device had before drawing began.
    std::uint32_t want = cull.saved;
    if ((entry.drawFlags & noCull) != 0) {
        want = platform::gfx::StateValue(platform::gfx::CullMode::None);
    } else if (pair.primitive->cull != 0) {
        want = pair.primitive->cull;
    }
    if (want != cull.current) {
        cull.current = want;
        if (cull.device != nullptr) cull.device->SetCullMode(want);
    }
}

void DrawPairPrimitive(const DrawPair& pair, CShader* shader) {
    S_SG_PRIMSET_BASE* set = pair.entry->set;
    if (set == nullptr) return;
    // Shifted before the callbacks run, so they can compare this primitive with the set's last
    // one.
    set->drawState.previous = set->drawState.current;
    set->drawState.current = pair.primitive;
    switch (pair.primitive->kind) {
    case kPrimitivePlain:
    case kPrimitivePlainToo:
        if (set->drawPrimitive != nullptr) set->drawPrimitive(*set, *pair.primitive, shader, *pair.entry);
        break;
    case kPrimitiveSkinned:
        // The bones are loaded first, as the draw that follows uses them.
        if (set->loadBones != nullptr) set->loadBones(*set, *pair.primitive, shader);
        if (set->drawPrimitive != nullptr) set->drawPrimitive(*set, *pair.primitive, shader, *pair.entry);
        break;
    default:
        break;
    }
}

}  // namespace

// Sorting by key puts pairs with the same shader next to each other, so a shader is activated once
// per run of them. Pairs without an entry, such as those of batches still open, are skipped. The
// cull mode found on entry is put back at the end.
void DrawSortedPairs(S_SG_DRAW_CONTEXT& context, const DrawPair* pairs, std::uint32_t count, bool translucent) {
    if (context.scene == nullptr || pairs == nullptr) return;
    CScene& scene = *context.scene;
    SDepthSortCull cull;
    cull.device = scene.device;
    cull.saved = cull.device != nullptr ? cull.device->States().cullMode : 0;
    cull.current = cull.saved;
    const auto shaderOf = [&](const DrawPair& p) {
        // The mask undoes the unsigned storage of a negative key base: -1 is kept as 0xFFFF, and
        // with slot 5 the sum 65540 is masked to 4.
        return scene.DrawShader(static_cast<std::uint32_t>(p.primitive->shaderSlot + p.entry->keyBase) & 0xFFFFu);
    };
    CShader* active = nullptr;
    bool begun = false;
    std::uint32_t i = 0;
    while (i < count) {
        const DrawPair& pair = pairs[i];
        if (pair.entry == nullptr || pair.primitive == nullptr) {
            ++i;
            continue;
        }
        CShader* shader = shaderOf(pair);
        if (shader != active) {
            if (active != nullptr && begun) active->Deactivate();
            active = shader;
            // A shader that fails to activate is still remembered as active, so the pairs after it
            // that share it are skipped without another try.
            begun = shader != nullptr && shader->Activate();
        }
        if (!begun) {
            ++i;
            continue;
        }
        // Such a shader finishes all its passes on one pair before the next. With pairs A and B
        // and two passes the order is A1, A2, B1, B2, while the run below draws A1, B1, A2, B2.
        if ((shader->state & kShaderPassesPerPrimitive) != 0) {
            PrepareDrawPair(context, pair, translucent, cull);
            const std::uint32_t passes = shader->GetPassCount();
            for (std::uint32_t p = 0; p < passes; ++p) {
                if (!shader->BeginPass(p)) break;
                DrawPairPrimitive(pair, shader);
                shader->EndPass();
            }
            shader->EndPasses();
            ++i;
            continue;
        }
        std::uint32_t end = i + 1;
        // Pairs without an entry do not break a run. The null tests come first because shaderOf
        // reads both pointers.
        while (end < count && (pairs[end].entry == nullptr || pairs[end].primitive == nullptr ||
                               shaderOf(pairs[end]) == shader)) {
            ++end;
        }
        const std::uint32_t passes = shader->GetPassCount();
        bool drawn = false;
        for (std::uint32_t p = 0; p < passes; ++p) {
            // A refused pass ends the remaining ones too; drawn records whether there is anything
            // for EndPasses to close.
            if (!shader->BeginPass(p)) break;
            drawn = true;
            for (std::uint32_t j = i; j < end; ++j) {
                if (pairs[j].entry == nullptr || pairs[j].primitive == nullptr) continue;
                // Repeated for every pass, because the pairs drawn in between may have changed
                // colour, fog or culling.
                PrepareDrawPair(context, pairs[j], translucent, cull);
                DrawPairPrimitive(pairs[j], shader);
            }
            shader->EndPass();
        }
        if (drawn) shader->EndPasses();
        i = end;
    }
    // The loop deactivates a shader only when another replaces it, so the last one is closed here.
    if (active != nullptr && begun) active->Deactivate();
    if (cull.current != cull.saved && cull.device != nullptr) cull.device->SetCullMode(cull.saved);
}

}  // namespace vhgl

// The G1MG chunk: its nine sections placed into the model block, the shader-name registry, and
// the pass over the mesh groups that sizes their palettes once the whole file is read.
#include <algorithm>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/scene/model_reader.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_hash.h"
#include "engine/system/system.h"
#include "platform/sync.h"

namespace vhgl {

namespace {

// ---- the shader-name registry

constexpr std::uint32_t kRegistryCapacity = 512;
// One registered name: entries are keyed by hash alone, and the 32 bytes hold at most 31
// characters, so the stored name keeps its terminator.
struct S_NAME_ENTRY {
    std::uint32_t hash;
    char name[32];
};
// The first g_nameCount entries are in use, in the order their names were first seen. Both
// variables are touched only with CRegistryLock held.
S_NAME_ENTRY g_names[kRegistryCapacity];
std::uint32_t g_nameCount = 0;

// The global resource lock when there is a system object (tests may read models without one).
class CRegistryLock {
public:
    // The system pointer is fetched once and kept, so the destructor leaves the same lock the
    // constructor entered, or none at all if there was no system object then.
    CRegistryLock() : system_(GetSystem()) {
        if (system_ != nullptr) system_->GetResourceLock().Enter();
    }
    ~CRegistryLock() {
        if (system_ != nullptr) system_->GetResourceLock().Leave();
    }
    // A copy would leave the lock a second time, so copying is ruled out.
    CRegistryLock(const CRegistryLock&) = delete;
    CRegistryLock& operator=(const CRegistryLock&) = delete;

private:
    CDX9System* system_;
};

// Adds a name under its hash by a linear scan. The first name seen for a hash stays: a second name
// with an equal hash is dropped, and so is a new one once 512 entries are taken. Neither case is
// reported, so a model still loads when the registry is full.
void RegisterName(std::uint32_t hash, const char* name) {
    CRegistryLock lock;
    for (std::uint32_t i = 0; i < g_nameCount; ++i) {
        if (g_names[i].hash == hash) return;
    }
    if (g_nameCount == kRegistryCapacity) return;
    S_NAME_ENTRY& e = g_names[g_nameCount++];
    e.hash = hash;
    // Clearing all 32 bytes first and copying at most 31 leaves a zero behind the name, also where
    // a longer name stood in this entry before a reset.
    std::memset(e.name, 0, sizeof(e.name));
    std::memcpy(e.name, name, strnlen(name, 31));
}

}  // namespace

// Copies the name out while the lock is held, so the caller never holds a pointer into the table.
// The copy is cut to the buffer and always terminated: with a capacity of 4, "Skin" comes back as
// "Ski". With a capacity of 0 nothing is written and the result only tells whether the hash is
// known. On a miss the buffer is left as it was.
bool LookUpShaderName(std::uint32_t hash, char* name, std::size_t capacity) {
    CRegistryLock lock;
    for (std::uint32_t i = 0; i < g_nameCount; ++i) {
        if (g_names[i].hash != hash) continue;
        if (capacity > 0) {
            std::strncpy(name, g_names[i].name, capacity - 1);
            name[capacity - 1] = '\0';
        }
        return true;
    }
    return false;
}

std::uint32_t ShaderNameRegistryCount() {
    CRegistryLock lock;
    return g_nameCount;
}

// Only the count goes back to 0. The old entries stay in memory but no scan reaches them, and
// RegisterName overwrites them one by one.
void ResetShaderNameRegistry() {
    CRegistryLock lock;
    g_nameCount = 0;
}

// ---- sections

bool CModelReader::ReadGeometry(std::uint32_t version, std::uint32_t valueAreaSize) {
    // Nine words: two that are not used here, the bounds' minimum at 2 to 4 and maximum at 5 to 7,
    // and the section count at 8. Each copy of 12 bytes fills x, y and z only, so w is set by
    // hand.
    std::uint32_t head[9];
    if (!Read(head, 36)) return false;
    std::memcpy(&model_->boundsMin, &head[2], 12);
    std::memcpy(&model_->boundsMax, &head[5], 12);
    model_->boundsMin.w = 1.0f;
    model_->boundsMax.w = 1.0f;
    // Set before the loop, because the sections choose the sizes of their heads by it.
    geometryVersion_ = VersionNumber(version);
    const std::uint32_t sectionCount = head[8];
    if (!Fits(sectionCount, 8)) return false;
    // Sections may come in any order, as no reader looks into another section's table. References
    // between them are tested in CheckIndexes, once all tables are there.
    for (std::uint32_t s = 0; s < sectionCount; ++s) {
        std::uint32_t section[2];
        // The section's size counts its own 8-byte head. A smaller value would wrap in the
        // subtraction below and announce a body of nearly 4 GB.
        if (!Read(section, 8) || section[1] < 8) return false;
        std::uint64_t saved = 0;
        if (!Enter(section[1] - 8, &saved)) return false;
        bool ok = true;
        switch (section[0] & 0xFFFF) {
            case 1: ok = ReadMeshStates(); break;
            case 2: ok = ReadMaterials(); break;
            case 3: ok = ReadParameterSets(valueAreaSize); break;
            case 4: ok = ReadVertexBuffers(geometryVersion_); break;
            case 5: ok = ReadVertexLayouts(); break;
            case 6: ok = ReadBoneMaps(); break;
            case 7: ok = ReadIndexBuffers(geometryVersion_); break;
            case 8: ok = ReadSubmeshes(); break;
            case 9: ok = ReadMeshGroups(geometryVersion_); break;
            default: break;  // skipped by its size
        }
        // A failed section returns without Leave. The remaining byte count is then of no use,
        // since the whole model is given up.
        if (!ok || !Leave(saved)) return false;
    }
    return true;
}

bool CModelReader::ReadMeshStates() {
    std::uint32_t head[2];
    if (!Read(head, 8) || !Fits(head[0], 64)) return false;
    auto* table = UpArray<S_MODEL_RECORD_TABLE<S_MESH_STATE_RECORD>>(1);
    if (table == nullptr) return false;
    table->count = head[0];
    // The records are kept exactly as the file holds them. The size is worked out in 64 bits, as a
    // u32 count times 64 could overflow. A null result is an error only when there was something
    // to read.
    table->records = static_cast<S_MESH_STATE_RECORD*>(ReadDown(std::uint64_t{head[0]} * 64));
    if (table->records == nullptr && head[0] != 0) return false;
    model_->meshStates = table;
    return true;
}

bool CModelReader::ReadMaterials() {
    std::uint32_t count = 0;
    if (!ReadU32(&count) || !Fits(count, 16)) return false;
    auto* table = UpArray<S_MODEL_RECORD_TABLE<S_MATERIAL_RECORD>>(1);
    // The records go to the large-array end of the block and the small table to the other. Both
    // requests are made before either result is tested, and the table joins the model only when
    // all its records are filled.
    S_MATERIAL_RECORD* materials = DownArray<S_MATERIAL_RECORD>(count);
    if (table == nullptr || (materials == nullptr && count != 0)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t head[4];
        // The file stores only the textures in use, 12 bytes each, while the record in memory has
        // room for sixteen. The limit must be tested before the read below, which writes straight
        // into that fixed array.
        if (!Read(head, 16) || head[1] > kMaxMaterialTextures) return false;
        S_MATERIAL_RECORD& m = materials[i];
        m.textureCount = static_cast<std::uint16_t>(head[1]);
        m.stageCount = static_cast<std::uint16_t>(head[2]);
        m.environmentMap = static_cast<std::int16_t>(head[3] & 0xFFFF);
        if (!Read(m.textures, 12 * std::uint64_t{head[1]})) return false;
    }
    table->count = count;
    table->records = materials;
    model_->materials = table;
    return true;
}

// Reads the sets of named shader parameters. Sets, parameters and names go to the lower end of the
// block, and the values of all sets share one area taken once from the upper end. The area's size
// is given by the caller, and a file whose values need more than that fails.
bool CModelReader::ReadParameterSets(std::uint32_t valueAreaSize) {
    std::uint32_t setCount = 0;
    if (!ReadU32(&setCount) || !Fits(setCount, 4)) return false;
    auto* table = UpArray<S_MODEL_RECORD_TABLE<S_MODEL_PARAMETER_SET>>(1);
    S_MODEL_PARAMETER_SET* sets = UpArray<S_MODEL_PARAMETER_SET>(setCount);
    // Rounded up to a multiple of 16: a size of 100 gives 115 with its low four bits cleared,
    // which is 112.
    const std::uint64_t area = (std::uint64_t{valueAreaSize} + 15) & ~std::uint64_t{15};
    auto* bottom = static_cast<std::uint8_t*>(Down(area));
    if (table == nullptr || (sets == nullptr && setCount != 0) || (bottom == nullptr && area != 0)) return false;
    // Two cursors run towards each other through the area, and the free space is what lies between
    // them. With an area of 0 they are equal, so the first value that is not empty fails the size
    // test.
    std::uint8_t* low = bottom;
    std::uint8_t* high = bottom + area;
    for (std::uint32_t s = 0; s < setCount; ++s) {
        std::uint32_t count = 0;
        if (!ReadU32(&count) || !Fits(count, 16)) return false;
        S_MODEL_SHADER_PARAMETER* params = UpArray<S_MODEL_SHADER_PARAMETER>(count);
        if (params == nullptr && count != 0) return false;
        sets[s].count = count;
        sets[s].parameters = params;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t head[4];
            if (!Read(head, 16)) return false;
            const std::uint32_t total = head[0];
            const std::uint32_t nameLength = head[1];
            // The total counts the 16-byte head, the name and the value. Testing total first keeps
            // total - 16 from wrapping, and the second test does the same for valueSize. A total
            // of 40 with a name of 8 leaves a value of 16 bytes.
            if (total < 16 || nameLength > total - 16) return false;
            S_MODEL_SHADER_PARAMETER& p = params[i];
            p.valueSize = total - 16 - nameLength;
            p.nameLength = nameLength;
            p.kind = static_cast<std::uint16_t>(head[2] & 0xFFFF);
            p.handle = static_cast<std::uint16_t>(head[2] >> 16);
            p.type = static_cast<std::uint16_t>(head[3] & 0xFFFF);
            p.count = static_cast<std::uint16_t>(head[3] >> 16);
            if (nameLength > 0) {
                // One byte more than the file's name, for the terminator. Nothing here writes that
                // byte, so strcmp below relies on Up handing out zeroed memory.
                auto* name = static_cast<char*>(Up(std::uint64_t{nameLength} + 1));
                if (name == nullptr || !Read(name, nameLength)) return false;
                p.name = name;
                // This name overrides the kind read from the file: the value is then taken from
                // the draw state.
                if (std::strcmp(name, "fBW") == 0) p.kind = kParameterFromDrawState;
            }
            if (p.valueSize > 0) {
                if (p.valueSize > static_cast<std::uint64_t>(high - low)) return false;
                // Types 4 and 7 are stacked downward from the end, the others upward from the
                // start. In an area of 112, a 16-byte value of type 4 lands at offset 96 and a
                // 12-byte value of another type at 0. Offsets at the upper end stay multiples of
                // 16 as long as the sizes there are, whatever odd sizes collect at the lower end.
                if (p.type == 4 || p.type == 7) {
                    high -= p.valueSize;
                    p.value = high;
                } else {
                    p.value = low;
                    low += p.valueSize;
                }
                if (!Read(p.value, p.valueSize)) return false;
            }
        }
    }
    table->count = setCount;
    table->records = sets;
    model_->shaderParamSets = table;
    return true;
}

bool CModelReader::ReadVertexBuffers(std::uint32_t version) {
    // A second section of device streams would leave the first one's streams without an owner.
    if (model_->vertexBuffers != nullptr) return false;
    // Heads up to version 400 lack the last word. The array is cleared for each buffer, so the
    // callback then sees a flag word of 0.
    const std::uint32_t headBytes = version <= 400 ? 12 : 16;
    std::uint32_t count = 0;
    if (!ReadU32(&count) || !Fits(count, headBytes)) return false;
    auto* table = UpArray<S_MODEL_RECORD_TABLE<S_MODEL_VERTEX_BUFFER>>(1);
    S_MODEL_VERTEX_BUFFER* records = UpArray<S_MODEL_VERTEX_BUFFER>(count);
    if (table == nullptr || (records == nullptr && count != 0)) return false;
    table->records = records;
    // The table joins the model before any stream is made, unlike in the sections without device
    // objects: if a later buffer fails, the model's release can find the streams already created.
    model_->vertexBuffers = table;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t head[4] = {};
        if (!Read(head, headBytes)) return false;
        // Stride times vertex count, in 64 bits so that a product beyond 32 bits is caught by the
        // test against the bytes left and does not wrap to a small number.
        const std::uint64_t bytes = std::uint64_t{head[1]} * head[2];
        if (bytes == 0 || bytes > Left()) return false;
        // The callback reads from the stream itself, past the reader's own accounting, so the
        // bytes are taken off here. The comparison with read then makes sure that the stream
        // stands where left_ says it does.
        left_ -= bytes;
        std::uint32_t read = 0;
        table->count = i + 1;  // so that a failure gives the stream back
        if (!callback_->CreateVertexBuffer(&records[i], &read, &head[1], stream_, device_) || read != bytes) return false;
    }
    return true;
}

bool CModelReader::ReadVertexLayouts() {
    // A second section of device streams would leave the first one's streams without an owner.
    if (model_->vertexLayouts != nullptr) return false;
    std::uint32_t count = 0;
    if (!ReadU32(&count) || !Fits(count, 8)) return false;
    auto* table = UpArray<S_MODEL_RECORD_TABLE<S_MODEL_VERTEX_LAYOUT>>(1);
    S_MODEL_VERTEX_LAYOUT* layouts = UpArray<S_MODEL_VERTEX_LAYOUT>(count);
    if (table == nullptr || (layouts == nullptr && count != 0)) return false;
    table->records = layouts;
    model_->vertexLayouts = table;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t bufferCount = 0;
        if (!ReadU32(&bufferCount) || !Fits(bufferCount, 4)) return false;
        auto* buffers = static_cast<std::uint32_t*>(ReadUp(4 * std::uint64_t{bufferCount}));
        if (buffers == nullptr && bufferCount != 0) return false;
        std::uint32_t elementCount = 0;
        S_DX9_VERTEX_ELEMENT elements[kMaxLayoutElements];
        // The element count is tested before the read, as the elements go into a fixed array on
        // the stack. They are needed only to get the declaration and are not kept in the model.
        if (!ReadU32(&elementCount) || elementCount > kMaxLayoutElements || !Read(elements, 8 * std::uint64_t{elementCount})) {
            return false;
        }
        // Without a device (the tools read models to print them) layouts have no declaration.
        CDX9VertexDeclaration* declaration = nullptr;
        if (device_ != nullptr) {
            declaration = device_->GetVertexDeclaration(elements, elementCount);
            if (declaration == nullptr) return false;
        }
        layouts[i].declaration = declaration;
        layouts[i].bufferCount = bufferCount;
        layouts[i].buffers = buffers;
        // Counted only once the entry is filled, so a failed declaration never leaves a
        // half-filled layout within the count.
        table->count = i + 1;
    }
    return true;
}

bool CModelReader::ReadBoneMaps() {
    std::uint32_t count = 0;
    if (!ReadU32(&count) || !Fits(count, 4)) return false;
    auto* table = UpArray<S_MODEL_RECORD_TABLE<S_MODEL_BONE_MAP>>(1);
    S_MODEL_BONE_MAP* maps = UpArray<S_MODEL_BONE_MAP>(count);
    if (table == nullptr || (maps == nullptr && count != 0)) return false;
    // The same bytes are reached in two ways: maps has a count and a pointer to the entries, while
    // lists points at the count stored in front of them, the form the cloth reads.
    auto** lists = UpArray<const std::uint8_t*>(count);
    if (lists == nullptr && count != 0) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each map is kept as the file holds it, its count before its entries.
        std::uint32_t entries = 0;
        if (!ReadU32(&entries) || !Fits(entries, 12)) return false;
        // A map of 2 entries takes 4 + 24 = 28 bytes. The entries are read in behind the space for
        // the count, which is then copied in front of them.
        auto* bytes = static_cast<std::uint8_t*>(Down(4 + 12 * std::uint64_t{entries}));
        if (bytes == nullptr || !Read(bytes + 4, 12 * std::uint64_t{entries})) return false;
        std::memcpy(bytes, &entries, 4);
        maps[i].count = entries;
        maps[i].entries = reinterpret_cast<const S_BONE_MAP_ENTRY*>(bytes + 4);
        lists[i] = bytes;
    }
    table->count = count;
    table->records = maps;
    model_->boneMaps = table;
    model_->boneListCount = count;
    model_->boneLists = lists;
    return true;
}

bool CModelReader::ReadIndexBuffers(std::uint32_t version) {
    // A second section of device streams would leave the first one's streams without an owner.
    if (model_->indexBuffers != nullptr) return false;
    const std::uint32_t headBytes = version <= 400 ? 8 : 12;
    std::uint32_t count = 0;
    if (!ReadU32(&count) || !Fits(count, headBytes)) return false;
    auto* table = UpArray<S_MODEL_RECORD_TABLE<S_MODEL_INDEX_BUFFER>>(1);
    S_MODEL_INDEX_BUFFER* records = UpArray<S_MODEL_INDEX_BUFFER>(count);
    if (table == nullptr || (records == nullptr && count != 0)) return false;
    table->records = records;
    model_->indexBuffers = table;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t head[3] = {};
        // Only 16 and 32 bits per index are accepted, so the division by 8 below is exact.
        if (!Read(head, headBytes) || (head[1] != 16 && head[1] != 32)) return false;
        const std::uint64_t bytes = std::uint64_t{head[0]} * head[1] / 8;
        if (bytes == 0 || bytes > Left()) return false;
        left_ -= bytes;
        std::uint32_t read = 0;
        table->count = i + 1;
        if (!callback_->CreateIndexBuffer(&records[i], &read, head, stream_, device_) || read != bytes) return false;
        // Index data are padded to four bytes in the file, and the padding is not part of the
        // buffer: three 16-bit indices are 6 bytes and skip 2, four are 8 bytes and skip none.
        if (!Skip((4 - bytes % 4) % 4)) return false;
    }
    return true;
}

bool CModelReader::ReadSubmeshes() {
    std::uint32_t count = 0;
    if (!ReadU32(&count) || !Fits(count, 36)) return false;
    auto* table = UpArray<S_MODEL_RECORD_TABLE<S_MODEL_SUBMESH>>(1);
    S_MODEL_SUBMESH* submeshes = UpArray<S_MODEL_SUBMESH>(count);
    if (table == nullptr || (submeshes == nullptr && count != 0)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        S_MODEL_SUBMESH& m = submeshes[i];
        // Reads the nine u32 fields from submeshFlags to drawCallCount straight into the record,
        // so their order in S_MODEL_SUBMESH is the file's order and must not change. The pointer
        // behind them is not covered by the 36 bytes and is set next.
        if (!Read(&m, 36) || !Fits(m.drawCallCount, 20)) return false;
        m.drawCalls = static_cast<const S_MODEL_DRAW_CALL*>(ReadUp(20 * std::uint64_t{m.drawCallCount}));
        if (m.drawCalls == nullptr && m.drawCallCount != 0) return false;
    }
    table->count = count;
    table->records = submeshes;
    model_->submeshes = table;
    return true;
}

bool CModelReader::ReadMeshGroups(std::uint32_t version) {
    // Heads up to version 1400 end before the four range words. These stay 0 here, and
    // FinalizeMeshGroups works them out from the bone maps for the groups of list 0.
    const std::uint32_t headBytes = version <= 1400 ? 20 : 36;
    std::uint32_t count = 0;
    if (!ReadU32(&count) || !Fits(count, headBytes)) return false;
    auto* table = UpArray<S_MESH_GROUP_TABLE>(1);
    S_MESH_GROUP* groups = UpArray<S_MESH_GROUP>(count);
    if (table == nullptr || (groups == nullptr && count != 0)) return false;
    std::uint32_t previousList = 0;
    for (std::uint32_t g = 0; g < count; ++g) {
        std::uint32_t head[9] = {};
        if (!Read(head, headBytes)) return false;
        S_MESH_GROUP& group = groups[g];
        group.skeletonIndex = head[0];
        group.list = head[1] & 0x7FFFFFFF;
        group.flag = head[1] & 0x80000000u;
        // Groups of one list are contiguous: list 0, then list 1.
        if (group.list > 1 || (g > 0 && group.list < previousList)) return false;
        // The first group of a list records where the list starts. The counters are never set to 0
        // here, so they rely on UpArray returning zeroed memory. FinalizeMeshGroups takes each
        // list as the run from listFirst with listCount groups.
        if (table->listCount[group.list]++ == 0) table->listFirst[group.list] = g;
        previousList = group.list;
        group.bindingCountA = head[3];
        group.bindingCountB = head[4];
        group.ownRangeStart = head[5];
        group.ownRangeSize = head[6];
        group.linkedRangeStart = head[7];
        group.linkedRangeSize = head[8];
        const std::uint64_t bindings = std::uint64_t{head[3]} + head[4];
        if (!Fits(bindings, 28)) return false;
        group.bindings = UpArray<S_MATERIAL_BINDING>(bindings);
        if (group.bindings == nullptr && bindings != 0) return false;
        for (std::uint64_t b = 0; b < bindings; ++b) {
            // The record is unpacked by offsets with memcpy, because a byte array has no alignment
            // for wider fields: the name at 0, kind at 16, two single bytes at 18 and 19, a word
            // at 20 and the submesh count at 24.
            std::uint8_t record[28];
            if (!Read(record, 28)) return false;
            char name[kShaderIdNameLength] = {};
            std::memcpy(name, record, 16);
            S_MATERIAL_BINDING& binding = group.bindings[b];
            binding.nameHash = callback_->HashName(name, kShaderIdNameLength);
            binding.shaderIndex = -1;
            std::memcpy(&binding.bindingKind, record + 16, 2);
            binding.bindingByte0 = record[18];
            // For a list 1 group the slot names the binding of the matching list 0 group whose
            // palette offset it takes over. Before version 4400 the file's byte is not used and
            // bindings pair up by position: binding 2 takes slot 2.
            binding.bindingSlot = version < 4400 && group.list == 1 ? static_cast<std::uint8_t>(b) : record[19];
            std::memcpy(&binding.bindingWord, record + 20, 2);
            std::memcpy(&binding.submeshCount, record + 24, 4);
            if (!Fits(binding.submeshCount, 4)) return false;
            binding.submeshes = static_cast<const std::uint32_t*>(ReadUp(4 * std::uint64_t{binding.submeshCount}));
            if (binding.submeshes == nullptr && binding.submeshCount != 0) return false;
            RegisterName(binding.nameHash, name);
        }
    }
    table->count = count;
    table->groups = groups;
    model_->meshGroups = table;
    return true;
}

// ---- after the whole file

bool CModelReader::CheckIndexes() const {
    const CModelData& m = *model_;
    // A missing table counts as empty, so any index into it fails.
    auto count = [](const auto* table) { return table != nullptr ? table->count : 0u; };
    if (m.vertexLayouts != nullptr) {
        for (std::uint32_t i = 0; i < m.vertexLayouts->count; ++i) {
            const S_MODEL_VERTEX_LAYOUT& l = m.vertexLayouts->records[i];
            for (std::uint32_t b = 0; b < l.bufferCount; ++b) {
                if (l.buffers[b] >= count(m.vertexBuffers)) return false;
            }
        }
    }
    if (m.boneMaps != nullptr) {
        for (std::uint32_t i = 0; i < m.boneMaps->count; ++i) {
            const S_MODEL_BONE_MAP& map = m.boneMaps->records[i];
            for (std::uint32_t e = 0; e < map.count; ++e) {
                const std::uint32_t bind = map.entries[e].inverseBind;
                // An index with bit 31 set belongs to the linked model, whose matrices are not at
                // hand here, so only the model's own indexes are tested.
                if ((bind & kLinkedBit) == 0 && bind >= count(m.inverseBindMatrices)) return false;
            }
        }
    }
    if (m.submeshes != nullptr) {
        for (std::uint32_t i = 0; i < m.submeshes->count; ++i) {
            const S_MODEL_SUBMESH& s = m.submeshes->records[i];
            if (s.vertexLayout >= count(m.vertexLayouts) || s.parameterSet >= count(m.shaderParamSets) ||
                s.material >= count(m.materials) || s.indexBuffer >= count(m.indexBuffers)) {
                return false;
            }
            if ((s.submeshFlags & kSubmeshNoPalette) == 0 && s.boneMap >= count(m.boneMaps)) return false;
            // Without kSubmeshOwnState the index refers to the linked model's render states and
            // cannot be tested against this model's table.
            if ((s.submeshFlags & kSubmeshOwnState) != 0 && s.meshState >= count(m.meshStates)) return false;
            const CDX9IndexStream* stream = m.indexBuffers->records[s.indexBuffer].stream;
            // Without a stream the index count is not known and the largest u32 stands in for it.
            // The sum below is made in 64 bits, so a start near the top of the range cannot wrap
            // past the test.
            const std::uint32_t indices = stream != nullptr ? stream->indexCount : UINT32_MAX;
            for (std::uint32_t d = 0; d < s.drawCallCount; ++d) {
                const S_MODEL_DRAW_CALL& call = s.drawCalls[d];
                if (call.primitiveType > 5 || std::uint64_t{call.startIndex} + call.indexCount > indices) return false;
            }
        }
    }
    if (m.meshGroups != nullptr) {
        for (std::uint32_t g = 0; g < m.meshGroups->count; ++g) {
            S_MESH_GROUP& group = m.meshGroups->groups[g];
            if (group.skeletonIndex >= skeletonCount_) return false;
            group.skeleton = skeletons_[group.skeletonIndex].head;
            group.transforms = skeletons_[group.skeletonIndex].bindPose;
            for (std::uint32_t b = 0; b < group.BindingCount(); ++b) {
                const S_MATERIAL_BINDING& binding = group.bindings[b];
                for (std::uint32_t k = 0; k < binding.submeshCount; ++k) {
                    if (binding.submeshes[k] >= count(m.submeshes)) return false;
                }
            }
        }
    }
    return true;
}

// Lays out the skinning palette of each mesh group. List 0 must be done first, since list 1 copies
// its sizes and offsets. Submesh numbers are used without a test here, so CheckIndexes must have
// passed before.
bool CModelReader::FinalizeMeshGroups(std::uint32_t version) {
    const S_MESH_GROUP_TABLE* table = model_->meshGroups;
    if (table == nullptr) return true;
    const bool early = version <= 1400;
    const auto* submeshes = model_->submeshes != nullptr ? model_->submeshes->records : nullptr;
    const auto* maps = model_->boneMaps != nullptr ? model_->boneMaps->records : nullptr;
    S_MESH_GROUP* list0 = table->groups + table->listFirst[0];
    for (std::uint32_t g = 0; g < table->listCount[0]; ++g) {
        S_MESH_GROUP& group = list0[g];
        std::uint32_t sum = 0;
        // Remembers only the bone map counted last. Maps 0, 1, 0 in a row therefore take space
        // three times, while 0, 0, 1 take it twice.
        std::uint32_t last = UINT32_MAX;
        std::uint32_t own[2] = {UINT32_MAX, 0};
        std::uint32_t linked[2] = {UINT32_MAX, 0};
        bool anyOwn = false;
        bool anyLinked = false;
        for (std::uint32_t b = 0; b < group.BindingCount(); ++b) {
            S_MATERIAL_BINDING& binding = group.bindings[b];
            binding.paletteOffset = sum;
            // In files after version 1400, bindings of kind 3 add nothing to the palette and keep
            // the running sum as their offset.
            if (!early && binding.bindingKind == 3) continue;
            for (std::uint32_t k = 0; k < binding.submeshCount; ++k) {
                const S_MODEL_SUBMESH& s = submeshes[binding.submeshes[k]];
                if (maps == nullptr || s.boneMap >= model_->boneMaps->count) continue;
                const S_MODEL_BONE_MAP& map = maps[s.boneMap];
                // A map that differs from the last one adds its entries. A binding that opens with
                // the last map steps back to that map's start. With maps of 10 and 20 entries,
                // binding 0 using map 0 gets offset 0. Binding 1 using maps 0 and 1 gets 10 - 10 =
                // 0 and raises the sum to 30. Binding 2 using map 1 gets 30 - 20 = 10, and the
                // palette size is 30.
                if (s.boneMap != last) {
                    sum += map.count;
                    last = s.boneMap;
                } else if (k == 0) {
                    binding.paletteOffset = sum - map.count;
                }
                if (!early) continue;
                for (std::uint32_t e = 0; e < map.count; ++e) {
                    const std::uint32_t bind = map.entries[e].inverseBind;
                    // Own and linked indexes are tracked apart, with bit 31 removed, as they count
                    // into different models' matrices.
                    std::uint32_t* range = (bind & kLinkedBit) != 0 ? linked : own;
                    ((bind & kLinkedBit) != 0 ? anyLinked : anyOwn) = true;
                    range[0] = std::min(range[0], bind & ~kLinkedBit);
                    range[1] = std::max(range[1], bind & ~kLinkedBit);
                }
            }
        }
        group.paletteSize = sum;
        if (early) {
            group.ownRangeStart = own[0];
            // The range runs from the smallest to the largest index, both included: 5, 9 and 7
            // give start 5 and size 5. Without the flag an empty range would come out as 0 -
            // 0xFFFFFFFF + 1 = 2. Its start stays at 0xFFFFFFFF, so the size must be looked at
            // first.
            group.ownRangeSize = anyOwn ? own[1] - own[0] + 1 : 0;
            group.linkedRangeStart = linked[0];
            group.linkedRangeSize = anyLinked ? linked[1] - linked[0] + 1 : 0;
        }
    }
    S_MESH_GROUP* list1 = table->groups + table->listFirst[1];
    for (std::uint32_t g = 0; g < table->listCount[1]; ++g) {
        // Group g of list 1 draws with the palette of group g of list 0, so a list 1 longer than
        // list 0 has no partner and fails the model.
        if (g >= table->listCount[0]) return false;
        S_MESH_GROUP& group = list1[g];
        group.paletteSize = list0[g].paletteSize;
        for (std::uint32_t b = 0; b < group.BindingCount(); ++b) {
            S_MATERIAL_BINDING& binding = group.bindings[b];
            // The slot may come straight from the file, so it is tested against the partner's
            // bindings before it is used as an index.
            if (binding.bindingSlot >= list0[g].BindingCount()) return false;
            binding.paletteOffset = list0[g].bindings[binding.bindingSlot].paletteOffset;
        }
    }
    return true;
}

}  // namespace vhgl

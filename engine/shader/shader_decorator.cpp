/*
 * Finds the creator for each accessory record, builds the accessories one after another in memory
 * the caller supplies, and walks the chain that results. Measuring comes first: its byte total
 * covers the file's own records, so measuring and building must skip the same records and round
 * sizes the same way. The later steps follow the next links from the head, so parameter nodes,
 * extra blocks and name lookups keep record order.
 */
#include "engine/shader/shader_decorator.h"

namespace vhgl {

namespace {

// Rounds up to a multiple of 16: 20 becomes 32 and 16 stays 16, so accessories start at 16-byte
// steps from the beginning of the memory.
std::uint32_t Rounded(std::uint32_t bytes) { return (bytes + 15u) & ~15u; }

}  // namespace

bool MeasureShaderAccessories(const CShaderFile& file, std::uint32_t* count, std::uint32_t* bytes) {
    std::uint32_t n = 0;
    std::uint32_t size = 0;
    for (std::uint32_t i = 0; i < file.AccessoryCount(); ++i) {
        const void* record = file.AccessoryRecord(i);
        const CShaderAccessoryCreator* creator = FindShaderAccessoryCreator(record);
        if (creator == nullptr) {
            if ((AccessoryRecordFlags(record) & kAccessoryRequired) != 0) return false;
            continue;
        }
        n += creator->GetParameterCount(record);
        size += Rounded(creator->GetSize(record));
    }
    *count = n;
    *bytes = size;
    return true;
}

// When a creator returns null, the accessories made before it stay linked from *head, so the
// caller can still destroy them. The extra records are not in MeasureShaderAccessories' totals.
bool CreateShaderAccessories(void* memory, const CShaderFile& file, std::uint32_t extraCount,
                             const void* const* extraRecords, CShaderAccessory** head) {
    *head = nullptr;
    CShaderAccessory* last = nullptr;
    auto* cursor = static_cast<std::uint8_t*>(memory);
    const std::uint32_t total = file.AccessoryCount() + extraCount;
    for (std::uint32_t i = 0; i < total; ++i) {
        const void* record = i < file.AccessoryCount() ? file.AccessoryRecord(i)
                                                      : extraRecords[i - file.AccessoryCount()];
        const CShaderAccessoryCreator* creator = FindShaderAccessoryCreator(record);
        if (creator == nullptr) continue;
        CShaderAccessory* accessory = creator->Create(cursor, record);
        if (accessory == nullptr) return false;
        accessory->next = nullptr;
        accessory->record = record;
        (last == nullptr ? *head : last->next) = accessory;
        last = accessory;
        cursor += Rounded(creator->GetSize(record));
    }
    return *head != nullptr;
}

void DestroyAccessoryChain(CShaderAccessory* head) {
    while (head != nullptr) {
        // The link has to be read before the destructor ends the object's life.
        CShaderAccessory* next = head->next;
        head->~CShaderAccessory();
        head = next;
    }
}

CShaderAccessory* FindShaderAccessory(CShaderAccessory* head, const char* name) {
    const std::uint32_t hash = HashAccessoryName(name);
    for (CShaderAccessory* a = head; a != nullptr; a = a->next) {
        if (a->IsNamed(name, hash)) return a;
    }
    return nullptr;
}

std::uint32_t CollectAccessoryResources(CShaderAccessory* head, S_SHADER_PARAMETER_BLOCK* list[4],
                                        IMemoryAllocator* allocator, bool* overflow) {
    std::uint32_t n = 0;
    if (overflow != nullptr) *overflow = false;
    for (CShaderAccessory* a = head; a != nullptr; a = a->next) {
        S_SHADER_PARAMETER_BLOCK* block = a->CreateExtraParameterBlock(allocator);
        if (block == nullptr) continue;
        if (n == 4) {
            // A fifth block has no slot: give it back rather than lose it.
            (void)ReleaseParameterBlock(block);
            if (overflow != nullptr) *overflow = true;
            break;
        }
        list[n++] = block;
    }
    return n;
}

const S_PARAMETER_RANGE* ApplyAccessoryChainSizes(CShaderAccessory* head, const S_PARAMETER_RANGE* node) {
    // The node returned by one accessory is the next one's previous, so an accessory that reserves
    // nothing passes it through unchanged.
    for (CShaderAccessory* a = head; a != nullptr; a = a->next) node = a->ReserveParameters(node);
    return node;
}

}  // namespace vhgl

/*
 * Reads little-endian accessory records and keeps a global list of creators that are matched to
 * those records by name. A record holds a name hash, flags, an option count, that many 8-byte
 * options (key hash, value) and then its name. Creators link themselves in on construction and out
 * on destruction, and the list stays sorted by ascending hash, which the lookup relies on. The
 * list takes no lock.
 */
#include "engine/shader/shader_accessory.h"

#include <cstring>

namespace vhgl {

namespace {

// Constant-initialised, so creators constructed during static initialisation already find an empty
// list here.
CShaderAccessoryCreator* g_creators = nullptr;
std::uint32_t g_registrations = 0;

std::uint32_t LoadLe32(const void* at) {
    const auto* p = static_cast<const std::uint8_t*>(at);
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

const std::uint8_t* Bytes(const void* record) { return static_cast<const std::uint8_t*>(record); }

}  // namespace

std::uint32_t AccessoryRecordHash(const void* record) { return record == nullptr ? 0 : LoadLe32(record); }

std::uint32_t AccessoryRecordFlags(const void* record) { return record == nullptr ? 0 : LoadLe32(Bytes(record) + 4); }

// The name follows the options: with 2 options it starts at byte 12 + 2 * 8 = 28.
const char* AccessoryRecordName(const void* record) {
    if (record == nullptr) return "";
    const std::uint32_t count = LoadLe32(Bytes(record) + 8);
    return reinterpret_cast<const char*>(Bytes(record) + 12 + std::size_t{count} * 8);
}

// Compares key hashes only, and the first match wins. A null value just tests for presence; on
// failure *value is left untouched.
bool FindAccessoryOption(const void* record, const char* key, std::int32_t* value) {
    if (record == nullptr) return false;
    const std::uint32_t hash = HashAccessoryName(key);
    const std::uint32_t count = LoadLe32(Bytes(record) + 8);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* option = Bytes(record) + 12 + std::size_t{i} * 8;
        if (LoadLe32(option) != hash) continue;
        if (value != nullptr) *value = static_cast<std::int32_t>(LoadLe32(option + 4));
        return true;
    }
    return false;
}

bool CShaderAccessory::IsNamed(const char* name, std::uint32_t hash) const {
    if (record == nullptr || name == nullptr || AccessoryRecordHash(record) != hash) return false;
    return std::strcmp(AccessoryRecordName(record), name) == 0;
}

CShaderAccessoryCreator::CShaderAccessoryCreator(const char* name)
    : hash_(HashAccessoryName(name)), name_(name == nullptr ? "" : name) {
    Enter();
}

void CShaderAccessoryCreator::Enter() {
    // Linking a creator twice could make the list point back into itself.
    for (const CShaderAccessoryCreator* c = g_creators; c != nullptr; c = c->next_) {
        if (c == this) return;
    }
    registration_ = ++g_registrations;
    CShaderAccessoryCreator* before = nullptr;
    // The strict comparison puts a newcomer ahead of equal hashes: adding 7 to 3, 7, 9 gives 3,
    // new 7, old 7, 9.
    for (CShaderAccessoryCreator* c = g_creators; c != nullptr && c->hash_ < hash_; c = c->next_) before = c;
    if (before != nullptr) {
        next_ = before->next_;
        before->next_ = this;
    } else {
        next_ = g_creators;
        g_creators = this;
    }
}

CShaderAccessoryCreator::~CShaderAccessoryCreator() {
    CShaderAccessoryCreator** link = &g_creators;
    while (*link != nullptr && *link != this) link = &(*link)->next_;
    // After a clear the walk ends at null and nothing is unlinked.
    if (*link == this) *link = next_;
}

const CShaderAccessoryCreator* FindShaderAccessoryCreator(const void* record) {
    if (record == nullptr) return nullptr;
    const std::uint32_t hash = AccessoryRecordHash(record);
    const char* name = AccessoryRecordName(record);
    for (const CShaderAccessoryCreator* c = g_creators; c != nullptr; c = c->Next()) {
        // Ascending order means no later creator can match.
        if (c->NameHash() > hash) return nullptr;
        if (c->NameHash() == hash && std::strcmp(c->Name(), name) == 0) return c;
    }
    return nullptr;
}

const CShaderAccessoryCreator* FirstShaderAccessoryCreator() { return g_creators; }

// Unlinks the creators without destroying them; the registration counter keeps its value.
void ClearShaderAccessoryCreators() {
    while (g_creators != nullptr) {
        CShaderAccessoryCreator* c = g_creators;
        g_creators = c->next_;
        c->next_ = nullptr;
    }
}

}  // namespace vhgl

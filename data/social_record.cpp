/*
 * Keeps officer membership as packed bits, one row of bytes per set, which the save body carries
 * as they stand.
 */
#include "data/social_record.h"

#include "app/archive.h"
#include "data/bushou.h"
#include "data/field_transfer.h"

RecordKind CSocialRecord::GetKind() const { return RecordKind::SocialRecord; }

bool CSocialRecord::IsValid() const { return true; }

void CSocialRecord::Clear() {
    if (id != 0) id = kNoId8;
    for (auto& set : bushouSet) set.fill(0);
}

// The sets go before the extra part, and that order is the save layout; the result is that of
// SerializeExtra alone.
bool CSocialRecord::Serialize(CArchive& archive) {
    for (auto& set : bushouSet) TransferFields(archive, set);
    return SerializeExtra(archive);
}

void CSocialRecord::MarkBushou(unsigned n) {
    if (n < CBushou::kCount) bushouSet[2][n / 8] = static_cast<std::uint8_t>(bushouSet[2][n / 8] | (1u << (n % 8)));
}

// Officer 1299 is bit 3 of byte 162, the last of the 163. The range tests come first, since a
// negative set would turn into a huge index.
bool CSocialRecord::HasBushou(int set, unsigned n) const {
    if (set < 0 || set > 2 || n >= CBushou::kCount) return false;
    return (bushouSet[static_cast<std::size_t>(set)][n / 8] & (1u << (n % 8))) != 0;
}

void CSocialRecord::SetBushou(int set, unsigned n) {
    if (set < 0 || set > 2 || n >= CBushou::kCount) return;
    auto& bits = bushouSet[static_cast<std::size_t>(set)];
    bits[n / 8] = static_cast<std::uint8_t>(bits[n / 8] | (1u << (n % 8)));
}

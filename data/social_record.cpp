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

bool CSocialRecord::Serialize(CArchive& archive) {
    for (auto& set : bushouSet) TransferFields(archive, set);
    return SerializeExtra(archive);
}

void CSocialRecord::MarkBushou(unsigned n) {
    if (n < CBushou::kCount) bushouSet[2][n / 8] = static_cast<std::uint8_t>(bushouSet[2][n / 8] | (1u << (n % 8)));
}

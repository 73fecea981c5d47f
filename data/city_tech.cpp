#include "data/city_tech.h"

RecordKind CCityTech::GetKind() const { return RecordKind::CityTech; }

bool CCityTech::IsValid() const { return id < kCount; }

void CCityTech::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CCityTech::Serialize(CArchive& archive) { return SerializeExtra(archive); }

/*
 * Fills technology records from scenario rows and stores the effect value as read, capping it only
 * when it is asked for.
 */
#include "data/city_tech.h"

#include <algorithm>

#include "app/archive.h"
#include "text/text_getters.h"

RecordKind CCityTech::GetKind() const { return RecordKind::CityTech; }

bool CCityTech::IsValid() const { return id < kCount && GetCityTechName(id)[0] != '\0'; }

void CCityTech::Clear() {
    // A valid id outlives the reset, so the reader below sets it first and then clears the rest.
    if (id >= kCount) id = kNoId8;
    effectKind = 0xFF;
    effectValue = 0;
}

bool CCityTech::Serialize(CArchive& archive) { return SerializeExtra(archive); }

int CCityTech::GetEffectValue() const { return std::min<int>(effectValue, kEffectValueMax); }

bool ReadCityTechScenarioRecord(CArchive& archive, int id, CCityTech& record) {
    record.id = static_cast<unsigned>(id) < CCityTech::kCount ? static_cast<std::uint8_t>(id) : kNoId8;
    record.Clear();
    // Kind, then value: this order matches the row's 3 bytes.
    archive.Transfer8(record.effectKind);
    archive.Transfer16(record.effectValue);
    const bool result = record.SerializeExtra(archive);
    return result && !archive.Failed();
}

// Ids read out of records, as every officer rule reads them: the stored value sign-extended and
// compared unsigned with its array's size, so that 0xFFFF, 0xFF and anything at or above the
// size read as none (-1). Two ids are compared only once both are read this way, so a none never
// equals a valid id. Beside them the lookups that turn a read id into its record (null for none).
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/game.h"

// An id of an array of `size` records: the id itself when below the size, else -1.
[[nodiscard]] inline constexpr int ReadRecordId(int stored, unsigned size) {
    return static_cast<unsigned>(stored) < size ? stored : -1;
}

// A 16-bit officer id as a record holds it (signed or unsigned field).
[[nodiscard]] inline constexpr int ReadBushouId(std::int16_t stored) { return ReadRecordId(stored, CBushou::kCount); }
[[nodiscard]] inline constexpr int ReadBushouId(std::uint16_t stored) {
    return ReadRecordId(static_cast<std::int16_t>(stored), CBushou::kCount);
}
// 8-bit city, force and corps ids inside records.
[[nodiscard]] inline constexpr int ReadCityId(std::uint8_t stored) {
    return ReadRecordId(static_cast<std::int8_t>(stored), CCity::kCount);
}
[[nodiscard]] inline constexpr int ReadForceId(std::uint8_t stored) {
    return ReadRecordId(static_cast<std::int8_t>(stored), CForce::kCount);
}
[[nodiscard]] inline constexpr int ReadGundanId(std::uint8_t stored) {
    return ReadRecordId(static_cast<std::int8_t>(stored), CGundan::kCount);
}
// Armies and units (0-999), scheduled actions (0-999).
[[nodiscard]] inline constexpr int ReadGunzeiId(std::int16_t stored) { return ReadRecordId(stored, CGunzei::kCount); }
[[nodiscard]] inline constexpr int ReadGunzeiId(std::uint16_t stored) {
    return ReadRecordId(static_cast<std::int16_t>(stored), CGunzei::kCount);
}

// The records behind ids; null for an id out of range. Defined here, as the chains below: the
// rules ask them in their scans over every officer or army, often several times a record, and a
// call out of line for each costs more than the look itself.
namespace record_ids_detail {
template <typename Array>
[[nodiscard]] inline auto* At(Array& records, int id) {
    return static_cast<unsigned>(id) < records.size() ? &records[static_cast<std::size_t>(id)] : nullptr;
}
}  // namespace record_ids_detail

[[nodiscard]] inline CBushou* FindBushou(int id) { return record_ids_detail::At(GetGameData().bushous, id); }
[[nodiscard]] inline CCity* FindCity(int id) { return record_ids_detail::At(GetGameData().cities, id); }
[[nodiscard]] inline CForce* FindForce(int id) { return record_ids_detail::At(GetGameData().forces, id); }
[[nodiscard]] inline CGundan* FindGundan(int id) { return record_ids_detail::At(GetGameData().gundans, id); }
[[nodiscard]] inline CGunzei* FindGunzei(int id) { return record_ids_detail::At(GetGameData().gunzeis, id); }
[[nodiscard]] inline CButai* FindButai(int id) { return record_ids_detail::At(GetGameData().butais, id); }

// The corps, force and home city of an officer through the chain: his corps is his `gundanId`,
// his force the corps' force, his home city his `cityId`. Null for a null officer or a broken
// link.
[[nodiscard]] inline CGundan* FindBushouGundan(const CBushou* officer) {
    return officer == nullptr ? nullptr : FindGundan(ReadGundanId(officer->gundanId));
}
[[nodiscard]] inline CForce* FindBushouForce(const CBushou* officer) {
    const CGundan* corps = FindBushouGundan(officer);
    return corps == nullptr ? nullptr : FindForce(ReadForceId(corps->forceId));
}
[[nodiscard]] inline CCity* FindBushouHomeCity(const CBushou* officer) {
    return officer == nullptr ? nullptr : FindCity(ReadCityId(officer->cityId));
}

// The officer's own id as the rules read it: -1 for null or an id of 1300 or more.
[[nodiscard]] inline int ReadOwnBushouId(const CBushou* officer) {
    return officer == nullptr ? -1 : ReadBushouId(officer->id);
}

// Ids read out of records, as every officer rule reads them: the stored value sign-extended and
// compared unsigned with its array's size, so that 0xFFFF, 0xFF and anything at or above the
// size read as none (-1). Two ids are compared only once both are read this way, so a none never
// equals a valid id. Beside them the lookups that turn a read id into its record (null for none).
#pragma once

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

// The records behind ids; null for an id out of range.
[[nodiscard]] CBushou* FindBushou(int id);
[[nodiscard]] CCity* FindCity(int id);
[[nodiscard]] CForce* FindForce(int id);
[[nodiscard]] CGundan* FindGundan(int id);
[[nodiscard]] CGunzei* FindGunzei(int id);
[[nodiscard]] CButai* FindButai(int id);

// The corps, force and home city of an officer through the chain: his corps is his `gundanId`,
// his force the corps' force, his home city his `cityId`. Null for a null officer or a broken
// link.
[[nodiscard]] CGundan* FindBushouGundan(const CBushou* officer);
[[nodiscard]] CForce* FindBushouForce(const CBushou* officer);
[[nodiscard]] CCity* FindBushouHomeCity(const CBushou* officer);

// The officer's own id as the rules read it: -1 for null or an id of 1300 or more.
[[nodiscard]] inline int ReadOwnBushouId(const CBushou* officer) {
    return officer == nullptr ? -1 : ReadBushouId(officer->id);
}

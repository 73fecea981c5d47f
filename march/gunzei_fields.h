// Where an army record keeps what the march reads and writes of it. The record's fields carry
// plain names of their own; these accessors give them their meaning for the march, in one place.
#pragma once

#include <cstdint>

#include "data/gunzei.h"

// Position (x, z) in world units and heading (x, z), a direction of length 32768 when set.
inline std::int32_t& GunzeiX(CGunzei& r) { return reinterpret_cast<std::int32_t&>(r.marchValue[0]); }
inline std::int32_t& GunzeiZ(CGunzei& r) { return reinterpret_cast<std::int32_t&>(r.marchValue[1]); }
inline std::int32_t& GunzeiHeadingX(CGunzei& r) { return reinterpret_cast<std::int32_t&>(r.marchValue[2]); }
inline std::int32_t& GunzeiHeadingZ(CGunzei& r) { return reinterpret_cast<std::int32_t&>(r.marchValue[3]); }
inline std::int32_t GunzeiX(const CGunzei& r) { return static_cast<std::int32_t>(r.marchValue[0]); }
inline std::int32_t GunzeiZ(const CGunzei& r) { return static_cast<std::int32_t>(r.marchValue[1]); }
inline std::int32_t GunzeiHeadingX(const CGunzei& r) { return static_cast<std::int32_t>(r.marchValue[2]); }
inline std::int32_t GunzeiHeadingZ(const CGunzei& r) { return static_cast<std::int32_t>(r.marchValue[3]); }
// The element index of the current node (signed 16-bit, -1 none).
inline std::uint16_t& GunzeiCurrentNode(CGunzei& r) { return r.marchWordA; }
inline std::int16_t GunzeiCurrentNode(const CGunzei& r) { return static_cast<std::int16_t>(r.marchWordA); }
// The id of the last node passed (0xFFFF none).
inline std::uint16_t& GunzeiLastNode(CGunzei& r) { return r.marchWordB; }
// The target army id (signed 16-bit, -1 none) and the target place or node index (0xFFFF none).
inline std::uint16_t& GunzeiTargetArmy(CGunzei& r) { return r.placeWordA; }
inline std::uint16_t& GunzeiTargetPlace(CGunzei& r) { return r.placeIndex; }
inline std::int16_t GunzeiTargetArmy(const CGunzei& r) { return static_cast<std::int16_t>(r.placeWordA); }
inline std::uint16_t GunzeiTargetPlace(const CGunzei& r) { return r.placeIndex; }
// The gathering node id (none from 2500 up).
inline std::uint16_t& GunzeiGatheringNode(CGunzei& r) { return r.placeWordB; }
inline std::uint16_t GunzeiGatheringNode(const CGunzei& r) { return r.placeWordB; }
// The target-class byte (0-4, 0xFF none) and the route option byte handed to the path finder.
inline std::uint8_t& GunzeiTargetClass(CGunzei& r) { return r.marchCodeB; }
inline std::uint8_t& GunzeiRouteOption(CGunzei& r) { return r.flagA; }
inline std::uint8_t GunzeiRouteOption(const CGunzei& r) { return r.flagA; }
// The route-restriction list (targets the path finder keeps out of the route).
inline TargetRefList& GunzeiRestrictions(CGunzei& r) { return r.targets; }

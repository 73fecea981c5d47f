// Putting armies on the strategic map and taking them off: the armies-in-play list and the
// sixty per-force lists the hourly update walks, an army's registrations on its road link and
// at its halt node, the launches, the entry into a place and the removal, the set-up and
// tear-down of the whole march with the stage, and the meeting tests of the move.
#pragma once

#include <cstdint>
#include <vector>

#include "march/target_ref.h"

class CGunzei;
class CGunzeiFunc;
class CNode;
class CPlaceFunc;
class CRouteData;
class CTargetFunc;
struct SIntVector;

// The armies in play, in launch order; the armies of one force (0-59, travelling parties
// never); the places in use.
[[nodiscard]] std::vector<CGunzeiFunc*>& GunzeiInPlay();
[[nodiscard]] std::vector<CGunzeiFunc*>& ForceGunzeiList(int forceId);
[[nodiscard]] std::vector<CPlaceFunc*>& ActivePlaces();

void RegisterGunzeiInPlay(CGunzeiFunc* army);
void UnregisterGunzeiFromPlay(CGunzeiFunc* army);
void SetGunzeiRoadLink(CGunzeiFunc* army, CRouteData* link);
void LeaveGunzeiRoadLink(CGunzeiFunc* army);
void RegisterGunzeiHalt(CGunzeiFunc* army);
void SetGunzeiHaltNode(CGunzeiFunc* army, CNode* node);
void ClearGunzeiHalt(CGunzeiFunc* army);

CGunzeiFunc* LaunchGunzei(CGunzei* record, std::int32_t x, std::int32_t z);
CGunzeiFunc* LaunchGunzeiToward(CGunzei* record, std::int32_t x, std::int32_t z, const STargetRef& target);
CGunzeiFunc* LaunchGunzeiAtNode(CGunzei* record, std::uint32_t element, const STargetRef& target);
void GunzeiEnterPlace(CGunzeiFunc* army, CPlaceFunc* place);
void RemoveGunzeiFromMap(CGunzeiFunc* army);

// Run by the stage's object set-up once the stage and its node file are in place.
void SetUpMarchOnStage();
void TearDownMarchOnStage();

[[nodiscard]] bool IsWithinContactRange(std::int32_t qx, std::int32_t qz, std::int32_t r1, const CGunzeiFunc* b, std::int32_t r2);
[[nodiscard]] bool CanGunzeiMeet(const CGunzeiFunc* a, const CGunzeiFunc* b, const SIntVector* point, bool* out);
[[nodiscard]] std::int64_t GetGunzeiRemainingPathLength(const CGunzeiFunc* army);

// The values the set-up keeps for the map and the rules: 4800, its square, the square of the
// longest route of the graph.
struct SMarchDistances {
    std::int64_t near = 0;
    std::int64_t nearSquared = 0;
    std::int64_t longestRouteSquared = 0;
};
[[nodiscard]] const SMarchDistances& GetMarchDistances();
// The game's follow-camera byte (set when a player-side army sets out).
[[nodiscard]] std::uint8_t& FollowCameraByte();

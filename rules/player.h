// The player's officer and his force, corps and home city: the one way the rules, commands and
// windows ask for them. Every getter gives -1 or null when there is no player officer or the
// value it reads is out of its range.
#pragma once

class CBushou;
class CCity;
class CForce;
class CGundan;

[[nodiscard]] CBushou* GetPlayerBushou();
// 0-1299; -1 when there is none (an id of 1300 or more counts as none).
[[nodiscard]] int GetPlayerBushouId();
[[nodiscard]] bool HasPlayerBushou();
// The force of his corps, 0-59.
[[nodiscard]] int GetPlayerForceId();
[[nodiscard]] CForce* GetPlayerForce();
// His corps, 0-119.
[[nodiscard]] int GetPlayerGundanId();
[[nodiscard]] CGundan* GetPlayerGundan();
// His home city, 0-59.
[[nodiscard]] int GetPlayerCityId();
[[nodiscard]] CCity* GetPlayerCity();

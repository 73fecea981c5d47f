#include "command/provisional_player_privilege.h"

#include <cstdint>

namespace {
std::uint8_t g_privilege = 0;
}  // namespace

int GetPlayerPrivilege() { return g_privilege; }
void SetPlayerPrivilege(int value) { g_privilege = static_cast<std::uint8_t>(value); }
void ClearPlayerPrivilege() { g_privilege = 0; }

/*
 * Keeps the player's values in file-level variables, one copy for the whole program, behind plain
 * getters and setters. The two day setters share one rule: a day above 65535 leaves the old value,
 * and a negative day stores 0.
 */
#include "command/provisional_player_privilege.h"

#include <cstdint>

namespace {
std::uint8_t g_privilege = 0;
std::uint16_t g_consultationWait = 0;
int g_inCharge = -1;
int g_pendingMove = -1;
std::uint16_t g_sortiePause = 0;
}  // namespace

int GetPlayerPrivilege() { return g_privilege; }
void SetPlayerPrivilege(int value) { g_privilege = static_cast<std::uint8_t>(value); }
void ClearPlayerPrivilege() { g_privilege = 0; }

int GetPlayerConsultationWaitDay() { return g_consultationWait; }
void SetPlayerConsultationWaitDay(int day) {
    // Tested before the cast, which would otherwise wrap 65536 to 0 and lose the stored day.
    if (day > 65535) return;
    g_consultationWait = static_cast<std::uint16_t>(day < 0 ? 0 : day);
}

int GetPlayerOfficerInCharge() { return g_inCharge; }
void SetPlayerOfficerInCharge(int officerId) { g_inCharge = officerId; }
int GetPlayerPendingMove() { return g_pendingMove; }
void SetPlayerPendingMove(int cityId) { g_pendingMove = cityId; }
int GetPlayerSortiePauseDay() { return g_sortiePause; }
void SetPlayerSortiePauseDay(int day) {
    if (day > 65535) return;
    g_sortiePause = static_cast<std::uint16_t>(day < 0 ? 0 : day);
}

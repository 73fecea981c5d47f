#include "rules/provisional_officer_life.h"

#include "data/game.h"

namespace {

void Record(const std::string& line) { GetProvisionalOfficerLifeLog().push_back(line); }
std::string Num(int value) { return std::to_string(value); }

}  // namespace

std::vector<std::string>& GetProvisionalOfficerLifeLog() {
    static std::vector<std::string> log;
    return log;
}

void DestroyForceById(int forceId, int corpsId) { Record("DestroyForce " + Num(forceId) + " " + Num(corpsId)); }

void SucceedForceRuler(int forceId, int deadRulerId, int successorId, bool notice) {
    Record("SucceedForceRuler " + Num(forceId) + " " + Num(deadRulerId) + " " + Num(successorId) + " " + Num(notice));
}

void SucceedPlayerBushou(bool flag) { Record("SucceedPlayer " + Num(flag)); }

void ConcludeCoalitionVictory(int killerId) { Record("CoalitionVictory " + Num(killerId)); }

void DissolveCoalition(bool notice) {
    GameStateBlock& state = GetGameData().state;
    state.coalitionTargetForce = kNoId8;
    state.coalitionLeaderForce = kNoId8;
    Record("DissolveCoalition " + Num(notice));
}

void PlayPlayerStatusScene(int cityId) { Record("StatusScene " + Num(cityId)); }

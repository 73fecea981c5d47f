#include "rules/provisional_officer_life.h"

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/record_ids.h"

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
    // The dead ruler gives up the force; his post byte falls to the next head post he holds
    // (corps leader, governor), which his own post change then gives up.
    CForce* force = FindForce(forceId);
    CBushou* dead = FindBushou(deadRulerId);
    if (force != nullptr && dead != nullptr && ReadBushouId(force->rulerId) == deadRulerId) {
        force->rulerId = kNoId16;
        const CGundan* corps = FindBushouGundan(dead);
        const CCity* home = FindBushouHomeCity(dead);
        if (corps != nullptr && ReadBushouId(corps->leaderId) == deadRulerId) {
            dead->post = kPostGundanLeader;
        } else if (home != nullptr && ReadBushouId(home->taishuId) == deadRulerId) {
            dead->post = kPostTaishu;
        } else {
            dead->post = kPostServing;
        }
    }
    Record("SucceedForceRuler " + Num(forceId) + " " + Num(deadRulerId) + " " + Num(successorId) + " " + Num(notice));
}

void NotifyBushouOfPlayerDeed(const std::vector<int>& officers, int type, int domain) {
    std::string line = "PlayerDeed " + Num(type) + " " + Num(domain);
    for (const int id : officers) line += " " + Num(id);
    Record(line);
}


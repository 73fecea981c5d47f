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

void ReleaseForceRuler(int forceId) {
    CForce* force = FindForce(forceId);
    if (CBushou* ruler = force != nullptr ? FindBushou(ReadBushouId(force->rulerId)) : nullptr) {
        force->rulerId = kNoId16;
        const CGundan* corps = FindBushouGundan(ruler);
        const CCity* home = FindBushouHomeCity(ruler);
        const int id = ReadOwnBushouId(ruler);
        if (corps != nullptr && ReadBushouId(corps->leaderId) == id) {
            ruler->post = kPostGundanLeader;
        } else if (home != nullptr && ReadBushouId(home->taishuId) == id) {
            ruler->post = kPostTaishu;
        } else {
            ruler->post = kPostServing;
        }
    }
}

void NotifyBushouOfPlayerDeed(const std::vector<int>& officers, int type, int domain) {
    std::string line = "PlayerDeed " + Num(type) + " " + Num(domain);
    for (const int id : officers) line += " " + Num(id);
    Record(line);
}


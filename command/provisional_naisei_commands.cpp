#include "command/provisional_naisei_commands.h"

#include <string>

#include "app/call_log.h"
#include "rules/candidate_lists.h"

namespace {

bool g_exchangePending = false;

void Record(const char* driver, const CCmdNaiseiParam& p) {
    std::string line = driver;
    line += ' ' + std::to_string(p.actor) + ' ' + std::to_string(p.city) + ' ' + std::to_string(p.assigned);
    if (p.troopKind >= 0) line += ' ' + std::to_string(p.troopKind);
    RecordCall(line);
}

}  // namespace

void CCmdNaiseiParam::Refresh() { ListEligibleBushouInCity(actor, eligible, city, troopKind >= 0 ? 1 : 0, false); }

void CCmdKunrenExec::Run(const CCmdKunrenParam& param) { Record("CCmdKunrenExec::Run", param); }

bool IsVisitExchangePending() { return g_exchangePending; }
void SetVisitExchangePending(bool pending) { g_exchangePending = pending; }

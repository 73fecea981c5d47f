/*
 * Keeps one function-local log, built on first use, and appends a line per notified deed; callers
 * read or clear it through the returned reference.
 */
#include "rules/provisional_officer_life.h"

std::vector<std::string>& GetProvisionalOfficerLifeLog() {
    static std::vector<std::string> log;
    return log;
}

void NotifyBushouOfPlayerDeed(const std::vector<int>& officers, int type, int domain) {
    std::string line = "PlayerDeed " + std::to_string(type) + " " + std::to_string(domain);
    for (const int id : officers) line += " " + std::to_string(id);
    GetProvisionalOfficerLifeLog().push_back(line);
}

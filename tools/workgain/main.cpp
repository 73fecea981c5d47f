// zorel_workgain: prints what an officer would gain from the five city works in a city of a new
// game of the demo scenario, with the terms of each gain, the officers who may assist him there
// and the officers he may employ there for domestic and for military development.
//
//   zorel_workgain [--data <folder>] <officer id> <city id>
//
// The data folder holds "DATA0.ZRL" and "DATA1.ZRL" (by default the folder of this program, else the
// installed data folder).
// Names are shown as UTF-8.
//
// Exit status: 0 when printed, 1 when the data cannot be read, 2 for a command line that cannot
// be used or an officer or city that is not in the scenario.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/data_folder.h"
#include "app/game_heap.h"
#include "data/game.h"
#include "platform/codepage.h"
#include "rules/bushou_identity.h"
#include "rules/candidate_lists.h"
#include "rules/city_economy.h"
#include "rules/game_start.h"
#include "rules/naisei_gain.h"
#include "rules/naisei_help.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tools/tool_startup.h"

namespace {

// The plans and houses every officer may use: the default plan of each work and the house that
// stands in every city.
constexpr int kDefaultPlan[] = {0, 5, 10, 15, 19};
constexpr int kDefaultHouse[] = {0, 7, 14, -1, 21};
constexpr const char* kWorkNames[] = {"market", "farmland", "scholar", "patrol", "barracks"};

int Usage() {
    std::fprintf(stderr, "usage: zorel_workgain [--data <folder>] <officer id> <city id>\n");
    return 2;
}

bool ParseId(const char* text, int limit, int* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || v < 0 || v >= limit) return false;
    *out = static_cast<int>(v);
    return true;
}

std::string Name(const CBushou* officer) { return platform::Cp950ToUtf8(officer->GetFullName()); }

void PrintOfficers(const char* label, const std::vector<CBushou*>& officers) {
    std::printf("%s:", label);
    if (officers.empty()) std::printf(" none");
    for (const CBushou* o : officers) std::printf(" %d %s", static_cast<int>(o->id), Name(o).c_str());
    std::printf("\n");
}

void PrintGains(int officer, int city) {
    for (int kind = kWorkMarket; kind <= kWorkScholar; ++kind) {
        SNaiseiCandidate c;
        c.actor = officer;
        c.workKind = kind;
        c.ability = 3;
        c.plan = kDefaultPlan[kind];
        c.planChosen = true;
        c.city = city;
        c.capped = true;
        c.house = kDefaultHouse[kind];
        c.scope = 2;
        const int base = ComputeNaiseiCandidateGain(c);
        c.scope = 1;
        const int withPlanAndHouse = ComputeNaiseiCandidateGain(c);
        c.scope = 0;
        const int total = ComputeNaiseiCandidateGain(c);
        std::printf("%-8s gain %d: base %d (points %d at rate %d), plan %d and house %d add %d, the rest %d; "
                    "letter reward %d\n",
                    kWorkNames[kind], total, base, GetNaiseiBasePoints(officer, 3), GetCityHaneiGainRateById(city),
                    kDefaultPlan[kind], kDefaultHouse[kind], withPlanAndHouse - base, ComputeNaiseiBonusPart(c),
                    GetNaiseiNinmujouReward(c));
    }
    std::printf("%-8s gain %d: plan %d, no house, capped by public support\n", kWorkNames[kWorkPatrol],
                ComputeJunsatsuGain(officer, kDefaultPlan[kWorkPatrol], -1, city, -1, true), kDefaultPlan[kWorkPatrol]);
    for (int troop = 0; troop < 3; ++troop) {
        SHeishaCandidate h;
        h.actor = officer;
        h.troopKind = troop;
        h.plan = kDefaultPlan[kWorkBarracks];
        h.planChosen = true;
        h.house = kDefaultHouse[kWorkBarracks];
        h.city = city;
        h.capped = true;
        std::printf("%-8s gain %d for troop kind %d (training rate %d), letter reward %d\n", kWorkNames[kWorkBarracks],
                    ComputeHeishaGain(h), troop, GetCityJukurenGainRateById(city, troop), GetHeishaNinmujouReward(h));
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = DefaultDataFolder();
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) {
        folder = argv[i + 1];
        i += 2;
    }
    int officer = -1;
    int city = -1;
    if (argc - i != 2 || !ParseId(argv[i], CBushou::kCount, &officer) || !ParseId(argv[i + 1], CCity::kCount, &city))
        return Usage();

    tools::ToolMemory memory;
    if (!memory.Reserve()) {
        std::fprintf(stderr, "zorel_workgain: no memory\n");
        return 1;
    }
    SetDataArchiveFolder(folder);
    if (!InitDataArchive() || !LoadTextTables() || !LoadMessageSet() || !StartNewGame(0)) {
        std::fprintf(stderr, "zorel_workgain: cannot start the demo scenario from %s\n", folder.c_str());
        return 1;
    }
    const CBushou* o = FindBushou(officer);
    const CCity* c = FindCity(city);
    if (o == nullptr || !o->IsValid() || c == nullptr) {
        std::fprintf(stderr, "zorel_workgain: officer %d or city %d is not in the scenario\n", officer, city);
        return 2;
    }
    std::printf("officer %d %s, post %d, in city %d %s\n", officer, Name(o).c_str(), ReadBushouPost(o), city,
                platform::Cp950ToUtf8(c->GetName()).c_str());
    PrintGains(officer, city);
    std::vector<CBushou*> list;
    std::vector<CBushou*> actors = {FindBushou(officer)};
    ListNaiseiHelperCandidates(list, actors, city);
    PrintOfficers("assistants", list);
    ListEligibleBushouInCity(officer, list, city, 0, true);
    PrintOfficers("employs for domestic works", list);
    ListEligibleBushouInCity(officer, list, city, 1, true);
    PrintOfficers("employs for military works", list);
    ReleaseMessageSet();
    ReleaseTextTables();
    ShutdownDataArchive();
    GetGameHeap().Detach();
    memory.Release();
    return 0;
}

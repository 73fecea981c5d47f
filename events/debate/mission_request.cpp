// The mission debate's request from the map screen's negotiation request.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "data/game.h"
#include "data/ninmujou.h"
#include "events/match/match_entry.h"
#include "rules/record_ids.h"
#include "screens/koushou_request.h"

namespace {

// What the request points at, kept for the mission debate.
struct SMissionRequestStore {
    // Owns the characters missionText points at. The store is shared by all mission requests, so a
    // later InitMission replaces what an earlier request still points to.
    std::string caption;
    std::vector<CBushou*> joining;
    std::vector<CBushou*> supporters;
};

SMissionRequestStore& MissionRequestStore() {
    static SMissionRequestStore store;
    return store;
}

constexpr std::size_t kMissionRequestAttendants = 6;

}  // namespace

// Copies the seats and values into the request, but the caption and officer lists go into the
// static store, and the request keeps only pointers to them.
void DebateRequest::InitMission(const SKoushouRequest& request) {
    Init(-1, -1, 0, request.mode == 2 ? 1 : 0, 0);
    SMissionRequestStore& store = MissionRequestStore();
    parties[0] = request.ruler;
    parties[1] = request.representative;
    parties[2] = request.envoy;
    // A negative count seats nobody and one above six seats six; three participants fill parties 3
    // to 5.
    const std::size_t seated = static_cast<std::size_t>(std::clamp(request.participantCount, 0, static_cast<int>(kMissionRequestAttendants)));
    for (std::size_t i = 0; i < seated; ++i) parties[3 + i] = request.participants[i];
    missionValues = {request.player, request.envoyRuler};
    // The range test must come before indexing, as the letter number may be negative. A letter
    // that is out of range or not valid leaves a null pointer and kind -1.
    letter = request.letter >= 0 && request.letter < CNinmujou::kCount
                 ? &GetGameData().ninmujous[static_cast<std::size_t>(request.letter)]
                 : nullptr;
    if (letter != nullptr && !letter->IsValid()) letter = nullptr;
    missionKind = letter != nullptr ? letter->letterKind : -1;
    store.caption = request.proposal;
    missionText = store.caption.c_str();
    store.joining.clear();
    store.supporters.clear();
    for (const int id : request.contacts) {
        CBushou* b = FindBushou(id);
        if (b == nullptr) continue;
        store.joining.push_back(b);
        // Those at the table take the floor.
        if (std::find(parties.begin(), parties.end(), id) != parties.end()) store.supporters.push_back(b);
    }
    joining = &store.joining;
    supporters = &store.supporters;
    missionDebate = 1;
}

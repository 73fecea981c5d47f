// The negotiation request of the map screen.
#include "screens/koushou_request.h"

#include <algorithm>

// Contacts and companions are copied into the record, so the request does not depend on the
// caller's lists afterwards.
void SetupKoushouRequest(SKoushouRequest* request, int ruler, int representative, int envoy,
                         const int* participants, int count, int player, int envoyRuler, int letter,
                         const char* proposal, int mode, const std::vector<int>& contacts,
                         const std::vector<int>& companions) {
    if (request == nullptr) return;
    *request = SKoushouRequest{};
    request->ruler = ruler;
    request->representative = representative;
    request->envoy = envoy;
    // Both ends are bounded here: a count of 8 takes the first six ids, and a negative one takes
    // none.
    const int taken = std::clamp(count, 0, static_cast<int>(request->participants.size()));
    for (int i = 0; i < taken && participants != nullptr; ++i)
        request->participants[static_cast<std::size_t>(i)] = participants[i];
    request->participantCount = taken;
    request->player = player;
    request->envoyRuler = envoyRuler;
    request->letter = letter;
    // A std::string must not be built from a null pointer, so a missing proposal becomes an empty
    // text.
    request->proposal = proposal != nullptr ? proposal : "";
    request->mode = mode;
    request->contacts = contacts;
    request->companions = companions;
}

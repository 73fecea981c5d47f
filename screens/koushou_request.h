// The negotiation request that the strategic-map screen fills for the debate scene of a diplomacy
// mission: a plain record of who sits at the table and what is proposed.
#pragma once

#include <array>
#include <string>
#include <vector>

struct SKoushouRequest {
    int ruler = -1;           // the target force's ruler, the host of the hall
    int representative = -1;  // -1 none
    int envoy = -1;
    std::array<int, 6> participants{-1, -1, -1, -1, -1, -1};
    int participantCount = 0;
    int player = -1;
    int envoyRuler = -1;      // ruler of the envoy's force
    int letter = -1;
    std::string proposal;     // at most 63 bytes
    int mode = 0;             // 0 the ruler is in a city, 2 with his army in the field
    std::vector<int> contacts;
    std::vector<int> companions;
};

// Fills the request; participant ids past count are left -1 (at most six are taken).
void SetupKoushouRequest(SKoushouRequest* request, int ruler, int representative, int envoy,
                         const int* participants, int count, int player, int envoyRuler, int letter,
                         const char* proposal, int mode, const std::vector<int>& contacts,
                         const std::vector<int>& companions);

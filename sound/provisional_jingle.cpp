/*
 * Turns the play, stop, end and volume calls into text lines in one shared list; the queries
 * answer -1 and the clearing call does nothing.
 */
#include "sound/provisional_jingle.h"

#include <cstdio>

std::vector<std::string>& GetProvisionalJingleLog() {
    // Built on the first call and returned by reference, so callers can empty it.
    static std::vector<std::string> log;
    return log;
}

void PlayJingle(int jingle) { GetProvisionalJingleLog().push_back("Jingle " + std::to_string(jingle)); }
void StopJingle() { GetProvisionalJingleLog().emplace_back("StopJingle"); }
void EndJingle() { GetProvisionalJingleLog().emplace_back("EndJingle"); }
int GetJingleSavedTrack() { return -1; }
void ClearJingleSavedTrack() {}
int GetCurrentBgmTrack() { return -1; }

void SetBgmVolume(float volume, int fadeMs) {
    char line[48];
    std::snprintf(line, sizeof line, "BgmVolume %.1f %d", static_cast<double>(volume), fadeMs);
    GetProvisionalJingleLog().emplace_back(line);
}

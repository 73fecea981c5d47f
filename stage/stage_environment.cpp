/*
 * Holds the single lighting environment, built on first use with its sun sets and fog records at
 * their defaults.
 */
#include "stage/stage_environment.h"

#include <memory>

CStageEnvironment::CStageEnvironment() {
    // Neither record type has member initialisers, so these loops give the arrays their first
    // defined values.
    for (SStageSunParams& set : sun) InitStageEnvironmentSet(set);
    for (auto& season : localFog) {
        for (SStageLocalFog& record : season) ClearStageEnvironmentRecord(record);
    }
}

namespace {

std::unique_ptr<CStageEnvironment>& EnvironmentHolder() {
    static std::unique_ptr<CStageEnvironment> environment;
    return environment;
}

}  // namespace

CStageEnvironment& GetStageEnvironment() {
    std::unique_ptr<CStageEnvironment>& environment = EnvironmentHolder();
    if (environment == nullptr) environment = std::make_unique<CStageEnvironment>();
    return *environment;
}

// Destroys the object, so references taken earlier dangle; the next GetStageEnvironment call
// builds a new one.
void ResetStageEnvironment() { EnvironmentHolder().reset(); }

void InitStageEnvironmentSet(SStageSunParams& set) {
    set = SStageSunParams{{{2.9f, 2.6f, 2.1f, 1.0f}, {3.2f, 2.6f, 2.1f, 1.0f}, {1.5f, 1.5f, 1.3f, 1.0f}}, {2.0f, 12.0f, 35.0f}, 10.0f, {0, 0, 1}, {0, 1, 1}, {0, 0}};
}

void ClearStageEnvironmentRecord(SStageLocalFog& record) { record = SStageLocalFog{}; }

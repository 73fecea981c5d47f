// The computer forces: each hour they take a budget of decision steps over the forces in turn,
// resumable where the last hour stopped.
#pragma once

class CForceAi {
public:
    // Every third day: the list of forces that the steps walk.
    void BuildForceOrder();
    // At most `budget` decision steps, resuming where the last call stopped.
    void StepForces(int budget = 100);
    // Hour 23: the forces' end-of-day pass and the councils.
    void RunForceEndOfDayPass();
    void RunCouncilPass();
    // One decision handler (0-27) at once for the force (0-59), when it has a ruler, keeping the
    // walk in progress. Provisional: the handlers are not built, so the call is only recorded as
    // "RunHandler <force> <handler> <value>".
    void RunHandler(int forceId, int handler, int value);
    // Every handler of the force once, at once. Provisional: recorded as "RunForce <force> <value>".
    void RunForce(int forceId, int value);
};

// Built on first use.
[[nodiscard]] CForceAi& GetForceAi();

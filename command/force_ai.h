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
};

// Built on first use.
[[nodiscard]] CForceAi& GetForceAi();

/*
 * Appends the view to a single static list, in call order, and never waits for input.
 */
#include "dialogs/provisional_council_dialogs.h"

std::vector<CouncilObjectiveView>& GetCouncilObjectiveDialogLog() {
    static std::vector<CouncilObjectiveView> log;
    return log;
}

void RunCouncilObjectiveDialog(const CouncilObjectiveView& view) { GetCouncilObjectiveDialogLog().push_back(view); }

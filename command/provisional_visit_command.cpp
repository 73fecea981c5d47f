// Provisional visit command, recorded.
#include "command/provisional_visit_command.h"

// Repeated visits to one officer add repeated entries, in call order.
void RunHoumonCommand(int visitedId) { GetProvisionalHoumonCalls().push_back(visitedId); }

std::vector<int>& GetProvisionalHoumonCalls() {
    static std::vector<int> calls;
    return calls;
}

// Scripted answers for the army commands' troop-type and unit lists in tests that do not click
// through the windows: while a ScopedArmyChoiceScript lives, the next troop-type run answers with
// the scripted type (a type the list does not offer counts as closed) and the next unit run ticks
// the scripted rows (indexes into its units, at most its limit); unscripted runs close. Each run
// is noted in the call log ("HeikaList <kind> <count>", "ButaiList <caption> <count> <limit>").
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "lists/army_choice_lists.h"

namespace zorel::test {

struct ArmyChoiceScript {
    int heikaAnswer = kHeikaListClosed;
    std::vector<int> butaiRows;
    int lastLimit = 0;
};

inline ArmyChoiceScript& GetArmyChoiceScript() {
    static ArmyChoiceScript script;
    return script;
}

inline int AnswerScriptedHeikaChoice(EHeikaListKind kind, const std::vector<int>& types) {
    RecordCall("HeikaList " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(types.size()));
    const int answer = std::exchange(GetArmyChoiceScript().heikaAnswer, kHeikaListClosed);
    if (answer == kHeikaListNoneMarked) return answer;
    return std::find(types.begin(), types.end(), answer) != types.end() ? answer : kHeikaListClosed;
}

inline std::vector<int> AnswerScriptedButaiMarks(int captionId, const std::vector<int>& units, int limit) {
    RecordCall("ButaiList " + std::to_string(captionId) + " " + std::to_string(units.size()) + " " +
               std::to_string(limit));
    ArmyChoiceScript& script = GetArmyChoiceScript();
    script.lastLimit = limit;
    std::vector<int> marked;
    for (const int row : std::exchange(script.butaiRows, {})) {
        if (row < 0 || static_cast<std::size_t>(row) >= units.size()) continue;
        if (limit > 0 && static_cast<int>(marked.size()) >= limit) break;
        const int unit = units[static_cast<std::size_t>(row)];
        if (std::find(marked.begin(), marked.end(), unit) == marked.end()) marked.push_back(unit);
    }
    return marked;
}

class ScopedArmyChoiceScript {
public:
    ScopedArmyChoiceScript() : saved_(GetArmyChoiceListDouble()) {
        GetArmyChoiceScript() = ArmyChoiceScript{};
        InstallArmyChoiceListDouble({&AnswerScriptedHeikaChoice, &AnswerScriptedButaiMarks});
    }
    ~ScopedArmyChoiceScript() {
        InstallArmyChoiceListDouble(saved_);
        GetArmyChoiceScript() = ArmyChoiceScript{};
    }
    ScopedArmyChoiceScript(const ScopedArmyChoiceScript&) = delete;
    ScopedArmyChoiceScript& operator=(const ScopedArmyChoiceScript&) = delete;

    static void Heika(int answer) { GetArmyChoiceScript().heikaAnswer = answer; }
    static void Butai(std::vector<int> rows) { GetArmyChoiceScript().butaiRows = std::move(rows); }
    [[nodiscard]] static int LastLimit() { return GetArmyChoiceScript().lastLimit; }

private:
    SArmyChoiceListDouble saved_;
};

}  // namespace zorel::test

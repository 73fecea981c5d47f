// Independence: the player's officer, serving a force away from its capital, breaks away with
// the cities his post gives him and founds a force of his own. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

class CBushou;
class CCity;

class CCmdDokuritsuExec {
public:
    void Init(int actorId);
    void Reset();
    // The cities his post gives him: all of the force's for a force key retainer, the corps'
    // for its leader or key retainers, else his home city alone.
    void ListCities();
    void CopyFrom(const CCmdDokuritsuExec& other);
    // The player's officer is told who would follow and asked; a computer-run actor goes ahead.
    [[nodiscard]] bool Run();
    bool Apply();
    // Reason: the refusal's text (12528 locked, 12529 living in the capital).
    [[nodiscard]] static bool CanExecute(char* reason, std::size_t size);

    int actor = -1;
    std::vector<CCity*> cities;
    std::vector<CBushou*> followers;
    std::vector<CBushou*> others;
    int mode = 1;
};

// The streets menu's independence: the player's officer with his cities, run and applied.
bool RunDokuritsuCommand();

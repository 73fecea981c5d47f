// Rising up: the player's officer, serving no force and standing in a place no corps holds,
// gathers the officers who know him well and founds a force of his own in that city. Main
// thread only.
#pragma once

#include <cstddef>
#include <vector>

class CBushou;

class CCmdHataageExec {
public:
    // The player's officer acts (none without one); no companions yet.
    void Reset();
    // Reason: 12528 when rising up is locked; the buffer is left as it is otherwise.
    [[nodiscard]] static bool CanExecute(char* reason, std::size_t size);
    // Companions chosen and asked, the player asked, the rising announced and the force founded
    // with the joiners in its corps; true when the force was founded.
    [[nodiscard]] bool Run();

    // Who may be asked along: officers who know him, are close to him (relation level above 4),
    // free or serving but no ruler, may be approached by him and are not barred from being won.
    [[nodiscard]] std::vector<CBushou*> ListCandidates() const;

    int actor = -1;
    std::vector<CBushou*> companions;
    std::vector<CBushou*> joiners;
};

// The government office's rising up for the player's officer.
bool RunHataageCommand();

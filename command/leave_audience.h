// Two commands of the player's own officer: leaving the force he serves (the gate menu; the
// officers' own actions use the same object for computer officers, who are not asked), and an
// audience with the ruler of the force that holds his present city (the government office).
#pragma once

#include <array>
#include <cstdint>

class CCmdShupponExec {
public:
    // An id below 0 or above 1299 stands for the player's officer.
    explicit CCmdShupponExec(int officer);

    [[nodiscard]] static bool CanExecute(char* reason);
    // The player's officer is asked first; false when there is no force to leave.
    [[nodiscard]] bool Confirm() const;
    bool Run();

    std::int32_t officerId = -1;
    std::uint8_t asked = 0;
};

class CCmdEkkenExec {
public:
    void Init();
    [[nodiscard]] bool CanExecute(char* reason) const;
    bool Run();

    void Audience();
    // The ruler's ruling on the applicant; true when he receives him.
    [[nodiscard]] bool Ruling() const;
    void Answer() const;
    void Apply() const;

    std::int32_t applicantId = -1;
    std::int32_t rulerId = -1;
    std::int32_t envoyId = -1;
    std::int32_t forceId = -1;
    std::uint8_t asked = 0;
    std::uint8_t accepted = 0;
};

// The renown an officer who leaves his force loses from each of his three values: his first
// value + 500, held to 0..500.
[[nodiscard]] int GetShupponRenownLoss(int renown);


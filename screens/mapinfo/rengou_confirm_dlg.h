// The coalition confirmation: when a coalition is formed against a force, the player is asked on
// the strategic map whether his force joins it, or only shown its members. The dialog draws
// nothing itself: it holds the caption and runs the coalition participation selection, which
// shows the members on the map and takes the answer. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "dialogs/cmd_dlg_base.h"

inline constexpr int kRengouConfirmDlgId = 940;
inline constexpr int kRengouConfirmGuide = 80;
inline constexpr int kRengouConfirmAskMessage = 13273;
inline constexpr int kRengouConfirmTellMessage = 13274;
inline constexpr std::size_t kRengouConfirmCaptionBytes = 43;

struct SRengouConfirmParam {
    std::int32_t targetForce = -1;
    // The member forces (ids); an invitation also lists the player's force last.
    std::vector<int> members;
    std::int32_t targetRuler = -1;
    std::uint8_t mode = 0;    // 0 asks whether the player's force joins, 1 only shows the coalition
    std::uint8_t joined = 0;  // the answer: 1 when the player joins

    // Everything cleared.
    void Init() { *this = SRengouConfirmParam{}; }
    // No target force, no members, no target ruler.
    void Clear();
    // The target force's ruler (officer ids of 1300 or more read as none) for a target force below
    // 60; any other target clears the record.
    void SetTargetRuler();
};

class CRengouConfirmDlgBase : public CCmdDlgBase {
public:
    // Layer 13, the caption empty; the caption guide 80 shown.
    CRengouConfirmDlgBase();
    void Open() override;
    // The selection over the map for the record; the answer goes into its joined flag.
    void Run();
    // The template's modal loop: the run, once.
    bool RunLoop() {
        Run();
        return true;
    }

    SRengouConfirmParam* param = nullptr;
    char caption[kRengouConfirmCaptionBytes + 1] = {};
    std::uint8_t opened = 0;
};

// The home city (0-59) of the officer, -1 for none.
[[nodiscard]] int GetRengouConfirmFocusCity(int officerId);

// Runs the dialog over the record; true when it ran to its end (its answer is then in it). A
// test or a headless player may stand a double in its place (null puts the dialog back).
[[nodiscard]] bool RunRengouConfirmDlg(SRengouConfirmParam& param);
void InstallRengouConfirmDouble(std::function<void(SRengouConfirmParam&)> stand);

// The historical officers' faces, the one thing the editor changes of officers 0-699: choose
// officers one after another and give each another face, or give ticked officers their own
// faces back. A changed face lives in the officer's custom record of the edit data.
#pragma once

#include <vector>

#include "editor/bushou_edit_win.h"

inline constexpr int kSizituWindowId = 2915;
inline constexpr int kSizituChangeButton = 2916;
inline constexpr int kSizituRestoreButton = 2917;
inline constexpr int kSizituBackButton = 2918;
inline constexpr int kSizituGuide = 112;
inline constexpr int kSizituOfficerCount = 700;

// The historical officers whose custom record holds a face that may be shown, in id order.
[[nodiscard]] std::vector<int> SizituOfficersWithOwnFace();
// The custom records of the officers cleared (each gets its own face back): every field zero,
// the id the officer's, the face none.
void ClearSizituFaces(const std::vector<int>& officers);

class CSizituBushouEditWin : public CEditorCommandWin {
public:
    void Open() override;
    void Close() override;
    // Until back (or the end of the frame).
    bool RunLoop();
    // Restore is offered only while some officer 0-699 has a face of his own that may be shown.
    void UpdateRestoreButton();
};

// The officer list and the face window, again and again on the officer last edited, until the
// list is left; the edit data and the system data written when a face changed. False when
// nothing changed (nothing written).
bool RunSizituFaceChange();
// The ticked officers' faces back after message 10046 (default no); the edit data written.
void RunSizituFaceRestore();
// The historical officers' menu, built, run and closed.
void RunSizituBushouMenu();

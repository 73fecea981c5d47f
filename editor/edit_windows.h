// Every window of the editor, who holds it and how it runs. A stack window is built, opened, run
// over the filter (RunModal), closed and destroyed by its holder; a member window lives in its
// owner and animates only by its layer. The windows that step aside for another window of the
// editor have OpenAndWait and CloseAndWait called on them.
#pragma once

#include <array>
#include <string_view>

enum class EEditWindowHeld { kStack, kMember };

struct SEditWindowHolder {
    std::string_view window;
    std::string_view holder;
    EEditWindowHeld held;
    bool runsModal;
    bool stepsAside;
};

inline constexpr std::array<SEditWindowHolder, 25> kEditWindowHolders = {{
    {"CBushouEditWin", "RunBushouEdit", EEditWindowHeld::kStack, true, true},
    {"CSizituBushouEditWin", "CBushouEditWin::RunLoop", EEditWindowHeld::kStack, true, true},
    {"CRegistrationBushouEditMenuWin", "CBushouEditWin::RunLoop", EEditWindowHeld::kStack, true, true},
    {"CBushouFaceListWindow", "the face actions", EEditWindowHeld::kStack, true, false},
    {"CRegistrationBushouEditMainWin", "the menu's editing actions", EEditWindowHeld::kStack, true, true},
    {"CBundleChangeBirthWindow", "the menu's birth-year action", EEditWindowHeld::kStack, true, false},
    {"CBushouNameEditWin", "RunRegistrationBushouEdit", EEditWindowHeld::kStack, true, false},
    {"CBushouPersonEditWin", "RunRegistrationBushouEdit", EEditWindowHeld::kStack, true, false},
    {"CBushouShukouEditWin", "RunRegistrationBushouEdit", EEditWindowHeld::kStack, true, false},
    {"CBushouParamEditWin", "RunRegistrationBushouEdit", EEditWindowHeld::kStack, true, false},
    {"CBushouHeikaEditWin", "RunRegistrationBushouEdit", EEditWindowHeld::kStack, true, true},
    {"CBushouTokugiEditWin", "RunRegistrationBushouEdit", EEditWindowHeld::kStack, true, true},
    {"CBushouSeibotsuEditWin", "RunRegistrationBushouEdit", EEditWindowHeld::kStack, true, false},
    {"CBushouKetsuenEditWin", "RunRegistrationBushouEdit", EEditWindowHeld::kStack, true, true},
    {"CRegistrationBushouNenpyou", "CRegistrationBushouKinWindow", EEditWindowHeld::kMember, false, false},
    {"CRegistrationBushouWindowTab", "CRegistrationBushouEditMainWin", EEditWindowHeld::kMember, false, false},
    {"CRegistrationBushouBaseWindow", "CRegistrationBushouEditMainWin", EEditWindowHeld::kMember, false, false},
    {"CRegistrationBushouKinWindow", "CRegistrationBushouEditMainWin", EEditWindowHeld::kMember, false, false},
    {"CRegistrationBushouLivesWindow", "CRegistrationBushouEditMainWin", EEditWindowHeld::kMember, false, false},
    {"CFaceSwitchButton", "CBushouFaceListWindow", EEditWindowHeld::kMember, false, false},
    {"CBushouFaceFrame", "CBushouFaceListWindow", EEditWindowHeld::kMember, false, false},
    {"CBushouEditChangeWin1", "CBushouPersonEditWin, CBushouHeikaEditWin", EEditWindowHeld::kMember, false, false},
    {"CBushouEditChangeWin2", "CBushouShukouEditWin, CBushouTokugiEditWin", EEditWindowHeld::kMember, false, false},
    {"CEditInformationWin", "CBushouHeikaEditWin, CBushouTokugiEditWin", EEditWindowHeld::kMember, false, false},
    {"CBushouTokugiEditWinTab", "CBushouTokugiEditWin", EEditWindowHeld::kMember, false, false},
}};

// The lesson dialog: the player's officer, visiting another officer, studies under him and picks
// which of the four abilities to study. Both officers stand side by side (portrait, force flag,
// name, tactic with its description, the four abilities and the twenty skill levels); below them
// the student's experience in each ability, the study's period and the chances of a bonus, and,
// once an ability is chosen, the experience it would bring, whether the ability would rise and
// which of the student's skills the teacher could raise (their plates pulse). OK writes the
// chosen ability into the request; cancel leaves it as it was. The lesson command builds it on
// its stack inside the animated window over the dimming filter. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "dialogs/cmd_dlg_base.h"
#include "dialogs/force_selectors.h"
#include "dialogs/step_allow.h"
#include "screens/mapinfo/list_balloons.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/text_label.h"

class CSkill;
struct SShijiRequest;

inline constexpr int kShijiDlgWidth = 850;
inline constexpr int kShijiDlgHeight = 530;
inline constexpr int kShijiDlgId = 984;
inline constexpr int kShijiFrameId = 880;
inline constexpr int kShijiSwitchId = 869;
inline constexpr int kShijiFirstSwitchId = 870;
inline constexpr int kShijiButtonSetId = 862;
inline constexpr int kShijiOkId = 863;
inline constexpr int kShijiCancelId = 864;
inline constexpr int kShijiStudentHoverId = 985;
inline constexpr int kShijiTeacherHoverId = 1015;
inline constexpr int kShijiSkills = 20;
inline constexpr int kShijiNoAbility = 4;
inline constexpr int kShijiPeriod = 20;

// The prims the dialog queues as one range: the two officers' panels, then the skill table's
// rows. Only prims, so that the block walks as one.
struct SShijiSkillTablePrims {
    struct SOfficer {
        CPrimStretch9 plate;
        CPrimSprt face;
        SForceFlagPrims flag;
        CPrimStretch3 tacticIcon;
        CPrimFont tacticName;
    };
    struct SRow {
        CPrimStretch3 studentPlate;
        CPrimFont studentText;
        CPrimSprt highlight;
        CPrimStretch3 teacherPlate;
        CPrimFont teacherText;
    };
    std::array<SOfficer, 2> officers{};
    std::array<SRow, kShijiSkills> rows{};
};

// The bonus chances the dialog shows (per cent): the teacher's tactic, and a skill of the chosen
// ability's group (0 with no candidate). Both 0 when the student stays out of duels and the
// teacher's second ability falls short of his first by 16 or more.
[[nodiscard]] int GetShijiTacticChance(int student, int teacher);
[[nodiscard]] int GetShijiSkillChance(int student, int teacher, bool anyCandidate);

class CCmdShijiDlgBase : public CCmdNaiseiDlgBase {
public:
    CCmdShijiDlgBase();
    ~CCmdShijiDlgBase() override;

    // Anchored for 850 x 530, hiding the main layers, on the stack, set up from the request and
    // captioned.
    void Open() override;
    void Close() override;
    // The pulse of the candidate skills' plates.
    void Update() override;
    void Draw() override;
    // A right click asks to cancel.
    void Input() override;

    // The ability switches' click: the clicked switch's ability.
    void OnAbilitySwitch();
    // Ability 0-3 chosen: its gain, gauge preview, rise, candidate skills and skill chance; the
    // earlier choice's row, gain and preview restored. The same ability again or one above 3
    // changes nothing.
    void SelectAbility(int ability);
    // The balloon of the hovered skill cell, hidden when none is hovered.
    void UpdateSkillBalloon();
    // OK (true) or cancel; on OK the request's ability is written.
    bool RunLoop();

    // Given before Open; the dialog writes the student id (when it stood for the player's
    // officer) at open and the ability on OK.
    SShijiRequest* request = nullptr;
    int student = -1;
    int teacher = -1;
    int chosen = kShijiNoAbility;
    bool studentIsPlayer = false;
    int period = kShijiPeriod;
    int pulse = 0;
    bool abilityChosen = false;
    // Whether the officers were valid at open (the content and the buttons are there).
    bool hasContent = false;
    int tacticChance = 0;
    int skillChance = 0;
    std::vector<CSkill*> candidates;

    CWinDlgWin frame;
    std::array<CPrtLineWWin, 2> separators{};
    TSelectorButtons<4> abilities;
    std::array<CKoumokuString, 3> headings{};
    std::array<CKoumokuParamString, 12> rows{};
    std::array<CParamString, 16> texts{};
    std::array<CCmnBarWin, 4> gauges{};
    std::array<CCmnString, kShijiSkills> studentHover{};
    std::array<CCmnString, kShijiSkills> teacherHover{};
    CBushouInfoTokugiBalloon balloon;
    CCmnButtonSet buttons;
    CCmnDlgStepAllow<BUSHOU_25_20_04_01_LAYER_ID, 9, 1> stepIndicator;
    SShijiSkillTablePrims prims;

private:
    void SetupContent();
    void PlaceContent();
    void SetAbilityRow(int row, int officer, int ability);
    void DrawOfficer(std::size_t side, int officer, float px, float py);

    bool open_ = false;
};

// The dialog as the lesson command runs it: built on the stack, given the request, opened, run
// modally and closed. True on OK, with the request's ability written. "Dialog CCmdShijiDlgBase"
// goes to the call log; a double may answer in the dialog's place (null puts the dialog back).
[[nodiscard]] bool RunShijiDialog(SShijiRequest* request);
void InstallShijiDialogDouble(std::function<bool(SShijiRequest& request)> stand);

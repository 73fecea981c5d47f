// The barracks dialog: the player officer trains the troops of one troop kind of the city his
// letter names, choosing a facility, a plan and a helper (one body with the facility dialogs).
#pragma once

#include "dialogs/facility_work_dlg.h"

class CCmdHeishaDlgBase : public TCityWorkDlg<SHeishaWorkForms> {
public:
    CCmdHeishaDlgBase() : TCityWorkDlg(ECityWork::kBarracks) {}
};

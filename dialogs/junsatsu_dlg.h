// The patrol dialog: the player officer raises the public support of the city his letter names,
// choosing a plan and a helper in two steps (one body with the facility dialogs).
#pragma once

#include "dialogs/facility_work_dlg.h"

class CCmdJunsatsuDlgBase : public TCityWorkDlg<SJunsatsuWorkForms> {
public:
    CCmdJunsatsuDlgBase() : TCityWorkDlg(ECityWork::kPatrol) {}
};

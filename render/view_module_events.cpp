// The passive camera modules (see view_module_events.h).
#include "render/view_module_events.h"

#include "render/view_set.h"

void SetEventSceneCamera(CView& /*view*/) {}

void CViewModuleIkkiuchi::Attach(bool /*fresh*/) {}

void CViewModuleZessen::Attach(bool /*fresh*/) {}

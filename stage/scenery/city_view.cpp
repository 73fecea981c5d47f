#include "stage/scenery/city_view.h"

#include "stage/core/stage.h"

void CCityView::Reset() { (void)Setup(); }
void CCityView::SetCity(unsigned index) { cityIndex = static_cast<int>(index); }
void CCityView::UpdateSound() {}
void CCityView::Update() {}
void CCityView::StepWalkers() {}

void UpdateCityViewSound() { GetStage().cityView.UpdateSound(); }
void StopCityViewSound() {}

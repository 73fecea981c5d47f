#include "battle/figures/unit_main_model.h"

CUnitMainModelObject* CUnitModelObjectPool::Take() {
    if (InUse() >= capacity_) return nullptr;
    if (!free_.empty()) {
        CUnitMainModelObject* object = free_.back();
        free_.pop_back();
        return object;
    }
    made_.push_back(std::make_unique<CUnitMainModelObject>());
    return made_.back().get();
}

void CUnitModelObjectPool::Give(CUnitMainModelObject* object) {
    if (object == nullptr) return;
    object->ReleaseResources();
    object->ClearRimSlots();
    free_.push_back(object);
}

#include "stage/objects/nature_model.h"

bool CNatureModelManager::Init(CStageDesc* desc) {
    (void)desc;
    ready = 1;
    return Setup();
}
void CNatureModelManager::Clear() {}
void CNatureModelManager::BuildBlocks() {}
bool CNatureModelManager::Load(CArchive& archive) {
    (void)archive;
    return true;
}
void CNatureModelManager::Generate() {}
void CNatureModelManager::UpdateVisibleBlocks(const vhgl::CCamera& camera) { (void)camera; }
void CNatureModelManager::SelectLevels(const vhgl::CCamera& camera) { (void)camera; }
void CNatureModelManager::AnimateWind() {}
void CNatureModelManager::SubmitMainPass(CStageObjectCoordinator& coordinator) { (void)coordinator; }
void CNatureModelManager::SubmitShadowMapCasters(SOrientedBoxList& list) { (void)list; }
void CNatureModelManager::SubmitShadowPass(vhgl::CSceneCoordinatorBase& coordinator) { (void)coordinator; }

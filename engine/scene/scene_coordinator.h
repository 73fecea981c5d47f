// A scene coordinator: what collects a view's primitive sets for a frame and later draws them
// through a scene (its device, its camera copy and its drawing helpers). The game makes one kind
// of coordinator for each kind of model object it draws.
#pragma once

namespace vhgl {

class CScene;

class ISceneCoordinator {
public:
    ISceneCoordinator() = default;
    ISceneCoordinator(const ISceneCoordinator&) = delete;
    ISceneCoordinator& operator=(const ISceneCoordinator&) = delete;
    virtual ~ISceneCoordinator() = default;
    // Draws what was collected and sorted for the frame.
    virtual void Draw(CScene& scene) = 0;
};

}  // namespace vhgl

// Stand-in until the game-side rendering's camera modules are built.
#include "render/provisional_free_camera.h"

CViewModuleFreeCamera& GetFreeCameraModule() {
    static CViewModuleFreeCamera module;
    return module;
}

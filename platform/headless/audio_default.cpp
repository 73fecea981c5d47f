// The engine the headless back end makes when a caller asks for the default one.
#include "platform/audio.h"

namespace platform::audio {

Result CreateEngine(Engine** engine) {
    if (engine == nullptr) return kErrorPointer;
    HeadlessEngine* headless = nullptr;
    const Result result = CreateHeadlessEngine(&headless);
    *engine = headless;
    return result;
}

std::string SilentOutputNote() { return {}; }

}  // namespace platform::audio

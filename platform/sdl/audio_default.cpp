// The engine the sdl back end makes when a caller asks for the default one.
#include "platform/audio.h"

namespace platform::audio {

Result CreateEngine(Engine** engine) { return CreateSdlEngine(engine); }

}  // namespace platform::audio

// The match camera's motions: the camera-motion image of the graphics library written from keys,
// and the source of a pack of motions.
//
// Source, one statement a line ('#' starts a comment):
//   motion <name>                 a new motion; its keys follow
//   key <time> <eye x y z> <target x y z> <fov> <roll>
// Time in seconds, not falling within a motion; field of view and roll in degrees (the field of
// view above 0 and below 180). A key before the first motion, a motion without keys, a count of
// values other than nine or a value that is no number stops the build.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/camera_motion.h"

namespace databuild {

struct CameraMotionSource {
    std::string name;
    std::vector<vhgl::S_CAMERA_MOTION_KEY> keys;
};

[[nodiscard]] std::string WriteCameraMotion(const std::vector<vhgl::S_CAMERA_MOTION_KEY>& keys);
// Compiles the source; false with "line N: why" in *error.
[[nodiscard]] bool CompileCameraMotionSource(const std::string& source, std::vector<CameraMotionSource>* motions,
                                             std::string* error);

// The archive entry kind "camera_motions <source>": the pack of the source's motions, item n
// the motion n.
[[nodiscard]] bool BuildCameraMotionsEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                           std::string* bytes, std::string* error);

}  // namespace databuild

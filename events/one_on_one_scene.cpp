/*
 * Holds the flag itself; it is false at program start.
 */
#include "events/one_on_one_scene.h"

bool g_OneOnOneSceneActive = false;

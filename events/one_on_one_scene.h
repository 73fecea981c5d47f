// The one-on-one scene flag: set while the debate frame is entered and cleared when it is left.
// While set, the render manager's effect slots add their effects to each layer they are drawn in,
// not only to the first. Main thread only.
#pragma once

extern bool g_OneOnOneSceneActive;

// Inside the windowed back end: the OpenGL 3.3 core entry points. The GL library exports them all;
// only this folder includes it.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

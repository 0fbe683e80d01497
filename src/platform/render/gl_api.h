#pragma once
// The OpenGL entry points: desktop GL 3.3 through libepoxy, WebGL2 (OpenGL ES 3.0) in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include "platform/render/web_canvas.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace cs {

double CanvasPixelRatio(double cssWidth, double cssHeight, double devicePixelRatio) {
    double ratio = std::clamp(devicePixelRatio, 1.0, kMaxPixelRatio);
    const double pixels = cssWidth * cssHeight * ratio * ratio;
    if (pixels > kMaxCanvasPixels) ratio *= std::sqrt(kMaxCanvasPixels / pixels);
    return std::max(ratio, 0.25);
}

#ifdef __EMSCRIPTEN__
bool FitCanvasToPage() {
    // SDL keeps the window at its first size in CSS pixels and scales pointer positions by it, so
    // only the drawing buffer is resized here; the page's style keeps the canvas on screen.
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1 ||
        cssH < 1)
        return false;
    const double ratio = CanvasPixelRatio(cssW, cssH, emscripten_get_device_pixel_ratio());
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int currentW = 0, currentH = 0;
    emscripten_get_canvas_element_size("#canvas", &currentW, &currentH);
    if (currentW == w && currentH == h) return false;
    emscripten_set_canvas_element_size("#canvas", w, h);
    return true;
}

bool CanvasPixels(int& width, int& height) {
    return emscripten_get_canvas_element_size("#canvas", &width, &height) == EMSCRIPTEN_RESULT_SUCCESS;
}
#else
bool FitCanvasToPage() {
    return false;
}
bool CanvasPixels(int&, int&) {
    return false;
}
#endif

}  // namespace cs

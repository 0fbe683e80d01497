#pragma once
// The page's canvas in the browser: the page's style decides its size on screen, and the drawing
// buffer follows it at the device's pixel ratio, capped so that a frame stays cheap. Nothing on
// the desktop, where the window is the drawing surface.

namespace cs {

// A phone draws at most this many pixels per CSS pixel, and a frame at most a 720 x 1280 frame's
// pixels: a phone's browser composites every frame, and a software-rendered one (measured in
// headless Chromium on SwiftShader) opened a pack at 18 frames per second at 1080 x 1920 and at
// 53 at 720 x 1280, where text and pictures stay sharp at a phone's size.
inline constexpr double kMaxPixelRatio = 2.0;
inline constexpr double kMaxCanvasPixels = 720.0 * 1280.0;

// Sizes the drawing buffer for the canvas's current size on the page; true when it changed.
bool FitCanvasToPage();

// The drawing buffer's size in the page (false on the desktop). SDL's own answer on the web is
// the window's first size times the pixel ratio, not what FitCanvasToPage made it.
bool CanvasPixels(int& width, int& height);

// The drawing-buffer ratio for a canvas of `cssWidth` x `cssHeight` on a screen of `devicePixelRatio`.
double CanvasPixelRatio(double cssWidth, double cssHeight, double devicePixelRatio);

}  // namespace cs

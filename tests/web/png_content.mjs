// Whether a screenshot shows anything: a blank (one colour, or nearly) frame is what a page shows
// when WebGL drew nothing or the game never started.
import { PNG } from 'pngjs';

// Colours are compared at 5 bits a channel, so noise in a flat fill is one colour.
export function screenContent(pngBytes) {
  const png = PNG.sync.read(pngBytes);
  const counts = new Map();
  const d = png.data;
  for (let i = 0; i < d.length; i += 4) {
    const key = ((d[i] >> 3) << 10) | ((d[i + 1] >> 3) << 5) | (d[i + 2] >> 3);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const pixels = png.width * png.height;
  const dominant = Math.max(...counts.values()) / pixels;
  return { width: png.width, height: png.height, colours: counts.size, dominant,
           blank: counts.size < 2 || dominant > 0.99 };
}

// The smoke test's readers: the automation-script steps it replays, and its blank-frame test.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { PNG } from 'pngjs';

import { screenContent } from './png_content.mjs';
import { parseScript, scriptSection } from './script_steps.mjs';

describe('script steps', () => {
  const cases = [
    ['a bare path', 'tap /Overlay/BottomBar/Button1', { cmd: 'tap', args: ['/Overlay/BottomBar/Button1'] }],
    ['a quoted path with spaces', 'tap "/Canvas/List/Content/Recipe Background 9/CraftButton"',
     { cmd: 'tap', args: ['/Canvas/List/Content/Recipe Background 9/CraftButton'] }],
    ['a "#N" segment is no comment', 'tap /Canvas/List/Content/#0', { cmd: 'tap', args: ['/Canvas/List/Content/#0'] }],
    ['a quoted text', 'expect-text /Overlay/TopBar/Coins/Value "200"',
     { cmd: 'expect-text', args: ['/Overlay/TopBar/Coins/Value', '200'] }],
    ['a bare text with spaces', 'expect-text /Title Make another card',
     { cmd: 'expect-text', args: ['/Title', 'Make another card'] }],
    ['a timeout', 'wait-active /Canvas/CardpackScreen/Result 3',
     { cmd: 'wait-active', args: ['/Canvas/CardpackScreen/Result', '3'] }],
  ];
  for (const [what, text, want] of cases) {
    test(what, () => {
      assert.deepEqual(parseScript([{ line: 4, text }]), [{ line: 4, ...want }]);
    });
  }

  test('comments and blank lines are skipped; an unclosed quote names its line', () => {
    assert.deepEqual(parseScript([{ line: 1, text: '# tap /A' }, { line: 2, text: '' }]), []);
    assert.throws(() => parseScript([{ line: 9, text: 'tap "/A B' }]), /line 9: unclosed quote/);
  });

  test('a section runs from its heading to the next, with file line numbers', () => {
    const text = '# intro\nwait 1\n# 1. first\ntap /A\n# 2. second\ntap /B\n';
    const steps = parseScript(scriptSection(text, '# 1.', '# 2.'));
    assert.deepEqual(steps, [{ line: 4, cmd: 'tap', args: ['/A'] }]);
    assert.throws(() => scriptSection(text, '# 3.', '# 4.'), /no line starting with "# 3."/);
  });
});

describe('screen content', () => {
  function png(width, height, paint) {
    const p = new PNG({ width, height });
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const [r, g, b] = paint(x, y);
        const i = (y * width + x) * 4;
        p.data[i] = r;
        p.data[i + 1] = g;
        p.data[i + 2] = b;
        p.data[i + 3] = 255;
      }
    }
    return PNG.sync.write(p);
  }
  const cases = [
    ['all black', () => [0, 0, 0], true],
    ['one colour with a little noise', (x) => [40 + (x % 3), 20, 60], true],
    ['a dot on black', (x, y) => (x === 5 && y === 5 ? [255, 255, 255] : [0, 0, 0]), true],
    ['a bar on a background', (x, y) => (y > 40 && y < 60 ? [240, 180, 60] : [26, 18, 48]), false],
    ['a gradient', (x, y) => [x * 2, y * 2, 128], false],
  ];
  for (const [what, paint, blank] of cases) {
    test(`${what} is ${blank ? 'blank' : 'content'}`, () => {
      assert.equal(screenContent(png(100, 100, paint)).blank, blank);
    });
  }
});

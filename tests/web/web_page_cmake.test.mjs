// cmake/WebPage.cmake on a stand-in target: a small CMake project whose "cardsmith" executable
// leaves fake cardsmith.js/.wasm/.data beside itself, as the emscripten link does.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

function run(cmd, args, cwd) {
  const r = spawnSync(cmd, args, { cwd, encoding: 'utf8', timeout: 120000 });
  // CMake wraps its messages: one space between words.
  return { ok: r.status === 0, out: ((r.stdout || '') + (r.stderr || '')).replace(/\s+/g, ' ') };
}

function project(dir, { outputName = null } = {}) {
  const game = path.join(dir, 'game');
  fs.mkdirSync(game, { recursive: true });
  for (const [f, text] of [['cardsmith.js', 'var Module;\n'], ['cardsmith.wasm', 'wasm 1\n'], ['cardsmith.data', 'data 1\n']]) {
    fs.writeFileSync(path.join(game, f), text);
  }
  // A copy of web/, so a test can change a page file.
  fs.cpSync(path.join(REPO, 'web'), path.join(dir, 'web'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'main.c'), 'int main(void) { return 0; }\n');
  fs.writeFileSync(path.join(dir, 'CMakeLists.txt'), `cmake_minimum_required(VERSION 3.25)
project(web_page_fixture C)
set(CS_WEB_PAGE_DIR "\${CMAKE_SOURCE_DIR}/web" CACHE PATH "")
list(APPEND CMAKE_MODULE_PATH "${path.join(REPO, 'cmake')}")
include(WebPage)
add_executable(cardsmith main.c)
set_target_properties(cardsmith PROPERTIES RUNTIME_OUTPUT_DIRECTORY "\${CMAKE_BINARY_DIR}/web"${outputName ? ` OUTPUT_NAME ${outputName}` : ''})
# What the emscripten link leaves beside cardsmith.js.
add_custom_command(TARGET cardsmith POST_BUILD
  COMMAND \${CMAKE_COMMAND} -E copy_directory "\${CMAKE_SOURCE_DIR}/game" "$<TARGET_FILE_DIR:cardsmith>")
cs_web_page(cardsmith)
`);
  return { src: dir, build: path.join(dir, 'build'), out: path.join(dir, 'build', 'web') };
}

function configure(p) {
  return run('cmake', ['-S', p.src, '-B', p.build], p.src);
}
function build(p) {
  return run('cmake', ['--build', p.build], p.src);
}

function worker(p) {
  const text = fs.readFileSync(path.join(p.out, 'sw.js'), 'utf8');
  return {
    text,
    version: /const VERSION = '([^']*)'/.exec(text)?.[1],
    files: JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(text)?.[1] ?? 'null'),
  };
}

describe('cs_web_page', () => {
  let root;
  before(() => {
    root = fs.mkdtempSync(path.join(os.tmpdir(), 'web-page-cmake-'));
  });
  after(() => fs.rmSync(root, { recursive: true, force: true }));

  test('copies the page beside the game and stamps the worker with every file it caches', () => {
    const p = project(path.join(root, 'copies'));
    assert.ok(configure(p).ok);
    const b = build(p);
    assert.ok(b.ok, b.out);
    const w = worker(p);
    assert.doesNotMatch(w.text, /@CS_WEB_/);
    assert.match(w.version, /^[0-9a-f]{16}$/);
    for (const f of ['index.html', 'cardsmith-page.js', 'manifest.webmanifest', 'icons/icon-512.png',
                     'icons/icon-maskable-512.png', 'cardsmith.js', 'cardsmith.wasm', 'cardsmith.data']) {
      assert.ok(w.files.includes(f), `the worker caches ${f}`);
    }
    for (const f of w.files) {
      assert.ok(fs.existsSync(path.join(p.out, f)), `${f} is in the output`);
    }
    // Every icon the manifest names is cached too.
    const manifest = JSON.parse(fs.readFileSync(path.join(p.out, 'manifest.webmanifest'), 'utf8'));
    for (const icon of manifest.icons) assert.ok(w.files.includes(icon.src), `the worker caches ${icon.src}`);
  });

  test('a new game build or a page edit is a new version; nothing changed, the same one', () => {
    const p = project(path.join(root, 'versions'));
    assert.ok(configure(p).ok);
    assert.ok(build(p).ok);
    const first = worker(p).version;

    assert.ok(build(p).ok);
    assert.equal(worker(p).version, first, 'a rebuild of the same files keeps the version');

    // A new link: the game's files change.
    fs.writeFileSync(path.join(p.src, 'game', 'cardsmith.wasm'), 'wasm 2\n');
    fs.appendFileSync(path.join(p.src, 'main.c'), '/* relink */\n');
    assert.ok(build(p).ok);
    const second = worker(p).version;
    assert.notEqual(second, first);

    // A page edit alone, with no relink of the game.
    fs.appendFileSync(path.join(p.src, 'web', 'index.html'), '<!-- edited -->\n');
    const b = build(p);
    assert.ok(b.ok, b.out);
    assert.doesNotMatch(b.out, /Linking/);
    assert.match(fs.readFileSync(path.join(p.out, 'index.html'), 'utf8'), /<!-- edited -->/);
    assert.notEqual(worker(p).version, second);
  });

  test('a game build without its data package fails, naming the file', () => {
    const p = project(path.join(root, 'nodata'));
    fs.rmSync(path.join(p.src, 'game', 'cardsmith.data'));
    assert.ok(configure(p).ok);
    const b = build(p);
    assert.ok(!b.ok);
    assert.match(b.out, /cardsmith\.data is missing/);
  });

  test('a target that does not link cardsmith.js is refused at configure time', () => {
    const p = project(path.join(root, 'renamed'), { outputName: 'game' });
    const c = configure(p);
    assert.ok(!c.ok);
    assert.match(c.out, /the page loads cardsmith\.js, but the target links game\.js/);
  });
});

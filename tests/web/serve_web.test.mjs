// scripts/serve-web: what a browser needs from it (types, no-cache, gzip, revalidation) and
// what it refuses (paths out of the folder, methods, bad arguments).
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const SERVE = path.join(REPO, 'scripts', 'serve-web');
const OUTSIDE = 'a file beside the served folder';

// `file` goes out as written: no URL parser folds its dots first.
function get(base, file, { method = 'GET', headers = {} } = {}) {
  const u = new URL(base);
  return new Promise((resolve, reject) => {
    const req = http.request({ host: u.hostname, port: u.port, path: '/' + file, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

describe('serve-web', () => {
  let dir;
  let server;
  let base;
  const wasm = Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);
  const data = Buffer.alloc(64 * 1024, 'cardsmith ');

  before(async () => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-web-test-'));
    fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html><title>t</title>');
    fs.writeFileSync(path.join(dir, 'cardsmith.wasm'), wasm);
    fs.writeFileSync(path.join(dir, 'cardsmith.data'), data);
    fs.writeFileSync(path.join(dir, 'cardsmith.js'), 'var Module;');
    fs.writeFileSync(path.join(dir, 'manifest.webmanifest'), '{"name":"Cardsmith"}');
    fs.mkdirSync(path.join(dir, 'icons'));
    fs.writeFileSync(path.join(dir, 'icons', 'icon-192.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47]));
    fs.writeFileSync(path.join(os.tmpdir(), 'serve-web-outside.txt'), OUTSIDE);
    server = spawn(process.execPath, [SERVE, '--port', '0', '--dir', dir], { stdio: ['ignore', 'pipe', 'inherit'] });
    base = await new Promise((resolve) => {
      let out = '';
      server.stdout.on('data', (d) => {
        out += d;
        const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
        if (m) resolve(m[1]);
      });
    });
  });

  after(() => {
    server.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  });

  const types = [
    ['', 'text/html; charset=utf-8'],
    ['index.html', 'text/html; charset=utf-8'],
    ['cardsmith.js', 'text/javascript; charset=utf-8'],
    ['cardsmith.wasm', 'application/wasm'],
    ['cardsmith.data', 'application/octet-stream'],
    ['manifest.webmanifest', 'application/manifest+json'],
    ['icons/icon-192.png', 'image/png'],
    ['?seed=7', 'text/html; charset=utf-8'],
  ];
  for (const [file, type] of types) {
    test(`/${file} is ${type}, never cached unchecked`, async () => {
      const r = await get(base, file);
      assert.equal(r.status, 200);
      assert.equal(r.headers['content-type'], type);
      assert.equal(r.headers['cache-control'], 'no-cache');
    });
  }

  test('gzip when the browser takes it, the same bytes once inflated', async () => {
    const plain = await get(base, 'cardsmith.data');
    assert.equal(plain.headers['content-encoding'], undefined);
    assert.deepEqual(plain.body, data);
    const packed = await get(base, 'cardsmith.data', { headers: { 'Accept-Encoding': 'gzip, deflate' } });
    assert.equal(packed.headers['content-encoding'], 'gzip');
    assert.ok(packed.body.length < data.length / 10, `${packed.body.length} bytes`);
    assert.deepEqual(zlib.gunzipSync(packed.body), data);
    const wasmPacked = await get(base, 'cardsmith.wasm', { headers: { 'Accept-Encoding': 'gzip' } });
    assert.deepEqual(zlib.gunzipSync(wasmPacked.body), wasm);
    const png = await get(base, 'icons/icon-192.png', { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(png.headers['content-encoding'], undefined, 'a PNG is compressed already');
  });

  test('a file changed after it was compressed goes out as it is now', async () => {
    // The game's files are compressed when the server starts; an edit must not serve the old body.
    const file = path.join(dir, 'cardsmith.js');
    const before = await get(base, 'cardsmith.js', { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(zlib.gunzipSync(before.body).toString(), 'var Module;');
    fs.writeFileSync(file, 'var Module = {};');
    try {
      const now = await get(base, 'cardsmith.js', { headers: { 'Accept-Encoding': 'gzip' } });
      assert.equal(zlib.gunzipSync(now.body).toString(), 'var Module = {};');
      assert.equal(Number(now.headers['content-length']), now.body.length);
    } finally {
      fs.writeFileSync(file, 'var Module;');
    }
  });

  test('an unchanged file revalidates with 304', async () => {
    const first = await get(base, 'cardsmith.wasm');
    assert.ok(first.headers.etag);
    const again = await get(base, 'cardsmith.wasm', { headers: { 'If-None-Match': first.headers.etag } });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    fs.writeFileSync(path.join(dir, 'cardsmith.wasm'), Buffer.concat([wasm, Buffer.from([0])]));
    const changed = await get(base, 'cardsmith.wasm', { headers: { 'If-None-Match': first.headers.etag } });
    assert.equal(changed.status, 200);
    fs.writeFileSync(path.join(dir, 'cardsmith.wasm'), wasm);
  });

  const refused = [
    ['a missing file', 'GET', 'nothing.js', 404],
    ['a climb out by ..', 'GET', '../serve-web-outside.txt', 404],
    ['a climb out by encoded ..', 'GET', '%2e%2e/serve-web-outside.txt', 404],
    ['a climb out by an encoded slash', 'GET', '..%2fserve-web-outside.txt', 404],
    ['a climb out by a backslash', 'GET', '..%5cserve-web-outside.txt', 404],
    ['a bad escape', 'GET', '%E0%A4%A', 400],
    ['a POST', 'POST', 'index.html', 405],
  ];
  for (const [what, method, file, status] of refused) {
    test(`${what} gets ${status}`, async () => {
      const r = await get(base, file, { method });
      assert.equal(r.status, status);
      assert.ok(!r.body.includes(OUTSIDE));
    });
  }

  const badArgs = [
    [['--port', 'eighty'], /--port takes a number/],
    [['--port', '70000'], /--port takes a number/],
    [['--port'], /--port needs a value/],
    [['--public'], /unknown argument "--public"/],
    [['--dir', '/nonexistent-cardsmith-web'], /has no index.html: build the web version first/],
  ];
  for (const [args, message] of badArgs) {
    test(`serve-web ${args.join(' ')} stops with a clear message`, () => {
      const r = spawnSync(process.execPath, [SERVE, ...args], { encoding: 'utf8', timeout: 10000 });
      assert.equal(r.status, 2);
      assert.match(r.stderr, message);
    });
  }
});

// The web build in headless Chromium on a phone-sized touch screen: the loading overlay, the main
// menu, the first tutorial step played by touch (the taps of content/scripts/tutorial.txt), the
// save surviving a closed tab and a reload, the second-tab guard, offline play from the service
// worker, and a new version taking over. Prints the timings; --bench adds three cold starts.
//   node tests/web/smoke.mjs [--web DIR] [--output DIR] [--seed N] [--bench]
// Chromium is $CHROMIUM or the first chromium on PATH (Debian's package); none is downloaded.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';

import puppeteer from 'puppeteer-core';

import { screenContent } from './png_content.mjs';
import { parseScript, scriptSection } from './script_steps.mjs';

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const TUTORIAL = path.join(REPO, 'content', 'scripts', 'tutorial.txt');
const VIEWPORT = { width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const ALREADY_OPEN = 'Cardsmith is already open in another tab or window.';
const TUTORIAL_EXCHANGE = 1; // TutorialManager::TutorialState::Exchange, the step after the first pack
// Step 2's hint (content/graphs/tutorial.json): Home away from the menu, the Exchange button on it.
const STEP2_HINTS = ['/Tutorial/Home', '/Tutorial/ExchangeButton'];
const STEP1_HINTS = ['/Tutorial/Packs', '/Tutorial/Opening', '/Tutorial/Collect'];
const LOAD_TIMEOUT_MS = 120000;

// ---- command line ------------------------------------------------------------------------------

function usage(message) {
  if (message) console.error('smoke: ' + message);
  console.error('usage: node tests/web/smoke.mjs [--web DIR] [--output DIR] [--seed N] [--bench]');
  process.exit(2);
}

function parseArgs(argv) {
  const o = {
    web: path.join(REPO, 'build', 'web'),
    output: path.join(REPO, 'build', 'web-smoke'),
    seed: '7',
    bench: false,
    benchSaves: [], // saves whose memory on the main menu --bench measures
  };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    const value = () => (i + 1 < argv.length ? argv[++i] : usage(a + ' needs a value'));
    if (a === '--web') o.web = path.resolve(value());
    else if (a === '--output') o.output = path.resolve(value());
    else if (a === '--seed') o.seed = value();
    else if (a === '--bench') o.bench = true;
    else if (a === '--bench-save') o.benchSaves.push(path.resolve(value()));
    else usage('unknown argument ' + a);
  }
  if (!/^\d+$/.test(o.seed)) usage('--seed takes a whole number');
  for (const f of ['index.html', 'cardsmith.js', 'cardsmith.wasm', 'sw.js']) {
    if (!fs.existsSync(path.join(o.web, f))) {
      usage(`${path.join(o.web, f)} is missing: build the web version first (scripts/build web)`);
    }
  }
  return o;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome-stable', 'google-chrome']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch {}
    }
  }
  usage('no Chromium found: install Debian\'s chromium package or set CHROMIUM to its path');
}

// ---- the server -------------------------------------------------------------------------------

// scripts/serve-web on a copy of the build, so the new-version check can change files.
async function startServer(dir, port = 0) {
  const child = spawn(process.execPath, [path.join(REPO, 'scripts', 'serve-web'), '--port', String(port), '--dir', dir],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  let err = '';
  child.stderr.on('data', (d) => (err += d));
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`serve-web exited (${code}): ${err.trim()}`)));
  });
  return { child, url, stop: () => new Promise((r) => (child.exitCode !== null ? r() : (child.once('exit', r), child.kill()))) };
}

// ---- the browser ------------------------------------------------------------------------------

async function launch(chromium, logFile) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cardsmith-chromium-'));
  const args = [
    // WebGL 2 without a GPU: ANGLE on SwiftShader.
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    // This machine reaches no outside host: no background connections.
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox'); // Chromium will not start as root otherwise
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
  const log = fs.createWriteStream(logFile, { flags: 'a' });
  const pageErrors = [];
  const watch = (page, label) => {
    page.on('console', (m) => log.write(`[${label}] ${m.type()}: ${m.text()}\n`));
    page.on('pageerror', (e) => {
      pageErrors.push(`${label}: ${e.message}`);
      log.write(`[${label}] page error: ${e.message}\n`);
    });
  };
  let pages = 0;
  const open = async () => {
    const page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    watch(page, 'page' + ++pages);
    return page;
  };
  const close = async () => {
    await browser.close();
    log.end();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, open, close, pageErrors };
}

// A browser past its start-up: a blank page (no origin, nothing cached for the game) makes one
// WebGL context, which waits for the GPU process, and closes; the browser then sits idle for a
// second, as a player's does before they open the game.
async function warmBrowser(b) {
  const blank = await b.browser.newPage();
  await blank.goto('about:blank');
  await blank.evaluate(() => !!document.createElement('canvas').getContext('webgl2'));
  await blank.close();
  await new Promise((resolve) => setTimeout(resolve, 1000));
}

// ---- talking to the game ----------------------------------------------------------------------

async function query(page, request) {
  return page.evaluate((r) => {
    try {
      return window.Module && window.Module.calledRun ? window.Module.ccall('cs_web_query', 'string', ['string'], [r]) : '';
    } catch (e) {
      return '';
    }
  }, request);
}

async function state(page) {
  const text = await query(page, 'state');
  if (!text) throw new Error('the game gave no state');
  return JSON.parse(text);
}

async function stats(page) {
  return page.evaluate(() => window.csStats);
}

async function waitFor(what, probe, timeoutMs = 15000, everyMs = 100) {
  const until = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await probe();
    if (last) return last;
    if (Date.now() > until) throw new Error(`timed out after ${(timeoutMs / 1000).toFixed(1)} s waiting for ${what}`);
    await sleep(everyMs);
  }
}

async function isActive(page, objectPath) {
  return (await query(page, 'active ' + objectPath)) === '1';
}

// The object's rectangle in page coordinates, or null while it is absent or inactive.
async function rectOf(page, objectPath) {
  const r = await query(page, 'rect ' + objectPath);
  if (!r) return null;
  const [x, y, w, h] = r.split(/\s+/).map(Number);
  if (![x, y, w, h].every(Number.isFinite) || w <= 0 || h <= 0) return null;
  const c = await canvasBox(page);
  return { x: c.x + x, y: c.y + y, w, h };
}

async function canvasBox(page) {
  return page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
}

// A finger's tap: down, held for a few frames, up.
async function touch(page, x, y) {
  const finger = await page.touchscreen.touchStart(x, y);
  await sleep(60);
  await finger.end();
}

async function tap(page, objectPath) {
  const r = await waitFor(`${objectPath} to be on screen`, () => rectOf(page, objectPath), 5000);
  await touch(page, r.x + r.w / 2, r.y + r.h / 2);
}

async function logHas(page, text) {
  return page.evaluate((t) => window.csLog.some((l) => l.includes(t)), text);
}

// ---- screenshots ------------------------------------------------------------------------------

let outputDir;
const shots = [];
async function screenshot(page, name) {
  const file = path.join(outputDir, name);
  await page.screenshot({ path: file });
  const c = screenContent(fs.readFileSync(file));
  shots.push({ name, ...c });
  if (c.blank) {
    throw new Error(`screenshot ${name} is blank (${c.colours} colours, ${(c.dominant * 100).toFixed(1)}% one colour)`);
  }
}

// ---- screens ----------------------------------------------------------------------------------

// The page's own message (a load failure, a missing WebGL 2, a stopped game) ends the wait.
async function pageMessage(page) {
  return page.evaluate(() => {
    const m = document.getElementById('message');
    return m && !m.hidden ? document.getElementById('message-text').textContent : null;
  });
}

async function waitForFirstFrame(page) {
  await waitFor('the first frame', async () => {
    const shown = await pageMessage(page);
    if (shown) throw new Error(`the page says "${shown}"`);
    return (await stats(page)).firstFrameMs !== null;
  }, LOAD_TIMEOUT_MS, 50);
}

// From navigation to the main menu, closing the app-open advertisement that may come over it.
async function playToMainMenu(page, shotName) {
  const here = await page.evaluate(() => (window.csStats ? null : document.title + ': ' + document.body.innerText.slice(0, 200)));
  if (here !== null) throw new Error(`the game's page did not load; the browser shows "${here.replace(/\s+/g, ' ').trim()}"`);
  await waitForFirstFrame(page);
  await waitFor('the main menu', async () => (await stats(page)).scene === 'MainMenu' &&
                (await isActive(page, '/Canvas/MainScreen')), LOAD_TIMEOUT_MS);
  const ad = await closeAppOpenAd(page);
  if (shotName) await screenshot(page, shotName);
  return ad;
}

async function logLine(page, texts) {
  return page.evaluate((ts) => ts.find((t) => window.csLog.some((l) => l.includes(t))) || null, texts);
}

async function closeAppOpenAd(page) {
  // The menu's scene load shows the advertisement when one has loaded, and says so either way
  // (src/ads/admob.cpp); a game that says neither within a few seconds shows none.
  const SHOWING = ['Showing app open ad.', 'App open ad full screen content opened.'];
  const said = await waitFor('the app-open ad to show or not', () => logLine(page, [...SHOWING, 'App open ad is not ready yet.']),
                             5000).catch(() => null);
  if (!said || !SHOWING.includes(said)) return 'no app-open ad';
  await waitFor('the app-open ad to open', () => logHas(page, SHOWING[1]), 10000);
  const c = await canvasBox(page);
  const u = c.h / 1920; // the ad overlay's layout unit (src/platform/ads/ad_overlay.cpp)
  const x = c.x + c.w - 150 * u;
  const y = c.y + 115 * u;
  await waitFor('the app-open ad to close by its close button', async () => {
    if (await logHas(page, 'App open ad full screen content closed.')) return true;
    await touch(page, x, y);
    return false;
  }, 15000, 500);
  await sleep(300);
  return 'app-open ad closed by touch';
}

// The steps of content/scripts/tutorial.txt's first section, taps made by touch. Waits are wall
// time; checks poll a little past them, since a software-rendered frame may come late. A tap
// that lands while an animation still runs on a loaded machine does nothing, so a wait-active
// right after a tap taps again (at most EXTRA_TAPS times in all) while the tapped object is
// still there; the count is reported.
const EXTRA_TAPS = 6;
async function playScriptSteps(page, steps, onStep) {
  let extraTaps = 0;
  let lastTap = null;
  for (const s of steps) {
    const where = `tutorial.txt:${s.line}`;
    try {
      await onStep?.(s);
      switch (s.cmd) {
        case 'wait':
          await sleep(Number(s.args[0]) * 1000);
          break;
        case 'tap':
          await tap(page, s.args[0]);
          lastTap = s.args[0];
          break;
        case 'expect-active':
          await waitFor(`${s.args[0]} to be active`, () => isActive(page, s.args[0]), 5000);
          break;
        case 'expect-inactive':
          await waitFor(`${s.args[0]} to be inactive`, async () => !(await isActive(page, s.args[0])), 5000);
          break;
        case 'wait-active': {
          const seconds = Number(s.args[1] ?? 10);
          for (;;) {
            try {
              await waitFor(`${s.args[0]} to be active`, () => isActive(page, s.args[0]), 1000 * seconds);
              break;
            } catch (e) {
              if (!lastTap || extraTaps >= EXTRA_TAPS || !(await rectOf(page, lastTap))) throw e;
              ++extraTaps;
              await tap(page, lastTap);
            }
          }
          break;
        }
        case 'expect-text': {
          let text = '';
          await waitFor(`${s.args[0]} to read "${s.args[1]}"`,
                        async () => (text = await query(page, 'text ' + s.args[0])) === s.args[1], 5000)
            .catch((e) => { throw new Error(`${e.message} (it reads "${text}")`); });
          break;
        }
        case 'screenshot':
          await screenshot(page, s.args[0]);
          break;
        default:
          throw new Error(`the smoke test does not play "${s.cmd}"`);
      }
    } catch (e) {
      throw new Error(`${where} ${s.cmd} ${s.args.join(' ')}: ${e.message}` +
                      (extraTaps ? ` (after ${extraTaps} extra taps)` : ''));
    }
    if (s.cmd !== 'tap' && s.cmd !== 'wait') lastTap = null;
  }
  return extraTaps;
}

// The save file as the game has it (in memory) and as browser storage holds it (IndexedDB, in
// the layout of emscripten's IDBFS: one database per mount point, one record per file).
async function saveCopies(page) {
  return page.evaluate(async (file) => {
    const digest = async (bytes) => bytes
      ? Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)), (b) => b.toString(16).padStart(2, '0')).join('')
      : null;
    let memory = null;
    try {
      memory = (window.Module.FS || window.FS).readFile(file);
    } catch {}
    const stored = await new Promise((resolve) => {
      const open = indexedDB.open('/save');
      open.onerror = () => resolve(null);
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) {
          db.close();
          return resolve(null);
        }
        const get = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get(file);
        get.onsuccess = () => {
          db.close();
          resolve(get.result ? get.result.contents : null);
        };
        get.onerror = () => {
          db.close();
          resolve(null);
        };
      };
    });
    return { memory: await digest(memory), stored: await digest(stored), bytes: memory ? memory.length : 0 };
  }, '/save/save.db');
}

async function activeOf(page, paths) {
  for (const p of paths) if (await isActive(page, p)) return p;
  return null;
}

// The hint of the second step shows, and none of the first's.
async function expectStep2Hint(page) {
  const hint = await waitFor(`a hint of step 2 (${STEP2_HINTS.join(' or ')})`, () => activeOf(page, STEP2_HINTS), 5000);
  const old = await activeOf(page, STEP1_HINTS);
  if (old) throw new Error(`step 1's hint ${old} shows too`);
  return hint;
}

async function tutorialStep(page) {
  const s = await state(page);
  return s.values?.TutorialProgress ?? 0;
}

// ---- the checks -------------------------------------------------------------------------------

const results = [];
const figures = {};

async function runChecks(checks) {
  let failed = false;
  for (const [name, fn] of checks) {
    if (failed) {
      results.push({ name, status: 'skipped' });
      console.log(`skip ${name}`);
      continue;
    }
    const t0 = Date.now();
    try {
      const detail = await fn();
      results.push({ name, status: 'passed', detail, seconds: (Date.now() - t0) / 1000 });
      console.log(`ok   ${name}${detail ? ' (' + detail + ')' : ''}`);
    } catch (e) {
      failed = true;
      results.push({ name, status: 'failed', reason: e.message });
      console.log(`FAIL ${name}: ${e.message}`);
    }
  }
}

// The game's memory on the main menu with each --bench-save: the file replaces the page's save
// in its storage (with no journal beside it), then the page is loaded again.
async function measureSaves(chromium, consoleLog, served, o) {
  const out = [];
  const server = await startServer(served);
  try {
    for (const save of o.benchSaves) {
      const b = await launch(chromium, consoleLog);
      try {
        const p = await b.open();
        await p.goto(server.url + '?seed=' + o.seed, { waitUntil: 'load' });
        await playToMainMenu(p, null);
        const bytes = [...fs.readFileSync(save)];
        await p.evaluate(async (data) => {
          const FS = window.Module.FS;
          for (const f of ['/save/save.db-wal', '/save/save.db-shm', '/save/save.db-journal']) {
            try { FS.unlink(f); } catch (e) { /* not there */ }
          }
          FS.writeFile('/save/save.db', new Uint8Array(data));
          await new Promise((done, fail) => FS.syncfs(false, (err) => (err ? fail(err) : done())));
        }, bytes);
        await p.goto(server.url + '?seed=' + o.seed, { waitUntil: 'load' });
        await playToMainMenu(p, null);
        await sleep(2000); // the menu's lists built
        const [used, heap] = (await query(p, 'memory')).split(' ').map(Number);
        out.push({ save, usedBytes: used, heapBytes: heap });
      } finally {
        await b.close();
      }
    }
  } finally {
    await server.stop();
  }
  return out;
}

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

async function main() {
  const o = parseArgs(process.argv.slice(2));
  outputDir = o.output;
  fs.rmSync(outputDir, { recursive: true, force: true });
  fs.mkdirSync(outputDir, { recursive: true });
  const chromium = findChromium();
  const consoleLog = path.join(outputDir, 'browser-console.log');
  const served = fs.mkdtempSync(path.join(os.tmpdir(), 'cardsmith-web-'));
  fs.cpSync(o.web, served, { recursive: true });
  const step1 = parseScript(scriptSection(fs.readFileSync(TUTORIAL, 'utf8'), '# 1.', '# 2.'));
  if (!step1.some((s) => s.cmd === 'tap')) throw new Error(`no taps found in ${TUTORIAL}'s first step`);

  let server = await startServer(served);
  const url = server.url + '?seed=' + o.seed;
  console.log(`smoke: ${chromium} against ${o.web} (served at ${server.url}), screenshots in ${outputDir}`);
  const b = await launch(chromium, consoleLog);
  let page;
  let savedAt;

  const checks = [
    ['the page loads and draws its first frame', async () => {
      page = await b.open();
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      // Until the game's first frame the page shows its own indicator. (No screenshot: one
      // taken while the wasm compiles comes back after the first frame.)
      const early = await page.evaluate(() => ({
        frame: window.csStats.firstFrameMs !== null,
        indicator: !document.getElementById('loading').hidden,
      }));
      if (!early.frame && !early.indicator) throw new Error('nothing shows while the game loads');
      await waitForFirstFrame(page);
      figures.firstFrameMs = Math.round((await stats(page)).firstFrameMs);
      // Asked once the game draws, from the game's own context: a context made here during the
      // start would take its time from the start measured above.
      const gl = await page.evaluate(() => {
        const g = document.getElementById('canvas').getContext('webgl2');
        const i = g && g.getExtension('WEBGL_debug_renderer_info');
        const a = g && g.getContextAttributes();
        return g && { renderer: i ? g.getParameter(i.UNMASKED_RENDERER_WEBGL) : g.getParameter(g.RENDERER),
                      depth: a.depth, alpha: a.alpha };
      });
      if (!gl) throw new Error('this Chromium offers no WebGL 2');
      // The game makes its context with the attributes its 3D passes need (depth).
      if (!gl.depth || gl.alpha) throw new Error(`the game's context has depth ${gl.depth}, alpha ${gl.alpha}`);
      const contextMs = Math.round((await stats(page)).contextMs);
      return `WebGL 2 on ${gl.renderer}, first frame at ${figures.firstFrameMs} ms (its context took ${contextMs} ms)`;
    }],
    ['the loading overlay shows', async () => {
      await waitFor('the loading overlay (/LoadingUI)', async () => {
        if (await isActive(page, '/LoadingUI')) return true;
        if ((await stats(page)).scene === 'MainMenu') throw new Error('the main menu came without the loading overlay');
        return false;
      }, 10000, 50);
      const { hidden, canvas } = await page.evaluate(() => ({
        hidden: document.getElementById('loading').hidden,
        canvas: getComputedStyle(document.getElementById('canvas')).visibility,
      }));
      if (!hidden) throw new Error("the page's loading indicator is still up after the first frame");
      if (canvas !== 'visible') throw new Error(`after the first frame the game's canvas is ${canvas}`);
      await screenshot(page, 'loading.png');
      return `scene ${(await stats(page)).scene}`;
    }],
    ['the main menu comes', async () => {
      const ad = await playToMainMenu(page, 'menu.png');
      const s = await stats(page);
      figures.mainMenuMs = Math.round(s.sceneTimes.MainMenu);
      figures.memory = await page.evaluate(() => ({
        wasmHeapBytes: window.Module.HEAPU8 ? window.Module.HEAPU8.length : null,
        jsHeapUsedBytes: performance.memory ? performance.memory.usedJSHeapSize : null,
        jsHeapTotalBytes: performance.memory ? performance.memory.totalJSHeapSize : null,
      }));
      if (await tutorialStep(page) !== 0) throw new Error('a new save does not start at the tutorial\'s first step');
      return `at ${figures.mainMenuMs} ms; ${ad}`;
    }],
    ['tutorial step 1 by touch: Packs, the pack opening, Collect', async () => {
      let opening = null;
      let collect = null;
      const extra = await playScriptSteps(page, step1, async (s) => {
        const now = async () =>
          page.evaluate(() => ({ t: performance.now(), frames: window.csStats.frames, gameMs: window.csStats.gameMs }));
        if (!opening && s.cmd === 'tap' && s.args[0] === '/Canvas/CardpackScreen/Opening') opening = { ...(await now()), taps: [] };
        else if (opening && !opening.end && s.cmd === 'tap') opening.taps.push(((await now()).t - opening.t) / 1000);
        if (s.cmd === 'screenshot' && opening && !opening.end) opening.end = await now();
        if (s.cmd === 'tap' && /\/Collect$/.test(s.args[0])) collect = s;
      });
      savedAt = Date.now();
      if (!collect) throw new Error('the first step never taps Collect');
      if (opening?.end) {
        const frames = opening.end.frames - opening.frames;
        figures.packOpeningFps = +(frames / ((opening.end.t - opening.t) / 1000)).toFixed(1);
        // The game's own work per frame; the rest of a frame is the browser's and the GPU's.
        figures.packOpeningGameMs = +((opening.end.gameMs - opening.gameMs) / Math.max(1, frames)).toFixed(2);
        figures.packOpeningTaps = opening.taps.map((t) => `+${t.toFixed(2)} s`);
        figures.packOpeningPacing = await page.evaluate(({ from, to }) => {
          const { frameAt, frameMs } = window.csStats;
          const inside = frameAt.map((t, i) => i).filter((i) => frameAt[i] >= from && frameAt[i] <= to);
          const gaps = inside.slice(1).map((i) => frameAt[i] - frameAt[i - 1]).sort((a, b) => a - b);
          const work = inside.map((i) => frameMs[i]).sort((a, b) => a - b);
          return {
            medianMs: +(gaps[Math.floor(gaps.length / 2)] ?? 0).toFixed(2),
            longestMs: +(gaps[gaps.length - 1] ?? 0).toFixed(1),
            late: gaps.filter((g) => g > 1.5 * (1000 / 60)).length, // frames that took two frames' time or more
            lateAt: inside.slice(1).filter((i) => frameAt[i] - frameAt[i - 1] > 1.5 * (1000 / 60))
              .map((i) => +((frameAt[i] - from) / 1000).toFixed(2)),
            longestGameMs: +(work[work.length - 1] ?? 0).toFixed(1),
            slowGame: work.filter((w) => w > 8).length, // frames where the game's own work took half a frame
            // when those came (seconds after the first tap on the pack) and how long they took
            slowAt: inside.filter((i) => frameMs[i] > 8)
              .map((i) => `+${((frameAt[i] - from) / 1000).toFixed(2)} s ${frameMs[i].toFixed(1)} ms`),
          };
        }, { from: opening.t, to: opening.end.t });
      }
      figures.extraTaps = extra;
      return `${step1.filter((s) => s.cmd === 'tap').length} taps` + (extra ? ` and ${extra} more` : '') +
             `, ${figures.packOpeningFps} fps while the pack opened`;
    }],
    ['the tutorial moves on and the save is written to storage', async () => {
      await waitFor('the tutorial step to be saved as Exchange',
                    async () => (await tutorialStep(page)) === TUTORIAL_EXCHANGE, 5000);
      await waitFor("the save's sync to browser storage", async () => !(await page.evaluate(() => window.csSavePending())), 10000, 20);
      figures.saveFlushedMs = Date.now() - savedAt;
      // Nothing but the game's call may have written it: the page is still visible and open.
      const copies = await saveCopies(page);
      if (!copies.memory) throw new Error('the game wrote no /save/save.db');
      if (copies.stored !== copies.memory) {
        throw new Error(copies.stored ? 'browser storage holds an older save than the game\'s'
                                      : 'browser storage holds no save');
      }
      const hint = await expectStep2Hint(page);
      await screenshot(page, 'tutorial-2-hint.png');
      return `${hint} shows; ${copies.bytes} bytes stored ${figures.saveFlushedMs} ms after Collect`;
    }],
    ['save requests during a sync wait for it, and run once', async () => {
      const r = await page.evaluate(async () => {
        const FS = window.Module.FS || window.FS;
        const real = FS.syncfs;
        let inFlight = 0;
        let most = 0;
        let runs = 0;
        FS.syncfs = function (populate, done) {
          ++runs;
          most = Math.max(most, ++inFlight);
          return real.call(FS, populate, (err) => {
            --inFlight;
            done(err);
          });
        };
        try {
          for (let i = 0; i < 3; ++i) window.Module.csFlushSave();
          const pending = window.csSavePending();
          const t0 = performance.now();
          while (window.csSavePending() && performance.now() - t0 < 10000) await new Promise((res) => setTimeout(res, 5));
          return { runs, most, pending, still: window.csSavePending() };
        } finally {
          FS.syncfs = real;
        }
      });
      if (!r.pending) throw new Error('csSavePending() is false while a sync runs');
      if (r.still) throw new Error('the syncs never ended');
      if (r.most !== 1) throw new Error(`${r.most} syncs ran at once`);
      if (r.runs !== 2) throw new Error(`three requests during a sync ran ${r.runs} syncs, not 2`);
      return 'three requests: one sync, then one more';
    }],
    ['the action survives closing the tab at once', async () => {
      await page.close({ runBeforeUnload: false });
      page = await b.open();
      await page.goto(url, { waitUntil: 'load' });
      await playToMainMenu(page, null);
      const step = await tutorialStep(page);
      if (step !== TUTORIAL_EXCHANGE) throw new Error(`the reopened save is at tutorial step ${step}, not ${TUTORIAL_EXCHANGE}`);
      return 'a new tab finds the step saved';
    }],
    ['a reload resumes at the saved tutorial step', async () => {
      await page.reload({ waitUntil: 'load' });
      await playToMainMenu(page, null);
      const hint = await expectStep2Hint(page);
      await screenshot(page, 'reloaded.png');
      return `${hint} shows`;
    }],
    ['a finger drag scrolls a list (the packs)', async () => {
      await tap(page, '/Overlay/BottomBar/Button1');
      const list = '/Canvas/CardpackScreen/Shop/PackView';
      const last = '/Canvas/CardpackScreen/Shop/Packs/Pack2';
      const view = await waitFor('the pack list', () => rectOf(page, list), 5000);
      const before = await waitFor('the last pack', () => rectOf(page, last), 5000);
      // A slow upward drag inside the list, as a thumb does, then time for the list to settle.
      const x = view.x + view.w / 2;
      const from = view.y + view.h * 0.8;
      const to = view.y + view.h * 0.3;
      const finger = await page.touchscreen.touchStart(x, from);
      for (let i = 1; i <= 12; ++i) {
        await finger.move(x, from + ((to - from) * i) / 12);
        await sleep(16);
      }
      await finger.end();
      await sleep(800);
      const after = await rectOf(page, last);
      if (!after || after.y > before.y - 20) {
        throw new Error(`the drag did not scroll the list (the last pack at y ${Math.round(before.y)}, then ` +
                        `${after ? Math.round(after.y) : 'gone'})`);
      }
      await screenshot(page, 'packs-dragged.png');
      await tap(page, '/Overlay/BottomBar/Button2');
      return `the last pack moved up ${Math.round(before.y - after.y)} px`;
    }],
    ['a second tab says the game is already open', async () => {
      const second = await b.open();
      await second.goto(url, { waitUntil: 'load' });
      await waitFor('the already-open message', () => second.evaluate((t) =>
        !document.getElementById('message').hidden && document.getElementById('message-text').textContent === t,
      ALREADY_OPEN), 10000);
      const loaded = await second.evaluate(() => !!document.querySelector('script[src="cardsmith.js"]') || !!window.Module?.calledRun);
      if (loaded) throw new Error('the second tab loaded the game anyway');
      await screenshot(second, 'second-tab.png');
      // Once the first tab is gone, Try again starts the game there.
      await page.close({ runBeforeUnload: false });
      page = second;
      const b2 = await page.$('#message-button');
      const box = await b2.boundingBox();
      await touch(page, box.x + box.width / 2, box.y + box.height / 2);
      await playToMainMenu(page, null);
      const step = await tutorialStep(page);
      if (step !== TUTORIAL_EXCHANGE) throw new Error(`after Try again the save is at step ${step}`);
      return 'and Try again plays once the first tab is closed';
    }],
    ['without Web Locks a second tab is still refused', async () => {
      // As over plain http from the LAN, where the browser offers no navigator.locks.
      const context = await b.browser.createBrowserContext();
      try {
        const open = async () => {
          const p = await context.newPage();
          await p.setViewport(VIEWPORT);
          await p.evaluateOnNewDocument(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
          await p.goto(url, { waitUntil: 'load' });
          return p;
        };
        const first = await open();
        await waitForFirstFrame(first);
        const second = await open();
        await waitFor('the already-open message', async () => (await pageMessage(second)) === ALREADY_OPEN, 10000);
        if (await second.evaluate(() => !!document.querySelector('script[src="cardsmith.js"]'))) {
          throw new Error('the second tab loaded the game anyway');
        }
      } finally {
        await context.close();
      }
      return 'told apart on a broadcast channel';
    }],
    ['the service worker holds the whole game', async () => {
      const sw = await page.evaluate(async () => {
        const reg = await Promise.race([navigator.serviceWorker.ready, new Promise((r) => setTimeout(() => r(null), 10000))]);
        if (!reg) return { error: 'no service worker became ready' };
        const text = await (await fetch('sw.js', { cache: 'no-store' })).text();
        const version = /const VERSION = '([^']*)'/.exec(text)?.[1];
        const files = JSON.parse(/const FILES = (\[[^\]]*\])/.exec(text)?.[1] || '[]');
        const cache = await caches.open('cardsmith-' + version);
        const missing = [];
        for (const f of files) if (!(await cache.match(f))) missing.push(f);
        return { state: reg.active?.state, controlled: !!navigator.serviceWorker.controller, version, files: files.length,
                 missing, caches: await caches.keys() };
      });
      if (sw.error) throw new Error(sw.error);
      if (sw.state !== 'activated') throw new Error(`the worker is ${sw.state}`);
      if (!sw.controlled) throw new Error('the page is not controlled by the worker');
      if (!/^[0-9a-f]{16}$/.test(sw.version || '')) throw new Error(`sw.js carries no build version ("${sw.version}")`);
      if (sw.missing.length) throw new Error(`not cached: ${sw.missing.join(', ')}`);
      figures.serviceWorker = sw;
      return `version ${sw.version}, ${sw.files} files cached`;
    }],
    ['the game starts offline', async () => {
      await server.stop();
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'load' });
      await playToMainMenu(page, 'offline.png');
      const step = await tutorialStep(page);
      if (step !== TUTORIAL_EXCHANGE) throw new Error(`offline the save is at step ${step}`);
      await expectStep2Hint(page);
      return 'server stopped and network off';
    }],
    ['a new build served takes over when asked', async () => {
      const before = figures.serviceWorker.version;
      // A changed page: the build would stamp a new worker for it.
      fs.appendFileSync(path.join(served, 'index.html'), '<!-- smoke: a new build -->\n');
      execFileSync('cmake', [`-DDIR=${served}`, `-DSW=${path.join(REPO, 'web', 'sw.js')}`,
        `-DFILES=${JSON.parse(/const FILES = (\[[^\]]*\])/.exec(fs.readFileSync(path.join(served, 'sw.js'), 'utf8'))[1]).join('|')}`,
        '-P', path.join(REPO, 'cmake', 'WebPageStamp.cmake')]);
      server = await startServer(served, new URL(server.url).port);
      await page.setOfflineMode(false);
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await waitFor('"A new version is ready"', () => page.evaluate(() => !document.getElementById('update').hidden), 20000);
      const box = await (await page.$('#update-button')).boundingBox();
      const reloaded = page.waitForNavigation({ waitUntil: 'load', timeout: 30000 });
      await touch(page, box.x + box.width / 2, box.y + box.height / 2);
      await reloaded;
      await playToMainMenu(page, 'new-version.png');
      const now = await page.evaluate(async () => ({
        caches: await caches.keys(),
        page: await (await caches.match('index.html')).text(),
      }));
      if (now.caches.includes('cardsmith-' + before)) throw new Error(`the old cache is still there: ${now.caches.join(', ')}`);
      if (!now.page.includes('smoke: a new build')) throw new Error('the cached page is the old one');
      const step = await tutorialStep(page);
      if (step !== TUTORIAL_EXCHANGE) throw new Error(`after the update the save is at step ${step}`);
      return `${before} → ${now.caches.join(', ')}`;
    }],
    ['the canvas fills a portrait screen and is a 9:16 column on a landscape one', async () => {
      const layout = async () => page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        const d = document.documentElement;
        return { x: r.left, y: r.top, w: r.width, h: r.height, bufferW: c.width, bufferH: c.height,
                 vw: innerWidth, vh: innerHeight, dpr: devicePixelRatio,
                 scrolls: d.scrollWidth > innerWidth || d.scrollHeight > innerHeight };
      });
      const near = (a, b) => Math.abs(a - b) <= 1;
      const origin = await page.evaluate(() => performance.timeOrigin);
      const portrait = await layout();
      if (!near(portrait.w, portrait.vw) || !near(portrait.h, portrait.vh) || portrait.x !== 0 || portrait.y !== 0) {
        throw new Error(`in portrait the canvas is ${portrait.w}x${portrait.h} at ${portrait.x},${portrait.y}, the screen ${portrait.vw}x${portrait.vh}`);
      }
      if (portrait.scrolls) throw new Error('the page scrolls');
      // The game sizes the drawing buffer from the canvas box (capped), keeping its shape.
      if (!(portrait.bufferW > 0) || !near(portrait.bufferW / portrait.w, portrait.bufferH / portrait.h) ||
          portrait.bufferW > portrait.w * portrait.dpr + 1) {
        throw new Error(`the drawing buffer is ${portrait.bufferW}x${portrait.bufferH} for a ${portrait.w}x${portrait.h} canvas at ${portrait.dpr}x`);
      }
      figures.drawingBuffer = `${portrait.bufferW}x${portrait.bufferH}`;
      // The same touch screen turned: a change of isMobile or hasTouch would reload the page.
      const landscape = { ...VIEWPORT, width: 1280, height: 720, deviceScaleFactor: 1 };
      await page.setViewport(landscape);
      await sleep(1000);
      const wide = await layout();
      const column = Math.round(720 * 9 / 16);
      if (!near(wide.w, column) || !near(wide.h, 720) || !near(wide.x, (1280 - column) / 2) || wide.scrolls) {
        throw new Error(`on 1280x720 the canvas is ${wide.w}x${wide.h} at ${wide.x},${wide.y}, not a centred ${column}x720 column`);
      }
      await screenshot(page, 'landscape.png');
      await page.setViewport(VIEWPORT);
      if ((await page.evaluate(() => performance.timeOrigin)) !== origin) {
        throw new Error('turning the screen reloaded the page');
      }
      return `buffer ${figures.drawingBuffer}; landscape ${wide.w}x${wide.h} (buffer ${wide.bufferW}x${wide.bufferH})`;
    }],
    ['the page says so when WebGL 2 is missing or a game file does not load', async () => {
      const context = await b.browser.createBrowserContext();
      const broken = path.join(served, '..', path.basename(served) + '-nowasm');
      fs.cpSync(served, broken, { recursive: true });
      fs.rmSync(path.join(broken, 'cardsmith.wasm'));
      const other = await startServer(broken);
      try {
        const noGl = await context.newPage();
        await noGl.evaluateOnNewDocument(() => {
          const get = HTMLCanvasElement.prototype.getContext;
          HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
          };
        });
        await noGl.goto(url, { waitUntil: 'load' });
        const glText = await waitFor('a message', () => pageMessage(noGl), 10000);
        if (!/needs WebGL 2/.test(glText)) throw new Error(`without WebGL 2 the page says "${glText}"`);
        const noWasm = await context.newPage();
        await noWasm.goto(other.url, { waitUntil: 'load' });
        const wasmText = await waitFor('a message', () => pageMessage(noWasm), 30000);
        if (!/could not start/.test(wasmText)) throw new Error(`without cardsmith.wasm the page says "${wasmText}"`);
        await screenshot(noWasm, 'no-wasm.png');
        return `"${glText.slice(0, 40)}…", "${wasmText.slice(0, 60)}…"`;
      } finally {
        await context.close();
        await other.stop();
        fs.rmSync(broken, { recursive: true, force: true });
      }
    }],
    ['without browser storage the game plays and says progress is not kept', async () => {
      const context = await b.browser.createBrowserContext();
      try {
        const p = await context.newPage();
        await p.setViewport(VIEWPORT);
        await p.evaluateOnNewDocument(() => {
          IDBFactory.prototype.open = () => {
            throw new DOMException('storage is off', 'SecurityError');
          };
        });
        await p.goto(url, { waitUntil: 'load' });
        await playToMainMenu(p, 'no-storage.png');
        const notice = await p.evaluate(() => !document.getElementById('notice').hidden &&
                                               document.getElementById('notice-text').textContent);
        if (!notice || !/progress is lost/.test(notice)) throw new Error('no notice that progress is not kept');
        return `"${notice.slice(0, 50)}…"`;
      } finally {
        await context.close();
      }
    }],
    ['no uncaught error in the page', async () => {
      if (b.pageErrors.length) throw new Error(b.pageErrors.join('; '));
      return '';
    }],
  ];

  try {
    await runChecks(checks);
  } finally {
    await b.close().catch(() => {});
    await server.stop();
  }

  if (o.bench && results.every((r) => r.status === 'passed')) {
    // Cold starts: a new profile each time, so nothing comes from a cache. The page is opened in
    // a browser that has just started, and in one that is running (as a player's is): its GPU
    // process, which a just-started browser's first WebGL context waits for, is up. Only a blank
    // page of no origin was open before, with one WebGL context.
    const runs = { launched: [], running: [] };
    server = await startServer(served);
    try {
      for (let i = 0; i < 3; ++i) {
        for (const kind of ['launched', 'running']) {
          const cold = await launch(chromium, consoleLog);
          try {
            if (kind === 'running') await warmBrowser(cold);
            const p = await cold.open();
            await p.goto(server.url + '?seed=' + o.seed, { waitUntil: 'load' });
            await playToMainMenu(p, null);
            const s = await stats(p);
            runs[kind].push({ firstFrameMs: Math.round(s.firstFrameMs), mainMenuMs: Math.round(s.sceneTimes.MainMenu),
                              contextMs: s.contextMs === null ? null : Math.round(s.contextMs) });
          } finally {
            await cold.close();
          }
        }
      }
    } finally {
      await server.stop();
    }
    figures.bench = runs;
    figures.saveMemory = await measureSaves(chromium, consoleLog, served, o);
  }
  fs.rmSync(served, { recursive: true, force: true });

  console.log('\nfigures:');
  console.log(`  first frame            ${figures.firstFrameMs ?? '-'} ms after navigation`);
  console.log(`  main menu              ${figures.mainMenuMs ?? '-'} ms after navigation`);
  console.log(`  pack opening           ${figures.packOpeningFps ?? '-'} frames per second ` +
              `(the game's own work ${figures.packOpeningGameMs ?? '-'} ms a frame)`);
  if (figures.packOpeningPacing) {
    const p = figures.packOpeningPacing;
    console.log(`  late frames at         ${p.lateAt.map((t) => `+${t} s`).join(', ')}`);
    console.log(`  its frame pacing       median ${p.medianMs} ms, longest ${p.longestMs} ms, ${p.late} late frames; ` +
                `the game's longest ${p.longestGameMs} ms, ${p.slowGame} frames over 8 ms` +
                (p.slowAt.length ? ` (${p.slowAt.join(', ')}; taps at ${figures.packOpeningTaps.join(', ')})` : ''));
  }
  console.log(`  save in storage        ${figures.saveFlushedMs ?? '-'} ms after Collect`);
  console.log(`  drawing buffer         ${figures.drawingBuffer ?? '-'} on the 540x960 screen at 2x`);
  if (figures.memory) {
    const mb = (x) => (x == null ? '-' : (x / 1048576).toFixed(1) + ' MiB');
    console.log(`  memory on the menu     wasm heap ${mb(figures.memory.wasmHeapBytes)}, ` +
                `JS heap ${mb(figures.memory.jsHeapUsedBytes)} used of ${mb(figures.memory.jsHeapTotalBytes)}`);
  }
  for (const m of figures.saveMemory ?? []) {
    console.log(`  memory with a save     ${path.basename(m.save)}: ${(m.usedBytes / 1048576).toFixed(1)} MiB allocated ` +
                `of ${(m.heapBytes / 1048576).toFixed(1)} MiB wasm memory on the main menu`);
  }
  if (figures.bench) {
    for (const [kind, label] of [['running', 'a running browser'], ['launched', 'a just-started one']]) {
      const r = figures.bench[kind];
      const ff = r.map((x) => x.firstFrameMs);
      const mm = r.map((x) => x.mainMenuMs);
      const gl = r.map((x) => x.contextMs ?? '-');
      console.log(`  cold starts (3)        in ${label}: first frame ${ff.join(', ')} ms (median ${median(ff)}), ` +
                  `main menu ${mm.join(', ')} ms (median ${median(mm)}); the game's WebGL context took ${gl.join(', ')} ms`);
    }
  }
  fs.writeFileSync(path.join(outputDir, 'report.json'),
                   JSON.stringify({ url, checks: results, figures, screenshots: shots }, null, 2) + '\n');

  const passed = results.filter((r) => r.status === 'passed').length;
  const failed = results.filter((r) => r.status === 'failed');
  const skipped = results.filter((r) => r.status === 'skipped').length;
  console.log(`\nsmoke: ${passed} passed, ${failed.length} failed` + (skipped ? `, ${skipped} skipped` : ''));
  if (failed.length) {
    console.log(`smoke: failed check: "${failed[0].name}": ${failed[0].reason}`);
    console.log(`smoke: screenshots, report.json and the browser console are in ${outputDir}`);
  }
  return failed.length ? 1 : 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error('smoke: ' + (e.stack || e));
  process.exit(1);
});

// The browser build in Debian's Chromium, headless, from a local server: the autopilot page
// draws the native autopilot's pictures, and the game page takes the keys.
// Run by scripts/test-web.sh with KORVANE_WEB_SITE (the built pages), KORVANE_NATIVE_BUILD (a
// native build with korvane_assets and korvane_autopilot) and KORVANE_WEB_TEST_OUT (a scratch
// folder for pictures) set.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import puppeteer from 'puppeteer-core';

import { serve } from '../serve.mjs';
import { readPng, writePng } from './png.mjs';

const need = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (run scripts/test-web.sh)`);
  return value;
};
const site = need('KORVANE_WEB_SITE');
const native = need('KORVANE_NATIVE_BUILD');
const out = need('KORVANE_WEB_TEST_OUT');
const chromium = process.env.KORVANE_CHROMIUM || '/usr/bin/chromium';
const width = 832, height = 627;  // the form's client area: the canvas

let server, browser, base;
before(async () => {
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}/`;
  // No sandbox: CI runs as root, where Chromium refuses one.
  browser = await puppeteer.launch({ executablePath: chromium, headless: true,
                                     args: ['--no-sandbox', '--disable-gpu'] });
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A new page at url; setup(page) runs before it loads. Errors the page reports are collected.
// Each page has a window of its own: a tab behind another is hidden and gets no animation
// frames, and the whole games play side by side.
async function open(url, viewport, setup = async () => {}) {
  const page = await browser.newPage({ type: 'window' });
  await page.setViewport(viewport);
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  await setup(page);
  await page.goto(base + url);
  return { page, problems };
}

// Where two RGBA pictures differ, for the failure message.
function differences(expected, actual) {
  const spots = [];
  let left = width, top = height, right = -1, bottom = -1;
  for (let i = 0; i < width * height; ++i) {
    const a = expected.subarray(i * 4, i * 4 + 4), b = actual.subarray(i * 4, i * 4 + 4);
    if (a.equals(b)) continue;
    const x = i % width, y = Math.floor(i / width);
    left = Math.min(left, x); right = Math.max(right, x);
    top = Math.min(top, y); bottom = Math.max(bottom, y);
    if (spots.length < 12) spots.push(`(${x},${y}) native ${[...a]} page ${[...b]}`);
    spots.count = (spots.count || 0) + 1;
  }
  return { count: spots.count || 0, box: [left, top, right, bottom], spots };
}

test('the PNG helpers read back what they write', () => {
  const rgba = Buffer.alloc(5 * 3 * 4);
  for (let i = 0; i < rgba.length; ++i) rgba[i] = (i * 37) & 0xff;
  for (let i = 3; i < rgba.length; i += 4) rgba[i] = 255;
  const back = readPng(writePng({ width: 5, height: 3, rgba }));
  assert.deepEqual([back.width, back.height], [5, 3]);
  assert.ok(back.rgba.equals(rgba));
});

test('autopilot.html?seed=3 shows frame 740 exactly as the native autopilot draws it',
     { timeout: 240000 }, async () => {
  // The native picture: the same seed on the same pictures, off the page.
  const run = join(out, 'native-run');
  mkdirSync(run, { recursive: true });
  execFileSync(join(native, 'assets/korvane_assets'), [run], { stdio: 'ignore' });
  execFileSync(join(native, 'tools/korvane_autopilot'),
               ['--dir', run, '--seed', '3', '--shot', '740', '--shots', out, '--limit', '20'],
               { stdio: 'ignore' });
  const expected = readPng(readFileSync(join(out, 'frame-000740.png')));
  assert.deepEqual([expected.width, expected.height], [width, height]);

  let arrived;
  const shots = new Promise((resolve) => { arrived = resolve; });
  const { page, problems } = await open('autopilot.html?seed=3&shot=740',
                                        { width: 900, height: 800 },
                                        (p) => p.exposeFunction('korvaneShot', (s) => {
                                          if (s.frame === 740) arrived(s);
                                        }));
  const shot = await shots;
  await page.screenshot({ path: join(out, 'autopilot-page.png') });
  await page.close();
  const actual = Buffer.from(shot.rgba, 'base64');
  writeFileSync(join(out, 'page-frame-000740.png'), writePng({ width, height, rgba: actual }));

  assert.deepEqual(problems, []);
  assert.deepEqual([shot.width, shot.height], [width, height]);
  assert.ok(shot.sameAsPicture, 'the canvas does not hold the picture the program drew');
  const d = differences(expected.rgba, actual);
  assert.equal(d.count, 0, `${d.count} pixels differ within ${d.box}: ${d.spots.join('; ')}`);
});

// Installed in the game page: the bounding box of the largest 8-connected blob of pixels of a
// canvas region that pass a test, so that the stars around the ship (the field is random) and
// small twinkles do not count.
function installProbes() {
  const context = document.getElementById('canvas').getContext('2d', { willReadFrequently: true });
  const read = ([x0, y0, x1, y1]) => context.getImageData(x0, y0, x1 - x0, y1 - y0).data;
  const largest = ([x0, y0, x1, y1], pass) => {
    const w = x1 - x0, h = y1 - y0, seen = new Uint8Array(w * h);
    let best = null;
    for (let start = 0; start < w * h; ++start) {
      if (seen[start] || !pass(start)) continue;
      const stack = [start];
      seen[start] = 1;
      let n = 0, left = w, top = h, right = -1, bottom = -1;
      while (stack.length) {
        const p = stack.pop(), x = p % w, y = (p - x) / w;
        ++n;
        left = Math.min(left, x); right = Math.max(right, x);
        top = Math.min(top, y); bottom = Math.max(bottom, y);
        for (let dy = -1; dy <= 1; ++dy) {
          for (let dx = -1; dx <= 1; ++dx) {
            const nx = x + dx, ny = y + dy, q = ny * w + nx;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[q] || !pass(q)) continue;
            seen[q] = 1;
            stack.push(q);
          }
        }
      }
      if (!best || n > best.n) {
        best = { n, left: x0 + left, top: y0 + top, right: x0 + right, bottom: y0 + bottom,
                 w: right - left + 1, h: bottom - top + 1 };
      }
    }
    return best;
  };
  window.probes = {
    read,
    // The largest lit blob.
    lit: (region) => {
      const d = read(region);
      return largest(region, (i) => d[i * 4] + d[i * 4 + 1] + d[i * 4 + 2] > 150);
    },
    // How many pixels of the region have exactly the colour rgb.
    count: (region, [r, g, b]) => {
      const d = read(region);
      let n = 0;
      for (let i = 0; i < d.length; i += 4) n += d[i] === r && d[i + 1] === g && d[i + 2] === b;
      return n;
    },
    // The largest blob that changed since the pixels `before` of the same region.
    changed: (region, before) => {
      const d = read(region);
      return largest(region, (i) => Math.abs(d[i * 4] - before[i * 4]) +
                                    Math.abs(d[i * 4 + 1] - before[i * 4 + 1]) +
                                    Math.abs(d[i * 4 + 2] - before[i * 4 + 2]) > 60);
    },
  };
}

const shipBox = (page, region) => page.evaluate((r) => window.probes.lit(r), region);

test('index.html: the game is heard once a key was pressed', { timeout: 120000 }, async () => {
  const { page, problems } = await open('index.html', { width: 900, height: 700 });
  await page.waitForFunction(() => / FPS$/.test(document.getElementById('caption').textContent),
                             { timeout: 60000 });
  const before = await page.evaluate(() => [0, Module.SDL2 && Module.SDL2.audioContext &&
                                                Module.SDL2.audioContext.state]);
  // Headless Chromium lets a page play without a gesture, so the context may already run.
  console.log(`audio before the first key: ${before[1]}`);
  await page.focus('#canvas');
  await page.keyboard.press('ArrowLeft');
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 10000 });
  const first = await page.evaluate(() => window.korvaneAudio.blocks);
  await new Promise((done) => setTimeout(done, 1000));
  const later = await page.evaluate(() => [window.korvaneAudio.blocks,
                                           Module.SDL2.audioContext.sampleRate]);
  console.log(`audio after the key: ${later[0] - first} blocks in 1 s at ${later[1]} Hz`);
  assert.ok(later[0] - first >= 5, `only ${later[0] - first} blocks of samples in a second`);
  const files = await page.evaluate(() => Module.FS.readdir('/run'));
  for (const name of ['Shot.wav', 'Music.ogg']) assert.ok(files.includes(name), `${name} missing`);
  assert.deepEqual(problems, []);
  await page.close();
});

test('index.html: the game runs in the canvas, turns the ship and fires on key presses',
     { timeout: 120000 }, async () => {
  // Smaller than the page, so that a key the page let through would scroll it.
  const { page, problems } = await open('index.html', { width: 900, height: 700 });
  await page.waitForFunction(() => / FPS$/.test(document.getElementById('caption').textContent),
                             { timeout: 60000 });
  const caption = await page.$eval('#caption', (e) => e.textContent);
  console.log(`caption on the page: ${caption}`);
  assert.match(caption, /^Korvane : \d+\.\d\d FPS$/);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
  assert.ok(await page.evaluate(() => document.documentElement.scrollHeight > innerHeight));
  const shape = await page.$eval('#canvas', (c) =>
    [c.width, c.height, c.style.width, getComputedStyle(c).imageRendering]);
  assert.deepEqual(shape, [width, height, `${width}px`, 'pixelated']);

  // The resting ship faces right (longer than it is wide) where the camera keeps it.
  await page.evaluate(installProbes);
  const shipArea = [160, 130, 330, 264];
  const resting = await shipBox(page, shipArea);
  assert.ok(resting && resting.w > resting.h + 10, `resting ship ${JSON.stringify(resting)}`);

  // Left turns it anticlockwise: held until its nose points up (taller than wide).
  await page.keyboard.down('ArrowLeft');
  let turned = null;
  for (let polls = 0; polls < 500; ++polls) {
    turned = await shipBox(page, shipArea);
    if (turned && turned.h > turned.w + 10) break;
  }
  await page.keyboard.up('ArrowLeft');
  assert.ok(turned && turned.h > turned.w + 10, `the ship did not turn: ${JSON.stringify(turned)}`);
  // In place: it turned about its middle and did not fly off.
  const middle = (b) => [(b.left + b.right) / 2, (b.top + b.bottom) / 2];
  const [mx0, my0] = middle(resting), [mx1, my1] = middle(turned);
  assert.ok(Math.hypot(mx1 - mx0, my1 - my0) < 15, `${JSON.stringify([resting, turned])}`);

  // Space fires a rocket out of the nose: every animation frame, the largest blob that changed
  // since before the shot in the sky above the ship (below the texts and the pause button).
  const sky = [16, 60, 816, turned.top - 2];
  await page.evaluate((region) => {
    const before = window.probes.read(region);
    window.rocketTrack = [];
    const look = () => {
      window.rocketTrack.push(window.probes.changed(region, before));
      if (window.rocketTrack.length < 90) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }, sky);
  await page.keyboard.down('Space');
  await page.waitForFunction(() => window.rocketTrack.some(Boolean), { timeout: 30000 });
  await page.keyboard.up('Space');
  await page.waitForFunction(() => window.rocketTrack.length >= 90, { timeout: 30000 });
  await page.screenshot({ path: join(out, 'game-page.png') });
  // Whole in the sky: not yet out of it, not cut by its edges.
  const inside = (b) => b && b.left > sky[0] && b.top > sky[1] && b.right < sky[2] - 1 &&
                        b.bottom < sky[3] - 1;
  const away = (b) => Math.hypot((b.left + b.right) / 2 - mx1, (b.top + b.bottom) / 2 - my1);
  const track = (await page.evaluate(() => window.rocketTrack)).filter(inside).map(away);
  console.log(`rocket's distance from the ship by frame: ${track.map(Math.round).join(' ')}`);
  assert.ok(track.length >= 3, `the rocket was seen whole in ${track.length} frames`);
  // Seen first just off the nose, then farther away in every frame shown (the page may show
  // one game frame twice).
  assert.ok(track[0] < 120, `first seen ${track[0]} pixels from the ship`);
  for (let i = 1; i < track.length; ++i) {
    assert.ok(track[i] >= track[i - 1], `the rocket did not fly away: ${track}`);
  }
  assert.ok(track[track.length - 1] - track[0] > 50, `the rocket did not fly away: ${track}`);

  // The page did not scroll for the game's keys; Space does scroll it when the canvas does
  // not have the keys, so the check above could fail.
  assert.equal(await page.evaluate(() => scrollY), 0);
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('Space');
  await page.waitForFunction(() => scrollY > 0, { timeout: 10000 });

  console.log(`caption after the keys: ${await page.$eval('#caption', (e) => e.textContent)}`);

  // A larger screen shows the picture at twice its size, still unsmoothed.
  await page.setViewport({ width: 1900, height: 1500 });
  await page.waitForFunction((w) => document.getElementById('canvas').style.width === `${2 * w}px`,
                             { timeout: 10000 }, width);

  // There a click on the pause button (its middle: panel (16, 8) + button (696, 8) + half its
  // 80 x 40) finds it: the game stands still, and a second click sets it going again.
  const [left, top, scale] = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return [r.left, r.top, r.width / c.width];
  });
  const moving = () => page.evaluate(() => new Promise((done) => {
    const first = window.probes.read([16, 8, 816, 608]);
    let frames = 0;
    const next = () => {
      if (++frames < 20) { requestAnimationFrame(next); return; }
      const now = window.probes.read([16, 8, 816, 608]);
      done(now.some((byte, i) => byte !== first[i]));
    };
    requestAnimationFrame(next);
  }));
  const pause = () => page.mouse.click(left + 752 * scale, top + 36 * scale, { delay: 100 });
  assert.ok(await moving(), 'the game was not running');
  await pause();
  let still = false;
  for (let tries = 0; tries < 10 && !still; ++tries) still = !(await moving());
  assert.ok(still, 'the click did not pause the game');
  // Paused, the picture stands still and the page puts nothing; a canvas cleared meanwhile
  // (setting its width clears it, as SDL does when the page is resized) still gets the
  // picture back with the next frame.
  const restored = await page.evaluate(() => new Promise((done) => {
    const canvas = document.getElementById('canvas');
    const shown = window.probes.read([0, 0, canvas.width, canvas.height]);
    canvas.width = canvas.width;
    let frames = 0;
    const next = () => {
      if (++frames < 10) { requestAnimationFrame(next); return; }
      const now = window.probes.read([0, 0, canvas.width, canvas.height]);
      done(now.every((byte, i) => byte === shown[i]));
    };
    requestAnimationFrame(next);
  }));
  assert.ok(restored, 'a cleared canvas did not get the paused picture back');
  await pause();
  assert.ok(await moving(), 'the second click did not resume the game');

  // The engine's log and the report files are in the virtual file system, where the game runs.
  const files = await page.evaluate(() => [Module.FS.cwd(), Module.FS.readdir('/run')]);
  assert.equal(files[0], '/run');
  for (const name of ['Debug.txt', 'report.ref', 'Errors.ref', 'Orders.ref', 'Start.ref']) {
    assert.ok(files[1].includes(name), `${name} is not in /run: ${files[1]}`);
  }

  // Escape ends the game (held until it does: the game reads the key's state once a frame).
  await page.focus('#canvas');
  await page.keyboard.down('Escape');
  await page.waitForFunction(() => window.korvaneExited !== undefined, { timeout: 30000 });
  await page.keyboard.up('Escape');
  assert.equal(await page.evaluate(() => window.korvaneExited), 0);
  assert.match(await page.$eval('#state', (e) => e.textContent), /game has ended/);
  assert.deepEqual(problems, []);
  await page.close();
});

// The native autopilot's end picture (a second after the outcome) for these options, and its
// frame number.
function nativeEnd(name, options, env = {}) {
  const run = join(out, 'native-run');
  mkdirSync(run, { recursive: true });
  execFileSync(join(native, 'assets/korvane_assets'), [run], { stdio: 'ignore' });
  const shots = join(out, `native-${name}`);
  const printed = execFileSync(join(native, 'tools/korvane_autopilot'),
                               ['--dir', run, ...options, '--shot-end', '--shots', shots],
                               { env: { ...process.env, ...env }, encoding: 'utf8' });
  const file = /screenshot: (\S+)/.exec(printed)[1];
  const frame = Number(/frame-(\d+)\.png$/.exec(file)[1]);
  return { frame, outcome: /outcome: (\w+)/.exec(printed)[1], picture: readPng(readFileSync(file)) };
}

// An autopilot page played to its end: the shot it hands over a second after the outcome, the
// outcome the page shows, and what went wrong on the page (console errors, dialogs).
async function autopilotEnd(name, query, setup = async () => {}) {
  let arrived;
  const shot = new Promise((resolve) => { arrived = resolve; });
  const { page, problems } = await open(`autopilot.html?${query}`, { width: 900, height: 800 },
    async (p) => {
      p.on('dialog', async (d) => { problems.push(`dialog: ${d.message()}`); await d.dismiss(); });
      await p.exposeFunction('korvaneShot', (s) => arrived(s));
      await setup(p);
    });
  const s = await shot;
  await page.waitForFunction(() => window.korvaneExited !== undefined, { timeout: 60000 });
  const outcome = await page.$eval('#state', (e) => e.textContent);
  await page.screenshot({ path: join(out, `autopilot-${name}-page.png`) });
  const log = await page.$eval('#log', (e) => e.textContent);
  await page.close();
  const rgba = Buffer.from(s.rgba, 'base64');
  writeFileSync(join(out, `page-${name}-${s.name}`), writePng({ width, height, rgba }));
  return { shot: s, rgba, outcome, problems, log };
}

test('a font the page lacks is the engine\'s error naming the font and its file, not an alert',
     { timeout: 120000 }, async () => {
  const { log, problems } = await autopilotEnd('no-font', 'seed=3&idle&end&limit=12',
    (p) => p.evaluateOnNewDocument(() => {
      window.korvanePreRun = (module) => module.FS.unlink('/fonts/LiberationSans-Bold.ttf');
    }));
  assert.ok(!problems.some((p) => p.startsWith('dialog') || p.startsWith('page error')),
            problems.join('\n'));
  const lines = log.split('\n').filter((l) => /CreateSurfaceFromText/.test(l));
  assert.ok(lines.length > 0, `no engine error in the log:\n${log}`);
  assert.match(lines[0], /"MS Sans Serif" bold.*LiberationSans-Bold\.ttf is not among the page's files/);
  // Each text that cannot be drawn is told once, not in every frame.
  assert.ok(lines.length < 10, `${lines.length} error lines`);
});

// Installed in the game page: the autopilot's keys for the game in play (the program's
// korvane_pilot_keys), looked at every 8 ms, well within a frame at 64 FPS, and pressed or
// released as key events on the canvas whenever they change, so that they go through SDL and
// DirectInput as a player's keys do. SDL's browser driver listens on the canvas and takes the
// scancode from `code` and the key code from `keyCode`.
function installPilot() {
  const canvas = document.getElementById('canvas');
  const keys = [
    { bit: 1, key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
    { bit: 2, key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37 },
    { bit: 4, key: 'ArrowRight', code: 'ArrowRight', keyCode: 39 },
    { bit: 8, key: ' ', code: 'Space', keyCode: 32 },
    { bit: 16, key: 'Escape', code: 'Escape', keyCode: 27 },
  ];
  const pilot = { held: 0, changes: 0, seen: [], lastKeysAfter: null, captions: [] };
  const started = performance.now();
  canvas.addEventListener('keydown', (e) => {
    if (pilot.seen.length < 8) pilot.seen.push([e.key, e.code, e.keyCode]);
  });
  const hold = (want) => {
    for (const k of keys) {
      if (((want ^ pilot.held) & k.bit) === 0) continue;
      canvas.dispatchEvent(new KeyboardEvent(want & k.bit ? 'keydown' : 'keyup', {
        key: k.key, code: k.code, keyCode: k.keyCode, which: k.keyCode,
        bubbles: true, cancelable: true }));
      ++pilot.changes;
    }
    pilot.held = want;
  };
  let lastCaption = 0;
  pilot.timer = setInterval(() => {
    const want = Module._korvane_pilot_keys();
    const now = performance.now();
    // The pilot holds nothing once the game is decided: its last keys tell the moment.
    if (want !== 0) pilot.lastKeysAfter = (now - started) / 1000;
    if (now - lastCaption > 10000) {
      lastCaption = now;
      pilot.captions.push(document.getElementById('caption').textContent);
    }
    hold(want);
  }, 8);
  pilot.stop = () => { clearInterval(pilot.timer); hold(0); };
  window.pilot = pilot;
}

// Pure red pixels (the outcome message's colour) of an RGBA canvas picture, as offsets into it.
function redPixels(rgba, [x0, y0, x1, y1]) {
  const at = new Set();
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y * width + x) * 4;
      if (rgba[i] === 255 && rgba[i + 1] === 0 && rgba[i + 2] === 0) at.add(y * width + x);
    }
  }
  return at;
}

// The whole games play in real time, one to two minutes each: side by side, each in a tab of
// its own as a player's would be, instead of one after another.
describe('games played to their end, side by side', { concurrency: true }, () => {
  test('autopilot.html plays to both endings and draws them exactly as the native autopilot does',
       { timeout: 400000 }, async () => {
    const cases = [
      { name: 'victory', query: 'seed=3&end', options: ['--seed', '3'], outcome: 'victory' },
      { name: 'defeat', query: 'seed=3&idle&end', options: ['--seed', '3', '--idle'],
        outcome: 'defeat' },
      { name: 'defeat-en', query: 'seed=5&idle&end&lang=en', options: ['--seed', '5', '--idle'],
        env: { KORVANE_LANG: 'en' }, outcome: 'defeat' },
    ];
    // The pages play at the game's pace, side by side.
    const played = await Promise.all(cases.map((c) => autopilotEnd(c.name, c.query)));
    cases.forEach((c, i) => {
      const expected = nativeEnd(c.name, c.options, c.env);
      const { shot, rgba, outcome, problems } = played[i];
      assert.equal(expected.outcome, c.outcome, c.name);
      assert.match(outcome, new RegExp(`^${c.outcome}`), `${c.name}: the page's outcome`);
      assert.deepEqual(problems, [], c.name);
      assert.equal(shot.frame, expected.frame, `${c.name}: the end picture's frame`);
      assert.ok(shot.sameAsPicture, `${c.name}: the canvas does not hold the picture drawn`);
      const d = differences(expected.picture.rgba, rgba);
      assert.equal(d.count, 0, `${c.name}: ${d.count} pixels differ within ${d.box}: ` +
                               d.spots.join('; '));
      // The outcome message is there: red letters where the rules put it (panel (200, 200)).
      let red = 0;
      for (let y = 8 + 200; y < 8 + 225; ++y) {
        for (let x = 16 + 200; x < 16 + 800; ++x) {
          const i4 = (y * width + x) * 4;
          red += rgba[i4] === 255 && rgba[i4 + 1] === 0 && rgba[i4 + 2] === 0;
        }
      }
      assert.ok(red > 40, `${c.name}: the outcome message is not drawn (${red} red pixels)`);
    });
  });

  test('index.html: the help waits for a click, the pause says so, an idle game is lost with its ' +
       'message, and Enter starts a new game', { timeout: 240000 }, async () => {
    const { page, problems } = await open('index.html', { width: 900, height: 800 },
      (p) => p.on('dialog', async (d) => { problems.push(`dialog: ${d.message()}`); await d.dismiss(); }));
    await page.waitForFunction(() => / FPS$/.test(document.getElementById('caption').textContent),
                               { timeout: 60000 });
    await page.evaluate(installProbes);
    // Pixels of one colour in a region of the canvas.
    const count = (region, rgb) => page.evaluate((r, c) => {
      const d = window.probes.read(r);
      let n = 0;
      for (let i = 0; i < d.length; i += 4) n += d[i] === c[0] && d[i + 1] === c[1] && d[i + 2] === c[2];
      return n;
    }, region, rgb);
    const outline = [120, 140, 220];
    const helpArea = [16, 8 + 290, 816, 8 + 600];
    assert.ok(await count(helpArea, outline) > 400, 'the start help is not shown');
    await page.screenshot({ path: join(out, 'game-help.png') });
    const [left, top, scale] = await page.$eval('#canvas', (c) => {
      const r = c.getBoundingClientRect();
      return [r.left, r.top, r.width / c.width];
    });
    await page.mouse.click(left + 400 * scale, top + 580 * scale, { delay: 50 });
    await page.waitForFunction((r) => {
      const d = window.probes.read(r);
      for (let i = 0; i < d.length; i += 4) {
        if (d[i] === 120 && d[i + 1] === 140 && d[i + 2] === 220) return false;
      }
      return true;
    }, { timeout: 10000 }, helpArea);

    // The pause button: the pause line over the still picture, gone on resuming.
    const pause = () => page.mouse.click(left + 752 * scale, top + 36 * scale, { delay: 100 });
    const pauseArea = [16 + 150, 8 + 240, 16 + 650, 8 + 360];
    await pause();
    await page.waitForFunction((r) => {
      const d = window.probes.read(r);
      let n = 0;
      for (let i = 0; i < d.length; i += 4) n += d[i] === 120 && d[i + 1] === 140 && d[i + 2] === 220;
      return n > 300;
    }, { timeout: 10000 }, pauseArea);
    await page.screenshot({ path: join(out, 'game-paused.png') });
    await pause();

    // Left alone, the game is lost within about 75 s: the message and the line under it are
    // drawn.
    const goOn = [255, 220, 120];
    await page.waitForFunction((r) => {
      const d = window.probes.read(r);
      let n = 0;
      for (let i = 0; i < d.length; i += 4) n += d[i] === 255 && d[i + 1] === 220 && d[i + 2] === 120;
      return n > 200;
    }, { timeout: 150000, polling: 500 }, [16, 8 + 230, 816, 8 + 275]);
    await new Promise((done) => setTimeout(done, 500));
    assert.ok(await count([16 + 200, 8 + 200, 816, 8 + 225], [255, 0, 0]) > 40,
              'the defeat message is not drawn');
    // Left alone in real time the game is lost either way: by the ship's fourth loss (no life
    // icon left) or, on a loaded machine, by the transport's (icons left); Enter's new game below
    // holds for both.
    const lifeIcons = [16 + 1, 8 + 1, 16 + 22, 8 + 35];
    await page.screenshot({ path: join(out, 'game-defeat.png') });

    // Enter: a new game in the same page, with its three life icons and no message.
    await page.focus('#canvas');
    await page.keyboard.down('Enter');
    await page.waitForFunction((r) => (window.probes.lit(r) || { h: 0 }).h > 20, { timeout: 10000 },
                               lifeIcons);
    await page.keyboard.up('Enter');
    await new Promise((done) => setTimeout(done, 500));
    for (const x of [1, 24, 48]) {
      const icon = await page.evaluate((r) => window.probes.lit(r), [16 + x, 9, 16 + x + 21, 8 + 35]);
      assert.ok(icon && icon.h > 20, `life icon at ${x} again: ${JSON.stringify(icon)}`);
    }
    assert.equal(await count([16, 8 + 230, 816, 8 + 275], goOn), 0, 'the old outcome is gone');
    await page.screenshot({ path: join(out, 'game-new.png') });
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('index.html: steered by the autopilot through key events, the game is won with its ' +
       'message, and Enter starts a new game', { timeout: 480000 }, async () => {
    // The victory message as the native game draws it (the same text, font and place whatever
    // the field), and the defeat's, which it must not be taken for.
    const messageArea = [16, 8 + 190, 816, 8 + 230];
    const victory = redPixels(nativeEnd('victory-message', ['--seed', '3']).picture.rgba,
                              messageArea);
    const defeat = redPixels(nativeEnd('defeat-message', ['--seed', '3', '--idle']).picture.rgba,
                             messageArea);
    const shared = [...victory].filter((p) => defeat.has(p)).length;
    assert.ok(victory.size > 200 && shared < victory.size / 2,
              `victory ${victory.size} red pixels, ${shared} of them also the defeat's`);

    const { page, problems } = await open('index.html', { width: 900, height: 800 },
      (p) => p.on('dialog', async (d) => { problems.push(`dialog: ${d.message()}`); await d.dismiss(); }));
    await page.waitForFunction(() => / FPS$/.test(document.getElementById('caption').textContent),
                               { timeout: 60000 });
    await page.evaluate(installProbes);
    const outline = [120, 140, 220], goOn = [255, 220, 120];
    const goOnArea = [16, 8 + 230, 816, 8 + 275];
    const count = (region, rgb) => page.evaluate((r, c) => window.probes.count(r, c), region, rgb);
    // The page does not steer itself: nothing has pressed a key while the help waits.
    const helpArea = [16, 8 + 290, 816, 8 + 600];
    assert.ok(await count(helpArea, outline) > 400, 'the start help is not shown');

    // A click sends the help away; then the pilot steers.
    const [left, top, scale] = await page.$eval('#canvas', (c) => {
      const r = c.getBoundingClientRect();
      return [r.left, r.top, r.width / c.width];
    });
    await page.mouse.click(left + 400 * scale, top + 580 * scale, { delay: 50 });
    await page.waitForFunction((r, c) => window.probes.count(r, c) === 0, { timeout: 10000 },
                               helpArea, outline);
    await page.evaluate(installPilot);

    // The outcome's line under its message: the game is decided. The transport needs about
    // 128 s of game time; a loaded machine draws fewer frames a second.
    await page.waitForFunction((r, c) => window.probes.count(r, c) > 200,
                               { timeout: 420000, polling: 500 }, goOnArea, goOn);
    await new Promise((done) => setTimeout(done, 500));
    const flown = await page.evaluate(() => {
      const p = window.pilot;
      return { held: p.held, changes: p.changes, seen: p.seen, lastKeysAfter: p.lastKeysAfter,
               captions: p.captions, now: Module._korvane_pilot_keys() };
    });
    await page.screenshot({ path: join(out, 'game-victory.png') });
    const picture = await page.evaluate(() => {
      const d = window.probes.read([0, 0, 832, 627]);
      let text = '';
      for (let i = 0; i < d.length; i += 8192) text += String.fromCharCode(...d.subarray(i, i + 8192));
      return btoa(text);
    });
    const rgba = Buffer.from(picture, 'base64');
    writeFileSync(join(out, 'game-victory-canvas.png'), writePng({ width, height, rgba }));
    console.log(`the pilot: last keys ${flown.lastKeysAfter} s after the help, ` +
                `${flown.changes} key changes, ` +
                `captions ${flown.captions.join(' | ')}`);

    // The keys went in as SDL reads them.
    assert.ok(flown.seen.length > 0, 'the pilot pressed no key');
    for (const [key, code, keyCode] of flown.seen) {
      assert.ok(['ArrowUp', 'ArrowLeft', 'ArrowRight', 'Space'].includes(code), code);
      assert.equal(keyCode, { ArrowUp: 38, ArrowLeft: 37, ArrowRight: 39, Space: 32 }[code], code);
      assert.equal(key, code === 'Space' ? ' ' : code);
    }
    // Decided, the pilot holds nothing.
    assert.deepEqual([flown.now, flown.held], [0, 0]);
    const drawn = redPixels(rgba, messageArea);
    const missing = [...victory].filter((p) => !drawn.has(p)).length;
    assert.equal(missing, 0, `${missing} of the victory message's ${victory.size} red pixels are ` +
                             `not drawn (${[...defeat].filter((p) => drawn.has(p)).length} of the ` +
                             `defeat's ${defeat.size} are): the game was not won`);
    assert.deepEqual(problems, []);

    // Enter: a new game, with its three life icons, no outcome, and a pilot that steers again.
    await page.evaluate(() => window.pilot.stop());
    await page.focus('#canvas');
    await page.keyboard.down('Enter');
    await page.waitForFunction((r, c) => window.probes.count(r, c) === 0, { timeout: 10000 },
                               goOnArea, goOn);
    await page.keyboard.up('Enter');
    await new Promise((done) => setTimeout(done, 500));
    for (const x of [1, 24, 48]) {
      const icon = await page.evaluate((r) => window.probes.lit(r), [16 + x, 9, 16 + x + 21, 8 + 35]);
      assert.ok(icon && icon.h > 20, `life icon at ${x} again: ${JSON.stringify(icon)}`);
    }
    await page.waitForFunction(() => Module._korvane_pilot_keys() !== 0, { timeout: 10000 });
    await page.screenshot({ path: join(out, 'game-new-after-victory.png') });
    assert.deepEqual(problems, []);
    await page.close();
  });
});

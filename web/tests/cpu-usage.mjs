// What the browser spends on the game page, against the least any page showing the game's
// picture must spend: in one run, a fresh headless Chromium each, the CPU time of all of the
// browser's processes over the same stretch of time, for
//   - a page that only puts an 832 x 627 picture on a canvas with putImageData, 64 times a
//     second, from requestAnimationFrame;
//   - the same page with the game's kind of sound output beside it: once clicked, a Web Audio
//     script node of 512 frames and two channels, as SDL's browser driver makes for the game,
//     fed a quiet tone from JavaScript (the game's own sound is only heard once played);
//   - and the game page, index.html, three ways:
//   - waiting: its start help shown, nobody has pressed a key (the picture all but still);
//   - left alone: a click has started the game and nobody steers (the ship stands, the
//     transport, the aliens and their fire move);
//   - flown: a key has started it and Up and Left stay held, so the ship flies in circles and
//     the whole picture moves every frame, with the game's sound.
// Prints each as a share of one core, each game page's ratio to both minimal pages, the share of
// each kind of process and of the browser's audio output threads, and the frame rate each kept.
// usage: KORVANE_WEB_SITE=build/web node cpu-usage.mjs [seconds (default 20)] [rounds (default 1)]
// KORVANE_CHROMIUM names the browser (default /usr/bin/chromium), KORVANE_CPU_SETTLE the seconds
// each page runs before the measuring starts (default 5).
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

import { serve } from '../serve.mjs';

const site = process.env.KORVANE_WEB_SITE;
if (!site) {
  console.error('cpu-usage.mjs: KORVANE_WEB_SITE must name the built pages (build/web)');
  process.exit(2);
}
const seconds = Number(process.argv[2] || 20);
// Rounds of all five pages, one after another: the machine's load drifts over minutes, so each
// game page is compared with the minimal pages of its own round, and the median of the rounds
// is given beside them.
const rounds = Number(process.argv[3] || 1);
if (!Number.isInteger(rounds) || rounds < 1) {
  console.error('cpu-usage.mjs: the rounds must be a whole number, 1 or more');
  process.exit(2);
}
// After loading, before measuring: start-up (and the browser compiling the program) is not play.
const settleSeconds = Number(process.env.KORVANE_CPU_SETTLE || 5);
const chromium = process.env.KORVANE_CHROMIUM || '/usr/bin/chromium';
const width = 832, height = 627;

// The reference: one picture, changed a little every time so that nothing can skip the put,
// put 64 times a second from animation frames (an animation frame may owe two puts).
const minimalPage = `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>putImageData 64 times a second</title></head>
<body><canvas id="canvas" width="${width}" height="${height}"></canvas>
<script>
'use strict';
const context = document.getElementById('canvas').getContext('2d');
const picture = new ImageData(${width}, ${height});
for (let i = 0; i < picture.data.length; i += 4) {
  picture.data[i] = i % 251; picture.data[i + 1] = i % 241; picture.data[i + 2] = 90;
  picture.data[i + 3] = 255;
}
window.puts = 0;
const start = performance.now();
function frame(now) {
  const due = Math.floor((now - start) * 64 / 1000);
  while (window.puts < due) {
    picture.data[(window.puts * 4) % picture.data.length] = window.puts & 255;
    context.putImageData(picture, 0, 0);
    ++window.puts;
  }
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>
`;

// The reference with sound: the same page, and from the first click the output SDL's browser
// driver opens for the game (a script node asking for 512 frames of two channels at a time, at
// the context's own rate), each block filled in JavaScript as SDL's driver fills it.
const minimalWithSoundPage = minimalPage.replace('</script></body>', `
document.getElementById('canvas').addEventListener('mousedown', () => {
  if (window.sound) return;
  const context = window.sound = new AudioContext();
  const node = context.createScriptProcessor(512, 0, 2);
  let phase = 0;
  node.onaudioprocess = (e) => {
    const left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
    for (let i = 0; i < left.length; ++i) {
      left[i] = right[i] = 0.05 * Math.sin(phase);
      phase += 0.06;
    }
  };
  node.connect(context.destination);
  context.resume();
});
</script></body>`);

const ticksPerSecond = 100;  // USER_HZ, in which /proc counts CPU time

// A /proc stat line's fields after the command name, which may hold blanks and parentheses:
// they start after the last ')'. Fields 11 and 12 of these are utime and stime.
const statFields = (stat) => stat.slice(stat.lastIndexOf(')') + 2).split(' ');
const ticksOf = (fields) => Number(fields[11]) + Number(fields[12]);

// utime + stime of every process in the tree under pid, by pid.
function cpuTicksOfTree(root) {
  const parent = new Map(), ticks = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue;  // gone meanwhile
    }
    const fields = statFields(stat);
    parent.set(Number(name), Number(fields[1]));
    ticks.set(Number(name), ticksOf(fields));
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parent.get(p)) if (p === root) return true;
    return false;
  };
  const out = new Map();
  for (const [pid, t] of ticks) if (inTree(pid)) out.set(pid, t);
  return out;
}

// utime + stime of the threads of the given processes whose names start with "Audio": the
// browser's sound output (the renderer's AudioOutputDevice, the audio service's
// AudioWorkerThread), by process and thread.
function audioTicksOf(pids) {
  const out = new Map();
  for (const pid of pids) {
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const task of tasks) {
      try {
        const stat = readFileSync(`/proc/${pid}/task/${task}/stat`, 'utf8');
        if (!stat.slice(stat.indexOf('(') + 1).startsWith('Audio')) continue;
        out.set(`${pid}/${task}`, ticksOf(statFields(stat)));
      } catch { /* gone meanwhile */ }
    }
  }
  return out;
}

// CPU seconds each process or thread spent between two readings: one that started meanwhile
// counts from 0, one that ended meanwhile loses its last stretch (a browser keeps its processes).
function* secondsBetween(before, after) {
  for (const [id, t] of after) yield [id, (t - (before.get(id) ?? 0)) / ticksPerSecond];
}

// CPU seconds the tree spent between two readings, also by kind of process (Chromium's --type,
// "browser" for the first).
function spent(before, after) {
  let sum = 0;
  const byKind = {};
  for (const [pid, seconds] of secondsBetween(before, after)) {
    sum += seconds;
    let kind = 'browser';
    try {
      const type = readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([\w-]+)/);
      if (type) kind = type[1];
    } catch { /* gone */ }
    byKind[kind] = (byKind[kind] ?? 0) + seconds;
  }
  return { sum, byKind };
}

function audioSpent(before, after) {
  let sum = 0;
  for (const [, seconds] of secondsBetween(before, after)) sum += seconds;
  return sum;
}

async function measure(url, framesSoFar, prepare = async () => {}) {
  // No sandbox: CI runs as root, where Chromium refuses one.
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
                                           args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 900, height: 800 });
    const problems = [];
    page.on('pageerror', (e) => problems.push(e.message));
    await page.goto(url);
    await prepare(page);
    await new Promise((r) => setTimeout(r, settleSeconds * 1000));
    const root = browser.process().pid;
    const framesBefore = await framesSoFar(page);
    const before = cpuTicksOfTree(root);
    const audioBefore = audioTicksOf(before.keys());
    const started = process.hrtime.bigint();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const after = cpuTicksOfTree(root);
    const audioAfter = audioTicksOf(after.keys());
    const elapsed = Number(process.hrtime.bigint() - started) / 1e9;
    const frames = (await framesSoFar(page)) - framesBefore;
    const caption = await page.title();
    if (problems.length) throw new Error(`${url}: ${problems.join('; ')}`);
    const { sum, byKind } = spent(before, after);
    const kinds = Object.entries(byKind).map(([k, v]) => `${k} ${(100 * v / elapsed).toFixed(1)}`);
    kinds.push(`audio threads ${(100 * audioSpent(audioBefore, audioAfter) / elapsed).toFixed(1)}`);
    return { cpu: sum / elapsed, kinds: kinds.join(', '), fps: frames / elapsed, caption };
  } finally {
    await browser.close();
  }
}

const scratch = mkdtempSync(join(tmpdir(), 'korvane-cpu-'));
writeFileSync(join(scratch, 'minimal.html'), minimalPage);
writeFileSync(join(scratch, 'minimal-sound.html'), minimalWithSoundPage);
const gameServer = await serve(site);
const minimalServer = await serve(scratch);
const at = (server, file) => `http://127.0.0.1:${server.address().port}/${file}`;
const percent = (x) => `${(100 * x).toFixed(1)} % of a core`;
const started = (page) =>
  page.waitForFunction(() => / FPS$/.test(document.title), { timeout: 60000 });
const ways = [
  { name: 'waiting', prepare: async () => {} },
  { name: 'left alone', prepare: async (page) => {
    await started(page);
    const [left, top, scale] = await page.$eval('#canvas', (c) => {
      const r = c.getBoundingClientRect();
      return [r.left, r.top, r.width / c.width];
    });
    await page.mouse.click(left + 400 * scale, top + 580 * scale, { delay: 50 });
  } },
  { name: 'flown', prepare: async (page) => {
    await started(page);
    await page.focus('#canvas');
    await page.keyboard.press('Enter');
    await page.keyboard.down('ArrowUp');
    await page.keyboard.down('ArrowLeft');
  } },
];
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
// Each game page's ratios to the minimal pages of its own round, by way.
const ratios = Object.fromEntries(ways.map((w) => [w.name, { minimal: [], sound: [] }]));
try {
  for (let round = 1; round <= rounds; ++round) {
    const which = rounds > 1 ? `round ${round} of ${rounds}, ` : '';
    console.log(`${which}over ${seconds} s, all of Chromium's processes:`);
    const minimal = await measure(at(minimalServer, 'minimal.html'),
                                  (page) => page.evaluate(() => window.puts));
    console.log(`  minimal page (putImageData 64/s): ${percent(minimal.cpu)}, ` +
                `${minimal.fps.toFixed(1)} puts a second (${minimal.kinds})`);
    const withSound = await measure(at(minimalServer, 'minimal-sound.html'), async (page) => {
      // Read at both ends of the stretch: the sound must have been playing throughout.
      const state = await page.evaluate(() => window.sound && window.sound.state);
      if (state !== 'running') throw new Error(`the reference's sound is ${state}, not running`);
      return page.evaluate(() => window.puts);
    }, (page) => page.click('#canvas'));
    console.log(`  the same with sound:`.padEnd(36) + `${percent(withSound.cpu)}, ` +
                `${withSound.fps.toFixed(1)} puts a second (${withSound.kinds})`);
    for (const way of ways) {
      // The game writes its frame rate into the caption (the document's title) once a second.
      const game = await measure(at(gameServer, 'index.html'), async () => 0, way.prepare);
      const fpsInCaption = Number((game.caption.match(/:\s*([\d.]+)\s*FPS/) || [])[1]);
      ratios[way.name].minimal.push(game.cpu / minimal.cpu);
      ratios[way.name].sound.push(game.cpu / withSound.cpu);
      console.log(`  game page, ${way.name}:`.padEnd(36) + `${percent(game.cpu)}, ` +
                  `${(game.cpu / minimal.cpu).toFixed(2)} x minimal, ` +
                  `${(game.cpu / withSound.cpu).toFixed(2)} x with sound, ` +
                  `caption "${game.caption}" (${game.kinds})`);
      if (!(fpsInCaption >= 63)) {
        console.log(`  the game did not keep 64 FPS ${way.name} (caption: ${game.caption})`);
        process.exitCode = 1;
      }
    }
  }
  if (rounds > 1) {
    console.log(`the ratios of ${rounds} rounds (median; each round's in order):`);
    for (const way of ways) {
      const { minimal, sound } = ratios[way.name];
      const list = (values) => values.map((v) => v.toFixed(2)).join(' ');
      console.log(`  ${way.name}:`.padEnd(16) +
                  `${median(minimal).toFixed(2)} x minimal (${list(minimal)}), ` +
                  `${median(sound).toFixed(2)} x with sound (${list(sound)})`);
    }
  }
} finally {
  gameServer.close();
  minimalServer.close();
  rmSync(scratch, { recursive: true, force: true });
}

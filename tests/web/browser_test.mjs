// The page in Debian's chromium, driven by playwright-core. One case per run:
//   node browser_test.mjs same PROGRAM [KEY SCRIPT...]   deterministic mode against native
//   node browser_test.mjs pacing | skips-time-it-missed | key-fades-bounce |
//                         escape-ends-vector | renderer-cpu | viewer-display
//   node browser_test.mjs layout | tap-ends-bounce WxH | screen-escape-ends-vector WxH
//                                                       touch screens, W x H CSS pixels
//   node browser_test.mjs screen-key-follows-the-speed  the on-screen Esc at 1/4x, paused
//   node browser_test.mjs url-fuzzer [SEED [COUNT]]        hostile addresses against native
//   node browser_test.mjs embed                           the player in an archive's <iframe>
//   node browser_test.mjs moments                         links to moments against native
//   node browser_test.mjs screenshot FILE.png             the page as it opens
// Paths from the environment: INTROS_PAGE (index.html), INTROS_NATIVE_BOUNCE,
// INTROS_NATIVE_VECTOR (the native programs), INTROS_RETRACE_HASHES (the native hasher);
// CHROMIUM, when set, is the browser binary to use.
import assert from 'node:assert/strict';
import {execFile, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {promisify} from 'node:util';

import {cpuSeconds, launch, processTree, processType} from './chromium.mjs';

const RetraceHz = 25175000 / 359200;

function env(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}

function pageUrl(query) {
  const url = pathToFileURL(env('INTROS_PAGE'));
  url.search = query;
  return url.href;
}

// A new page whose errors, console errors and fetches (nothing may be fetched: the page is one
// file) are gathered in `errors`.
async function watchedPage(browser, device = {viewport: {width: 1024, height: 800}}) {
  const page = await browser.newPage(device);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('request', (request) => {
    if (!request.url().startsWith('file:') && !request.url().startsWith('data:')) {
      errors.push(`fetched ${request.url()}`);
    }
  });
  return {page, errors};
}

// onscreen: as in a browser without OffscreenCanvas, the page draws into the canvas itself.
async function openPage(browser, query = '', device = undefined, {onscreen = false} = {}) {
  const opened = await watchedPage(browser, device);
  if (onscreen) {
    await opened.page.addInitScript(() => {
      delete HTMLCanvasElement.prototype.transferControlToOffscreen;
    });
  }
  await opened.page.goto(pageUrl(query));
  return opened;
}

function nativeBinary(program) {
  return env(program === 'bounce' ? 'INTROS_NATIVE_BOUNCE' : 'INTROS_NATIVE_VECTOR');
}

function native(program, args) {
  const binary = nativeBinary(program);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'intros-web-'));
  try {
    const report = path.join(folder, 'report.json');
    execFileSync(binary, ['--headless', ...args, '--report', report], {stdio: 'ignore'});
    return JSON.parse(fs.readFileSync(report, 'utf8'));
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

function nativeHashes(program, args) {
  const out = execFileSync(env('INTROS_RETRACE_HASHES'), [program, ...args], {
    encoding: 'utf8', maxBuffer: 64 << 20});
  return out.split('\n').filter(Boolean);
}

// The canvas, read back with getImageData, must show exactly the machine's picture: each
// pixel its DAC entry widened to 8 bits, enlarged by whole factors.
async function checkCanvasShowsPicture(page) {
  const mismatch = await page.evaluate(() => {
    const picture = window.intros.picture();
    const canvas = window.intros.shown();
    const kx = canvas.width / picture.width;
    const ky = canvas.height / picture.height;
    if (!Number.isInteger(kx) || !Number.isInteger(ky)) {
      return `canvas ${canvas.width}x${canvas.height} for a ${picture.width}x${picture.height} picture`;
    }
    const shown = canvas.data;
    const widen = (v) => (v << 2) | (v >> 4);
    for (let y = 0; y < picture.height; ++y) {
      for (let x = 0; x < picture.width; ++x) {
        const index = picture.indices[y * picture.width + x];
        const at = ((y * ky + (ky >> 1)) * canvas.width + x * kx + (kx >> 1)) * 4;
        for (let c = 0; c < 3; ++c) {
          if (shown[at + c] !== widen(picture.dac[index * 3 + c])) {
            return `pixel ${x},${y} shows ${shown.slice(at, at + 4)} for DAC entry ${index}`;
          }
        }
      }
    }
    return null;
  });
  assert.equal(mismatch, null);
}

// Deterministic mode: every retrace's picture and the report equal the native headless run's.
async function same(program, script) {
  const expectedHashes = nativeHashes(program, script);
  const expectedReport = native(program, script);
  const query = new URLSearchParams({play: program});
  for (let i = 0; i + 1 < script.length; i += 2) query.append(script[i].slice(2), script[i + 1]);
  const browser = await launch();
  try {
    const started = Date.now();
    const {page, errors} = await openPage(browser, 'headless&' + query.toString());
    await page.waitForFunction(() => ['done', 'failed'].includes(window.intros.state), null,
                               {timeout: 60000});
    const run = await page.evaluate(() => ({
      state: window.intros.state, error: window.intros.error, hashes: window.intros.hashes,
      report: window.intros.report, exitCode: window.intros.exitCode}));
    console.log(`${program} ${script.join(' ')}: ${run.hashes.length} retraces in the page, ` +
                `${Date.now() - started} ms`);
    assert.deepEqual(errors, []);
    assert.equal(run.state, 'done', run.error);
    assert.equal(run.hashes.length, expectedHashes.length, 'number of retraces');
    const first = run.hashes.findIndex((hash, i) => hash !== expectedHashes[i]);
    assert.equal(first, -1, `retrace ${first + 1} differs from native`);
    assert.deepEqual(JSON.parse(run.report), expectedReport);
    assert.equal(run.exitCode, expectedReport.exit_code);
    await checkCanvasShowsPicture(page);
  } finally {
    await browser.close();
  }
}

// ---- The URL fuzzer ------------------------------------------------------------------------

// Hostile addresses for the deterministic mode: the cases once seen to hang or mislead first,
// then generated ones (from a fixed seed) made of the page's options whole, cut short and
// misspelt, values good and bad (signs, overflow, blanks, control and NUL bytes, times past
// the page's limit), options only the command line takes, stray and nameless parameters.
// Each must end, never hang or throw: as the native command line would run it (the same
// report, a hash for each retrace) or as 'failed' with one line, the command line's own
// message wherever it refuses the same arguments.
const namedUrls = [
  'headless&play=constructor', 'headless&play=__proto__', 'headless&play=toString',
  'headless&play=vector&tap=esc@r5%00junk', 'headless&play=vector&stop=r-1',
  'headless&play=vector&stop=r18446744073709551617', 'headless&play=vector&stop=r4294967297',
  'headless&play=bounce&stop=r', 'headless&play=vector&stop=600001ms',
  'headless&play=vector&tap=x@r40&press=esc@r40&stop=r400', 'headless&play=bounce&stop=700ms',
  'headless&play=bounce&bogus=1', 'headless&play=vector&tap', 'headless=yes&play=bounce',
  'headless&play=bounce&play=vector', 'headless&play=vector&=r5', 'headless&play=vector',
  'headless&play=bounce&stop=1.5s', 'headless&play=bounce&at=r5', 'headless&play=vector&at=0.5s',
];

const PageLimitMs = 600000;
const pageOptions = ['headless', 'press', 'release', 'tap', 'stop', 'at'];
const hostOnlyOptions = ['record', 'capture', 'scale', 'help', 'version', 'keys', 'unpaced'];

function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function generatedUrl(next) {
  const pick = (list) => list[Math.floor(next() * list.length)];
  const below = (n) => Math.floor(next() * n);
  const chance = (percent) => next() * 100 < percent;
  const goodWhen = () => (chance(70) ? `r${1 + below(400)}` :
    chance(70) ? `${below(6000)}ms` : `${below(6)}.${below(1000)}s`);
  const badWhen = () => pick([
    'r0', 'r-1', '-5ms', 'r+3', 'r 4', ' 5ms', '5.0001s', '5.s', '.5s', 'r', 'ms', '', 'r99999999999999999999',
    '18446744073709551616ms', 'r1000000001', `r${42051 + below(3)}`,
    `${PageLimitMs - 1 + below(3)}ms`, 'r007', 'r5\u0000', 'r5\n', 'r\u0661', 'R5',
  ]);
  const goodKey = () => pick(['esc', 'x', 'a', 'space', 'f12', 'kpenter', 'left', 'b']);
  const badKey = () => pick(['ESC', 'nokey', '', 'esc@r2', '\u001b[31m', '\u00e9', 'constructor']);
  const params = [];
  if (chance(92)) params.push(['headless', chance(4) ? 'yes' : '']);
  if (chance(95)) {
    params.push(['play', chance(92) ? pick(['bounce', 'vector']) :
      pick(['constructor', '__proto__', 'toString', 'hasOwnProperty', 'Bounce', '', 'dos'])]);
  }
  for (let i = below(5); i > 0; --i) {
    const name = pick(['press', 'release', 'tap', 'tap', 'tap']);
    const value = chance(88) ? `${goodKey()}@${goodWhen()}` : pick([
      `${badKey()}@${goodWhen()}`, `${goodKey()}@${badWhen()}`, '', 'esc', '@r5', 'esc@@r5']);
    params.push([chance(4) ? pick([name.slice(0, 2), name + 's', name.toUpperCase()]) : name,
                 value]);
  }
  if (chance(92)) {
    params.push([chance(3) ? pick(['st', 'sto', 'Stop']) : 'stop',
                 chance(80) ? goodWhen() : badWhen()]);
  }
  if (chance(3)) params.push(['stop', `r${1 + below(9)}`]);
  if (chance(4)) params.push(['at', chance(80) ? goodWhen() : badWhen()]);
  if (chance(4)) params.push([pick(hostOnlyOptions), pick(['', 'x.gif', '2'])]);
  if (chance(4)) params.push([pick(['bogus', 'h', 'he', '-', '--', 'stop=r5', 'p\u0000']), 'r5']);
  // Shuffled a little: the order is part of the address.
  if (chance(30) && params.length > 1) {
    const i = below(params.length);
    const j = below(params.length);
    [params[i], params[j]] = [params[j], params[i]];
  }
  let query = new URLSearchParams(params).toString();
  if (chance(4)) query += pick(['&', '&&', '&=', '&%zz', '&tap=%E0%A4', '&%00']);
  return query;
}

// What the page must do with `query`: {fails: true, mentions} or the native run's report.
async function expectedOutcome(query) {
  const entries = [...new URLSearchParams(query)];
  const names = entries.map(([key]) => key);
  if (!names.includes('headless')) {
    // Not the deterministic mode: the chooser, or a moment's link that plays (or is refused).
    return names.includes('at') ? {moment: true} : {chooser: true};
  }
  const plays = entries.filter(([key]) => key === 'play').map(([, value]) => value);
  if (entries.some(([key, value]) => (key + value).includes('\0') || key === '')) {
    return {fails: true};
  }
  if (plays.length > 1) return {fails: true, mentions: 'play'};
  const program = plays.length === 0 ? 'bounce' : plays[0];
  if (!['bounce', 'vector'].includes(program)) return {fails: true, mentions: program};
  const args = entries.filter(([key]) => key !== 'play')
    .map(([key, value]) => (value === '' ? `--${key}` : `--${key}=${value}`));
  if (names.some((name) => hostOnlyOptions.includes(name) ||
                  pageOptions.some((option) => option !== name && option.startsWith(name)))) {
    return {fails: true};
  }
  // The page's own stop, where the address gives none (a name "stop=r5" gives one too).
  if (!args.some((arg) => arg === '--stop' || arg.startsWith('--stop='))) {
    args.unshift(`--stop=${PageLimitMs}ms`);
  }
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'intros-web-'));
  try {
    const report = path.join(folder, 'report.json');
    // The settings file is left out: a test sees only what it gives.
    const run = await promisify(execFile)(nativeBinary(program), [`--report=${report}`, ...args], {
      encoding: 'utf8', timeout: 60000, env: {...process.env, XDG_CONFIG_HOME: folder}})
      .then(() => ({status: 0}), (error) => ({status: error.code, stderr: error.stderr}));
    if (run.status === 2) return {fails: true, message: run.stderr.split('\n')[0]};
    assert.equal(run.status, 0, `native ${program} ${args.join(' ')}: ${run.stderr}`);
    const stop = entries.find(([key]) => key === 'stop');
    if (stop && ticksOf(stop[1]) > BigInt(PageLimitMs) * 25175n) {
      return {fails: true, mentions: '--stop'};
    }
    return {report: JSON.parse(fs.readFileSync(report, 'utf8'))};
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// The machine time of a WHEN the command line took, in ticks of the 25.175 MHz pixel clock.
function ticksOf(when) {
  if (when.startsWith('r')) return BigInt(when.slice(1)) * 359200n;
  if (when.endsWith('ms')) return BigInt(when.slice(0, -2)) * 25175n;
  const [whole, fraction = ''] = when.slice(0, -1).split('.');
  return (BigInt(whole) * 1000n + BigInt(fraction.padEnd(3, '0'))) * 25175n;
}

// One address in `page`: what it did, checked against what it should do.
async function tryAddress(page, errors, query) {
  const expected = await expectedOutcome(query);
  const what = `?${query}`;
  await page.goto(pageUrl(what));
  await page.waitForFunction(() => ['done', 'failed', 'choosing', 'playing'].includes(window.intros.state),
                             null, {timeout: 60000})
    .catch(() => assert.fail(`${what} hangs`));
  const run = await page.evaluate(() => ({
    state: window.intros.state, error: window.intros.error, hashes: window.intros.hashes.length,
    report: window.intros.report}));
  assert.deepEqual(errors, [], what);
  if (expected.chooser) {
    assert.equal(run.state, 'choosing', what);
  } else if (expected.moment) {
    assert.ok(['playing', 'failed'].includes(run.state), `${what}: ${run.state}`);
  } else if (expected.fails) {
    assert.equal(run.state, 'failed', `${what} is refused`);
    assert.match(run.error, /^[^\x00-\x1f\x7f]+$/, `${what}: one line, no control byte`);
    assert.equal(await page.isVisible('#status') && await page.textContent('#status'),
                 run.error, `${what}: the page shows why`);
    if (expected.message) assert.equal(run.error, expected.message, what);
    if (expected.mentions) assert.ok(run.error.includes(expected.mentions), `${what}: ${run.error}`);
  } else {
    assert.equal(run.state, 'done', `${what}: ${run.error}`);
    assert.deepEqual(JSON.parse(run.report), expected.report, what);
    assert.equal(run.hashes, expected.report.retraces, `${what}: a hash a retrace`);
  }
  return run.state;
}

async function urlFuzzer(seed = 1, count = 120) {
  const next = random(seed);
  const urls = [...namedUrls];
  while (urls.length < namedUrls.length + count) urls.push(generatedUrl(next));
  const browser = await launch();
  const tally = {done: 0, failed: 0, choosing: 0, playing: 0};
  try {
    // A few pages at once, each taking the next address.
    let taken = 0;
    const worker = async () => {
      const page = await browser.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(String(error)));
      while (taken < urls.length) ++tally[await tryAddress(page, errors, urls[taken++])];
    };
    await Promise.all(Array.from({length: 4}, worker));
  } finally {
    await browser.close();
  }
  console.log(`${urls.length} addresses (seed ${seed}): ${tally.done} ran as native, ` +
              `${tally.failed} refused with one line, ${tally.choosing} not in the deterministic mode, ` +
              `${tally.playing} moments playing`);
}

// Real time: the program's still, pressed, starts it (a click, or from the keyboard: the
// release of that Enter must not reach the program).
async function start(browser, program, {byKeyboard = false, device = undefined,
                                        onscreen = false} = {}) {
  const opened = await openPage(browser, '', device, {onscreen});
  await opened.page.waitForFunction(() => window.intros.state === 'choosing');
  if (device && device.hasTouch) {
    await opened.page.tap(`#play-${program}`);
  } else if (byKeyboard) {
    await opened.page.focus(`#play-${program}`);
    await opened.page.keyboard.down('Enter');
    await opened.page.waitForFunction(() => window.intros.state === 'playing');
    await opened.page.waitForTimeout(200);
    await opened.page.keyboard.up('Enter');
  } else {
    await opened.page.click(`#play-${program}`);
  }
  await opened.page.waitForFunction(() => window.intros.retraceTimes.length > 0);
  return opened;
}

async function pacing() {
  const browser = await launch();
  try {
    const {page, errors} = await start(browser, 'bounce');
    await page.waitForTimeout(5500);
    const times = await page.evaluate(() => window.intros.retraceTimes);
    const firstPicture = await page.evaluate(() => window.intros.firstPictureMs);
    console.log(`first picture ${firstPicture.toFixed(1)} ms after the click`);
    const from = times[0];
    const window5s = times.filter((t) => t - from <= 5000);
    const rate = (window5s.length - 1) * 1000 / (window5s[window5s.length - 1] - from);
    let longest = 0;
    for (let i = 1; i < window5s.length; ++i) longest = Math.max(longest, window5s[i] - window5s[i - 1]);
    console.log(`${window5s.length} retraces in 5 s: ${rate.toFixed(3)} Hz ` +
                `(${((rate / RetraceHz - 1) * 100).toFixed(3)} % off 70.086 Hz), ` +
                `longest gap ${longest.toFixed(1)} ms`);
    assert.ok(Math.abs(rate / RetraceHz - 1) < 0.005, `paced at ${rate} Hz`);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
}

// A key as a person presses it: down for a tenth of a second (vector looks at the keyboard
// port once a frame, so a release within the same frame would hide the press).
async function hold(page, key) {
  await page.keyboard.down(key);
  await page.waitForTimeout(100);
  await page.keyboard.up(key);
}

// A page that could not run for a second (a hidden tab's timers, a busy machine) goes on at its
// pace afterwards: the machine skips the time it missed instead of racing through 70 retraces.
async function skipsTimeItMissed() {
  const browser = await launch();
  try {
    const {page, errors} = await start(browser, 'bounce');
    await page.waitForTimeout(1000);
    await page.evaluate(() => {
      const end = performance.now() + 1000;
      while (performance.now() < end) {
        // nothing else runs on the page meanwhile
      }
    });
    await page.waitForTimeout(1000);
    const times = await page.evaluate(() => window.intros.retraceTimes);
    let gap = 1;
    for (let i = 2; i < times.length; ++i) {
      if (times[i] - times[i - 1] > times[gap] - times[gap - 1]) gap = i;
    }
    const soonAfter = times.slice(gap).filter((t) => t - times[gap] < 500).length;
    console.log(`a gap of ${(times[gap] - times[gap - 1]).toFixed(0)} ms, then ${soonAfter} ` +
                `retraces in 500 ms`);
    assert.ok(times[gap] - times[gap - 1] > 900, 'the page stood still');
    assert.ok(soonAfter <= 50, `${soonAfter} retraces in the 500 ms after the gap`);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
}

async function waitForEnd(page, timeout) {
  await page.waitForFunction(() => window.intros.state === 'ended', null, {timeout});
  return page.evaluate(() => ({exitCode: window.intros.exitCode,
                               report: JSON.parse(window.intros.report)}));
}

// The page's own keys (F11, Alt+Enter: full screen) never reach the program; a key through
// playwright's keyboard makes bounce fade to white and end long before its natural end (1,387
// retraces without a key), with its closing text; a key then offers another go, which plays.
// Meanwhile the canvas shows each picture whole, though only what changed is drawn: while the
// logos move, during the fade and on the closing text.
async function keyFadesBounce() {
  const browser = await launch();
  try {
    const {page, errors} = await start(browser, 'bounce', {byKeyboard: true});
    for (let i = 0; i < 3; ++i) {
      await page.waitForTimeout(150);
      await checkCanvasShowsPicture(page);
    }
    const whiteDac = () => window.intros.picture().dac.reduce((a, b) => a + b, 0) > 0.75 * 63 * 768;
    await hold(page, 'F11');
    const full = await page.evaluate(() => document.fullscreenElement !== null);
    await page.keyboard.down('Alt');
    await hold(page, 'Enter');
    await page.keyboard.up('Alt');
    const back = await page.evaluate(() => document.fullscreenElement === null);
    await page.waitForTimeout(700);
    assert.ok(full && back, 'F11 and Alt+Enter turn full screen on and off');
    assert.equal(await page.evaluate(() => window.intros.state), 'playing');
    assert.equal(await page.evaluate(whiteDac), false, 'the page keys did not reach bounce');

    const before = await page.evaluate(() => window.intros.retraceTimes.length);
    await hold(page, 'KeyA');
    // Within a few retraces of the key the DAC is whiter than before.
    const whitening = await page.waitForFunction(whiteDac, null, {timeout: 5000})
      .then(() => true, () => false);
    await checkCanvasShowsPicture(page);
    const end = await waitForEnd(page, 10000);
    await page.waitForTimeout(100);
    await checkCanvasShowsPicture(page);
    const expected = native('bounce', ['--tap', 'a@r100']);
    console.log(`key at retrace ${before}; bounce ended after ${end.report.retraces} retraces`);
    assert.ok(whitening, 'the palette fades to white');
    assert.equal(end.exitCode, 0);
    assert.ok(end.report.retraces < 1387 && end.report.retraces > before);
    assert.deepEqual(end.report.text_screen, expected.text_screen);

    await page.keyboard.press('Space');
    await page.waitForSelector('#after', {state: 'visible', timeout: 2000});
    await page.click('#again');
    await page.waitForFunction(() => window.intros.state === 'playing' &&
                               window.intros.retraceTimes.length > 10, null, {timeout: 5000});
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
}

// Escape ends vector: its fade, then the closing page stays on the canvas (the text screen).
// The keys typed before it wait in the BIOS key queue, as the same keys of a native key
// script (named as the command line names them) do: the page's keys reach the machine as the
// PC's scan codes. The viewer's keys (F1, F12) never reach it, nor do the browser's own
// repeats of a held key: the emulated keyboard repeats by itself (from half a second on).
const typedKeys = [
  ['KeyQ', 'q'], ['Digit1', '1'], ['Minus', 'minus'], ['BracketLeft', 'leftbracket'],
  ['Semicolon', 'semicolon'], ['Comma', 'comma'], ['Tab', 'tab'], ['ArrowLeft', 'left'],
  ['Home', 'home'], ['NumpadEnter', 'kpenter'], ['Numpad5', 'kp5'], ['Backquote', 'backquote'],
];

async function escapeEndsVector() {
  const browser = await launch();
  try {
    // Drawn into the canvas itself, as where the browser has no OffscreenCanvas.
    const {page, errors} = await start(browser, 'vector', {onscreen: true});
    await page.waitForTimeout(2000);
    for (const [code] of typedKeys) await page.keyboard.press(code);
    for (const code of ['F1', 'F12', 'F1', 'F12']) await page.keyboard.press(code);
    await page.keyboard.down('KeyA');
    for (let i = 0; i < 3; ++i) await page.keyboard.down('KeyA');  // repeats
    await page.keyboard.up('KeyA');
    await hold(page, 'Escape');
    const end = await waitForEnd(page, 10000);
    const script = [];
    typedKeys.forEach(([, name], i) => script.push('--tap', `${name}@r${100 + 2 * i}`));
    script.push('--tap', 'a@r130');
    const expected = native('vector', [...script, '--tap', 'esc@r140']);
    assert.equal(end.exitCode, 0);
    assert.deepEqual(end.report.text_screen, expected.text_screen);
    assert.deepEqual(end.report.keys_waiting, expected.keys_waiting);
    // The end page stays on the screen until a key.
    await page.waitForTimeout(500);
    const shown = await page.evaluate(() => window.intros.picture().width);
    assert.equal(shown, 720, 'the text screen is shown');
    await checkCanvasShowsPicture(page);
    assert.equal(await page.isVisible('#after'), false);
    await page.keyboard.press('Space');
    await page.waitForSelector('#after', {state: 'visible', timeout: 2000});
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
}

// ---- Touch screens -------------------------------------------------------------------------

// A phone or tablet as chromium emulates it: WIDTHxHEIGHT in CSS pixels, its device pixel
// ratio, touch events.
function touchDevice(size, deviceScaleFactor = 2) {
  const [width, height] = size.split('x').map(Number);
  return {viewport: {width, height}, deviceScaleFactor, hasTouch: true, isMobile: true};
}

// What is wrong with the page's layout as it stands: the chooser's stills enlarged by whole
// factors, within the width; the player's picture 4:3, the largest that fits, and it, the end
// dialog and every button shown within the viewport, no button under the dialog; on a touch
// screen, buttons a finger can hit.
async function layoutFaults(page, {touch}) {
  return page.evaluate((touch) => {
    const faults = [];
    const box = (element, what) => {
      const b = element.getBoundingClientRect();
      if (b.left < -0.5 || b.top < -0.5 || b.right > innerWidth + 0.5 ||
          b.bottom > innerHeight + 0.5) {
        faults.push(`${what} at ${b.left},${b.top} to ${b.right},${b.bottom} is cut off by ` +
                    `the ${innerWidth}x${innerHeight} viewport`);
      }
      return b;
    };
    const shown = (element) => element.getClientRects().length > 0;
    if (document.documentElement.scrollWidth > innerWidth) {
      faults.push(`the page is ${document.documentElement.scrollWidth} wide`);
    }
    if (!document.getElementById('chooser').hidden) {
      for (const still of document.querySelectorAll('.still')) {
        const b = still.getBoundingClientRect();
        if (b.left < -0.5 || b.right > innerWidth + 0.5) {
          faults.push(`a still is cut off: ${b.left} to ${b.right}`);
        }
        const kx = b.width * devicePixelRatio / still.width;
        const ky = b.height * devicePixelRatio / still.height;
        const whole = (k) => k > 0.99 && Math.abs(k - Math.round(k)) < 0.01;
        if (!whole(kx) || !whole(ky)) {
          faults.push(`a still is enlarged ${kx}x${ky}`);
        }
      }
      return faults;
    }
    const screen = box(document.getElementById('screen'), 'the picture');
    const monitor = document.getElementById('monitor').getBoundingClientRect();
    if (Math.abs(screen.width * 3 - screen.height * 4) > 2) {
      faults.push(`the picture is ${screen.width}x${screen.height}, not 4:3`);
    }
    if (monitor.width - screen.width > 1 && monitor.height - screen.height > 1) {
      faults.push(`the picture (${screen.width}x${screen.height}) could be larger in the ` +
                  `${monitor.width}x${monitor.height} monitor`);
    }
    const after = document.getElementById('after');
    const dialog = shown(after) ? box(after, 'the end dialog') : null;
    for (const button of document.querySelectorAll('#player button')) {
      if (!shown(button)) continue;
      const b = box(button, `the button ${button.textContent}`);
      if (touch && (b.width < 44 || b.height < 44)) {
        faults.push(`the button ${button.textContent} is ${b.width}x${b.height}: too small ` +
                    'for a finger');
      }
      if (dialog && !after.contains(button) && b.left < dialog.right && dialog.left < b.right &&
          b.top < dialog.bottom && dialog.top < b.bottom) {
        faults.push(`the end dialog covers the button ${button.textContent}`);
      }
    }
    return faults;
  }, touch);
}

// The page from 320 pixels wide to a tablet's, held either way: nothing cut off, the stills
// enlarged by whole factors, vector's Escape on the screen, in full screen too; on a desktop
// without touch, the page as it was (no touch controls).
const layouts = [
  ['320x480', 1], ['320x568', 2], ['360x640', 3], ['640x360', 3], ['568x320', 2],
  ['768x1024', 2], ['1024x768', 2], ['1280x800', 1, false], ['1024x800', 2, false],
];

async function layout() {
  const browser = await launch();
  try {
    for (const [size, scale, touch = true] of layouts) {
      const device = touch ? touchDevice(size, scale) :
        {viewport: touchDevice(size).viewport, deviceScaleFactor: scale};
      const {page, errors} = await openPage(browser, '', device);
      await page.waitForFunction(() => window.intros.state === 'choosing');
      const stills = await page.evaluate(() => [...document.querySelectorAll('.still')].map(
        (still) => {
          const {width, height} = still.getBoundingClientRect();
          return `${(width * devicePixelRatio / still.width).toFixed(2)}x` +
                 `${(height * devicePixelRatio / still.height).toFixed(2)}`;
        }));
      assert.deepEqual(await layoutFaults(page, {touch}), [], `${size}: the chooser`);
      await (touch ? page.tap('#play-vector') : page.click('#play-vector'));
      await page.waitForFunction(() => window.intros.retraceTimes.length > 0);
      assert.deepEqual(await layoutFaults(page, {touch}), [], `${size}: the player`);
      assert.equal(await page.isVisible('#key-escape'), touch, `${size}: the Esc button`);
      await checkCanvasShowsPicture(page);
      if (touch) {
        // In full screen the controls go; the Esc stays.
        await page.tap('#fullscreen');
        await page.waitForFunction(() => document.fullscreenElement !== null);
        assert.deepEqual(await layoutFaults(page, {touch}), [], `${size}: full screen`);
        assert.ok(await page.isVisible('#key-escape'), `${size}: the Esc button in full screen`);
        await page.evaluate(() => document.exitFullscreen());
      }
      const screen = await page.evaluate(() => {
        const b = document.getElementById('screen').getBoundingClientRect();
        return `${b.width.toFixed(0)}x${b.height.toFixed(0)}`;
      });
      console.log(`${size} at ${scale}x${touch ? ', touch' : ''}: stills ${stills.join(' ')}, ` +
                  `the picture ${screen}`);
      assert.deepEqual(errors, []);
      await page.context().close();
    }
  } finally {
    await browser.close();
  }
}

// A tap where the finger goes: the middle of the picture.
async function tapPicture(page) {
  const b = await page.evaluate(() => {
    const {x, y, width, height} = document.getElementById('screen').getBoundingClientRect();
    return {x, y, width, height};
  });
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
}

// A tap on bounce's picture is its key (over in a few milliseconds, as playwright's taps are):
// bounce fades and ends as on a key, with the same closing text. A tap then offers another go,
// and the end dialog fits the screen.
async function tapEndsBounce(size) {
  const browser = await launch();
  try {
    const device = touchDevice(size);
    const {page, errors} = await start(browser, 'bounce', {device});
    await page.waitForTimeout(500);
    // Where there is likely no F1, no hint at the start says to press it.
    assert.deepEqual((await page.evaluate(() => window.intros.viewer)).lines, []);
    const before = await page.evaluate(() => window.intros.retraceTimes.length);
    await tapPicture(page);
    const end = await waitForEnd(page, 10000);
    const expected = native('bounce', ['--tap', 'space@r100']);
    console.log(`${size}: tap at retrace ${before}; bounce ended after ${end.report.retraces}`);
    assert.equal(end.exitCode, 0);
    assert.equal(end.report.end, expected.end);
    assert.ok(end.report.retraces < 1387 && end.report.retraces > before);
    assert.deepEqual(end.report.text_screen, expected.text_screen);
    assert.deepEqual(end.report.keys_waiting, expected.keys_waiting);
    await page.waitForTimeout(300);
    assert.equal(await page.isVisible('#after'), false);
    await tapPicture(page);
    await page.waitForSelector('#after', {state: 'visible', timeout: 2000});
    assert.deepEqual(await layoutFaults(page, {touch: true}), []);
    await page.tap('#again');
    await page.waitForFunction(() => window.intros.state === 'playing' &&
                               window.intros.retraceTimes.length > 10, null, {timeout: 5000});
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
}

// The on-screen Esc ends vector every time, though a tap lasts a few milliseconds (vector
// samples the keyboard port once a frame): five runs, each begun again from the end dialog
// that a tap brings up.
async function screenEscapeEndsVector(size) {
  const browser = await launch();
  try {
    const device = touchDevice(size);
    const {page, errors} = await start(browser, 'vector', {device});
    const expected = native('vector', ['--tap', 'esc@r300']);
    const runs = 5;
    for (let run = 1; run <= runs; ++run) {
      // vector looks at the keyboard from about retrace 135 on.
      await page.waitForFunction(() => window.intros.retraceTimes.length > 160, null,
                                 {timeout: 10000});
      await page.tap('#key-escape');
      const end = await waitForEnd(page, 10000)
        .catch(() => assert.fail(`run ${run}: vector did not see the on-screen Escape`));
      assert.equal(end.exitCode, 0);
      assert.deepEqual(end.report.text_screen, expected.text_screen);
      assert.deepEqual(end.report.keys_waiting, expected.keys_waiting);
      if (run === runs) break;
      await tapPicture(page);
      await page.waitForSelector('#after', {state: 'visible', timeout: 2000});
      await page.tap('#again');
      await page.waitForFunction(() => window.intros.state === 'playing');
    }
    console.log(`${size}: the on-screen Escape ended vector ${runs} times in ${runs}`);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
}

// The on-screen Esc is held for three retraces of machine time, however slowly the machine
// runs: at 1/4x it stays down four times as long as at 1x, and vector sees it; tapped while
// paused, it stays down until the machine has gone on for as long, and vector sees it then.
async function screenKeyFollowsTheSpeed() {
  const browser = await launch();
  try {
    const device = touchDevice('360x640');
    const {page, errors} = await start(browser, 'vector', {device});
    // How long (ms) the Esc button shows held, from its tap to its key's release.
    const heldMs = () => page.evaluate(() => new Promise((resolve) => {
      const button = document.getElementById('key-escape');
      let downAt = null;
      new MutationObserver(() => {
        if (button.classList.contains('held')) {
          downAt = performance.now();
        } else if (downAt !== null) {
          resolve(performance.now() - downAt);
        }
      }).observe(button, {attributes: true, attributeFilter: ['class']});
    }));
    const retraceMs = 1000 / 70.086;
    const expected = native('vector', ['--tap', 'esc@r300']);
    const ends = async (what) => {
      const end = await waitForEnd(page, 20000)
        .catch(() => assert.fail(`vector did not see the on-screen Escape ${what}`));
      assert.equal(end.exitCode, 0);
      assert.deepEqual(end.report.text_screen, expected.text_screen);
    };

    await page.waitForFunction(() => window.intros.retraceTimes.length > 160, null,
                               {timeout: 10000});
    await page.keyboard.press('F7');
    await page.keyboard.press('F7');
    await page.waitForFunction(() => window.intros.viewer.speed === '1/4x');
    const held = heldMs();
    await page.tap('#key-escape');
    const quarter = await held;
    console.log(`at 1/4x the on-screen Escape was held ${quarter.toFixed(0)} ms`);
    assert.ok(quarter >= 4 * 3 * retraceMs - 5, `held ${quarter} ms at 1/4x`);
    await page.keyboard.press('Shift+F7');
    await ends('at 1/4x');

    await tapPicture(page);
    await page.waitForSelector('#after', {state: 'visible', timeout: 2000});
    await page.tap('#again');
    await page.waitForFunction(() => window.intros.state === 'playing' &&
                               window.intros.retraceTimes.length > 160, null, {timeout: 10000});
    await page.keyboard.press('F2');
    await page.waitForFunction(() => window.intros.viewer.paused);
    const heldPaused = heldMs();
    await page.tap('#key-escape');
    await page.waitForTimeout(1000);
    assert.ok(await page.evaluate(
      () => document.getElementById('key-escape').classList.contains('held')),
              'held while the machine is paused');
    await page.keyboard.press('F2');
    const paused = await heldPaused;
    console.log(`tapped while paused, the on-screen Escape was held ${paused.toFixed(0)} ms`);
    await ends('tapped while paused');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
}

// CPU time of the renderer processes (and of the whole browser) over 10 s of bounce.
async function rendererCpu() {
  const browser = await launch();
  try {
    const {page, errors} = await start(browser, 'bounce');
    await page.waitForTimeout(1000);
    // The browser is this process's child; its renderers are among its descendants.
    const pids = processTree(process.pid).filter((pid) => pid !== process.pid);
    const renderers = pids.filter((pid) => processType(pid) === 'renderer');
    const measure = () => ({renderer: renderers.reduce((sum, pid) => sum + cpuSeconds(pid), 0),
                            all: pids.reduce((sum, pid) => sum + cpuSeconds(pid), 0)});
    const before = measure();
    const startMs = Date.now();
    const retracesBefore = await page.evaluate(() => window.intros.retraceTimes.length);
    await page.waitForTimeout(10000);
    const after = measure();
    const seconds = (Date.now() - startMs) / 1000;
    const retraces = await page.evaluate(() => window.intros.retraceTimes.length) - retracesBefore;
    const renderer = (after.renderer - before.renderer) / seconds * 100;
    const all = (after.all - before.all) / seconds * 100;
    console.log(`over ${seconds.toFixed(1)} s of bounce (${retraces} retraces): renderer ` +
                `${renderer.toFixed(1)} % of a core, the whole browser ${all.toFixed(1)} % ` +
                `(goal for the renderer: under 10 %)`);
    assert.ok(renderers.length > 0, 'found the renderer');
    assert.ok(retraces > 600, 'bounce played meanwhile');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
}

// The picture on the page's screen, read in the page: its retrace and its hash as the native
// hasher computes it (FNV-1a over the width and height, two bytes each low first, every
// pixel's DAC index and the 768 DAC bytes), and whether the run is paused.
function shownMoment() {
  const intros = window.intros;
  const picture = intros.picture();
  const viewer = intros.viewer;
  if (!picture || !viewer) return null;
  let hash = 0xCBF29CE484222325n;
  const mix = (byte) => {
    hash = BigInt.asUintN(64, (hash ^ BigInt(byte)) * 0x100000001B3n);
  };
  for (const size of [picture.width, picture.height]) {
    mix(size & 0xFF);
    mix(size >> 8);
  }
  for (const index of picture.indices) mix(index);
  for (const byte of picture.dac) mix(byte);
  return {retrace: viewer.retrace, paused: viewer.paused, arrived: viewer.arrived,
          hash: hash.toString(16).padStart(16, '0')};
}

// Opens `query` and waits for the moment it names to be on the screen, paused.
async function openMoment(page, query, retrace) {
  await page.goto(pageUrl(query));
  await page.waitForFunction((want) => {
    const viewer = window.intros.viewer;
    return window.intros.state === 'failed' ||
      (viewer && viewer.paused && viewer.arrived && viewer.retrace === want &&
       window.intros.firstPictureMs !== null);
  }, retrace, {timeout: 30000});
  assert.equal(await page.evaluate(() => window.intros.error), null, query);
  return page.evaluate(shownMoment);
}

// A moment's link opens the page paused on exactly the native headless picture of that
// retrace, key events included; the link the page gives of it (Shift+F2, the control) opens
// the same picture again; a key goes on without reaching the program, and so does a click;
// hostile moments are refused with one line.
async function moments() {
  const table = [
    {program: 'bounce', at: 'r1', retrace: 1},
    {program: 'bounce', at: 'r600', retrace: 600},
    {program: 'bounce', at: 'r1300', retrace: 1300, keys: [['tap', 'space@r1200']]},
    {program: 'bounce', at: 'r1215', retrace: 1215, keys: [['tap', 'space@r1200']]},
    {program: 'bounce', at: '18.3s', retrace: 1282, keys: [['tap', 'space@r1200']]},
    {program: 'vector', at: 'r875', retrace: 875},
    {program: 'vector', at: '12.5s', retrace: 876},
    {program: 'vector', at: 'r4000', retrace: 4000,
     keys: [['tap', 'x@r1000'], ['press', 'a@r2000'], ['release', 'a@r2100']]},
    {program: 'vector', at: 'r30', retrace: 30},
    {program: 'vector', at: 'r740', retrace: 740, keys: [['tap', 'esc@r700']]},
    {program: 'vector', at: 'r800', retrace: 800, keys: [['tap', 'esc@r700']]},
  ];
  const browser = await launch();
  try {
    const {page, errors} = await watchedPage(browser);
    for (const moment of table) {
      const keys = moment.keys || [];
      const query = new URLSearchParams([['play', moment.program], ['at', moment.at], ...keys]);
      const what = `?${query}`;
      const expected = nativeHashes(moment.program, [
        ...keys.map(([action, value]) => `--${action}=${value}`), `--stop=r${moment.retrace}`]);
      const shown = await openMoment(page, query.toString(), moment.retrace);
      assert.equal(shown.hash, expected[moment.retrace - 1], `${what}: the picture of r${moment.retrace}`);
      await page.waitForTimeout(150);
      assert.deepEqual(await page.evaluate(shownMoment), shown, `${what}: paused`);
      if (moment.retrace < 1000 && moment.keys === undefined && moment.program === 'bounce') continue;
      // The link the page gives of it, by the key and by the control, opens the same picture.
      for (const ask of ['key', 'control']) {
        await page.evaluate(() => { window.intros.moment = null; });
        if (ask === 'key') {
          await page.keyboard.press('Shift+F2');
        } else {
          await page.click('#link-moment');
        }
        await page.waitForFunction(() => window.intros.moment !== null);
        const given = await page.evaluate(() => ({
          ...window.intros.moment, field: document.getElementById('moment').value}));
        assert.equal(given.field, given.link, what);
        assert.ok(given.commandLine.startsWith(`${moment.program} --at r${moment.retrace}`),
                  given.commandLine);
        assert.equal((await openMoment(page, new URL(given.link).search.slice(1),
                                       moment.retrace)).hash, shown.hash, `${what}: ${given.link}`);
      }
    }

    // A key goes on from the moment, and does not reach the program: bounce plays on as it
    // does without a key.
    const unkeyed = nativeHashes('bounce', ['--stop=r900']);
    await openMoment(page, 'play=bounce&at=r600', 600);
    await page.keyboard.press('KeyX');
    await page.waitForFunction(() => window.intros.viewer.retrace > 620);
    const going = await page.evaluate(shownMoment);
    assert.equal(going.paused, false);
    assert.equal(going.hash, unkeyed[going.retrace - 1], 'the key that went on reached bounce');
    // So does a click on the picture.
    await openMoment(page, 'play=vector&at=r875', 875);
    await page.click('#monitor');
    await page.waitForFunction(() => window.intros.viewer.retrace > 880);
    assert.equal((await page.evaluate(shownMoment)).paused, false);

    assert.deepEqual(errors, []);

    // Hostile moments: one line (the program says it on the console too), shown as text,
    // nothing else on the page.
    const elements = await page.evaluate(() => document.querySelectorAll('*').length);
    const thrown = [];
    page.on('pageerror', (error) => thrown.push(String(error)));
    for (const at of ['r0', 'r42052', '600.001s', '1.2345s', '', '<img src=x onerror=alert(1)>',
                      'r5\n', '-1ms', 'r1e3']) {
      await page.goto(pageUrl(new URLSearchParams([['play', 'bounce'], ['at', at]]).toString()));
      await page.waitForFunction(() => ['failed', 'playing'].includes(window.intros.state));
      const run = await page.evaluate(() => ({
        state: window.intros.state, error: window.intros.error,
        status: document.getElementById('status').textContent,
        elements: document.querySelectorAll('*').length,
        images: document.querySelectorAll('img').length}));
      assert.equal(run.state, 'failed', `at=${at}`);
      assert.match(run.error, /^bounce: [^\x00-\x1f\x7f]*--at[^\x00-\x1f\x7f]*$/, `at=${at}`);
      assert.equal(run.status, run.error);
      assert.equal(run.images, 0);
      assert.equal(run.elements, elements);
    }
    assert.deepEqual(thrown, []);
  } finally {
    await browser.close();
  }
}

// An archive's page on file:// that embeds the player in an <iframe> and drives it by
// postMessage: the messages it sends, and the answers it got.
function embeddingPage(folder, query, width, height) {
  const file = path.join(folder, 'archive.html');
  fs.writeFileSync(file, `<!DOCTYPE html><html><body style="margin:0">
<iframe id="player" src="${pageUrl(query)}" width="${width}" height="${height}"
 style="border:0" title="the intro"></iframe>
<script>
window.answers = [];
addEventListener('message', (event) => {
  if (event.source === document.getElementById('player').contentWindow) answers.push(event.data);
});
window.send = (message) => document.getElementById('player').contentWindow.postMessage(message, '*');
</script></body></html>`);
  return pathToFileURL(file).href;
}

// Embedded: just the player, 4:3 in a frame of any shape, its still until a play message;
// only the documented messages of the embedding page are taken, and none reaches the page as
// markup; play, pause, seek to a retrace or a time (the native picture of it, paused) and
// state drive it; opened at a moment it shows that moment.
async function embed() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'intros-embed-'));
  const browser = await launch();
  try {
    const {page, errors} = await watchedPage(browser, {viewport: {width: 800, height: 600}});
    await page.goto(embeddingPage(folder, '?embed&play=vector', 480, 200));
    const frame = page.frames().find((f) => f !== page.mainFrame());
    await frame.waitForFunction(() => window.intros.state === 'ready');
    const layout = await frame.evaluate(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      const shown = (id) => getComputedStyle(document.getElementById(id)).display !== 'none' &&
        !document.getElementById(id).closest('[hidden]');
      return {box: [box.left, box.top, box.width, box.height], chooser: shown('chooser'),
              controls: shown('controls'), elements: document.querySelectorAll('*').length};
    });
    // 4:3 and as large as the 480x200 frame allows, in its middle; nothing else of the page.
    assert.deepEqual(layout.box.map(Math.round), [107, 0, 267, 200]);
    assert.equal(layout.chooser, false);
    assert.equal(layout.controls, false);

    const exchange = async (message) => {
      const before = await page.evaluate(() => answers.length);
      await page.evaluate((m) => send(m), message);
      await page.waitForTimeout(50);
      const answers = await page.evaluate(() => answers);
      return answers.slice(before);
    };
    assert.deepEqual(await exchange({intros: 'state'}), [
      {intros: 'state', program: 'vector', state: 'ready', retrace: 0, seconds: 0, paused: false}]);
    const markup = '<img src=x onerror="window.parent.hacked=1">';
    const refused = [
      {intros: 'play', also: 1}, {intros: 'seek'}, {intros: 'seek', at: 600},
      {intros: 'seek', at: markup}, {intros: 'seek', at: 'r'.repeat(33)}, {intros: 'seek', at: ''},
      {intros: 'seek', at: 'r6\n'}, {intros: 'eval'}, {intros: markup}, {intros: ['play']},
      {intros: 'state', at: 'r1'},
    ];
    for (const message of refused) {
      const answers = await exchange(message);
      assert.equal(answers.length, 1, JSON.stringify(message));
      assert.equal(answers[0].intros, 'refused', JSON.stringify(message));
      assert.match(answers[0].why, /^[ -~]+$/);
    }
    // Not the player's: no answer, nothing done.
    for (const message of [null, 'play', 42, ['play'], {type: 'play'}, {Intros: 'play'}]) {
      assert.deepEqual(await exchange(message), [], JSON.stringify(message));
    }
    // From a window that is not the embedding page (the frame itself): left alone.
    await frame.evaluate(() => window.postMessage({intros: 'play'}, '*'));
    await page.waitForTimeout(100);
    const after = await frame.evaluate(() => ({
      state: window.intros.state, elements: document.querySelectorAll('*').length,
      images: document.querySelectorAll('img').length}));
    assert.deepEqual(after, {state: 'ready', elements: layout.elements, images: 0});
    assert.equal(await page.evaluate(() => window.hacked), undefined);

    const played = await exchange({intros: 'play'});
    assert.equal(played[0].intros, 'state');
    await frame.waitForFunction(() => window.intros.retraceTimes.length > 35);
    const [playing] = await exchange({intros: 'state'});
    assert.equal(playing.state, 'playing');
    assert.ok(playing.retrace > 35, JSON.stringify(playing));
    assert.ok(Math.abs(playing.seconds - playing.retrace / RetraceHz) < 0.001);

    // Paused, sought to a retrace and to a time: the native picture of that retrace, paused.
    const [paused] = await exchange({intros: 'pause'});
    assert.equal(paused.paused, true, JSON.stringify(paused));
    const native = nativeHashes('vector', ['--stop=r900']);
    for (const [at, retrace] of [['r600', 600], ['12.5s', 876], ['r30', 30]]) {
      const [sought] = await exchange({intros: 'seek', at});
      assert.equal(sought.intros, 'state', `${at}: ${JSON.stringify(sought)}`);
      await frame.waitForFunction((want) => {
        const viewer = window.intros.viewer;
        return viewer && viewer.arrived && viewer.retrace === want;
      }, retrace);
      const [state] = await exchange({intros: 'state'});
      assert.deepEqual(state, {intros: 'state', program: 'vector', state: 'playing', retrace,
                               seconds: Math.round(retrace / RetraceHz * 1000) / 1000,
                               paused: true});
      assert.equal((await frame.evaluate(shownMoment)).hash, native[retrace - 1], at);
    }
    // Moments the grammar refuses, with its own words.
    for (const at of ['r0', 'r42052', '1.2345s', 'soon']) {
      const [answer] = await exchange({intros: 'seek', at});
      assert.equal(answer.intros, 'refused', at);
      assert.match(answer.why, /^at takes WHEN/, at);
    }
    const [going] = await exchange({intros: 'play'});
    assert.equal(going.paused, false);

    // Embedded at a moment, the frame opens on it, paused.
    await page.goto(embeddingPage(folder, '?embed&play=vector&at=r700&tap=esc@r650', 320, 240));
    const moment = page.frames().find((f) => f !== page.mainFrame());
    await moment.waitForFunction(() => {
      const viewer = window.intros.viewer;
      return viewer && viewer.arrived && viewer.paused && viewer.retrace === 700;
    });
    assert.equal((await moment.evaluate(shownMoment)).hash,
                 nativeHashes('vector', ['--tap=esc@r650', '--stop=r700'])[699]);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// The program's own keys as its native --help says them, as the viewer's help lines them up:
// the key, then what it does (its wrapped lines joined) in a column of its own.
function programKeyLines(program) {
  const help = execFileSync(env(`INTROS_NATIVE_${program.toUpperCase()}`), ['--help'],
                            {encoding: 'utf8'});
  const section = help.split('\nKeys of the program:\n')[1].split('\n\n')[0];
  const keys = [];
  for (const line of section.split('\n')) {
    if (line.startsWith('   ')) {
      keys[keys.length - 1].what += ` ${line.trim()}`;
    } else {
      const [, name, what] = line.match(/^ {2}(.+?) {2,}(.*)$/);
      keys.push({name, what});
    }
  }
  return keys.map(({name, what}) => `${name.padEnd(16)} ${what}`);
}

// The viewer's display (F1: the keys' help) is drawn over the picture on a canvas of its own,
// never into it: the picture's canvas shows exactly the machine's picture while the display
// is up. The page's help lists the program's own keys in the words of its --help, and leaves
// out the keys only the window has (its scaling, aspect, CRT look, screenshots); before it,
// the start says how to get it. A paused page waits for nothing in the program (no timer) and looks a
// few times a second: its cost is printed beside a playing one's.
async function viewerDisplay() {
  const browser = await launch();
  try {
    const {page, errors} = await start(browser, 'bounce');
    await page.waitForFunction(() => window.intros.viewer.retrace > 70);
    assert.deepEqual((await page.evaluate(() => window.intros.viewer)).lines, ['F1: the keys']);
    const pids = processTree(process.pid).filter((pid) => pid !== process.pid);
    const cpu = async (ms) => {
      const before = pids.reduce((sum, pid) => sum + cpuSeconds(pid), 0);
      await page.waitForTimeout(ms);
      return (pids.reduce((sum, pid) => sum + cpuSeconds(pid), 0) - before) / ms * 1e5;
    };
    const playing = await cpu(3000);
    await page.keyboard.press('F2');
    await page.keyboard.press('F1');
    await page.waitForFunction(() => !document.getElementById('overlay').hidden);
    const viewer = await page.evaluate(() => window.intros.viewer);
    assert.ok(viewer.paused, 'F2 pauses');
    assert.match(viewer.lines[0], /^Paused {2}r[0-9]+ {2}[0-9]+\.[0-9]{2} s {2}1x$/);
    assert.ok(viewer.lines.some((line) => line.startsWith('F1 ')), `the help: ${viewer.lines}`);
    const ownKeys = programKeyLines('bounce');
    assert.equal(ownKeys.length, 1);
    const own = viewer.lines.indexOf('Keys of the program:');
    assert.ok(own > 0, `the program's keys: ${viewer.lines}`);
    assert.deepEqual(viewer.lines.slice(own + 1, own + 1 + ownKeys.length), ownKeys);
    assert.ok(viewer.lines.some((line) => line.startsWith('F11, Alt+Enter ')), 'full screen');
    assert.ok(!viewer.lines.some((line) => /^(F9|F10|F12|PrtScr)\b/.test(line)),
              `no keys of the window's only: ${viewer.lines}`);
    await checkCanvasShowsPicture(page);
    const shown = await page.evaluate(() => {
      const overlay = document.getElementById('overlay');
      const screen = document.getElementById('screen').getBoundingClientRect();
      const box = overlay.getBoundingClientRect();
      const [r, g, b] = overlay.getContext('2d').getImageData(2, 2, 1, 1).data;
      return {inside: box.left >= screen.left && box.top >= screen.top &&
                      box.right <= screen.right && box.bottom <= screen.bottom,
              background: [r, g, b]};
    });
    assert.ok(shown.inside, 'the display is over the picture');
    assert.deepEqual(shown.background, [0x10, 0x20, 0x30], 'the display\'s own box');
    const paused = await cpu(3000);
    console.log(`the whole browser: ${playing.toFixed(1)} % of a core playing bounce, ` +
                `${paused.toFixed(1)} % paused with the help shown`);
    assert.equal((await page.evaluate(() => window.intros.viewer)).retrace, viewer.retrace,
                 'the paused picture holds');
    await page.keyboard.press('F1');
    await page.keyboard.press('F2');
    // The status goes 2 s after the last viewer key, and the display with it.
    await page.waitForFunction(() => document.getElementById('overlay').hidden, null,
                               {timeout: 5000});
    assert.deepEqual((await page.evaluate(() => window.intros.viewer)).lines, []);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
}

// The page as it opens, both stills ready: the README's picture of it.
async function screenshot(file) {
  const browser = await launch();
  try {
    const page = await browser.newPage({viewport: {width: 960, height: 640}});
    await page.goto(pageUrl(''));
    await page.waitForFunction(() => window.intros.state === 'choosing');
    await page.screenshot({path: file});
  } finally {
    await browser.close();
  }
}

const [test, ...rest] = process.argv.slice(2);
const cases = {
  same: () => same(rest[0], rest.slice(1)),
  pacing,
  'skips-time-it-missed': skipsTimeItMissed,
  'key-fades-bounce': keyFadesBounce,
  'escape-ends-vector': escapeEndsVector,
  'renderer-cpu': rendererCpu,
  'viewer-display': viewerDisplay,
  'screen-key-follows-the-speed': screenKeyFollowsTheSpeed,
  layout,
  'tap-ends-bounce': () => tapEndsBounce(rest[0]),
  'screen-escape-ends-vector': () => screenEscapeEndsVector(rest[0]),
  'url-fuzzer': () => urlFuzzer(Number(rest[0] || 1), Number(rest[1] || 120)),
  screenshot: () => screenshot(rest[0]),
  embed,
  moments,
};
if (!(test in cases)) {
  console.error(`browser_test.mjs: no case called ${test}`);
  process.exit(2);
}
await cases[test]();
console.log(`${test}: passed`);

// The page's cost in the browser: the CPU time of the whole of headless chromium (every
// process of it, no graphics processor) over 10 s of bounce and of vector playing, beside the
// same browser showing a page that only asks for an animation frame each frame. Beside them
// too, what any change costs: a page whose canvas, as large as the player's and in the same
// box, changes 2x2 pixels each frame (the browser composites a frame only where something
// changed). Each round measures them in turn, each in a browser of its own; the figures are
// the medians of the rounds, and each ratio the median of its rounds' ratios.
//   node bench/web/page_cpu.mjs WEB_BUILD [ROUNDS [SECONDS]]   (default 5 rounds of 10 s)
// Needs tests/web/node_modules (npm ci in tests/web); CHROMIUM names another browser binary.
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {cpuSeconds, launch, processTree, processType} from '../../tests/web/chromium.mjs';

const [build, roundsArg = '5', secondsArg = '10'] = process.argv.slice(2);
const rounds = Number(roundsArg);
const seconds = Number(secondsArg);
if (!build || !(rounds >= 1) || !(seconds > 0)) {
  console.error('usage: node bench/web/page_cpu.mjs WEB_BUILD [ROUNDS [SECONDS]]');
  process.exit(2);
}
const pageUrl = pathToFileURL(path.resolve(build, 'index.html')).href;
const emptyUrl = 'data:text/html,' + encodeURIComponent(
  '<!DOCTYPE html><body style="background:#000"><script>' +
  'requestAnimationFrame(function frame() { requestAnimationFrame(frame); });</script>');
// The player's box: the largest 4:3 one above a 2.5rem bar, its canvas 960x600.
const changingUrl = 'data:text/html,' + encodeURIComponent(
  '<!DOCTYPE html><body style="background:#000; margin:0">' +
  '<canvas width="960" height="600" style="display:block; margin:auto; aspect-ratio:4/3; ' +
  'width:min(100%, calc((100vh - 2.5rem) * 4 / 3))"></canvas><script>' +
  'const context = document.querySelector("canvas").getContext("2d", {alpha: false});' +
  'let n = 0;' +
  'requestAnimationFrame(function frame() {' +
  '  context.fillStyle = `rgb(${n++ % 256}, 0, 0)`; context.fillRect(480, 300, 2, 2);' +
  '  requestAnimationFrame(frame);' +
  '});</script>');
const settleMs = 1000;  // from the start until the measuring begins

// CPU seconds of the browser's processes so far, in all and by process type.
function browserCpu() {
  const byType = {all: 0};
  for (const pid of processTree(process.pid)) {
    if (pid === process.pid) continue;
    const used = cpuSeconds(pid);
    const type = processType(pid);
    byType.all += used;
    byType[type] = (byType[type] || 0) + used;
  }
  return byType;
}

// One case in a fresh browser: percent of one core over `seconds`, in all and by type.
async function measure(program) {
  const browser = await launch();
  try {
    const page = await browser.newPage({viewport: {width: 1024, height: 800}});
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    const retraces = () => page.evaluate(() => window.intros.retraceTimes.length);
    if (program === null || program.startsWith('data:')) {
      await page.goto(program || emptyUrl);
      program = null;
    } else {
      await page.goto(pageUrl);
      await page.waitForFunction(() => window.intros.state === 'choosing');
      await page.click(`#play-${program}`);
      await page.waitForFunction(() => window.intros.retraceTimes.length > 0);
    }
    await page.waitForTimeout(settleMs);
    const retracesBefore = program === null ? 0 : await retraces();
    const before = browserCpu();
    const startMs = Date.now();
    await page.waitForTimeout(seconds * 1000);
    const after = browserCpu();
    const elapsed = (Date.now() - startMs) / 1000;
    if (program !== null) {
      const played = await retraces() - retracesBefore;
      if (played < 0.9 * 70 * elapsed) throw new Error(`${program} showed ${played} retraces in ${elapsed} s`);
      if (await page.evaluate(() => window.intros.state) !== 'playing') {
        throw new Error(`${program} stopped playing while measured`);
      }
    }
    if (errors.length) throw new Error(errors.join('; '));
    const percent = {};
    for (const type of Object.keys(after)) {
      percent[type] = 100 * (after[type] - (before[type] || 0)) / elapsed;
    }
    return percent;
  } finally {
    await browser.close();
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const cases = [['empty page', null], ['a change', changingUrl], ['bounce', 'bounce'],
               ['vector', 'vector']];
const results = new Map(cases.map(([name]) => [name, []]));
for (let round = 0; round < rounds; ++round) {
  for (const [name, program] of cases) {
    const percent = await measure(program);
    results.get(name).push(percent);
    if (process.stderr.isTTY) console.error(`round ${round + 1}: ${name} ${percent.all.toFixed(1)} %`);
  }
}

const types = (list, type) => median(list.map((percent) => percent[type] || 0));
const ratio = (list, to) => median(list.map((percent, i) => percent.all / to[i].all));
const empty = results.get('empty page');
const change = results.get('a change');
console.log(`whole browser CPU, % of one core over ${seconds} s, headless chromium without a ` +
            `graphics processor, medians of ${rounds} rounds:`);
for (const [name] of cases) {
  const list = results.get(name);
  let line = `  ${(name + ':').padEnd(12)} ${types(list, 'all').toFixed(1).padStart(5)} % ` +
             `(renderer ${types(list, 'renderer').toFixed(1)} %, ` +
             `GPU process ${types(list, 'gpu-process').toFixed(1)} %, ` +
             `browser ${types(list, 'browser').toFixed(1)} %)`;
  if (list !== empty) line += `: ${ratio(list, empty).toFixed(2)}x the empty page`;
  if (list !== empty && list !== change) line += `, ${ratio(list, change).toFixed(2)}x a change`;
  console.log(line);
}

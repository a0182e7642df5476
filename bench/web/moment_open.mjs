// How long a moment's link takes to open: from the start of the page's script (the page has
// loaded) to the moment's picture on the screen, paused (intros.firstPictureMs; the machine
// runs ahead to it by playing the run from its start before the first picture is shown).
// Beside the same opening at r1, where nothing is played ahead: the difference is the seek.
// Each moment is opened ROUNDS times in turn, in one headless chromium; the figures are the
// medians and the slowest. The goal: at most 100 ms for any moment.
//   node bench/web/moment_open.mjs WEB_BUILD [ROUNDS]   (default 9 rounds)
// Needs tests/web/node_modules (npm ci in tests/web); CHROMIUM names another browser binary.
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {launch} from '../../tests/web/chromium.mjs';

const [build, roundsArg = '9'] = process.argv.slice(2);
const rounds = Number(roundsArg);
if (!build || !(rounds >= 1)) {
  console.error('usage: node bench/web/moment_open.mjs WEB_BUILD [ROUNDS]');
  process.exit(2);
}
const RetraceHz = 25175000 / 359200;
const moments = [
  ['bounce at r1 (nothing played ahead)', 'play=bounce&at=r1', 1],
  ['bounce at r1300 after a key at r1200 (its whole run)', 'play=bounce&at=r1300&tap=space@r1200',
   1300],
  ['vector at r1', 'play=vector&at=r1', 1],
  ['vector at r4000 after three key events', 'play=vector&at=r4000&tap=x@r1000&press=a@r2000&release=a@r2100',
   4000],
  ['vector at r42051 (the latest moment, 10 minutes in)', 'play=vector&at=r42051', 42051],
];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const browser = await launch();
const times = new Map(moments.map(([name]) => [name, []]));
try {
  const page = await browser.newPage({viewport: {width: 1024, height: 800}});
  for (let round = 0; round < rounds; ++round) {
    for (const [name, query, retrace] of moments) {
      const url = pathToFileURL(path.resolve(build, 'index.html'));
      url.search = query;
      await page.goto(url.href);
      await page.waitForFunction((want) => {
        const viewer = window.intros.viewer;
        return window.intros.state === 'failed' ||
          (window.intros.firstPictureMs !== null && viewer && viewer.retrace === want);
      }, retrace, {timeout: 60000});
      const ms = await page.evaluate(() => window.intros.error || window.intros.firstPictureMs);
      if (typeof ms !== 'number') throw new Error(`${query}: ${ms}`);
      times.get(name).push(ms);
    }
  }
} finally {
  await browser.close();
}

console.log(`from the page's start to the moment's picture, paused, in headless chromium, ` +
            `medians of ${rounds} (goal: at most 100 ms):`);
for (const [name, , retrace] of moments) {
  const list = times.get(name);
  console.log(`  ${name}: ${median(list).toFixed(1)} ms (slowest ${Math.max(...list).toFixed(1)} ms; ` +
              `${(retrace / RetraceHz).toFixed(1)} s of machine time)`);
}

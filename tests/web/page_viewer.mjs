// The viewer's cases (tests/viewer/viewer_cases.json) in the page, in Debian's chromium driven
// by playwright-core, with the expected results the window has: keys by position through
// playwright's keyboard (a held key with the browser's own repeats, as a person's would be),
// what the page shows read from window.intros: picture() (the picture on the screen),
// viewer.retrace (its retrace), viewer.arrived (whether the machine is where the viewer keys
// so far sent it: a step's or a seek's target reached), viewer.savedKeys (the run's key
// events as a key file says them, as --save-keys writes them; null where the page keeps
// none), and state, report and exitCode at the end.
//   node page_viewer.mjs CASE
// Paths from the environment: INTROS_PAGE (index.html), INTROS_NATIVE_BOUNCE,
// INTROS_NATIVE_VECTOR, INTROS_RETRACE_HASHES.
import {execFileSync} from 'node:child_process';
import {pathToFileURL} from 'node:url';

import {env, keyOptions, loadCase, play, sleep} from '../viewer/viewer_cases.mjs';
import {launch} from './chromium.mjs';

// The browser repeats a held key about this often.
const RepeatMs = 33;

// What the page shows, read in the page: the retrace of the shown picture, and the picture's
// hash as the native reference computes it (FNV-1a over the width and height, two bytes each
// low first, every pixel's DAC index and the 768 DAC bytes).
function shown() {
  const intros = window.intros;
  const picture = intros.picture();
  const basis = 0xCBF29CE484222325n;
  const prime = 0x100000001B3n;
  let hash = basis;
  const mix = (byte) => {
    hash = BigInt.asUintN(64, (hash ^ BigInt(byte)) * prime);
  };
  for (const size of [picture.width, picture.height]) {
    mix(size & 0xFF);
    mix(size >> 8);
  }
  for (const index of picture.indices) mix(index);
  for (const byte of picture.dac) mix(byte);
  return {retrace: intros.viewer.retrace, picture: hash.toString(16).padStart(16, '0')};
}

class PageFrontEnd {
  async start(testCase) {
    this.program = testCase.program;
    if (testCase.options && testCase.options.length > 0) {
      // The address takes the options, as the command line says them (?stop=r200).
      this.query = new URLSearchParams();
      for (let i = 0; i + 1 < testCase.options.length; i += 2) {
        this.query.append(testCase.options[i].replace(/^--/, ''), testCase.options[i + 1]);
      }
    }
    this.browser = await launch();
    this.page = await this.browser.newPage({viewport: {width: 1024, height: 800}});
    this.errors = [];
    this.page.on('pageerror', (error) => this.errors.push(String(error)));
    const url = pathToFileURL(env('INTROS_PAGE'));
    if (this.query) url.search = this.query.toString();
    await this.page.goto(url.href);
    await this.page.waitForFunction(() => window.intros.state === 'choosing');
    await this.page.click(`#play-${this.program}`);
    await this.page.waitForFunction(() => window.intros.viewer.retrace > 0, null,
                                    {timeout: 30000});
  }

  async type(codes) {
    for (const code of codes) {
      await this.page.keyboard.press(code, {delay: 20});
      await sleep(40);
    }
  }

  async hold(code, ms) {
    const until = Date.now() + ms;
    await this.page.keyboard.down(code);
    // Each further press of a key that is down is sent as the browser's repeat.
    while (Date.now() + RepeatMs < until) {
      await sleep(RepeatMs);
      await this.page.keyboard.down(code);
    }
    await sleep(Math.max(0, until - Date.now()));
    await this.page.keyboard.up(code);
  }

  async waitRetrace(n) {
    await this.page.waitForFunction((retrace) => window.intros.viewer.retrace >= retrace, n,
                                    {timeout: 60000});
  }

  async shot() {
    const at = Date.now();
    await this.page.waitForFunction(() => window.intros.viewer.arrived, null, {timeout: 60000});
    return {...(await this.page.evaluate(shown)), at};
  }

  async finish() {
    await this.page.waitForFunction(() => window.intros.state === 'ended', null,
                                    {timeout: 60000});
    const end = await this.page.evaluate(() => {
      const viewer = window.intros.viewer;
      return {report: JSON.parse(window.intros.report), exitCode: window.intros.exitCode,
              savedKeys: (viewer && viewer.savedKeys) ?? null};
    });
    if (this.errors.length > 0) throw new Error(`the page failed: ${this.errors.join('\n')}`);
    return end;
  }

  // Each shot's hash beside that of its retrace in the native reference, with the key
  // events.
  async differentPictures(testCase, shots, savedKeys) {
    if (shots.length === 0) return [];
    const last = Math.max(...shots.map((shot) => shot.retrace));
    const hashes = execFileSync(
      env('INTROS_RETRACE_HASHES'),
      [testCase.program, ...keyOptions(savedKeys), '--stop', `r${last}`],
      {encoding: 'utf8', maxBuffer: 64 << 20}).split('\n');
    return shots.filter((shot) => hashes[shot.retrace - 1] !== shot.picture)
      .map((shot) => `${shot.name} (retrace ${shot.retrace})`);
  }

  async close() {
    if (this.browser) await this.browser.close();
  }
}

const name = process.argv[2];
await play(new PageFrontEnd(), loadCase(name));
console.log(`${name}: passed`);

// The viewer's cases in the window: the native program in a real window on the X server that
// DISPLAY names (tests/support/xvfb_run.sh starts one), keys typed into it with xdotool, and
// what it saw read from what the window writes: its screenshots (PrintScreen, and --screenshot
// rN for the waits), each named on standard error with its retrace, --report and --save-keys.
//   node window_viewer.mjs CASE
// Exits with 75 where xdotool is missing (no X server: xvfb_run.sh's own 75).
import {execFile, execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {promisify} from 'node:util';

import {loadCase, nativeBinary, play, sleep, tempFolder, until} from './viewer_cases.mjs';

const xdotool = (...args) => promisify(execFile)('xdotool', args, {encoding: 'utf8'});

// A KeyboardEvent.code as xdotool names the key.
function keysym(code) {
  return code.split('+').map((part) => {
    if (part === 'Shift') return 'shift';
    if (part === 'Space') return 'space';
    if (/^Key[A-Z]$/.test(part)) return part.slice(3).toLowerCase();
    if (/^Digit[0-9]$/.test(part)) return part.slice(5);
    if (part === 'PrintScreen') return 'Print';
    return part;  // F1 ... F12, Escape, Pause
  }).join('+');
}

class WindowFrontEnd {
  constructor() {
    this.folder = tempFolder('viewer-window');
    this.saved = [];     // {file, retrace} as the window names its screenshots, in order
    this.taken = 0;      // how many of them the test has looked at
    this.stderr = '';
  }

  async start(testCase) {
    this.program = testCase.program;
    const waits = testCase.steps.filter((step) => step.wait && step.wait.startsWith('r'))
      .flatMap((step) => ['--screenshot', step.wait]);
    const args = ['--report', 'report.json', '--save-keys', 'keys.txt', ...waits,
                  ...(testCase.options || [])];
    // The settings are the test's own: none, and the looks are kept in its folder.
    this.child = spawn(nativeBinary(this.program), args, {
      cwd: this.folder.path, stdio: ['ignore', 'ignore', 'pipe'],
      env: {...process.env, XDG_CONFIG_HOME: this.folder.path}});
    this.exited = new Promise((resolve) => this.child.on('exit', (code, signal) => {
      this.exitCode = code ?? 128;
      if (signal) this.stderr += `(ended by ${signal})\n`;
      resolve();
    }));
    let partial = '';
    this.child.stderr.setEncoding('utf8');
    this.child.stderr.on('data', (text) => {
      this.stderr += text;
      const lines = (partial + text).split('\n');
      partial = lines.pop();
      for (const line of lines) {
        const match = /saved (\S+\.png) \(retrace ([0-9]+)\)$/.exec(line);
        if (match) this.saved.push({file: match[1], retrace: Number(match[2])});
      }
    });
    // SDL may make its window afresh while it sets up its renderer: only one that is shown.
    this.window = await until(async () => {
      if (this.exitCode !== undefined) throw new Error(`the program ended: ${this.stderr}`);
      const found = await xdotool('search', '--onlyvisible', '--name', `^${this.program}$`)
        .then(({stdout}) => stdout.trim().split('\n')[0], () => '');
      return found || undefined;
    }, 'the window', 30000, 50);
  }

  async keys(...words) {
    await xdotool('windowfocus', '--sync', this.window, ...words);
  }

  // 40 ms apart, as a person types: SDL takes a key's release and press again within 2 ms of
  // each other for the window system's own repeat, and the X server may stamp them so when
  // it is late to handle keys sent close together.
  async type(codes) {
    await this.keys('key', '--delay', '40', ...codes.map(keysym));
  }

  async hold(code, ms) {
    await this.keys('keydown', keysym(code));
    await sleep(ms);
    await this.keys('keyup', keysym(code));
  }

  // The next screenshot the window names.
  async next(what) {
    const shot = await until(() => this.saved[this.taken], what);
    ++this.taken;
    await until(() => (fs.existsSync(path.join(this.folder.path, shot.file)) ? true : undefined),
                `${shot.file} written`);
    return shot;
  }

  async waitRetrace(n) {
    // The screenshot --screenshot rN asked for.
    for (;;) {
      const shot = await this.next(`retrace ${n}`);
      if (shot.retrace === n) return;
    }
  }

  async shot() {
    const at = Date.now();
    await this.type(['PrintScreen']);
    const shot = await this.next('the screenshot typed');
    return {retrace: shot.retrace, at, picture: path.join(this.folder.path, shot.file)};
  }

  async finish() {
    // The screen the program left stays until a key; a key before then is the program's own
    // (and so one of the key events saved).
    const giveUp = Date.now() + 60000;
    while (this.exitCode === undefined && Date.now() < giveUp) {
      await this.type(['Space']).catch(() => {});
      await Promise.race([this.exited, sleep(500)]);
    }
    if (this.exitCode === undefined) {
      this.child.kill('SIGKILL');
      await this.exited;
      throw new Error(`the run did not end: ${this.stderr}`);
    }
    const read = (file) => fs.readFileSync(path.join(this.folder.path, file), 'utf8');
    console.log(`exit status ${this.exitCode}; standard error:\n${this.stderr}`);
    return {report: JSON.parse(read('report.json')), exitCode: this.exitCode,
            savedKeys: read('keys.txt')};
  }

  // Each shot beside the screenshot of its retrace in a headless run of the key events.
  async differentPictures(testCase, shots, savedKeys) {
    const folder = tempFolder('viewer-headless');
    try {
      const keys = path.join(folder.path, 'keys.txt');
      fs.writeFileSync(keys, savedKeys);
      const different = [];
      for (const shot of shots) {
        const r = `r${shot.retrace}`;
        execFileSync(nativeBinary(testCase.program),
                     ['--headless', ...(testCase.options || []), '--keys', keys, '--stop', r,
                      '--screenshot', r, '--screenshot-dir', folder.path],
                     {stdio: 'ignore', env: {...process.env, XDG_CONFIG_HOME: folder.path}});
        const headless = path.join(folder.path, `${testCase.program}-0001.png`);
        if (!fs.readFileSync(shot.picture).equals(fs.readFileSync(headless))) {
          different.push(`${shot.name} (retrace ${shot.retrace})`);
        }
        fs.rmSync(headless);
      }
      return different;
    } finally {
      folder.remove();
    }
  }

  async close() {
    if (this.child && this.exitCode === undefined) {
      this.child.kill('SIGKILL');
      await this.exited;
    }
    this.folder.remove();
  }
}

try {
  execFileSync('sh', ['-c', 'command -v xdotool'], {stdio: 'ignore'});
} catch {
  console.error('window_viewer.mjs: xdotool is needed to type into the window');
  process.exit(75);
}
const name = process.argv[2];
await play(new WindowFrontEnd(), loadCase(name));
console.log(`${name}: passed`);

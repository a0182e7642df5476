// The viewer's cases (viewer_cases.json), played through a front end and checked the same
// way whichever it is. A front end (the window's driver in window_viewer.mjs, the page's in
// tests/web/page_viewer.mjs) does what a person at it would do and says what it saw:
//   start(testCase)               starts the program in real time with the case's options
//   type(codes)                   types keys one after the other (KeyboardEvent.code names)
//   hold(code, ms)                holds a key down that long
//   waitRetrace(n)                returns once the shown picture is of retrace n or later
//   shot()                        {retrace, picture} of the shown picture, once the machine has
//                                 got to where the keys so far sent it
//   finish()                      brings the run to its end; {report, exitCode, savedKeys}
//                                 (the saved key events as a key file's text, null where
//                                 the front end keeps none)
//   differentPictures(testCase, shots, keys)
//                                 the shots whose picture is not that of their retrace in a
//                                 straight headless run of those key events
//   close()                       leaves nothing running
// The native programs come from the environment: INTROS_NATIVE_BOUNCE, INTROS_NATIVE_VECTOR.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

export function env(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}

export function nativeBinary(program) {
  return env(program === 'bounce' ? 'INTROS_NATIVE_BOUNCE' : 'INTROS_NATIVE_VECTOR');
}

export function loadCase(name) {
  const file = path.join(path.dirname(fileURLToPath(import.meta.url)), 'viewer_cases.json');
  const testCase = JSON.parse(fs.readFileSync(file, 'utf8')).cases.find((c) => c.name === name);
  if (!testCase) throw new Error(`no viewer case called ${name}`);
  return testCase;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function millis(text) {
  const match = /^([0-9]+)ms$/.exec(text);
  if (!match) throw new Error(`not a time in milliseconds: ${text}`);
  return Number(match[1]);
}

// Waits until `ready()` gives a value other than undefined (looked at every `everyMs`), or
// fails saying `what` after `timeoutMs`: a loaded machine, a sanitized build, may be slow.
export async function until(ready, what, timeoutMs = 60000, everyMs = 20) {
  const giveUp = Date.now() + timeoutMs;
  for (;;) {
    const value = await ready();
    if (value !== undefined) return value;
    if (Date.now() > giveUp) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(everyMs);
  }
}

// A folder of the test's own under TMPDIR, removed by remove().
export function tempFolder(label) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), `${label}-`));
  return {path: folder, remove: () => fs.rmSync(folder, {recursive: true, force: true})};
}

// The key events of a key file as key options (--press x@123ms ...).
export function keyOptions(savedKeys) {
  return savedKeys.split('\n').map((line) => line.replace(/#.*/, '').trim()).filter(Boolean)
    .flatMap((line) => {
      const [action, event] = line.replace(/^--/, '').split(/\s+/);
      return [`--${action}`, event];
    });
}

// How many presses and releases of each key name the key events hold.
function keyCounts(savedKeys) {
  const counts = {};
  for (let i = 0, options = keyOptions(savedKeys); i < options.length; i += 2) {
    const [name] = options[i + 1].split('@');
    counts[name] = counts[name] || [0, 0];
    if (options[i] !== '--release') ++counts[name][0];
    if (options[i] !== '--press') ++counts[name][1];
  }
  return counts;
}

// The report of a straight headless run of `program` with the case's options and `keys`.
export function headlessReport(program, options, savedKeys) {
  const folder = tempFolder('viewer-replay');
  try {
    const keys = path.join(folder.path, 'keys.txt');
    const report = path.join(folder.path, 'report.json');
    fs.writeFileSync(keys, savedKeys);
    execFileSync(nativeBinary(program), ['--headless', ...options, '--keys', keys, '--report', report],
                 {stdio: 'ignore', env: {...process.env, XDG_CONFIG_HOME: folder.path}});
    return JSON.parse(fs.readFileSync(report, 'utf8'));
  } finally {
    folder.remove();
  }
}

// The retrace a shot's expression names: a number, or a shot's name with +N or -N.
function retraceOf(expression, shots) {
  if (typeof expression === 'number') return expression;
  const match = /^(.*?)(?:([+-])([0-9]+))?$/.exec(expression);
  const base = shots.get(match[1]);
  if (!base) throw new Error(`no shot called ${match[1]} before`);
  const offset = match[3] ? Number(match[3]) * (match[2] === '-' ? -1 : 1) : 0;
  return base.retrace + offset;
}

// Plays `testCase` through `frontEnd` and checks all it expects.
export async function play(frontEnd, testCase) {
  const shots = new Map();
  const checked = [];  // every shot whose picture is checked
  const rates = new Map();
  const where = (step) => `${testCase.name}, step ${JSON.stringify(step)}`;
  await frontEnd.start(testCase);
  try {
    for (const step of testCase.steps) {
      if (step.wait !== undefined) {
        if (step.wait.startsWith('r')) {
          await frontEnd.waitRetrace(Number(step.wait.slice(1)));
        } else {
          await sleep(millis(step.wait));
        }
      } else if (step.keys) {
        await frontEnd.type(step.keys);
      } else if (step.hold) {
        await frontEnd.hold(step.hold, millis(step.for));
      } else if (step.shot !== undefined) {
        const shot = await frontEnd.shot();
        console.log(`${step.shot}: retrace ${shot.retrace}`);
        if (step.retrace !== undefined) {
          assert.equal(shot.retrace, retraceOf(step.retrace, shots), where(step));
        }
        if (step.later_than !== undefined) {
          assert.ok(shot.retrace > retraceOf(step.later_than, shots),
                    `${where(step)}: retrace ${shot.retrace}`);
        }
        if (step.at_least !== undefined) {
          assert.ok(shot.retrace >= step.at_least, `${where(step)}: retrace ${shot.retrace}`);
        }
        shots.set(step.shot, shot);
        if (step.picture !== false) checked.push({name: step.shot, ...shot});
      } else if (step.rate !== undefined) {
        const first = await frontEnd.shot();
        await sleep(millis(step.over));
        const second = await frontEnd.shot();
        checked.push({name: `${step.rate} (from)`, ...first}, {name: `${step.rate} (to)`, ...second});
        const rate = {retraces: second.retrace - first.retrace, ms: second.at - first.at};
        rates.set(step.rate, rate);
        console.log(`${step.rate}: ${rate.retraces} retraces in ${rate.ms} ms ` +
                    `(${(rate.retraces * 1000 / rate.ms).toFixed(1)} a second)`);
        assert.ok(rate.retraces > 0, `${where(step)}: the machine stood still`);
        if (step.wall_ratio) {
          const other = rates.get(step.of);
          const ratio = (rate.ms / rate.retraces) / (other.ms / other.retraces);
          console.log(`${step.rate}: a retrace takes ${ratio.toFixed(3)} times the wall time ` +
                      `it takes at ${step.of}`);
          assert.ok(ratio >= step.wall_ratio[0] && ratio <= step.wall_ratio[1],
                    `${where(step)}: wall time ratio ${ratio.toFixed(3)}`);
        }
      } else {
        throw new Error(`${where(step)}: not a step`);
      }
    }
    const end = await frontEnd.finish();
    checkEnd(testCase, end);
    // Without the key events, the shots are those of a run without keys: a case types program
    // keys only after its last shot.
    const different = await frontEnd.differentPictures(testCase, checked, end.savedKeys ?? '');
    assert.deepEqual(different, [], `${testCase.name}: shots that are not the straight ` +
                     'run\'s picture of their retrace');
  } finally {
    await frontEnd.close();
  }
}

function checkEnd(testCase, {report, exitCode, savedKeys}) {
  const expected = testCase.end;
  const what = `${testCase.name}, the end`;
  assert.equal(report.end, expected.end, what);
  assert.equal(report.exit_code, expected.exit_code, what);
  assert.equal(exitCode, expected.exit_code, `${what}: the exit status`);
  if (expected.retraces !== undefined) assert.equal(report.retraces, expected.retraces, what);
  for (const [character, [least, most]] of Object.entries(expected.keys_waiting || {})) {
    const waiting = report.keys_waiting.filter(([, typed]) => typed === character.charCodeAt(0));
    console.log(`${waiting.length} ${character} waiting in the BIOS key queue`);
    assert.ok(waiting.length >= least && waiting.length <= most,
              `${what}: ${waiting.length} ${character} waiting`);
  }
  if (savedKeys === null) {
    console.log(`${testCase.name}: this front end does not save its key events: the report ` +
                'is not compared with a headless replay');
    return;
  }
  const counts = keyCounts(savedKeys);
  for (const [name, pressesAndReleases] of Object.entries(expected.keys_saved || {})) {
    assert.deepEqual(counts[name] || [0, 0], pressesAndReleases,
                     `${what}: presses and releases of ${name} saved\n${savedKeys}`);
  }
  assert.deepEqual(report, headlessReport(testCase.program, testCase.options || [], savedKeys),
                   `${what}: the report is not that of a headless run of the saved key events`);
}

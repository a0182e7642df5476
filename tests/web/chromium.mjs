// Debian's chromium under playwright-core, as the browser tests and the page's benchmark
// drive it, and the CPU time its processes have taken.
import fs from 'node:fs';
import {chromium} from 'playwright-core';

// The browser itself: Debian's chromium package keeps it in its lib folder, behind a shell
// wrapper on the PATH that playwright cannot drive.
export function browserBinary() {
  const candidates = [process.env.CHROMIUM, '/usr/lib/chromium/chromium'].filter(Boolean);
  for (const candidate of candidates) if (fs.existsSync(candidate)) return candidate;
  throw new Error(`no chromium found (tried ${candidates.join(', ')}); set CHROMIUM`);
}

// Headless, without a graphics processor (the page's drawing and compositing in software).
export async function launch() {
  // Without these, chromium tries the network at start (there is none to reach).
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--disable-quic'];
  // The sandbox does not start as root; a user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({executablePath: browserBinary(), headless: true, args});
}

// `root` and every process below it.
export function processTree(root) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  const all = [];
  const visit = (pid) => {
    all.push(pid);
    for (const child of children.get(pid) || []) visit(child);
  };
  visit(root);
  return all;
}

// The user and system CPU time a process has taken, in seconds (0 once it is gone).
export function cpuSeconds(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(fields[11]) + Number(fields[12])) / 100;  // utime + stime, at 100 Hz
  } catch {
    return 0;
  }
}

// What chromium runs in a process: 'renderer', 'gpu-process', 'utility'... ('browser' for
// the one without a --type).
export function processType(pid) {
  try {
    // Chromium rewrites its processes' command lines (as one string).
    const type = /--type=([\w-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
    return type ? type[1] : 'browser';
  } catch {
    return 'gone';
  }
}

// The processor time a window's process tree spent, by kind of thread, read from /proc: what a
// frame cost the page's main thread, the painting threads (the software GL driver's threads
// among them, compiling shaders included) and the compositor, beside a bare window's.
import { readdirSync, readFileSync } from "node:fs";

export type ThreadKind = "main" | "painting" | "compositor" | "script compiler" | "other";

export type ThreadTimes = Map<ThreadKind, number>;

const clockTicksMs = 10;

function kindOf(thread: string, isMain: boolean): ThreadKind {
  if (isMain) return "main";
  if (/^(llvmpipe|Skia)/.test(thread)) return "painting";
  if (/Compositor/.test(thread)) return "compositor";
  if (/^JITWorker/.test(thread)) return "script compiler";
  return "other";
}

function readOr(file: string): string | null {
  try {
    return readFileSync(file, "utf8");
  } catch {
    return null;
  }
}

/** The web processes under `root`: the processes that draw the page. */
function webProcesses(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const name of readdirSync("/proc")) {
    const stat = readOr(`/proc/${name}/stat`);
    if (!stat) continue;
    const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
    children.set(parent, [...(children.get(parent) ?? []), Number(name)]);
  }
  const found: number[] = [];
  const walk = (pid: number) => {
    for (const child of children.get(pid) ?? []) {
      if (readOr(`/proc/${child}/comm`)?.startsWith("WebKitWebProces")) found.push(child);
      walk(child);
    }
  };
  walk(root);
  return found;
}

/** User and system time so far of every thread of the web processes under `root`, by kind, in ms. */
export function threadTimes(root: number): ThreadTimes {
  const times: ThreadTimes = new Map();
  for (const pid of webProcesses(root)) {
    let threads: string[] = [];
    try {
      threads = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of threads) {
      const stat = readOr(`/proc/${pid}/task/${tid}/stat`);
      if (!stat) continue;
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const kind = kindOf(stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")")), tid === String(pid));
      times.set(kind, (times.get(kind) ?? 0) + (Number(fields[11]) + Number(fields[12])) * clockTicksMs);
    }
  }
  return times;
}

export function timesBetween(before: ThreadTimes, after: ThreadTimes): ThreadTimes {
  return new Map([...after].map(([kind, ms]) => [kind, Math.max(0, ms - (before.get(kind) ?? 0))]));
}

/** Each kind's time per frame, the largest first. */
export function perFrame(times: ThreadTimes, frames: number): string {
  const shown = [...times].filter(([, ms]) => ms > 0).sort((a, b) => b[1] - a[1]);
  return shown.map(([kind, ms]) => `${kind} ${(ms / Math.max(1, frames)).toFixed(1)}`).join(", ") + " ms of processor time per frame";
}

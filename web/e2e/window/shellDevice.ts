// The programs a window test leaves running, found through /proc: the shell the driver started,
// and everything that keeps its data under a test device's home.
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";

/** The programs started by `pid` that are still running: the shell, while its window is open. */
export function childrenOf(pid: number): number[] {
  return readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .filter((name) => {
      try {
        const stat = readFileSync(`/proc/${name}/stat`, "utf8");
        return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]) === pid;
      } catch {
        return false;
      }
    })
    .map(Number);
}

/** Every program that keeps its data under this device's home: the driver, the shell and the
 *  engine's web processes, which the shell's end leaves to the system rather than to the driver. */
export function programsUsing(folder: string): number[] {
  const marker = `XDG_CACHE_HOME=${path.join(folder, "cache")}\0`;
  return readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name) && Number(name) !== process.pid)
    .filter((name) => {
      try {
        return `${readFileSync(`/proc/${name}/environ`, "latin1")}\0`.includes(marker);
      } catch {
        return false;
      }
    })
    .map(Number);
}

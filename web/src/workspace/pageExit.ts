// The page's save on exit: the composer draft and the board snapshot still waiting for their
// timers, written at once. "pagehide" and "beforeunload" start it without waiting; the desktop
// host awaits it before its window closes, because the web view gives a closing page no time.
import type { HostAdapter } from "../editions/hostAdapter";

export interface PageExitSaves {
  flushDraft(): Promise<void>;
  flushSnapshot(): Promise<void>;
}

/** Settles once both writes have committed or failed; never rejects. */
export async function saveOnExit(saves: PageExitSaves): Promise<void> {
  await Promise.allSettled([saves.flushDraft(), saves.flushSnapshot()]);
}

/** Runs the save on the page's exit events and registers it with the host; returns the removal. */
export function listenForPageExit(
  target: Pick<EventTarget, "addEventListener" | "removeEventListener">,
  saves: PageExitSaves,
  host: Pick<HostAdapter, "onClose">,
): () => void {
  const save = () => saveOnExit(saves);
  const onExit = () => void save();
  target.addEventListener("pagehide", onExit);
  target.addEventListener("beforeunload", onExit);
  const removeHostStep = host.onClose?.(save);
  return () => {
    target.removeEventListener("pagehide", onExit);
    target.removeEventListener("beforeunload", onExit);
    removeHostStep?.();
  };
}

import { describe, expect, it, vi } from "vitest";
import { listenForPageExit, saveOnExit, type PageExitSaves } from "./pageExit";

// Two writes the test commits or fails by hand.
function pendingSaves() {
  const settle: Record<"draft" | "snapshot", { resolve(): void; reject(error: Error): void }> = {} as never;
  const saves: PageExitSaves = {
    flushDraft: vi.fn(() => new Promise<void>((resolve, reject) => (settle.draft = { resolve, reject }))),
    flushSnapshot: vi.fn(() => new Promise<void>((resolve, reject) => (settle.snapshot = { resolve, reject }))),
  };
  return { saves, settle };
}

async function settledYet(promise: Promise<void>): Promise<boolean> {
  let settled = false;
  void promise.then(() => (settled = true));
  await new Promise((resolve) => setTimeout(resolve, 0));
  return settled;
}

describe("the save on exit", () => {
  it.each<[string, "resolve" | "reject"]>([
    ["committed", "resolve"],
    ["failed", "reject"],
  ])("settles only once both the draft and the board have %s", async (_name, how) => {
    const { saves, settle } = pendingSaves();
    const saved = saveOnExit(saves);
    expect(saves.flushDraft).toHaveBeenCalledTimes(1);
    expect(saves.flushSnapshot).toHaveBeenCalledTimes(1);
    settle.draft.resolve();
    expect(await settledYet(saved)).toBe(false);
    if (how === "resolve") settle.snapshot.resolve();
    else settle.snapshot.reject(new Error("disk full"));
    await expect(saved).resolves.toBeUndefined();
  });

  it("runs on the page's exit events and is the step the host awaits before it closes", async () => {
    const page = new EventTarget();
    const { saves, settle } = pendingSaves();
    let hostStep: (() => Promise<void>) | null = null;
    const removeHostStep = vi.fn();
    const remove = listenForPageExit(page, saves, {
      onClose: (step) => {
        hostStep = step;
        return removeHostStep;
      },
    });

    for (const event of ["pagehide", "beforeunload"]) page.dispatchEvent(new Event(event));
    expect(saves.flushDraft).toHaveBeenCalledTimes(2);

    const closing = hostStep!();
    expect(saves.flushSnapshot).toHaveBeenCalledTimes(3);
    expect(await settledYet(closing)).toBe(false);
    settle.draft.resolve();
    settle.snapshot.resolve();
    await closing;

    remove();
    expect(removeHostStep).toHaveBeenCalledTimes(1);
    page.dispatchEvent(new Event("pagehide"));
    expect(saves.flushDraft).toHaveBeenCalledTimes(3);
  });

  it("listens for the exit events where the host offers no close step", () => {
    const page = new EventTarget();
    const { saves } = pendingSaves();
    const remove = listenForPageExit(page, saves, {});
    page.dispatchEvent(new Event("pagehide"));
    expect(saves.flushSnapshot).toHaveBeenCalledTimes(1);
    remove();
  });
});

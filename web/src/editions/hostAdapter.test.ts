import { afterEach, describe, expect, it, vi } from "vitest";
import { currentEngineState, desktopHostId, hostAdapter, shellCloseHook, shortcutHint, type EngineState, type HostAdapter, type LocalEngine } from "./hostAdapter";

function withEngine(snapshot: () => unknown): HostAdapter {
  const engine = { snapshot, subscribe: () => () => {} } as unknown as LocalEngine;
  return { ...hostAdapter, localEngine: engine };
}

describe("host adapter", () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.resetModules();
  });

  it.each<[string, HostAdapter, EngineState]>([
    ["no engine", hostAdapter, "absent"],
    ["a ready engine", withEngine(() => "ready"), "ready"],
    ["a starting engine", withEngine(() => "starting"), "starting"],
    ["an engine reporting an unknown state", withEngine(() => "warming"), "absent"],
    [
      "an engine whose snapshot throws",
      withEngine(() => {
        throw new Error("engine gone");
      }),
      "failed",
    ],
  ])("reads %s as %s", (_name, adapter, expected) => {
    expect(currentEngineState(adapter)).toBe(expected);
  });

  it("offers no engine, secret store or hooks on the desktop host", () => {
    expect(hostAdapter).toMatchObject({ localEngine: null, agentEngine: null, secrets: null });
    expect([hostAdapter.init, hostAdapter.reportError, hostAdapter.onBack]).toEqual([undefined, undefined, undefined]);
  });

  it("offers the shell's close step only in the shell's window", async () => {
    expect(hostAdapter.onClose).toBeUndefined();
    const removal = vi.fn();
    const shell = Object.freeze({ invoke: vi.fn(), onClose: vi.fn(() => removal) });
    vi.stubGlobal("__VEYRA_HOST__", shell);
    const { hostAdapter: inShell } = await import("./hostAdapter");
    const step = async () => undefined;
    const remove = inShell.onClose?.(step);
    expect(shell.onClose).toHaveBeenCalledWith(step);
    remove?.();
    expect(removal).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["nothing", undefined],
    ["a host object without a close hook", { invoke: () => undefined }],
    ["a hook that is not a function", { onClose: "later" }],
  ])("offers no close step for %s", (_name, host) => {
    expect(shellCloseHook(host)).toBeUndefined();
  });

  it("gives the page's fetch bound to the global object, so it can be called detached", async () => {
    const fetched = vi.fn(function (this: unknown) {
      return Promise.resolve(this === globalThis);
    });
    vi.stubGlobal("fetch", fetched);
    const { hostAdapter: fresh } = await import("./hostAdapter");
    const detached = fresh.fetch;
    await expect(detached("https://127.0.0.1:8443/api/chat?probe=1")).resolves.toBe(true);
  });
});

describe("shortcut hints", () => {
  it.each([
    ["the desktop shell on Linux", desktopHostId, "Linux x86_64", ["Ctrl+,", "Ctrl+I", "Ctrl+F"]],
    // The web view may be made to report another system; the shell only runs on Linux.
    ["the desktop shell whatever its web view reports", desktopHostId, "MacIntel", ["Ctrl+,", "Ctrl+I", "Ctrl+F"]],
    ["a web page on a Mac", "web", "MacIntel", ["⌘,", "⌘I", "⌘F"]],
    ["a mobile host on an iPad", "capacitor", "iPad", ["⌘,", "⌘I", "⌘F"]],
    ["a web page on Windows", "web", "Win32", ["Ctrl+,", "Ctrl+I", "Ctrl+F"]],
    ["a web page on Linux", "web", "Linux x86_64", ["Ctrl+,", "Ctrl+I", "Ctrl+F"]],
    ["a system that says nothing", "web", "", ["Ctrl+,", "Ctrl+I", "Ctrl+F"]],
  ])("on %s", (_name, hostId, system, hints) => {
    expect([",", "I", "F"].map((key) => shortcutHint(key, hostId, system))).toEqual(hints);
  });

  it("writes this host's hints with Ctrl", () => {
    expect(shortcutHint(",")).toBe("Ctrl+,");
  });
});

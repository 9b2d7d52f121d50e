import "fake-indexeddb/auto";
import { describe, expect, it } from "vitest";
import { createWorkingFolder, indexedDbFolderHandles, numberedFileName, safeFileName, type FolderHandle, type FolderHandleStore, type WorkingFolderState } from "./workingFolder";

const named = (name: string) => Object.assign(new Error(name), { name });

/** A folder in memory: its files, the permission it answers, and a write that can be made to fail. */
function fakeFolder(name: string, options: { permission?: PermissionState; failWrite?: Error } = {}) {
  const files = new Map<string, string>();
  const handle: FolderHandle = {
    name,
    queryPermission: async () => options.permission ?? "granted",
    async getFileHandle(file, { create = false } = {}) {
      if (!files.has(file) && !create) throw named("NotFoundError");
      return {
        async createWritable() {
          let written = "";
          return {
            async write(data) {
              if (options.failWrite) throw options.failWrite;
              written += String(data);
            },
            async close() {
              if (!options.failWrite) files.set(file, written);
            },
          };
        },
      };
    },
  };
  return { handle, files };
}

function memoryHandles(initial: FolderHandle | null = null): FolderHandleStore {
  let held = initial;
  return { read: async () => held, write: async (handle) => void (held = handle), remove: async () => void (held = null) };
}

describe("safeFileName", () => {
  const longStem = "a".repeat(197);
  it.each([
    ["a/b\\c.md", "a-b-c.md"],
    ["..hidden.md", "hidden.md"],
    ["\u0000\u001f\u007f", "export"],
    ["  Sleep review.md  ", "Sleep review.md"],
    [`${longStem}.md`, `${"a".repeat(117)}.md`],
    [`${"a".repeat(185)}.${"b".repeat(14)}`, `${"a".repeat(120)}`],
    [`.${"c".repeat(199)}`, "c".repeat(120)],
  ])("%j becomes %j", (name, safe) => {
    expect(safeFileName(name)).toBe(safe);
    expect(safeFileName(name).length).toBeLessThanOrEqual(120);
  });

  it("numbers a taken name before its extension and within the limit", () => {
    expect(numberedFileName("chat.md", 2)).toBe("chat (2).md");
    expect(numberedFileName(`${longStem.slice(0, 117)}.md`, 12)).toBe(`${"a".repeat(112)} (12).md`);
  });
});

describe("the working folder", () => {
  const picker = (handle: FolderHandle) => async () => handle;

  it("is unsupported without a directory picker, even with a stored handle", async () => {
    const folder = createWorkingFolder({ handles: memoryHandles(fakeFolder("Exports").handle) });
    expect(await folder.getWorkingFolder()).toEqual({ kind: "unsupported" });
    expect(await folder.pickWorkingFolder()).toEqual({ kind: "unsupported" });
    expect(await folder.writeToWorkingFolder("chat.md", "x")).toEqual({ ok: false, reason: "unsupported" });
  });

  it("writes nothing and asks for nothing while permission is only a prompt", async () => {
    const { handle, files } = fakeFolder("Exports", { permission: "prompt" });
    const folder = createWorkingFolder({ showDirectoryPicker: picker(handle), handles: memoryHandles(handle) });
    expect(await folder.getWorkingFolder()).toEqual({ kind: "set", name: "Exports", permission: "prompt" });
    expect(await folder.writeToWorkingFolder("chat.md", "x")).toEqual({ ok: false, reason: "permission" });
    expect(files.size).toBe(0);
  });

  it.each([
    ["an abort", named("AbortError"), "aborted"],
    ["any other failure", new Error("disk full"), "write-failed"],
  ])("reports %s of the write", async (_label, failWrite, reason) => {
    const { handle } = fakeFolder("Exports", { failWrite });
    const folder = createWorkingFolder({ showDirectoryPicker: picker(handle), handles: memoryHandles(handle) });
    expect(await folder.writeToWorkingFolder("chat.md", "x")).toEqual({ ok: false, reason });
  });

  it("never replaces an earlier export: a taken name gets the next number", async () => {
    const { handle, files } = fakeFolder("Exports");
    const folder = createWorkingFolder({ showDirectoryPicker: picker(handle), handles: memoryHandles(handle) });
    expect(await folder.writeToWorkingFolder("chat/2026.md", "first")).toEqual({ ok: true, name: "chat-2026.md" });
    expect(await folder.writeToWorkingFolder("chat/2026.md", "second")).toEqual({ ok: true, name: "chat-2026 (2).md" });
    expect(await folder.writeToWorkingFolder("chat/2026.md", "third")).toEqual({ ok: true, name: "chat-2026 (3).md" });
    expect([...files.entries()]).toEqual([["chat-2026.md", "first"], ["chat-2026 (2).md", "second"], ["chat-2026 (3).md", "third"]]);
  });

  it("keeps the state from before a cancelled picker and tells nobody; a pick and a forget are told", async () => {
    const old = fakeFolder("Old").handle;
    const heard: WorkingFolderState[] = [];
    let answer: () => Promise<FolderHandle> = async () => Promise.reject(named("AbortError"));
    const folder = createWorkingFolder({ showDirectoryPicker: () => answer(), handles: memoryHandles(old) });
    folder.subscribeWorkingFolder((state) => heard.push(state));
    expect(await folder.pickWorkingFolder()).toEqual({ kind: "set", name: "Old", permission: "granted" });
    expect(heard).toEqual([]);
    answer = async () => fakeFolder("New").handle;
    expect(await folder.pickWorkingFolder()).toEqual({ kind: "set", name: "New", permission: "granted" });
    await folder.forgetWorkingFolder();
    expect(heard).toEqual([{ kind: "set", name: "New", permission: "granted" }, { kind: "unset" }]);
    expect(await folder.getWorkingFolder()).toEqual({ kind: "unset" });
  });

  it("keeps the chosen handle in its own database", async () => {
    expect(await indexedDbFolderHandles.read()).toBeNull();
    await indexedDbFolderHandles.write({ name: "Exports" } as FolderHandle);
    expect(await indexedDbFolderHandles.read()).toEqual({ name: "Exports" });
    await indexedDbFolderHandles.remove();
    expect(await indexedDbFolderHandles.read()).toBeNull();
  });
});

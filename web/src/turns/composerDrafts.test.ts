import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createComposerDraftKeeper, type DraftFields } from "./composerDrafts";
import { systemTimers } from "./ports";

function fixture(stored: Record<string, unknown> = {}, failing = new Set<string>(), exitWrite: () => Promise<void> = async () => undefined) {
  const saves: { workspaceId: string; draft: DraftFields }[] = [];
  const applied: { workspaceId: string; draft: DraftFields }[] = [];
  let composerText = "";
  let current = "chat-a";
  const store = {
    loadComposerDraft: async (workspaceId: string) => {
      if (failing.has(workspaceId)) throw new Error("read failed");
      return (stored[workspaceId] ?? { text: "", modelId: "gemini_eu", attachments: [] }) as DraftFields;
    },
    saveComposerDraft: async (workspaceId: string, draft: DraftFields) => {
      saves.push({ workspaceId, draft });
    },
    saveComposerDraftOnExit: (workspaceId: string, draft: DraftFields) => {
      saves.push({ workspaceId, draft });
      return exitWrite();
    },
  };
  const keeper = createComposerDraftKeeper({
    storeFor: () => store,
    timers: systemTimers,
    port: {
      applyLoadedDraft: (workspaceId, draft) => applied.push({ workspaceId, draft }),
      composerText: () => composerText,
      setComposerText: (text) => (composerText = text),
      currentWorkspaceId: () => current,
    },
  });
  return {
    keeper,
    saves,
    applied,
    composer: () => composerText,
    type: (text: string) => (composerText = text),
    switchTo: (id: string) => (current = id),
  };
}

const snapshot = (workspaceId: string, text: string) => ({ workspaceId, text, modelId: "claude_eu", attachments: [] });

describe("composer drafts", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("puts a loaded draft into an empty composer and normalises its model", async () => {
    const { keeper, applied, composer } = fixture({ "chat-a": { text: "left over", modelId: "eden-review", attachments: [] } });
    await keeper.loadDrafts(["chat-incognito", "chat-a"]);
    expect(composer()).toBe("left over");
    expect(applied.find((entry) => entry.workspaceId === "chat-a")?.draft.modelId).toBe("claude_eu");
    expect(keeper.loadedDrafts.has("chat-incognito")).toBe(true);
  });

  it("keeps what the composer already holds and counts an unreadable draft as loaded", async () => {
    const { keeper, composer, type } = fixture({ "chat-a": { text: "stored", modelId: "gemini_eu", attachments: [] } }, new Set(["chat-b"]));
    type("typed first");
    await keeper.loadDrafts(["chat-a", "chat-b"]);
    expect(composer()).toBe("typed first");
    expect(keeper.loadedDrafts.has("chat-b")).toBe(true);
    expect(keeper.draftTexts.has("chat-b")).toBe(false);
  });

  it("saves 240 ms after the last change, and at once on page exit", async () => {
    const { keeper, saves } = fixture();
    await keeper.loadDrafts(["chat-a"]);
    keeper.noteChange(snapshot("chat-a", "H"));
    vi.advanceTimersByTime(200);
    keeper.noteChange(snapshot("chat-a", "He"));
    vi.advanceTimersByTime(239);
    expect(saves).toHaveLength(0);
    vi.advanceTimersByTime(1);
    expect(saves.map((entry) => entry.draft.text)).toEqual(["He"]);

    keeper.noteChange(snapshot("chat-a", "before closing"));
    void keeper.flush();
    expect(saves.at(-1)?.draft).toEqual({ text: "before closing", modelId: "claude_eu", attachments: [] });
    vi.advanceTimersByTime(1000);
    expect(saves).toHaveLength(2);
  });

  it.each<[string, (written: { resolve(): void; reject(error: Error): void }) => void]>([
    ["has committed", (written) => written.resolve()],
    ["has failed", (written) => written.reject(new Error("disk full"))],
  ])("settles a flush on exit only once its write %s", async (_name, settle) => {
    let written!: { resolve(): void; reject(error: Error): void };
    const { keeper } = fixture({}, new Set(), () => new Promise<void>((resolve, reject) => (written = { resolve, reject })));
    await keeper.loadDrafts(["chat-a"]);
    keeper.noteChange(snapshot("chat-a", "typed just before closing"));
    let settled = false;
    const flushed = keeper.flush().then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(settled).toBe(false);
    settle(written);
    await flushed;
    expect(settled).toBe(true);
  });

  it("ignores changes of a conversation whose draft is not loaded yet", async () => {
    const { keeper, saves } = fixture();
    keeper.noteChange(snapshot("chat-a", "too early"));
    vi.advanceTimersByTime(1000);
    await keeper.flush();
    expect(saves).toHaveLength(0);
  });
});

describe("a draft across a reload", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));
  afterEach(() => vi.useRealTimers());

  it("is in the database 240 ms after the last keystroke and comes back in the composer", async () => {
    const { freshDevice, freshPage } = await import("../store/testSupport");
    freshDevice();
    const open = async (composer: { text: string }) => {
      const { store } = await freshPage();
      const keeper = createComposerDraftKeeper({
        storeFor: () => store.indexedDbStore,
        timers: systemTimers,
        port: {
          applyLoadedDraft: () => undefined,
          composerText: () => composer.text,
          setComposerText: (text) => (composer.text = text),
          currentWorkspaceId: () => "chat-a",
        },
      });
      await keeper.loadDrafts(["chat-a"]);
      return { keeper, store };
    };
    const before = { text: "" };
    const first = await open(before);
    first.keeper.noteChange(snapshot("chat-a", "Tess: review bloods"));
    await vi.advanceTimersByTimeAsync(240);
    await vi.waitFor(async () => {
      const { store } = await freshPage();
      expect((await store.indexedDbStore.loadComposerDraft("chat-a")).text).toBe("Tess: review bloods");
    });

    const after = { text: "" };
    await open(after);
    expect(after.text).toBe("Tess: review bloods");
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { BoardSnapshot } from "../records/boardSnapshot";
import type { StorePolicy } from "../records/capabilityProfiles";
import { MemoryStore } from "./memoryStore";
import { freshDevice, freshPage, putRawSnapshot, readRawSnapshots } from "./testSupport";
import { boardSnapshot } from "../records/testSupport";

let page: Awaited<ReturnType<typeof freshPage>>;

beforeEach(async () => {
  freshDevice();
  page = await freshPage();
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => {
  vi.restoreAllMocks();
});

const board = (parts: Partial<BoardSnapshot>): BoardSnapshot =>
  boardSnapshot({ workspaces: [{ id: "ws-default", name: "Library", kind: "board" }], version: 4, ...parts });

describe("choosing a store", () => {
  it.each([
    { policy: "indexeddb-development", id: "chat-incognito", workspaces: [], store: "incognito" },
    { policy: "indexeddb-development", id: "chat-1", workspaces: [{ id: "chat-1", ephemeral: true }], store: "incognito" },
    { policy: "indexeddb-development", id: "ws-default", workspaces: [], store: "persistent" },
    { policy: "indexeddb-development", id: undefined, workspaces: [], store: "persistent" },
    { policy: "memory-incognito", id: "ws-default", workspaces: [], store: "profile" },
    { policy: "memory-incognito", id: "incognito", workspaces: [], store: "incognito" },
  ] as const)("$policy / $id", async ({ policy, id, workspaces, store }) => {
    const memory = await import("./memoryStore");
    const expected = { incognito: memory.incognitoStore, profile: memory.profileMemoryStore, persistent: page.store.indexedDbStore }[store];
    expect(page.facade.storeForWorkspace(policy, id, workspaces)).toBe(expected);
  });

  it("refuses a policy it has no adapter for", () => {
    expect(() => page.facade.resolveStoreKind("cloud-sync" as StorePolicy)).toThrow('Store policy "cloud-sync" has no browser adapter.');
  });
});

describe("the start-up load", () => {
  it.each([
    {
      case: "incognito conversation and an ephemeral workspace",
      stored: board({
        workspaces: [{ id: "ws-default", kind: "board" }, { id: "chat-incognito" }, { id: "chat-eph", ephemeral: true }],
        items: [
          { id: "a", type: "text", workspaceId: "chat-incognito" },
          { id: "b", type: "text", workspaceId: "chat-eph" },
          { id: "c", type: "text", workspaceId: "ws-default" },
        ],
        activeWorkspaceId: "chat-eph",
      }),
      workspaces: ["ws-default"],
      items: ["c"],
      active: "ws-default",
    },
    {
      case: "no default board",
      stored: board({ workspaces: [{ id: "ws-prattlewick", kind: "conversation" }], activeWorkspaceId: "ws-prattlewick" }),
      workspaces: ["ws-prattlewick", "ws-default"],
      items: [],
      active: "ws-prattlewick",
    },
    {
      case: "leftover demonstration data",
      stored: board({
        workspaces: [{ id: "chat-mock-1" }, { id: "ws-default", kind: "board" }, { id: "chat-2" }],
        items: [
          { id: "m", type: "text", workspaceId: "chat-mock-1" },
          { id: "conversation-showcase-1", type: "text", workspaceId: "chat-2" },
          { id: "kept", type: "text", workspaceId: "chat-2" },
        ],
        activeWorkspaceId: "chat-mock-1",
      }),
      workspaces: ["ws-default", "chat-2"],
      items: ["kept"],
      active: "ws-default",
    },
  ])("corrects and saves back once: $case", async ({ stored, workspaces, items, active }) => {
    await putRawSnapshot(stored);
    const loaded = await page.facade.loadStartupSnapshot("indexeddb-development");
    expect(loaded?.workspaces.map((workspace) => workspace.id)).toEqual(workspaces);
    expect(loaded?.items.map((item) => item.id)).toEqual(items);
    expect(loaded?.activeWorkspaceId).toBe(active);
    expect(loaded?.version).toBe(5);
    const saved = (await readRawSnapshots()).get("active-board") as BoardSnapshot;
    expect(saved.version).toBe(5);
    expect(page.facade.cachedBoardSnapshot("indexeddb-development")).toEqual(loaded);
  });

  it("returns a sound snapshot without saving it", async () => {
    await putRawSnapshot(board({ items: [{ id: "c", type: "text", workspaceId: "ws-default" }] }));
    const save = vi.spyOn(page.store.indexedDbStore, "saveSnapshot");
    expect((await page.facade.loadStartupSnapshot("indexeddb-development"))?.version).toBe(4);
    expect(save).not.toHaveBeenCalled();
  });

  it("hands out the seed widgets when nothing is stored, and the stored items otherwise", async () => {
    const seeded = await page.board.loadBoardItems("indexeddb-development");
    expect(seeded).toHaveLength(14);
    expect(seeded).toEqual([...page.board.seedWidgetItems]);
    expect(seeded).not.toBe(page.board.seedWidgetItems);
    await putRawSnapshot(board({ items: [{ id: "c", type: "text", workspaceId: "ws-default" }] }));
    const next = await freshPage();
    expect((await next.board.loadBoardItems("indexeddb-development")).map((item) => item.id)).toEqual(["c"]);
  });
});

describe("appending one item", () => {
  const ticket = { id: "ticket-1", type: "text" as const, workspaceId: "ws-support" };
  const support = { id: "ws-support", name: "Support" };

  it("creates a snapshot with the workspace active in an empty store", async () => {
    await page.facade.appendToLocalStore("indexeddb-development", ticket, support);
    const saved = (await readRawSnapshots()).get("active-board") as BoardSnapshot;
    expect(saved).toMatchObject({ activeWorkspaceId: "ws-support", workspaces: [support], items: [ticket], version: 1 });
  });

  it("adds to the stored board without listing the workspace twice", async () => {
    await putRawSnapshot(board({ workspaces: [{ id: "ws-default" }, support], items: [{ id: "c", type: "text", workspaceId: "ws-default" }] }));
    await page.facade.appendToLocalStore("indexeddb-development", ticket, support);
    const saved = (await readRawSnapshots()).get("active-board") as BoardSnapshot;
    expect(saved.items.map((item) => item.id)).toEqual(["c", "ticket-1"]);
    expect(saved.workspaces).toHaveLength(2);
    expect(saved.version).toBe(5);
  });

  it("keeps a newer board that another window saved between two appends", async () => {
    await page.facade.appendToLocalStore("indexeddb-development", ticket, support);
    const elsewhere = board({
      workspaces: [{ id: "ws-default" }, support],
      items: [ticket, { id: "other-window", type: "text", workspaceId: "ws-default" }],
      activeWorkspaceId: "ws-default",
      version: 7,
    });
    await putRawSnapshot(elsewhere);
    expect(page.store.receiveSnapshotMessage(elsewhere)).toBe(true);
    await page.facade.appendToLocalStore("indexeddb-development", { ...ticket, id: "ticket-2" }, support);
    const saved = (await readRawSnapshots()).get("active-board") as BoardSnapshot;
    expect(saved.items.map((item) => item.id)).toEqual(["ticket-1", "other-window", "ticket-2"]);
    expect(saved.version).toBe(8);
  });

  it("lists an item written again once", async () => {
    await page.facade.appendToLocalStore("indexeddb-development", ticket, support);
    await page.facade.appendToLocalStore("indexeddb-development", { ...ticket, title: "again" }, support);
    const saved = (await readRawSnapshots()).get("active-board") as BoardSnapshot;
    expect(saved.items).toEqual([{ ...ticket, title: "again" }]);
  });

  it("fails without a store or a workspace", async () => {
    await expect(page.facade.appendToLocalStore("indexeddb-development", ticket)).rejects.toThrow("Local development store is not ready.");
  });
});

describe("the memory-only policy", () => {
  it("reports memory once and keeps its board in memory", async () => {
    const heard: string[] = [];
    const stop = page.facade.subscribeStorageStatus("memory-incognito", (status) => heard.push(status));
    stop();
    expect(heard).toEqual(["memory"]);
    expect(page.facade.getStorageStatus("memory-incognito")).toBe("memory");
    const snapshots: number[] = [];
    page.facade.subscribeBoardSnapshot("memory-incognito", (snapshot) => snapshots.push(snapshot.version));
    expect(await page.facade.saveBoardSnapshot("memory-incognito", board({}))).toEqual({ ok: true, version: 1 });
    expect(snapshots).toEqual([1]);
    expect(await page.facade.loadStartupSnapshot("memory-incognito")).toMatchObject({ version: 1 });
    expect((await readRawSnapshots()).size).toBe(0);
  });
});

describe("MemoryStore", () => {
  it("stamps 1, 2 and 3 and every listener hears each save", async () => {
    const store = new MemoryStore();
    const first: number[] = [];
    const second: number[] = [];
    store.subscribe((snapshot) => first.push(snapshot.version));
    store.subscribe((snapshot) => second.push(snapshot.version));
    const versions = [];
    for (let i = 0; i < 3; i += 1) versions.push((await store.saveSnapshot(board({ activeWorkspaceId: "chat-incognito" }))).version);
    expect(versions).toEqual([1, 2, 3]);
    expect(first).toEqual([1, 2, 3]);
    expect(second).toEqual([1, 2, 3]);
    expect((await store.loadSnapshot())?.activeWorkspaceId).toBe("ws-default");
  });

  it("keeps copies, orders turns, and forgets everything on clearNow", async () => {
    const store = new MemoryStore();
    const turn = {
      id: "t2",
      workspaceId: "chat-incognito",
      authorId: "u",
      authorRole: "patient" as const,
      parentTurnId: null,
      sequence: 2,
      lifecycle: "stored" as const,
      createdAt: "2026-01-01T00:00:00.000Z",
      blocks: [],
    };
    await store.appendTurn(turn);
    await store.appendTurn({ ...turn, id: "t1", sequence: 1 });
    turn.sequence = 99;
    await store.updateTurnLifecycle("t1", "failed");
    await store.updateTurnLifecycle("missing", "failed");
    const loaded = await store.loadWorkspace("chat-incognito");
    expect(loaded.turns.map((entry) => [entry.id, entry.sequence, entry.lifecycle])).toEqual([
      ["t1", 1, "failed"],
      ["t2", 2, "stored"],
    ]);
    await store.saveDraft("chat-incognito", "draft");
    expect(await store.loadComposerDraft("chat-incognito")).toMatchObject({ text: "draft", composerGeneration: 1 });
    store.clearNow();
    expect(await store.readConversationUsage("chat-incognito")).toEqual([]);
    expect(await store.loadDraft("chat-incognito")).toBe("");
    expect(await store.loadSnapshot()).toBeNull();
  });
});

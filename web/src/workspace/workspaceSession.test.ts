import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { defaultWorkspaces, homeConversationWorkspace, type Workspace } from "../records/workspace";
import { type BoardSnapshot } from "../records/boardSnapshot";
import { MemoryStore } from "../store/memoryStore";
import { systemTimers } from "../turns/ports";
import { boardItem } from "../records/testSupport";
import { sessionWith } from "./testSupport";
import { createWorkspaceSession, snapshotSaveDelayMs } from "./workspaceSession";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

const allFour: BoardSnapshot = {
  items: [],
  workspaces: [...defaultWorkspaces],
  activeWorkspaceId: "ws-prattlewick",
  groupingMode: "status",
  version: 3,
};

function settledSession(items = [boardItem("note-1")]) {
  const made = sessionWith(items, { cached: allFour });
  made.session.connect();
  made.session.mergeDefaultWorkspaces(defaultWorkspaces);
  return made;
}

describe("debounced snapshot save", () => {
  it("writes nothing when nothing changes", async () => {
    const { store } = settledSession();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(store.saves).toEqual([]);
  });

  it("saves a burst of changes once, 700 ms after its last change", async () => {
    const { session, store } = settledSession();
    for (const content of ["a", "ab", "abc"]) {
      session.setItems((items) => items.map((item) => ({ ...item, content })));
      await vi.advanceTimersByTimeAsync(300);
    }
    await vi.advanceTimersByTimeAsync(snapshotSaveDelayMs - 300 - 1);
    expect(store.saves).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(store.saves).toHaveLength(1);
    expect(store.saves[0].items[0].content).toBe("abc");
    await vi.advanceTimersByTimeAsync(10_000);
    expect(store.saves).toHaveLength(1);
  });

  it("saves at once on a flush while a change waits, and not at all when none waits", async () => {
    const { session, store } = settledSession();
    session.flushSnapshotSave();
    expect(store.saves).toHaveLength(0);
    session.setItems((items) => [...items, boardItem("note-2")]);
    session.flushSnapshotSave();
    expect(store.saves.map((saved) => saved.items.map((item) => item.id))).toEqual([["note-1", "note-2"]]);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(store.saves).toHaveLength(1);
  });

  it("settles a flush on exit once its exit save has, without the debounced save", async () => {
    const { session, store } = settledSession();
    let commit!: () => void;
    store.answerExitSaves(() => new Promise<void>((resolve) => (commit = resolve)));
    session.setItems((items) => [...items, boardItem("typed-before-closing")]);
    let settled = false;
    const flushed = session.flushSnapshotSave(true).then(() => (settled = true));
    expect(store.port.saveOnExit).toHaveBeenCalledTimes(1);
    expect(store.port.save).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(0);
    expect(settled).toBe(false);
    commit();
    await flushed;
    expect(store.saves.at(-1)?.items.map((item) => item.id)).toContain("typed-before-closing");
    await vi.advanceTimersByTimeAsync(10_000);
    expect(store.port.save).not.toHaveBeenCalled();
  });

  it("flushes a waiting change when it disconnects", () => {
    const { session, store } = settledSession();
    const disconnect = session.connect();
    session.setItems([]);
    disconnect();
    expect(store.saves).toHaveLength(1);
  });

  it("never saves the private conversation or an incognito active id", async () => {
    const { session, store } = settledSession();
    session.update({
      items: [...session.getState().items, boardItem("secret", { workspaceId: "chat-incognito" })],
      activeWorkspaceId: "chat-incognito",
    });
    expect(session.getState().activeWorkspaceId).toBe("chat-incognito");
    await vi.advanceTimersByTimeAsync(snapshotSaveDelayMs);
    expect(store.saves[0].items.map((item) => item.id)).toEqual(["note-1"]);
    expect(store.saves[0].activeWorkspaceId).toBe("ws-prattlewick");
  });

  it.each([
    { result: { ok: true, version: 4 }, final: "stored" },
    { result: { ok: false, version: 0 }, final: "failed" },
    { result: new Error("disk gone"), final: "failed" },
  ] as const)("sweeps queued turns through sending to $final and stores that a save later", async ({ result, final }) => {
    const cancelledIds = new Set(["turn-cancelled"]);
    const { session, store } = sessionWith(
      [
        boardItem("turn-queued", { workspaceId: "ws-prattlewick", lifecycle: "queued" }),
        boardItem("turn-cancelled", { workspaceId: "ws-prattlewick", lifecycle: "queued" }),
        boardItem("turn-stored", { workspaceId: "ws-prattlewick", lifecycle: "stored" }),
      ],
      { cached: allFour, cancelledTurnIds: () => cancelledIds, onSaveError: () => undefined },
    );
    // Stop lands while the save runs: the cancelled turn keeps its own lifecycle.
    store.answerSaves(result, () =>
      session.setItems((items) => items.map((item) => (item.id === "turn-cancelled" ? { ...item, lifecycle: "cancelled" } : item))),
    );
    session.setItems((items) => [...items]);
    const lifecycles = () => session.getState().items.map((item) => item.lifecycle);
    await vi.advanceTimersByTimeAsync(snapshotSaveDelayMs);
    expect(store.saves).toHaveLength(1);
    expect(store.saves[0].items.map((item) => item.lifecycle)).toEqual(["queued", "queued", "stored"]);
    expect(lifecycles()).toEqual([final, "cancelled", "stored"]);
    expect(store.port.updateTurnLifecycle).toHaveBeenCalledTimes(1);
    expect(store.port.updateTurnLifecycle).toHaveBeenCalledWith("turn-queued", final);

    store.answerSaves({ ok: true, version: 5 });
    await vi.advanceTimersByTimeAsync(snapshotSaveDelayMs);
    expect(store.saves).toHaveLength(2);
    expect(store.saves[1].items.map((item) => item.lifecycle)).toEqual([final, "cancelled", "stored"]);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(store.saves).toHaveLength(2);
  });
  it("leaves a streaming reply's lifecycle to its run, also one that starts streaming while the save runs", async () => {
    const streaming = { status: "streaming", startedAt: "2026-12-17T10:00:00.000Z" } as const;
    const { session, store } = sessionWith(
      [
        boardItem("reply-streaming", { workspaceId: "ws-prattlewick", lifecycle: "queued", generation: streaming }),
        boardItem("reply-starting", { workspaceId: "ws-prattlewick", lifecycle: "queued" }),
        boardItem("turn-queued", { workspaceId: "ws-prattlewick", lifecycle: "queued" }),
      ],
      { cached: allFour },
    );
    store.answerSaves({ ok: true, version: 4 }, () =>
      session.setItems((items) => items.map((item) => (item.id === "reply-starting" ? { ...item, generation: streaming } : item))),
    );
    session.setItems((items) => [...items]);
    await vi.advanceTimersByTimeAsync(snapshotSaveDelayMs);
    expect(session.getState().items.map((item) => [item.id, item.lifecycle])).toEqual([
      ["reply-streaming", "queued"],
      ["reply-starting", "sending"],
      ["turn-queued", "stored"],
    ]);
    expect(store.port.updateTurnLifecycle).toHaveBeenCalledTimes(1);
    expect(store.port.updateTurnLifecycle).toHaveBeenCalledWith("turn-queued", "stored");
  });
});

describe("a store that hears its own saves", () => {
  it("takes each echo without writing it back and settles after the lifecycle save", async () => {
    const store = new MemoryStore();
    const save = vi.spyOn(store, "saveSnapshot");
    const session = createWorkspaceSession({
      initialItems: [],
      cached: allFour,
      timers: systemTimers,
      port: {
        save: (snapshot) => store.saveSnapshot(snapshot),
        saveOnExit: (snapshot) => store.saveSnapshotOnExit(snapshot),
        subscribe: (listener) => store.subscribe(listener),
        updateTurnLifecycle: (id, lifecycle) => store.updateTurnLifecycle(id, lifecycle),
      },
    });
    session.connect();
    session.update({
      items: [
        boardItem("turn-1", { workspaceId: "ws-prattlewick", lifecycle: "queued" }),
        boardItem("private", { workspaceId: "chat-incognito", lifecycle: "stored" }),
      ],
    });
    await vi.advanceTimersByTimeAsync(10_000);
    expect(save).toHaveBeenCalledTimes(2);
    expect(session.getState().items.map((item) => [item.id, item.lifecycle])).toEqual([
      ["turn-1", "stored"],
      ["private", "stored"],
    ]);
    expect((await store.loadSnapshot())?.items.map((item) => item.lifecycle)).toEqual(["stored"]);
  });
});

describe("initial state", () => {
  it("keeps the first template per workspace and kind and every other item in order", () => {
    const { session } = sessionWith([
      boardItem("tpl-1", { isTemplate: true, templateKind: "note" }),
      boardItem("plain"),
      boardItem("tpl-2", { isTemplate: true, templateKind: "note" }),
      boardItem("tpl-3", { isTemplate: true, templateKind: "list" }),
      boardItem("tpl-4", { isTemplate: true, templateKind: "note", workspaceId: "board-x" }),
      boardItem("tpl-5", { isTemplate: true }),
      boardItem("tpl-6", { isTemplate: true }),
    ]);
    expect(session.getState().items.map((item) => item.id)).toEqual(["tpl-1", "plain", "tpl-3", "tpl-4", "tpl-5", "tpl-6"]);
  });

  it("shows the built-in home conversation and trash whatever the stored records say", () => {
    const renamed: Workspace[] = [
      { id: "ws-deleted", name: "Bin" },
      { id: "board-1", name: "Ward", kind: "board" },
      { ...homeConversationWorkspace, name: "Renamed conversation" },
    ];
    const { session } = sessionWith([], { cached: { ...allFour, workspaces: renamed, activeWorkspaceId: "board-1", groupingMode: "type" } });
    const state = session.getState();
    expect(state.workspaces.map((workspace) => [workspace.id, workspace.name])).toEqual([
      ["ws-prattlewick", "New conversation"],
      ["board-1", "Ward"],
      ["ws-deleted", "Deleted"],
      ["ws-default", "Library"],
    ]);
    expect(state.activeWorkspaceId).toBe("ws-prattlewick");
    expect(state.groupingMode).toBe("type");
  });

  it("appends the missing built-ins on a first start and saves that 700 ms after mount", async () => {
    const { session, store } = sessionWith([boardItem("w-1"), boardItem("lost", { workspaceId: "board-gone" })]);
    session.connect();
    expect(session.getState().workspaces.map((workspace) => workspace.id)).toEqual(["ws-prattlewick", "ws-default", "ws-deleted"]);
    session.mergeDefaultWorkspaces(defaultWorkspaces);
    expect(session.getState().workspaces.map((workspace) => workspace.id)).toEqual([
      "ws-prattlewick",
      "ws-default",
      "ws-deleted",
      "ws-zirurizi",
    ]);
    // An item of a workspace no longer listed goes to the trash, never into another conversation.
    expect(session.getState().items.map((item) => [item.workspaceId, item.previousWorkspaceId])).toEqual([
      ["ws-default", undefined],
      ["ws-deleted", "board-gone"],
    ]);
    expect(session.getState().items[1].deletedAt).toEqual(expect.any(String));
    await vi.advanceTimersByTimeAsync(snapshotSaveDelayMs);
    expect(store.saves).toHaveLength(1);
  });

  it.each([
    ["ws-default", "ws-prattlewick"],
    ["chat-elsewhere", "ws-prattlewick"],
    ["chat-listed", "chat-listed"],
    ["chat-incognito", "chat-incognito"],
  ])("makes the active id %s show %s", (requested, shown) => {
    const { session } = settledSession();
    session.update((state) => ({ workspaces: [...state.workspaces, { id: "chat-listed", kind: "conversation" }] }));
    session.update({ activeWorkspaceId: requested });
    expect(session.getState().activeWorkspaceId).toBe(shown);
  });
});

describe("snapshots from other windows", () => {
  const received: BoardSnapshot = {
    items: [boardItem("theirs", { workspaceId: "ws-prattlewick" }), boardItem("their-secret", { workspaceId: "chat-incognito" })],
    workspaces: [{ id: "board-2", name: "Theirs", kind: "board" }, { ...homeConversationWorkspace, name: "Their name" }],
    activeWorkspaceId: "board-2",
    groupingMode: "feeling",
    version: 9,
  };

  it("replaces items and workspaces, keeps this page's private items, conversation and grouping, and writes nothing back", async () => {
    const { session, store } = settledSession();
    session.update((state) => ({
      items: [...state.items, boardItem("mine-secret", { workspaceId: "chat-incognito" })],
      activeWorkspaceId: "chat-incognito",
    }));
    session.flushSnapshotSave();
    store.receive(received);
    const state = session.getState();
    expect(state.items.map((item) => item.id)).toEqual(["theirs", "mine-secret"]);
    expect(state.workspaces.map((workspace) => [workspace.id, workspace.name])).toEqual([
      ["ws-prattlewick", "New conversation"],
      ["board-2", "Theirs"],
      ["ws-deleted", "Deleted"],
    ]);
    expect(state.activeWorkspaceId).toBe("chat-incognito");
    expect(state.groupingMode).toBe("status");
    await vi.advanceTimersByTimeAsync(10_000);
    expect(store.saves).toHaveLength(1);
  });

  it("replaces a change made just before it, and a later flush saves the merged state", async () => {
    const { session, store } = settledSession();
    session.setItems((items) => [...items, boardItem("local-edit")]);
    await vi.advanceTimersByTimeAsync(400);
    store.receive(received);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(store.saves).toHaveLength(0);
    session.flushSnapshotSave();
    expect(store.saves.map((saved) => saved.items.map((item) => item.id))).toEqual([["theirs"]]);
  });

  it("keeps the workspace list when the snapshot lists none, and saves the next local change normally", async () => {
    const { session, store } = settledSession();
    const before = session.getState().workspaces;
    store.receive({ ...received, workspaces: [] });
    expect(session.getState().workspaces).toBe(before);
    session.setItems([]);
    await vi.advanceTimersByTimeAsync(snapshotSaveDelayMs);
    expect(store.saves).toHaveLength(1);
  });
});

describe("widget updates", () => {
  it.each([
    { detail: undefined, changed: false },
    { detail: null, changed: false },
    { detail: { id: "note-1" }, changed: false },
    { detail: { patch: { content: "x" } }, changed: false },
    { detail: { id: "note-1", patch: "x" }, changed: false },
    { detail: { id: "nobody", patch: { content: "x" } }, changed: true },
  ])("ignores or schedules $detail", async ({ detail, changed }) => {
    const { session, store } = settledSession();
    const before = session.getState().items;
    session.applyWidgetUpdate(detail);
    expect(session.getState().items === before).toBe(!changed);
    expect(session.getState().items).toEqual(before);
    await vi.advanceTimersByTimeAsync(snapshotSaveDelayMs);
    expect(store.saves).toHaveLength(changed ? 1 : 0);
  });

  it("merges the patch over one item, its owner included, but never its id", () => {
    const { session } = settledSession([boardItem("note-1", { content: "old", title: "Kept" }), boardItem("note-2")]);
    session.applyWidgetUpdate({ id: "note-1", patch: { content: "new", workspaceId: "board-9", id: "note-2" } });
    expect(session.getState().items).toEqual([
      { id: "note-1", type: "text", workspaceId: "board-9", content: "new", title: "Kept" },
      { id: "note-2", type: "text", workspaceId: "ws-default" },
    ]);
  });
});

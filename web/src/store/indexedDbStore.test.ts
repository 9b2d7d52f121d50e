import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { BoardItem } from "../records/boardItem";
import type { BoardSnapshot } from "../records/boardSnapshot";
import type { Workspace } from "../records/workspace";
import type { Turn } from "../records/turn";
import type { AuditEvent } from "./localStore";
import { breakDatabase, freshDevice, freshPage, putRawSnapshot, readRawSnapshots } from "./testSupport";
import { boardItem, boardSnapshot, storedTurn } from "../records/testSupport";

type Page = Awaited<ReturnType<typeof freshPage>>;
let page: Page;

const snapshot = (parts: Partial<BoardSnapshot> = {}): BoardSnapshot =>
  boardSnapshot({ workspaces: [{ id: "ws-default", name: "Library", kind: "board" }], ...parts });

const note = (id: string, workspaceId = "ws-default"): BoardItem => boardItem(id, { workspaceId, title: id });

beforeEach(async () => {
  freshDevice();
  page = await freshPage();
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => {
  vi.restoreAllMocks();
});

function openVersion2WithSnapshots(record: unknown): Promise<void> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open("prattlewick-clinical-development", 2);
    request.onupgradeneeded = () => {
      request.result.createObjectStore("snapshots");
      request.result.createObjectStore("drafts");
    };
    request.onsuccess = () => {
      const db = request.result;
      const tx = db.transaction("snapshots", "readwrite");
      tx.objectStore("snapshots").put(record, "active-board");
      tx.oncomplete = () => {
        db.close();
        resolve();
      };
      tx.onerror = () => reject(tx.error);
    };
    request.onerror = () => reject(request.error);
  });
}

describe("opening and loading", () => {
  it("creates the nine stores on a fresh profile and loads nothing", async () => {
    const statuses: string[] = [];
    page.store.watchStorageStatus((status) => statuses.push(status));
    expect(await page.store.indexedDbStore.loadSnapshot()).toBeNull();
    const db = await page.database.openLocalDatabase();
    expect([...db.objectStoreNames].sort()).toEqual(
      ["audit", "drafts", "evidence", "library", "outbox", "participants", "skills", "snapshots", "tools"],
    );
    expect(db.version).toBe(3);
    db.close();
    expect(statuses).toEqual(["initializing", "development"]);
  });

  it("upgrades an older database and keeps its records", async () => {
    await openVersion2WithSnapshots(snapshot({ items: [note("kept")], version: 7 }));
    const loaded = await page.store.indexedDbStore.loadSnapshot();
    expect(loaded?.items.map((item) => item.id)).toEqual(["kept"]);
    expect(loaded?.version).toBe(7);
    const db = await page.database.openLocalDatabase();
    expect(db.objectStoreNames).toHaveLength(9);
    db.close();
  });

  it.each([
    {
      case: "first persisted workspace",
      workspaces: [{ id: "chat-incognito", ephemeral: true }, { id: "eph", ephemeral: true }, { id: "ws-default" }] as Workspace[],
      expected: "ws-default",
    },
    { case: "first workspace when all are ephemeral", workspaces: [{ id: "eph", ephemeral: true }] as Workspace[], expected: "eph" },
    { case: "default without workspaces", workspaces: [] as Workspace[], expected: "default" },
  ])("replaces an incognito active workspace on load: $case", async ({ workspaces, expected }) => {
    await putRawSnapshot(snapshot({ workspaces, activeWorkspaceId: "chat-incognito", version: 2 }));
    const loaded = await page.store.indexedDbStore.loadSnapshot();
    expect(loaded?.activeWorkspaceId).toBe(expected);
    const stored = (await readRawSnapshots()).get("active-board") as BoardSnapshot;
    expect(stored.activeWorkspaceId).toBe("chat-incognito");
  });

  it("reports memory and keeps going when the database cannot be opened", async () => {
    const repair = breakDatabase();
    expect(await page.store.indexedDbStore.loadSnapshot()).toBeNull();
    expect(page.store.readStorageStatus()).toBe("memory");
    expect(console.warn).toHaveBeenCalledWith(
      "[prattlewick] IndexedDB unavailable; using memory-only development storage",
      expect.any(Error),
    );
    repair();
    expect((await page.store.indexedDbStore.saveSnapshot(snapshot())).ok).toBe(true);
    expect(page.store.readStorageStatus()).toBe("development");
  });
});

describe("saving", () => {
  it("stamps n+1 and n+2 on back-to-back saves even when the first fails", async () => {
    await putRawSnapshot(snapshot({ version: 4 }));
    await page.store.indexedDbStore.loadSnapshot();
    const repair = breakDatabase();
    const first = page.store.indexedDbStore.saveSnapshot(snapshot({ items: [note("a")] }));
    repair();
    const second = page.store.indexedDbStore.saveSnapshot(snapshot({ items: [note("b")] }));
    expect(await first).toEqual({ ok: false, version: 5 });
    expect(await second).toEqual({ ok: true, version: 6 });
    expect(console.error).toHaveBeenCalledWith("[prattlewick] Local development save failed", expect.any(Error));
    const stored = (await readRawSnapshots()).get("active-board") as BoardSnapshot;
    expect(stored.version).toBe(6);
    expect(stored.items.map((item) => item.id)).toEqual(["b"]);
  });

  it("never stores an incognito active workspace", async () => {
    await page.store.indexedDbStore.loadSnapshot();
    await page.store.indexedDbStore.saveSnapshot(snapshot({ activeWorkspaceId: "incognito-temp" }));
    expect(((await readRawSnapshots()).get("active-board") as BoardSnapshot).activeWorkspaceId).toBe("ws-default");
  });
});

describe("a stored board this page never read", () => {
  const clinicianBoard = snapshot({ items: [note("clinician-note")], version: 12 });
  const seedBoard = snapshot({ items: [note("widget-mood")] });

  it("is set aside, not overwritten, when the first load failed", async () => {
    await putRawSnapshot(clinicianBoard);
    const repair = breakDatabase();
    expect(await page.store.indexedDbStore.loadSnapshot()).toBeNull();
    repair();
    expect((await page.store.indexedDbStore.saveSnapshot(seedBoard)).ok).toBe(true);
    await page.store.indexedDbStore.saveSnapshot(seedBoard);
    const records = await readRawSnapshots();
    const setAside = [...records.entries()].filter(([key]) => key.startsWith("quarantine-"));
    expect(setAside).toHaveLength(1);
    expect(setAside[0][1]).toMatchObject({
      items: [{ id: "clinician-note" }],
      version: 12,
      quarantineReason: page.store.unreadBoardReason,
    });
    expect((records.get("active-board") as BoardSnapshot).items.map((item) => item.id)).toEqual(["widget-mood"]);
    const lines = vi.mocked(console.warn).mock.calls.filter(([line]) => String(line).includes(setAside[0][0]));
    expect(lines).toHaveLength(1);
    expect(String(lines[0][0]).startsWith("[prattlewick] ")).toBe(true);
  });

  it("is set aside once when saves overlap within one millisecond", async () => {
    await putRawSnapshot(clinicianBoard);
    const repair = breakDatabase();
    await page.store.indexedDbStore.loadSnapshot();
    repair();
    vi.useFakeTimers({ toFake: ["Date"], now: new Date("2026-12-15T10:00:00.000Z") });
    try {
      const first = page.store.indexedDbStore.saveSnapshot(snapshot({ items: [note("first")] }));
      const second = page.store.indexedDbStore.saveSnapshot(snapshot({ items: [note("second")] }));
      expect([(await first).ok, (await second).ok]).toEqual([true, true]);
    } finally {
      vi.useRealTimers();
    }
    const records = await readRawSnapshots();
    const setAside = [...records.entries()].filter(([key]) => key.startsWith("quarantine-"));
    expect(setAside.map(([, value]) => value)).toEqual([expect.objectContaining({ items: [expect.objectContaining({ id: "clinician-note" })] })]);
    expect((records.get("active-board") as BoardSnapshot).items.map((item) => item.id)).toEqual(["second"]);
  });

  it("is set aside when what was stored could not be read", async () => {
    await putRawSnapshot("not a board");
    expect(await page.store.indexedDbStore.loadSnapshot()).toBeNull();
    await page.store.indexedDbStore.saveSnapshot(seedBoard);
    const setAside = [...(await readRawSnapshots()).entries()].filter(([key]) => key.startsWith("quarantine-"));
    expect(setAside.map(([, value]) => value)).toEqual([expect.objectContaining({ value: "not a board" })]);
  });

  it.each([
    { case: "the load succeeded", breakFirstLoad: false, stored: clinicianBoard },
    { case: "nothing was stored", breakFirstLoad: true, stored: undefined },
  ])("leaves no extra record when $case", async ({ breakFirstLoad, stored }) => {
    if (stored) await putRawSnapshot(stored);
    const repair = breakFirstLoad ? breakDatabase() : () => undefined;
    await page.store.indexedDbStore.loadSnapshot();
    repair();
    await page.store.indexedDbStore.saveSnapshot(seedBoard);
    expect([...(await readRawSnapshots()).keys()]).toEqual(["active-board"]);
  });
});

describe("a stored board read only in part", () => {
  const kept = note("clinician-note");
  it.each([
    { case: "items stored as an object keyed by id", items: { "note-a": note("note-a"), "note-b": note("note-b") }, lost: 2, keptIds: [] },
    { case: "an item with a numeric id", items: [kept, { ...note("x"), id: 42 }], lost: 1, keptIds: ["clinician-note"] },
    { case: "an item stored twice", items: [kept, { ...kept, title: "Second copy" }], lost: 1, keptIds: ["clinician-note"] },
    { case: "a block it cannot read", items: [{ ...kept, blocks: [{ id: "b1", type: "text", text: "kept" }, { type: "text", text: "no id" }] }], lost: 1, keptIds: ["clinician-note"] },
  ])("is set aside before the first save when $case", async ({ items, lost, keptIds }) => {
    const stored = { ...snapshot({ version: 9 }), items };
    await putRawSnapshot(stored);
    const loaded = await page.store.indexedDbStore.loadSnapshot();
    expect(loaded?.items.map((item) => item.id)).toEqual(keptIds);
    expect(console.warn).toHaveBeenCalledWith(
      `[prattlewick] Part of the stored board could not be read (${lost} of its records); it will be set aside before the next save`,
    );
    expect(await page.store.indexedDbStore.saveSnapshot(snapshot({ items: [note("after")] }))).toEqual({ ok: true, version: 10 });
    await page.store.indexedDbStore.saveSnapshot(snapshot({ items: [note("later")] }));
    const records = await readRawSnapshots();
    const setAside = [...records.entries()].filter(([key]) => key.startsWith("quarantine-"));
    expect(setAside).toHaveLength(1);
    const [key, copy] = setAside[0];
    expect(copy).toEqual({ ...stored, quarantinedAt: expect.any(String), quarantineReason: page.store.partlyReadBoardReason });
    const lines = vi.mocked(console.warn).mock.calls.filter(([line]) => String(line).includes(key));
    expect(lines).toEqual([[`[prattlewick] The stored board was ${page.store.partlyReadBoardReason}; it is kept under "${key}"`]]);
    expect((records.get("active-board") as BoardSnapshot).items.map((item) => item.id)).toEqual(["later"]);
  });
});

describe("a board another window saved meanwhile", () => {
  const setAsideRecords = async () =>
    [...(await readRawSnapshots()).entries()].filter(([key]) => key.startsWith("quarantine-")).map(([, value]) => value);

  it("is set aside, written over at its version + 1 and the result posted to the other window", async () => {
    await putRawSnapshot(snapshot({ items: [note("both-read")], version: 1 }));
    await page.store.indexedDbStore.loadSnapshot();
    // The other window saves version 2; its message has not arrived here.
    await putRawSnapshot(snapshot({ items: [note("from-other-window")], version: 2 }));
    const otherWindow = new BroadcastChannel("prattlewick-clinical-development");
    const posted: unknown[] = [];
    otherWindow.onmessage = (event) => posted.push(event.data);
    try {
      expect(await page.store.indexedDbStore.saveSnapshot(snapshot({ items: [note("from-this-window")] }))).toEqual({ ok: true, version: 3 });
      await vi.waitFor(() => expect(posted).toHaveLength(1));
      expect(posted[0]).toMatchObject({ version: 3, items: [{ id: "from-this-window" }] });
    } finally {
      otherWindow.close();
    }
    expect(await setAsideRecords()).toEqual([
      expect.objectContaining({ version: 2, items: [expect.objectContaining({ id: "from-other-window" })], quarantineReason: page.store.otherWindowBoardReason }),
    ]);
    // Its own board is no other window's: the next save writes over it.
    expect((await page.store.indexedDbStore.saveSnapshot(snapshot())).version).toBe(4);
    expect(await setAsideRecords()).toHaveLength(1);
  });

  it("that arrives while this page's save is under way gives way to the stored board here too", async () => {
    await putRawSnapshot(snapshot({ version: 1 }));
    await page.store.indexedDbStore.loadSnapshot();
    const heard: BoardSnapshot[] = [];
    page.store.indexedDbStore.subscribe((received) => heard.push(received));
    const theirs = snapshot({ items: [note("theirs")], version: 3 });
    await putRawSnapshot(theirs);
    const saving = page.store.indexedDbStore.saveSnapshot(snapshot({ items: [note("mine")] }));
    expect(page.store.receiveSnapshotMessage(theirs)).toBe(true);
    expect(await saving).toEqual({ ok: true, version: 4 });
    expect(heard.map((entry) => [entry.version, entry.items.map((item) => item.id)])).toEqual([
      [3, ["theirs"]],
      [4, ["mine"]],
    ]);
    expect(await setAsideRecords()).toEqual([expect.objectContaining({ version: 3 })]);
    expect(((await readRawSnapshots()).get("active-board") as BoardSnapshot).items.map((item) => item.id)).toEqual(["mine"]);
  });

  it("is not this page's own earlier save still landing", async () => {
    await putRawSnapshot(snapshot({ version: 1 }));
    await page.store.indexedDbStore.loadSnapshot();
    const saves = [page.store.indexedDbStore.saveSnapshot(snapshot({ items: [note("a")] })), page.store.indexedDbStore.saveSnapshot(snapshot({ items: [note("b")] }))];
    expect(await Promise.all(saves)).toEqual([{ ok: true, version: 2 }, { ok: true, version: 3 }]);
    expect([...(await readRawSnapshots()).keys()]).toEqual(["active-board"]);
  });
});

describe("a save as the page closes", () => {
  const boardIds = async () => ((await readRawSnapshots()).get("active-board") as BoardSnapshot).items.map((item) => item.id);
  const setAside = async () =>
    [...(await readRawSnapshots()).entries()].filter(([key]) => key.startsWith("quarantine-")).map(([, value]) => value as BoardSnapshot & { quarantineReason: string });
  // Dated and per-page keys by their kind.
  const storedKeys = async () => [...(await readRawSnapshots()).keys()].map((key) => key.replace(/^(quarantine|closing-board)-.*/, "$1")).sort();
  const startAgain = async () => {
    page = await freshPage();
    return page.store.indexedDbStore.loadSnapshot();
  };

  it("is the board the next start shows, with nothing set aside", async () => {
    await putRawSnapshot(snapshot({ items: [note("before")], version: 1 }));
    await page.store.indexedDbStore.loadSnapshot();
    page.store.indexedDbStore.saveSnapshotOnExit(snapshot({ items: [note("closing")] }));
    expect((await startAgain())?.items.map((item) => item.id)).toEqual(["closing"]);
    expect(await storedKeys()).toEqual(["active-board"]);
  });

  it("sets aside a board another window saved after this page read it, as a save would", async () => {
    await putRawSnapshot(snapshot({ items: [note("both-read")], version: 1 }));
    await page.store.indexedDbStore.loadSnapshot();
    await putRawSnapshot(snapshot({ items: [note("from-other-window")], version: 2 }));
    page.store.indexedDbStore.saveSnapshotOnExit(snapshot({ items: [note("closing")] }));
    await startAgain();
    expect(await boardIds()).toEqual(["closing"]);
    expect(await setAside()).toEqual([
      expect.objectContaining({ items: [expect.objectContaining({ id: "from-other-window" })], quarantineReason: page.store.otherWindowBoardReason }),
    ]);
  });

  it("keeps both boards of two windows closing at once", async () => {
    await putRawSnapshot(snapshot({ version: 1 }));
    const first = page.store.indexedDbStore;
    await first.loadSnapshot();
    const second = (await freshPage()).store.indexedDbStore;
    await second.loadSnapshot();
    first.saveSnapshotOnExit(snapshot({ items: [note("first")] }));
    second.saveSnapshotOnExit(snapshot({ items: [note("second")] }));
    await startAgain();
    const kept = [...(await boardIds()), ...(await setAside()).flatMap((board) => board.items.map((item) => item.id))];
    expect(kept.sort()).toEqual(["first", "second"]);
    expect(await storedKeys()).toEqual(["active-board", "quarantine"]);
  });

  it("is removed by the next save of a page that comes back", async () => {
    await putRawSnapshot(snapshot({ version: 1 }));
    await page.store.indexedDbStore.loadSnapshot();
    page.store.indexedDbStore.saveSnapshotOnExit(snapshot({ items: [note("closing")] }));
    await page.store.indexedDbStore.saveSnapshot(snapshot({ items: [note("came-back")] }));
    expect((await startAgain())?.items.map((item) => item.id)).toEqual(["came-back"]);
    expect(await storedKeys()).toEqual(["active-board"]);
  });

  it("saves as usual when the page has not loaded the board yet", async () => {
    page.store.indexedDbStore.saveSnapshotOnExit(snapshot({ items: [note("early")] }));
    await vi.waitFor(async () => expect(await boardIds()).toEqual(["early"]));
  });

  it.each([
    ["the board", (store: Page["store"]["indexedDbStore"]) => store.saveSnapshotOnExit(snapshot({ items: [note("closing")] })), async () => (await readRawSnapshots()).size],
    [
      "the draft",
      (store: Page["store"]["indexedDbStore"]) => store.saveComposerDraftOnExit("chat-1", { text: "typed as it closed", modelId: "claude_eu", attachments: [] }),
      async () => (await freshPage()).store.indexedDbStore.loadComposerDraft("chat-1").then((draft) => (draft.text === "" ? 0 : 1)),
    ],
  ])("settles its save of %s only once the write has committed", async (_name, save, storedCount) => {
    await page.store.indexedDbStore.loadSnapshot();
    let settled = false;
    const written = save(page.store.indexedDbStore).then(() => (settled = true));
    expect(settled).toBe(false);
    await written;
    expect(await storedCount()).toBeGreaterThan(0);
  });

  it("takes the current draft with it", async () => {
    await page.store.indexedDbStore.loadSnapshot();
    page.store.indexedDbStore.saveComposerDraftOnExit("chat-1", { text: "written as it closed", modelId: "claude_eu", attachments: [] });
    page = await freshPage();
    expect(await page.store.indexedDbStore.loadComposerDraft("chat-1")).toMatchObject({ text: "written as it closed", modelId: "claude_eu" });
  });
});

describe("the snapshot channel", () => {
  it("takes only strictly newer numeric versions and never hears its own saves", async () => {
    await putRawSnapshot(snapshot({ version: 3 }));
    await page.store.indexedDbStore.loadSnapshot();
    const heard: BoardSnapshot[] = [];
    page.store.indexedDbStore.subscribe((received) => heard.push(received));
    const otherWindow = new BroadcastChannel("prattlewick-clinical-development");
    const posted: unknown[] = [];
    otherWindow.onmessage = (event) => {
      if (JSON.stringify(event.data).includes('"mine"')) posted.push(event.data);
    };
    try {
      otherWindow.postMessage({ ...snapshot({ items: [note("equal")] }), version: 3 });
      otherWindow.postMessage({ ...snapshot({ items: [note("text")] }), version: "9" });
      otherWindow.postMessage("hello");
      otherWindow.postMessage({ ...snapshot({ items: [note("newer")] }), version: 4 });
      await vi.waitFor(() => expect(heard).toHaveLength(1));
      expect(heard[0].items.map((item) => item.id)).toEqual(["newer"]);

      // The next save stamps above what was received and reaches the other window, not this one.
      const saved = await page.store.indexedDbStore.saveSnapshot(snapshot({ items: [note("mine")] }));
      expect(saved.version).toBe(5);
      await vi.waitFor(() => expect(posted).toHaveLength(1));
      expect(posted[0]).toMatchObject({ version: 5, items: [{ id: "mine" }] });
      expect(heard).toHaveLength(1);
    } finally {
      otherWindow.close();
    }
  });
});

const turn = (id: string, parts: Partial<Turn> = {}): Turn =>
  storedTurn(id, { workspaceId: "chat-1", createdAt: "2026-05-01T10:00:00.000Z", ...parts });

describe("conversation turns", () => {
  const turnItem = (id: string, sequence: number | undefined, parts: Partial<BoardItem> = {}): BoardItem => ({
    ...note(`item-${id}`, "chat-1"),
    turnId: id,
    sequence,
    ...parts,
  });

  it("derives turns from items and lets outbox records win", async () => {
    await putRawSnapshot(
      snapshot({
        workspaces: [{ id: "chat-1", kind: "conversation" }],
        items: [
          turnItem("t2", 2, { parentTurnId: null, authorRole: "assistant", actorId: "assistant" }),
          turnItem("t1", undefined),
          turnItem("t3", 3, {
            attachment: { id: "", type: "image", url: "blob:x", name: "scan.png", detail: "", origin: "local", kind: "image" },
          }),
          turnItem("t4", 4, { parentTurnId: "t1" }),
          note("not-a-turn", "chat-1"),
          { ...turnItem("other", 1), workspaceId: "chat-2" },
        ],
      }),
    );
    await page.store.indexedDbStore.appendTurn(turn("t4", { sequence: 4, parentTurnId: "t2", blocks: [{ id: "b", type: "text", text: "from outbox" }] }));
    await page.store.indexedDbStore.appendTurn(turn("t5", { sequence: 5, parentTurnId: "t4" }));
    await page.store.indexedDbStore.appendTurn(turn("x", { workspaceId: "chat-2" }));

    const { workspace, turns } = await page.store.indexedDbStore.loadWorkspace("chat-1");
    expect(workspace?.id).toBe("chat-1");
    expect(turns.map((entry) => [entry.id, entry.parentTurnId])).toEqual([
      ["t1", null],
      ["t2", "t1"],
      ["t3", "t2"],
      ["t4", "t2"],
      ["t5", "t4"],
    ]);
    const [t1, t2, t3, t4] = turns;
    expect(t1).toMatchObject({ authorId: "unknown", authorRole: "system", sequence: 0, lifecycle: "stored" });
    expect(t2).toMatchObject({ authorId: "assistant", authorRole: "assistant" });
    expect(t3.blocks).toEqual([
      {
        id: "t3-media",
        type: "media",
        media: { id: "t3-attachment", type: "image", url: "blob:x", name: "scan.png", detail: "Attached locally", origin: "local", kind: "image" },
      },
    ]);
    expect(t4.blocks).toEqual([{ id: "b", type: "text", text: "from outbox" }]);
  });

  it("updates one field of a stored turn and stores nothing for an unknown turn", async () => {
    await page.store.indexedDbStore.appendTurn(turn("t1"));
    await page.store.indexedDbStore.updateTurnLifecycle("t1", "failed");
    await page.store.indexedDbStore.updateTurnLifecycle("missing", "failed");
    const usage = await page.store.indexedDbStore.readConversationUsage("chat-1");
    expect(usage.map((entry) => [entry.id, entry.lifecycle])).toEqual([["t1", "failed"]]);
  });

  it("mirrors a new generation into the snapshot with a new version", async () => {
    await putRawSnapshot(snapshot({ items: [{ ...note("item-t1", "chat-1"), turnId: "t1" }, note("other")], version: 2 }));
    await page.store.indexedDbStore.loadSnapshot();
    await page.store.indexedDbStore.appendTurn(turn("t1"));
    const generation = { status: "complete" as const, startedAt: "2026-05-01T10:00:00.000Z" };
    await page.store.indexedDbStore.updateTurnGeneration("t1", generation);
    const stored = (await readRawSnapshots()).get("active-board") as BoardSnapshot;
    expect(stored.version).toBe(3);
    expect(stored.items[0].generation).toEqual(generation);
    expect(stored.items[1].generation).toBeUndefined();
    expect((await page.store.indexedDbStore.readConversationUsage("chat-1"))[0].generation).toEqual(generation);
  });

  it("reports a failed write as an error and rejects, but leaves the status on a failed lifecycle update", async () => {
    await page.store.indexedDbStore.loadSnapshot();
    breakDatabase();
    await expect(page.store.indexedDbStore.updateTurnLifecycle("t1", "failed")).rejects.toThrow();
    expect(page.store.readStorageStatus()).toBe("development");
    await expect(page.store.indexedDbStore.appendTurn(turn("t1"))).rejects.toThrow("The database is blocked");
    expect(page.store.readStorageStatus()).toBe("error");
  });
});

describe("drafts", () => {
  it("reads an older plain-text draft as a full draft", async () => {
    await (await import("./database")).runStoreTransaction("drafts", "readwrite", (store) => store.put("hello", "chat-1"));
    expect(await page.store.indexedDbStore.loadComposerDraft("chat-1")).toEqual({
      text: "hello",
      modelId: "gemini_eu",
      attachments: [],
      composerOccurrenceId: "occ-chat-1-1",
      composerGeneration: 1,
    });
  });

  it("reads the older single attachment and drops attachments it cannot use", async () => {
    const attachment = { id: "a1", type: "image", url: "blob:a", name: "a.png", detail: "2 KB", origin: "local", kind: "image" };
    const { runStoreTransaction } = await import("./database");
    await runStoreTransaction("drafts", "readwrite", (store) => store.put({ text: "x", modelId: "eden-quick", attachment }, "chat-1"));
    await runStoreTransaction("drafts", "readwrite", (store) =>
      store.put({ text: "y", attachments: [attachment, { ...attachment, origin: "remote" }, null] }, "chat-2"),
    );
    expect(await page.store.indexedDbStore.loadComposerDraft("chat-1")).toMatchObject({ modelId: "seek_eu_lite", attachments: [attachment] });
    expect((await page.store.indexedDbStore.loadComposerDraft("chat-2")).attachments).toEqual([attachment]);
  });

  it("opens a new occurrence on every save without a generation", async () => {
    const store = page.store.indexedDbStore;
    await store.saveComposerDraft("chat-1", { text: "a", modelId: "claude_eu", attachments: [] });
    await store.saveComposerDraft("chat-1", { text: "b", modelId: "claude_eu", attachments: [] });
    expect(await store.loadComposerDraft("chat-1")).toMatchObject({ text: "b", composerGeneration: 2, composerOccurrenceId: "occ-chat-1-2" });
    await store.saveDraft("chat-2", "plain");
    expect(await store.loadDraft("chat-2")).toBe("plain");
    const fresh = await freshPage();
    expect(await fresh.store.indexedDbStore.loadComposerDraft("chat-1")).toMatchObject({ text: "b", composerGeneration: 2 });
    expect(await fresh.store.indexedDbStore.loadComposerDraft("chat-9")).toEqual({
      text: "",
      modelId: "gemini_eu",
      attachments: [],
      composerOccurrenceId: "occ-chat-9-1",
      composerGeneration: 1,
    });
  });

  it("gives the empty draft when the read fails", async () => {
    breakDatabase();
    expect(await page.store.indexedDbStore.loadComposerDraft("chat-1")).toMatchObject({ text: "", composerGeneration: 1 });
    expect(page.store.readStorageStatus()).toBe("initializing");
  });
});

describe("audit events", () => {
  const event = (id: string, timestamp: string, workspaceId = "chat-1"): AuditEvent => ({
    id,
    workspaceId,
    actorId: "local-development-user",
    action: "message-retried",
    targetId: "t1",
    timestamp,
  });

  it.each([
    { case: "limit 0", query: { limit: 0 }, ids: [] },
    { case: "negative limit", query: { limit: -1 }, ids: ["c", "b", "a", "x"] },
    { case: "limit 2", query: { limit: 2 }, ids: ["c", "b"] },
    { case: "workspace", query: { workspaceId: "chat-2" }, ids: ["x"] },
    { case: "since", query: { since: "2026-05-02T00:00:00.000Z" }, ids: ["c", "b"] },
    { case: "no query", query: undefined, ids: ["c", "b", "a", "x"] },
  ])("$case", async ({ query, ids }) => {
    const store = page.store.indexedDbStore;
    for (const entry of [
      event("a", "2026-05-01T00:00:00.000Z"),
      event("b", "2026-05-02T00:00:00.000Z"),
      event("c", "2026-05-02T00:00:00.000Z"),
      event("x", "2026-04-01T00:00:00.000Z", "chat-2"),
    ]) {
      await store.recordAuditEvent(entry);
    }
    expect((await store.listAuditEvents(query)).map((entry) => entry.id)).toEqual(ids);
  });
});

describe("other records", () => {
  it("lists skills and library entries newest first", async () => {
    const store = page.store.indexedDbStore;
    await store.saveSkill({ id: "skill-1", createdAt: "2026-01-01T00:00:00.000Z" });
    await store.saveSkill({ id: "skill-2", createdAt: "2026-03-01T00:00:00.000Z" });
    await store.saveLibraryEntry({ id: "saved-1", savedAt: "2026-02-01T00:00:00.000Z" });
    await store.saveLibraryEntry({ id: "saved-2", savedAt: "2026-01-01T00:00:00.000Z" });
    expect((await store.listSkills()).map((skill) => skill.id)).toEqual(["skill-2", "skill-1"]);
    expect((await store.listLibraryEntries()).map((entry) => entry.id)).toEqual(["saved-1", "saved-2"]);
  });

  it("creates a conversation with its draft and makes it active", async () => {
    await putRawSnapshot(snapshot({ version: 1 }));
    const { workspace, draft } = await page.store.indexedDbStore.createConversationWorkspace("", "eden-review");
    expect(workspace).toMatchObject({ name: "New Conversation", color: "#7f3843", kind: "conversation" });
    expect(workspace.id).toMatch(/^ws-\d+-[0-9a-z]{5}$/);
    expect(draft).toMatchObject({ modelId: "claude_eu", composerGeneration: 1, composerOccurrenceId: `occ-${workspace.id}-1` });
    const stored = (await readRawSnapshots()).get("active-board") as BoardSnapshot;
    expect(stored).toMatchObject({ activeWorkspaceId: workspace.id, version: 2 });
    expect(stored.workspaces.map((entry) => entry.id)).toEqual(["ws-default", workspace.id]);
  });
});

import fc from "fast-check";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { freshDevice, freshPage, putRawSnapshot } from "../store/testSupport";
import { coerceBoardItem } from "./boardItem";
import { coerceBoardSnapshot, readBoardSnapshot } from "./boardSnapshot";
import { coerceWorkspace } from "./workspace";
import { textLimits } from "./coercion";
import { storedSnapshot } from "./storedArbitraries";
import { coerceGeneration } from "./turn";

const valid = { id: "note-ok", type: "text", workspaceId: "ws-default", title: "Kept", content: "  body keeps its spacing  " };
const huge = "x".repeat(textLimits.label * 50);

const brokenSnapshots: { case: string; stored: unknown; keptIds: string[] }[] = [
  { case: "items is not a list", stored: { items: "nope", workspaces: [], activeWorkspaceId: 5, version: "7" }, keptIds: [] },
  { case: "null and primitive items", stored: { items: [null, 3, "x", [], valid], workspaces: null }, keptIds: ["note-ok"] },
  { case: "items without an id", stored: { items: [{ type: "text" }, { id: "  " }, { id: 42 }, valid] }, keptIds: ["note-ok"] },
  {
    case: "unknown kinds and wrong field types",
    stored: {
      items: [
        { id: "sticker", type: "sticker", workspaceId: 9, tags: "mood", width: "wide", isIdle: "yes", blocks: [{ type: "mystery" }, null] },
        valid,
      ],
      workspaces: [{ id: "ws-default", kind: "folder", library: { groupingMode: "colour", labelOverrides: { a: 5, b: " Later " } } }],
      groupingMode: 12,
    },
    keptIds: ["sticker", "note-ok"],
  },
  {
    case: "huge strings",
    stored: { items: [{ ...valid, id: `huge-${huge}`, title: huge, status: huge }, valid], activeWorkspaceId: huge },
    keptIds: [`huge-${huge}`.slice(0, textLimits.id), "note-ok"],
  },
  { case: "duplicate ids", stored: { items: [valid, { ...valid, title: "Second" }] }, keptIds: ["note-ok"] },
  { case: "missing everything", stored: {}, keptIds: [] },
  {
    case: "non-finite numbers and cyclic-looking nesting",
    stored: { items: [{ ...valid, sequence: Number.NaN, moodLog: [{ ts: "t", value: Infinity }, "bad"], version: -3 }], version: -1 },
    keptIds: ["note-ok"],
  },
];

describe("coerceBoardSnapshot", () => {
  it.each(brokenSnapshots)("$case", ({ stored, keptIds }) => {
    const snapshot = coerceBoardSnapshot(stored);
    expect(snapshot?.items.map((item) => item.id)).toEqual(keptIds);
    expect(snapshot?.version).toBeGreaterThanOrEqual(0);
    expect(typeof snapshot?.activeWorkspaceId).toBe("string");
    expect(typeof snapshot?.groupingMode).toBe("string");
  });

  it.each([null, undefined, "board", 4, [valid]])("gives null for %s", (stored) => {
    expect(coerceBoardSnapshot(stored)).toBeNull();
  });

  it("keeps what it understands and reads the rest as defaults", () => {
    const item = coerceBoardItem({
      id: " widget-x ",
      type: "sticker",
      title: `  ${huge}  `,
      content: "  body  ",
      tags: ["mood", 3, "sleep"],
      width: "wide",
      assignedTo: null,
      blocks: [{ id: "b1", type: "text", text: "ok" }, { id: "b2", type: "mystery" }, { type: "text" }],
      futureField: { nested: [1, "two", Number.NaN] },
    });
    expect(item).toMatchObject({
      id: "widget-x",
      type: "text",
      workspaceId: "ws-default",
      content: "  body  ",
      tags: ["mood", "sleep"],
      assignedTo: null,
      blocks: [{ id: "b1", type: "text", text: "ok" }],
      futureField: { nested: [1, "two"] },
    });
    expect(item?.title).toHaveLength(textLimits.label);
    expect(item).not.toHaveProperty("width");
    expect(coerceWorkspace({ id: "b", kind: "folder", library: { groupingMode: "colour", labelOverrides: { a: 5, b: " Later " } } })).toEqual({
      id: "b",
      library: { groupingMode: "status", labelOverrides: { b: "Later" }, viewerMode: "orrin" },
    });
  });
});

describe("loading a broken stored board", () => {
  beforeEach(() => {
    freshDevice();
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
  });
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it.each(brokenSnapshots)("$case loads without a throw and keeps every valid item", async ({ stored, keptIds }) => {
    await putRawSnapshot(stored);
    const page = await freshPage();
    const items = await page.board.loadBoardItems("indexeddb-development");
    expect(items.map((item) => item.id)).toEqual(keptIds);
    expect(page.store.readStorageStatus()).toBe("development");
    expect(page.facade.cachedBoardSnapshot("indexeddb-development")?.workspaces.some((workspace) => workspace.id === "ws-default")).toBe(true);
  });
});

// Stored JSON can carry any field name; these are the ones a plain object answers on its own.
const builtInMemberNames = ["__proto__", "constructor", "hasOwnProperty", "valueOf", "toString"];

/** A stored record as JSON text gives it: the named field as an own entry. */
function storedWithField(name: string, value: unknown): Record<string, unknown> {
  return JSON.parse(`{"id":"note-ok","type":"text","workspaceId":"ws-default","title":"Kept",${JSON.stringify(name)}:${JSON.stringify(value)}}`);
}

describe("fields named like built-in object members", () => {
  it.each(builtInMemberNames)("%s is dropped from items, workspaces and nested values, never a throw", (name) => {
    for (const value of ["x", 5, { nested: true }, null]) {
      const item = coerceBoardItem(storedWithField(name, value));
      expect(item).toMatchObject({ id: "note-ok", title: "Kept" });
      expect(Object.prototype.hasOwnProperty.call(item, name)).toBe(false);
      expect(Object.getPrototypeOf(item)).toBe(Object.prototype);
    }
    const workspace = coerceWorkspace({
      ...JSON.parse(`{"id":"board-a",${JSON.stringify(name)}:{"kind":"board"}}`),
      library: JSON.parse(`{"labelOverrides":{${JSON.stringify(name)}:"Hijacked","noted":"Seen"}}`),
    });
    expect(workspace).toEqual({ id: "board-a", library: { groupingMode: "status", labelOverrides: { noted: "Seen" }, viewerMode: "orrin" } });
    const nested = coerceBoardItem({ ...valid, futureField: JSON.parse(`{"kept":1,${JSON.stringify(name)}:{"polluted":true}}`) });
    expect((nested as Record<string, unknown> | null)?.futureField).toEqual({ kept: 1 });
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });

  it.each(builtInMemberNames)("a stored board with an item field %s loads the clinician's items", async (name) => {
    freshDevice();
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    await putRawSnapshot({ items: [storedWithField(name, "x"), { ...valid, id: "note-2" }], workspaces: [{ id: "ws-default", kind: "board" }], version: 3 });
    const page = await freshPage();
    expect((await page.board.loadBoardItems("indexeddb-development")).map((item) => item.id)).toEqual(["note-ok", "note-2"]);
    expect(page.store.readStorageStatus()).toBe("development");
    vi.restoreAllMocks();
  });
});

describe("coerceGeneration", () => {
  it.each([
    { case: "a whole reply state", stored: { status: "failed", startedAt: "t0", completedAt: "t1", reason: " Upstream refused " }, read: { status: "failed", startedAt: "t0", completedAt: "t1", reason: "Upstream refused" } },
    { case: "a reason that is an object", stored: { status: "failed", startedAt: "t0", reason: { message: "boom" } }, read: { status: "failed", startedAt: "t0" } },
    { case: "times that are no texts", stored: { status: "stopped", startedAt: 4, completedAt: [], reason: 7 }, read: { status: "stopped", startedAt: "" } },
    { case: "a known fault marker", stored: { status: "refused", startedAt: "t0", reason: "Add a key.", faultCode: "key-needed" }, read: { status: "refused", startedAt: "t0", reason: "Add a key.", faultCode: "key-needed" } },
    { case: "a marker outside the set", stored: { status: "refused", startedAt: "t0", faultCode: "key-lost" }, read: { status: "refused", startedAt: "t0" } },
    { case: "a status outside the set", stored: { status: "exploded", startedAt: "t0" }, read: undefined },
    { case: "no object", stored: "complete", read: undefined },
  ])("$case", ({ stored, read }) => {
    expect(coerceGeneration(stored)).toEqual(read);
    expect(coerceBoardItem({ ...valid, generation: stored })?.generation).toEqual(read);
  });
});

describe("a stored board of any shape", () => {
  it("reads without a throw into typed records, and reads back unchanged once written", () => {
    fc.assert(
      fc.property(storedSnapshot, (stored) => {
        const read = coerceBoardSnapshot(stored);
        if (read === null) return;
        for (const item of read.items) {
          expect(typeof item.id).toBe("string");
          expect(typeof item.workspaceId).toBe("string");
          if (item.generation) expect(["string", "undefined"]).toContain(typeof item.generation.reason);
        }
        for (const workspace of read.workspaces) expect(typeof workspace.id).toBe("string");
        // What was read and written back reads again whole, so it is never set aside a second time.
        expect(readBoardSnapshot(structuredClone(read))).toEqual({ snapshot: read, lostRecords: 0 });
      }),
      { numRuns: 200 },
    );
  }, 30_000);
});

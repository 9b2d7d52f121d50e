import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { ConversationViewItem } from "../turns/turnProjection";
import { computeBoardLayout, type BoardLayout, type BoardLayoutInput } from "./boardLayout";
import { createBoardLayoutCache, type BoardLayoutCache } from "./boardLayoutCache";
import { assistantMessage, boardLayoutInput, conversationOf, layoutTestWorkspace, userMessage } from "./testSupport";

const other = "ws-other";
const elsewhere = [userMessage("o1", "hello", { workspaceId: other, sequence: 1 }), assistantMessage("o2", "hi", { workspaceId: other, sequence: 2 })];

const input = (items: readonly ConversationViewItem[], fields: Partial<BoardLayoutInput> = {}) =>
  boardLayoutInput([...items, ...elsewhere], { workspaces: [{ id: layoutTestWorkspace }, { id: other }], ...fields });

/** A whole layout of the same inputs: nothing measured or placed before, the same reported heights and frozen starts. */
function wholeLayout(layoutInput: BoardLayoutInput, cache: BoardLayoutCache): BoardLayout {
  const fresh = createBoardLayoutCache();
  fresh.heightOverrides = cache.heightOverrides;
  fresh.frozenStarts = new Map(cache.frozenStarts);
  return computeBoardLayout(layoutInput, fresh);
}

/** The laid-out entries that are new objects (an item without a card gets a new hidden entry each time). */
const changedIds = (before: BoardLayout, after: BoardLayout) =>
  after.layout.filter((entry, index) => entry.conversationSide !== undefined && entry !== before.layout[index]).map((entry) => entry.id);
const turnIds = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, k) => [`u${from + k}`, `a${from + k}`]).flat();

interface ShiftCase {
  turns: number;
  streaming?: boolean;
  id: string;
  fields?: Partial<BoardLayoutInput>;
  moved: string[];
}

// A long conversation starts under the header, so only what follows the change moves; a short
// one is bottom-aligned, so its start moves and every card with it, unless a reply runs.
const cases: [string, ShiftCase][] = [
  ["the last reply of a long conversation", { turns: 20, id: "a19", moved: ["a19"] }],
  ["a reply in the middle of a long conversation", { turns: 20, id: "a10", moved: ["a10", ...turnIds(11, 19)] }],
  ["a question in the middle, on the other lane", { turns: 20, id: "u10", moved: turnIds(10, 19) }],
  ["the first card", { turns: 20, id: "u0", moved: turnIds(0, 19) }],
  ["the last reply of a short conversation", { turns: 2, id: "a1", moved: turnIds(0, 1) }],
  ["the last reply of a short conversation while it streams", { turns: 2, streaming: true, id: "a1", moved: ["a1"] }],
  ["a reply in the middle while the last one streams", { turns: 20, streaming: true, id: "a5", moved: ["a5", ...turnIds(6, 19)] }],
  ["the held card of a send", { turns: 20, id: "u19", fields: { sendHeldShellId: "u19" }, moved: ["u19"] }],
  ["a reply in the middle of one compact lane", { turns: 20, id: "a10", fields: { width: 360, height: 700 }, moved: ["a10", ...turnIds(11, 19)] }],
];

describe("a card that changes size", () => {
  it.each(cases)("reported for %s moves the cards after it as a whole layout places them", (_, shift) => {
    const items = conversationOf(shift.turns, shift.streaming ? "streaming" : "complete");
    const layoutInput = input(items, shift.fields);
    const cache = createBoardLayoutCache();
    const before = computeBoardLayout(layoutInput, cache);
    const frozen = new Map(cache.frozenStarts);
    const card = before.layout.find((entry) => entry.id === shift.id);
    if (!card) throw new Error(`no entry for ${shift.id}`);

    const update = cache.updateItemHeight(layoutTestWorkspace, shift.id, card.height + 42);
    const after = computeBoardLayout(layoutInput, cache);
    expect(after).toEqual(wholeLayout(layoutInput, { ...cache, frozenStarts: frozen }));
    expect(changedIds(before, after)).toEqual(shift.moved);
    expect(update?.moved.map((entry) => entry.id)).toEqual(shift.moved);
    expect(update?.moved.every((entry) => after.layout.includes(entry))).toBe(true);
    expect(update?.wsHeight).toBe(after.activeWorkspaceHeight);
  });

  it.each(cases)("replaced by a longer item for %s moves the cards after it as a whole layout places them", (_, shift) => {
    const items = conversationOf(shift.turns, shift.streaming ? "streaming" : "complete");
    const cache = createBoardLayoutCache();
    const before = computeBoardLayout(input(items, shift.fields), cache);
    const frozen = new Map(cache.frozenStarts);
    const longer = items.map((item) => (item.id === shift.id ? { ...item, content: `${item.content}\n\nOne more paragraph.` } : item));

    const after = computeBoardLayout(input(longer, shift.fields), cache);
    expect(after).toEqual(wholeLayout(input(longer, shift.fields), { ...cache, frozenStarts: frozen }));
    expect(changedIds(before, after)).toEqual(shift.moved);
  });

  it("reports nothing moved for the height it already has, and nothing for an item without a card", () => {
    const items = conversationOf(3);
    const cache = createBoardLayoutCache();
    const before = computeBoardLayout(input(items), cache);
    const listened: string[] = [];
    cache.subscribe((update) => listened.push(...update.moved.map((entry) => entry.id)));
    expect(cache.updateItemHeight(layoutTestWorkspace, "a1", before.layout[3].height)).toEqual({ workspaceId: layoutTestWorkspace, moved: [], wsHeight: before.activeWorkspaceHeight });
    expect(cache.updateItemHeight(layoutTestWorkspace, "missing", 100)).toBeNull();
    expect(cache.updateItemHeight("ws-unlaid", "a1", 100)).toBeNull();
    expect(cache.updateItemHeight(layoutTestWorkspace, "a1", Number.NaN)).toBeNull();
    expect(cache.version).toBe(0);
    expect(listened).toEqual([]);
    expect(changedIds(before, computeBoardLayout(input(items), cache))).toEqual([]);
  });

  it("publishes each update to its listeners until they stop listening", () => {
    const items = conversationOf(3);
    const cache = createBoardLayoutCache();
    computeBoardLayout(input(items), cache);
    const heard: number[] = [];
    const stop = cache.subscribe((update) => heard.push(update.moved.length));
    cache.updateItemHeight(layoutTestWorkspace, "a2", 400);
    stop();
    cache.updateItemHeight(layoutTestWorkspace, "a2", 500);
    expect(heard).toEqual([1]);
    expect(cache.version).toBe(2);
  });

  it("keeps a reported height through a new width until the item object is replaced", () => {
    const items = conversationOf(3);
    const cache = createBoardLayoutCache();
    computeBoardLayout(input(items), cache);
    cache.updateItemHeight(layoutTestWorkspace, "a2", 400);
    const wider = computeBoardLayout(input(items, { width: 1400 }), cache);
    expect(wider.layout.find((entry) => entry.id === "a2")?.height).toBe(400);
    const done = items.map((item) => (item.id === "a2" ? { ...item } : item));
    const replaced = computeBoardLayout(input(done, { width: 1400 }), cache);
    expect(replaced.layout.find((entry) => entry.id === "a2")?.height).not.toBe(400);
    expect(replaced).toEqual(wholeLayout(input(done, { width: 1400 }), createBoardLayoutCache()));
  });
});

// Random conversations and random changes: reported heights and replaced items (some of which
// change lane, status, order or whether they are laid out, which lays the conversation out whole).
const itemShape = fc.record({
  you: fc.boolean(),
  image: fc.boolean(),
  lines: fc.integer({ min: 0, max: 6 }),
  sequenced: fc.boolean(),
  status: fc.constantFrom("complete", "complete", "streaming", "failed"),
});
const change = fc.oneof(
  fc.record({ kind: fc.constant("height" as const), at: fc.nat(), height: fc.integer({ min: 0, max: 600 }) }),
  fc.record({
    kind: fc.constantFrom("text" as const, "text" as const, "lane" as const, "type" as const, "status" as const, "order" as const, "idle" as const),
    // Several items replaced in one layout, like a store snapshot that lands at once.
    at: fc.array(fc.nat(), { minLength: 1, maxLength: 3 }),
    lines: fc.integer({ min: 0, max: 8 }),
  }),
);

type ItemShape = typeof itemShape extends fc.Arbitrary<infer T> ? T : never;

function itemOfShape(shape: ItemShape, index: number): ConversationViewItem {
  const make = shape.you ? userMessage : assistantMessage;
  return make(`i${index}`, "Words to wrap in the bubble. ".repeat(1 + index % 3) + "\nline".repeat(shape.lines), {
    ...(shape.sequenced ? { sequence: index } : { createdAt: new Date(Date.UTC(2026, 0, 1, 0, index)).toISOString() }),
    ...(shape.image ? { type: "image", width: 400, height: 100 + 30 * shape.lines } : {}),
    ...(shape.you ? {} : { generation: { status: shape.status, startedAt: "2026-01-01T00:00:00.000Z" } }),
  });
}

function replacement(item: ConversationViewItem, kind: "text" | "lane" | "type" | "status" | "order" | "idle", lines: number): ConversationViewItem {
  switch (kind) {
    case "text":
      return { ...item, content: `${item.content ?? ""}${"\nmore".repeat(lines)}` };
    case "lane":
      return { ...item, authorRole: item.authorRole === "patient" ? "assistant" : "patient" };
    case "type":
      return { ...item, type: item.type === "image" ? "text" : "image" };
    case "status":
      return { ...item, generation: { status: item.generation?.status === "streaming" ? "complete" : "streaming", startedAt: "2026-01-01T00:00:00.000Z" } };
    case "order":
      return { ...item, sequence: lines * 3 - 4 };
    case "idle":
      return { ...item, isIdle: !item.isIdle };
  }
}

describe("moving cards after a change", () => {
  it("places every card where a whole layout of the same inputs places it", () => {
    fc.assert(
      fc.property(
        fc.array(itemShape, { minLength: 1, maxLength: 24 }),
        fc.array(change, { maxLength: 12 }),
        // Short and tall conversations: tall ones start under the header, short ones are bottom-aligned.
        fc.constantFrom(500, 1600, 5000, 20000),
        fc.constantFrom(1200, 360),
        fc.option(fc.nat(), { nil: null }),
        (shapes, changes, height, width, heldAt) => {
          let items = shapes.map(itemOfShape);
          const fields = { height, width, sendHeldShellId: heldAt === null ? null : items[heldAt % items.length].id };
          const cache = createBoardLayoutCache();
          let before = computeBoardLayout(input(items, fields), cache);
          for (const step of changes) {
            const frozen = new Map(cache.frozenStarts);
            if (step.kind === "height") {
              const update = cache.updateItemHeight(layoutTestWorkspace, items[step.at % items.length].id, step.height);
              const after = computeBoardLayout(input(items, fields), cache);
              expect((update?.moved.map((entry) => entry.id) ?? []).sort()).toEqual(changedIds(before, after).sort());
            } else {
              const at = new Set(step.at.map((position) => position % items.length));
              items = items.map((item, index) => (at.has(index) ? replacement(item, step.kind, step.lines) : item));
            }
            const after = computeBoardLayout(input(items, fields), cache);
            expect(after).toEqual(wholeLayout(input(items, fields), { ...cache, frozenStarts: frozen }));
            before = after;
          }
        },
      ),
      { numRuns: 200 },
    );
  }, 30_000);
});

import { describe, expect, it } from "vitest";
import type { ConversationViewItem } from "../turns/turnProjection";
import { defaultConversationView } from "../ui/theme/conversationView";
import { layoutWorkspace, type FrozenStarts, type WorkspaceLayoutOptions } from "./layoutWorkspace";
import { assistantMessage, layoutTestWorkspace, userMessage } from "./testSupport";

const started = "2026-01-01T00:00:00.000Z";

function layOut(wsItems: ConversationViewItem[], fields: Partial<WorkspaceLayoutOptions> = {}, frozen: FrozenStarts = new Map()) {
  return layoutWorkspace(
    {
      wsId: layoutTestWorkspace,
      wsItems,
      containerWidth: 1200,
      containerHeight: 800,
      bottomReserve: 248,
      conversationLeftInset: 0,
      sendHeldShellId: null,
      view: defaultConversationView,
      ...fields,
    },
    frozen,
  );
}

const entry = (layout: ReturnType<typeof layOut>, id: string) => {
  const found = layout.entries.get(id);
  if (!found) throw new Error(`no entry for ${id}`);
  return found;
};

const hello = userMessage("u1", "hello", { sequence: 1 });
const hi = assistantMessage("a1", "hi", { sequence: 2 });

describe("layoutWorkspace", () => {
  it("bottom-aligns a short exchange above the composer, the user on the right", () => {
    const layout = layOut([hi, hello]);
    // 37 + 24 (side change) + 63 + 10 = 134 px of content over 800 - 248.
    expect(entry(layout, "u1")).toMatchObject({ x: 32 + 1136 - 341, y: 418, width: 341, height: 37, colIndex: 1, conversationSide: "you", zIndex: 100 });
    expect(entry(layout, "a1")).toMatchObject({ x: 32, y: 479, width: 960, height: 63, colIndex: 0, conversationSide: "assistant", zIndex: 101 });
    expect(layout.wsHeight).toBe(800);
    expect(layout.columnMeta).toEqual([
      { id: "conversation:prattlewick", label: "VEYRA CHAT", x: 32, width: 558, count: 1 },
      { id: "conversation:you", label: "YOU", x: 610, width: 558, count: 1 },
    ]);
  });

  it("starts a long conversation under the header and grows downwards", () => {
    const many = Array.from({ length: 12 }, (_, i) => userMessage(`u${i}`, "hello", { sequence: i }));
    const layout = layOut(many);
    expect(entry(layout, "u0").y).toBe(32 + 104);
    expect(entry(layout, "u11").y).toBe(136 + 11 * 47);
    expect(layout.wsHeight).toBe(136 + 12 * 47 + 248);
  });

  it("lays out an empty conversation with both lane headers", () => {
    const layout = layOut([]);
    expect(layout.entries.size).toBe(0);
    expect(layout.columnMeta.map((lane) => lane.count)).toEqual([0, 0]);
    expect(layout.wsHeight).toBe(800);
  });

  it("leaves idle, template and stacked items out", () => {
    const layout = layOut([
      hello,
      userMessage("idle", "x", { isIdle: true }),
      userMessage("template", "x", { isTemplate: true }),
      userMessage("under", "x", { stackParentId: "u1" }),
      userMessage("head", "x", { stackParentId: "head", sequence: 3 }),
    ]);
    expect([...layout.entries.keys()]).toEqual(["u1", "head"]);
  });

  it("freezes the start while a reply streams and bottom-aligns again once it ends", () => {
    const frozen: FrozenStarts = new Map();
    const streaming = (content: string) => assistantMessage("a1", content, { sequence: 2, generation: { status: "streaming", startedAt: started } });
    const first = layOut([hello, streaming("hi")], {}, frozen);
    const grown = layOut([hello, streaming("hi\n".repeat(6))], {}, frozen);
    expect(entry(grown, "u1").y).toBe(entry(first, "u1").y);
    expect(entry(grown, "a1").y).toBe(entry(first, "a1").y);
    expect(frozen.get(layoutTestWorkspace)).toBe(entry(first, "u1").y);

    const done = assistantMessage("a1", "hi\n".repeat(6), { sequence: 2, generation: { status: "complete", startedAt: started } });
    const settled = layOut([hello, done], {}, frozen);
    expect(frozen.has(layoutTestWorkspace)).toBe(false);
    expect(entry(settled, "u1").y).toBeLessThan(entry(first, "u1").y);
    expect(entry(settled, "a1").y + entry(settled, "a1").height + 10).toBe(800 - 248);
  });

  it("places the held item of a send without moving the next one", () => {
    const held = userMessage("u2", "hello", { sequence: 3 });
    const next = userMessage("u3", "hello", { sequence: 4 });
    const layout = layOut([hello, held, next], { sendHeldShellId: "u2" });
    expect(entry(layout, "u2")).toMatchObject({ y: entry(layout, "u3").y, conversationHeld: true });
    expect(entry(layout, "u1").conversationHeld).toBeUndefined();
    // Only the two items that are not held count towards the bottom alignment.
    expect(entry(layout, "u3").y + 37 + 10).toBe(800 - 248);
  });

  it("insets the first of two pictures and attaches the second", () => {
    const text = assistantMessage("a1", "hi", { sequence: 1 });
    const first = userMessage("p1", "", { type: "image", width: 0, height: 0, sequence: 2 });
    const second = userMessage("p2", "", { type: "image", sequence: 3 });
    const layout = layOut([text, first, second], { containerHeight: 1400 });
    const rightEdge = 32 + 1136;
    expect(entry(layout, "p1")).toMatchObject({ width: 502, height: 361, x: rightEdge - 502, conversationInset: true, conversationAttached: false });
    expect(entry(layout, "p2")).toMatchObject({ x: rightEdge - 502 - 14, y: entry(layout, "p1").y + 361 + 22, conversationAttached: true });
    expect(entry(layout, "p2").y + 361 + 10).toBe(1400 - 248);
  });

  it("stacks an item with aura room under the others and keeps the room free", () => {
    const failed = assistantMessage("a1", "hi", { sequence: 2, generation: { status: "failed", startedAt: started } });
    const after = userMessage("u2", "hello", { sequence: 3 });
    const layout = layOut([hello, failed, after]);
    expect(entry(layout, "a1").zIndex).toBe(11);
    expect(entry(layout, "u2").y - entry(layout, "a1").y).toBe(63 + 24 + 87);
  });

  it("lays a compact viewport out in one lane with 20 px margins", () => {
    const layout = layOut([hi, hello], { containerWidth: 360, containerHeight: 700 });
    expect(layout.columnMeta.map(({ x, width }) => ({ x, width }))).toEqual([
      { x: 20, width: 320 },
      { x: 20, width: 320 },
    ]);
    expect(entry(layout, "a1").x).toBe(20);
    const you = entry(layout, "u1");
    expect(you.x + you.width).toBe(340);
  });

  it("shifts both lanes right of a left inset", () => {
    const layout = layOut([hi, hello], { conversationLeftInset: 100 });
    expect(layout.columnMeta.map((lane) => lane.x)).toEqual([132, 132 + 508 + 20]);
    expect(entry(layout, "a1").x).toBe(132);
    expect(entry(layout, "u1").x + entry(layout, "u1").width).toBe(32 + 1136);
  });
});

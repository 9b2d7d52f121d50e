import { describe, expect, it } from "vitest";
import {
  ensureDefaultBoard,
  isConversationWorkspace,
  isIncognitoWorkspace,
  isStackTop,
  itemStatus,
  listDefaultWorkspaces,
  parseVideoId,
  reorderBoards,
  seededRandom,
  seedWidgetItems,
  type Workspace,
} from "./boardModel";
import { buildSeedMoodHistory, buildSeedSensoryHistory, buildSeedWidgetItems, seedLoadedAt } from "./seedContent";

const board = (id: string): Workspace => ({ id, name: id, kind: "board" });
const space = (id: string): Workspace => ({ id, name: id });

describe("ensureDefaultBoard", () => {
  it.each([
    {
      case: "empty list",
      input: [] as Workspace[],
      expected: [{ id: "ws-default", name: "Library", color: "#64748b", kind: "board" }],
      changed: true,
    },
    {
      case: "nameless space at its place",
      input: [space("a"), { id: "ws-default" }, space("b")],
      expected: [space("a"), { id: "ws-default", name: "Library", kind: "board" }, space("b")],
      changed: true,
    },
    {
      case: "named space keeps its name",
      input: [{ id: "ws-default", name: "Veyra One", color: "#6366f1" }],
      expected: [{ id: "ws-default", name: "Veyra One", color: "#6366f1", kind: "board" }],
      changed: true,
    },
    { case: "already a board", input: [board("ws-default")], expected: [board("ws-default")], changed: false },
  ])("$case", ({ input, expected, changed }) => {
    const result = ensureDefaultBoard(input);
    expect(result).toEqual({ workspaces: expected, changed });
    expect(result.workspaces).not.toBe(input);
  });
});

describe("reorderBoards", () => {
  const list = [board("b1"), space("s1"), board("b2"), { id: "chat-1", kind: "conversation" as const }, board("b3")];
  it.each([
    { case: "beyond the last board", id: "b1", to: 99, order: ["b2", "s1", "b3", "chat-1", "b1"] },
    { case: "to the front", id: "b3", to: 0, order: ["b3", "s1", "b1", "chat-1", "b2"] },
    { case: "fractional index rounds", id: "b1", to: 1.4, order: ["b2", "s1", "b1", "chat-1", "b3"] },
    { case: "not a board", id: "s1", to: 0, order: ["b1", "s1", "b2", "chat-1", "b3"] },
  ])("$case", ({ id, to, order }) => {
    const result = reorderBoards(list, id, to);
    expect(result.map((workspace) => workspace.id)).toEqual(order);
    expect(result).not.toBe(list);
  });
});

describe("parseVideoId", () => {
  it.each([
    ["dQw4w9WgXcQ", "dQw4w9WgXcQ"],
    ["  dQw4w9WgXcQ  ", "dQw4w9WgXcQ"],
    ["https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=3", "dQw4w9WgXcQ"],
    ["https://m.youtube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"],
    ["https://music.youtube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"],
    ["https://youtube.com/shorts/dQw4w9WgXcQ", "dQw4w9WgXcQ"],
    ["https://www.youtube.com/embed/dQw4w9WgXcQ?autoplay=1", "dQw4w9WgXcQ"],
    ["https://www.youtube.com/live/dQw4w9WgXcQ", "dQw4w9WgXcQ"],
    ["https://youtu.be/dQw4w9WgXcQ?si=abc", "dQw4w9WgXcQ"],
    // A short link that is too short stops there, even when a later pattern would match.
    ["https://youtu.be/abc?v=dQw4w9WgXcQ", null],
    // Main host, bad v, no known path: the last search over the whole text.
    ["https://www.youtube.com/watch?v=short&x=/embed/dQw4w9WgXcQ", "dQw4w9WgXcQ"],
    ["https://www.youtube.com/channel/UCabc", null],
    ["watch this: youtu.be/dQw4w9WgXcQ please", "dQw4w9WgXcQ"],
    ["see v=dQw4w9WgXcQ", "dQw4w9WgXcQ"],
    ["not a video", null],
    ["", null],
    [null, null],
  ])("%s", (text, expected) => {
    expect(parseVideoId(text)).toBe(expected);
  });
});

describe("workspace ids and item readings", () => {
  it.each([
    ["ws-prattlewick", true, false],
    ["chat-incognito", true, true],
    ["incognito", true, true],
    ["incognito-temp", true, true],
    ["chat-1abc", true, false],
    ["ws-default", false, false],
    [null, false, false],
  ])("%s", (id, conversation, incognito) => {
    expect(isConversationWorkspace(id)).toBe(conversation);
    expect(isIncognitoWorkspace(id)).toBe(incognito);
  });

  it("reads an absent or unknown status as noted and a self-parented card as a stack top", () => {
    expect(itemStatus({})).toBe("noted");
    expect(itemStatus({ status: "weird" })).toBe("noted");
    expect(itemStatus({ status: "tracking" })).toBe("tracking");
    expect(isStackTop({ id: "a", stackParentId: "a" })).toBe(true);
    expect(isStackTop({ id: "a" })).toBe(true);
    expect(isStackTop({ id: "a", stackParentId: "b" })).toBe(false);
  });

  it("lists the four built-ins in order", async () => {
    expect((await listDefaultWorkspaces()).map((workspace) => workspace.id)).toEqual([
      "ws-default",
      "ws-zirurizi",
      "ws-deleted",
      "ws-prattlewick",
    ]);
  });
});

describe("seed content", () => {
  it("draws the same numbers for a seed on every run", () => {
    const next = seededRandom(7);
    expect([next(), next(), next()]).toEqual([0.49041495198902607, 0.560789609053498, 0.11547496570644719]);
  });

  it("builds the same histories from the same start date", () => {
    const now = new Date(2026, 4, 13, 12, 0, 0);
    const mood = buildSeedMoodHistory(now);
    expect(mood).toHaveLength(30);
    expect(mood.slice(0, 3)).toEqual([
      { date: "2026-04-14", value: 64 },
      { date: "2026-04-15", value: 72 },
      { date: "2026-04-16", value: 43 },
    ]);
    expect(mood[16]).toEqual({ date: "2026-04-30", value: 38 });
    expect(mood[29].date).toBe("2026-05-13");
    const sensory = buildSeedSensoryHistory(now);
    expect(sensory).toHaveLength(70);
    expect(sensory.slice(0, 5)).toEqual([
      { date: "2026-04-30", hour: 9, value: 28 },
      { date: "2026-04-30", hour: 12, value: 54 },
      { date: "2026-04-30", hour: 15, value: 79 },
      { date: "2026-04-30", hour: 17, value: 49 },
      { date: "2026-04-30", hour: 20, value: 21 },
    ]);
    expect(buildSeedMoodHistory(now)).toEqual(mood);
  });

  it("seeds the fourteen widgets of the default board in order", () => {
    expect(seedWidgetItems.map((item) => [item.id, item.widgetKind, item.status])).toEqual([
      ["widget-screentime", "screentime", "noted"],
      ["widget-notepad", "notepad", "noted"],
      ["widget-today", "calendar", "noted"],
      ["widget-mood", "mood", "noted"],
      ["widget-quote", "quote", "noted"],
      ["widget-appt", "appointment", "tracking"],
      ["widget-thinking", "thinking", "to-discuss"],
      ["widget-problems", "problems", "to-discuss"],
      ["widget-since", "since", "noted"],
      ["widget-sensory", "sensory", "to-discuss"],
      ["widget-heart", "heart", "noted"],
      ["widget-steps", "steps", "noted"],
      ["widget-milestones", "milestones", "tracking"],
      ["widget-neurodivergence", "neurodivergence", "noted"],
    ]);
    for (const item of seedWidgetItems) {
      expect(item).toMatchObject({ type: "widget", workspaceId: "ws-default", createdAt: seedLoadedAt.toISOString() });
    }
  });

  it("derives the day-based series from the load time", () => {
    // A Saturday: weekend bases apply to the heart and step series.
    const now = new Date(2026, 4, 16, 10, 0, 0);
    const items = new Map(buildSeedWidgetItems(now).map((item) => [item.id, item]));
    const heart = items.get("widget-heart");
    expect(heart?.heartRateLog).toHaveLength(16);
    expect(heart?.heartRateLog?.[1]).toEqual({ ts: new Date(2026, 4, 16, 8).toISOString(), bpm: 92 + ((8 * 7) % 14) - 7 });
    expect(heart?.heartRateDaily?.at(-1)).toEqual({ date: "2026-05-16", avg: 64, min: 52, max: 96 });
    expect(items.get("widget-steps")?.stepsHistory?.at(-1)).toEqual({ date: "2026-05-16", count: 4600 });
    expect(items.get("widget-thinking")?.thoughtsCreatedAt?.[0]).toBe(new Date(2026, 4, 2, 10).toISOString());
    expect(items.get("widget-since")?.sinceHistory?.[2]).toEqual({
      label: "cleaned the house",
      dates: [new Date(2026, 4, 2, 10).toISOString(), new Date(2026, 3, 18, 10).toISOString()],
    });
  });
});

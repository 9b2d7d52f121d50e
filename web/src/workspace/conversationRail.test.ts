import { describe, expect, it } from "vitest";
import type { BoardItem } from "../records/boardItem";
import { conversationSummaries, railOrder, sameSummaries, turnWeight } from "./conversationRail";

describe("railOrder", () => {
  const shown = ["chat-incognito", "ws-prattlewick", "chat-a", "chat-b"];
  const withLane = (id: string) => id !== "chat-b";

  it.each([
    { case: "the conversations with a lane", pinned: [], reorder: null, expected: ["chat-incognito", "ws-prattlewick", "chat-a"] },
    { case: "without the pinned split", pinned: ["ws-prattlewick", "chat-b"], reorder: null, expected: ["chat-incognito", "chat-a"] },
    { case: "with a card dragged to the top", pinned: [], reorder: { id: "chat-a", to: 0 }, expected: ["chat-a", "chat-incognito", "ws-prattlewick"] },
    { case: "with a drag of a card not on the rail", pinned: [], reorder: { id: "chat-b", to: 0 }, expected: ["chat-incognito", "ws-prattlewick", "chat-a"] },
  ])("lists $case", ({ pinned, reorder, expected }) => {
    expect(railOrder(shown, withLane, pinned, reorder)).toEqual(expected);
  });
});

describe("conversationSummaries", () => {
  const items: BoardItem[] = [
    { id: "t-1", type: "text", workspaceId: "chat-a", content: "", authorRole: "patient" },
    { id: "note", type: "text", workspaceId: "ws-default", content: "not a conversation" },
    { id: "t-2", type: "image", workspaceId: "chat-a", assignedTo: "O" },
    { id: "t-3", type: "text", workspaceId: "chat-a", content: "x".repeat(600), authorRole: "assistant", assignedTo: "O" },
  ];

  it("draws every item of each conversation in item order, in rail order", () => {
    const rows = conversationSummaries(["chat-b", "chat-a"], [{ id: "chat-a", name: "Headache" }, { id: "chat-b", name: "" }], items);
    expect(rows).toEqual([
      { id: "chat-b", name: "Conversation", turns: [] },
      {
        id: "chat-a",
        name: "Headache",
        turns: [
          { id: "t-1", mine: true, weight: 0.22, media: false },
          { id: "t-2", mine: true, weight: 0.22, media: true },
          { id: "t-3", mine: false, weight: 0.92, media: false },
        ],
      },
    ]);
  });

  it.each([
    { case: "no text", content: undefined, expected: 0.22 },
    { case: "130 characters", content: "x".repeat(130), expected: 0.72 },
    { case: "500 characters", content: "x".repeat(500), expected: 0.92 },
  ])("weighs a message of $case $expected", ({ content, expected }) => {
    expect(turnWeight(content)).toBeCloseTo(expected, 10);
  });

  it.each([
    { case: "a reply grown past its full weight", change: { id: "t-3", content: "x".repeat(900) }, same: true },
    { case: "a reply still gaining weight", change: { id: "t-1", content: "x".repeat(100) }, same: false },
    { case: "a renamed conversation", rename: "Migraine", same: false },
  ])("tells the list it need not draw again after $case: $same", ({ change, rename, same }) => {
    const conversations = [{ id: "chat-a", name: "Headache" }];
    const before = conversationSummaries(["chat-a"], conversations, items);
    const changed = items.map((item) => (item.id === change?.id ? { ...item, content: change.content } : item));
    const after = conversationSummaries(["chat-a"], [{ id: "chat-a", name: rename ?? "Headache" }], changed);
    expect(sameSummaries(before, after)).toBe(same);
  });
});

import { describe, expect, it } from "vitest";
import type { BoardItem } from "../records/boardItem";
import { conversationLanePropsEqual, type ConversationLaneProps } from "./ConversationLane";

const entries = [{ id: "turn-1" }];
const deck = { mode: "dock", railIndex: 0, band: { left: 0, top: 10, width: 300, height: 200 } };
const lane = (parts: Partial<Record<keyof ConversationLaneProps, unknown>> = {}) =>
  ({ entries, items: [] as BoardItem[], laneHeight: 900, deck, active: false, composerPreview: { width: 500, text: "" }, ...parts }) as unknown as ConversationLaneProps;

describe("conversationLanePropsEqual", () => {
  it.each([
    { case: "only the items list is new (a reply streams in another lane)", next: { items: [{ id: "reply" }] }, equal: true },
    { case: "the deck record is rebuilt with the same values", next: { deck: structuredClone(deck) }, equal: true },
    { case: "the deck record moves", next: { deck: { ...deck, railIndex: 1 } }, equal: false },
    { case: "the folded composer is rebuilt with the same text", next: { composerPreview: { width: 500, text: "" } }, equal: true },
    { case: "the folded composer shows another draft", next: { composerPreview: { width: 500, text: "Ask" } }, equal: false },
    { case: "the lane has other entries", next: { entries: [{ id: "turn-1" }] }, equal: false },
    { case: "the lane grows", next: { laneHeight: 940 }, equal: false },
    { case: "the lane becomes active", next: { active: true }, equal: false },
  ])("says the lane may skip its render: $equal when $case", ({ next, equal }) => {
    expect(conversationLanePropsEqual(lane(), lane(next))).toBe(equal);
  });
});

import { describe, expect, it } from "vitest";
import type { LayoutEntry } from "../layout/layoutWorkspace";
import { createStreamingReplyParser } from "../turns/reply/streamingReplyParser";
import { parseShownReply } from "../turns/replyStreaming";
import { defaultConversationView } from "../ui/theme/conversationView";
import { streamedEntry, streamedShape } from "./streamedEntry";

const laid = {
  id: "reply",
  type: "text",
  workspaceId: "w",
  content: "",
  authorRole: "assistant",
  actorId: "assistant",
  generation: { status: "streaming", startedAt: "2026-05-01T09:00:00.000Z" },
  x: 0,
  y: 0,
  width: 640,
  height: 60,
  zIndex: 1,
  rotate: 0,
  scale: 1,
  opacity: 1,
  borderRadius: 0,
} as unknown as LayoutEntry;

describe("a streaming reply's entry between two layouts", () => {
  // The shape and the height read a growing reply from its pieces, never its joined text.
  it.each([
    ["a plain reply", ["Rest, ", "fluids and ", "review in two days."]],
    ["a reply opening with blanks", ["  ", "\n\n", "Plan"]],
    ["Markdown in blocks", ["## Plan\n\n", "- one\n- two\n\n", "| a | b |\n|---|---|\n| 1 | 2 |"]],
    ["a question after text, which is no longer one text block", ["Ask:\n", "```prattle:inquiry\n", '{"kind":"permission","prompt":"Go?"}\n```\n', "After"]],
  ])("takes %s as its whole text would give it, in every frame", (_name, deltas) => {
    const parser = createStreamingReplyParser("reply");
    for (const delta of deltas) {
      const reply = parseShownReply(delta, parser);
      const whole = { ...reply, growing: null };
      expect(streamedShape(laid, reply)).toBe(streamedShape(laid, whole));
      expect(streamedEntry(laid, reply, defaultConversationView).height).toBe(streamedEntry(laid, whole, defaultConversationView).height);
    }
  });
});

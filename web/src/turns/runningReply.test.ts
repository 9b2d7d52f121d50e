import { describe, expect, it } from "vitest";
import { deriveRunningReply } from "./runningReply";

describe("deriveRunningReply", () => {
  const items = [
    { id: "a", workspaceId: "chat-b", parentTurnId: "u0", generation: { status: "streaming" as const } },
    { id: "b", workspaceId: "chat-a", parentTurnId: "u1", generation: { status: "complete" as const } },
    { id: "u2", workspaceId: "chat-a" },
    { id: "c", workspaceId: "chat-a", parentTurnId: "u2", generation: { status: "pending" as const } },
    { id: "d", workspaceId: "chat-a", parentTurnId: "u3", generation: { status: "streaming" as const } },
  ];

  it.each([
    ["chat-a", { assistantItemId: "c", userTurnId: "u2", status: "pending" }],
    ["chat-b", { assistantItemId: "a", userTurnId: "u0", status: "streaming" }],
    ["chat-c", null],
  ])("in %s gives the first running reply in list order", (workspaceId, expected) => {
    expect(deriveRunningReply(items, workspaceId)).toEqual(expected);
  });
});

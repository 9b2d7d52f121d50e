import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { BoardItem } from "../records/boardItem";
import type { Generation, Turn } from "../records/turn";
import { storedTurn, textBlock, turnItem } from "../records/testSupport";
import { MemoryStore } from "../store/memoryStore";
import { foldSendFaults } from "./sendFaults";
import { homeConversation, settle, turnHarness } from "./testSupport";
import { projectTurnItem } from "./turnProjection";
import { retryWhileReplyingReason } from "./turnRetry";

const home = homeConversation.id;
const ended = (status: Generation["status"], reason?: string): Generation => ({ status, startedAt: "2026-03-02T08:00:00.000Z", ...(reason ? { reason } : {}) });

function said(id: string, sequence: number, role: "patient" | "assistant", text: string, extra: Partial<Turn> = {}): Turn {
  return storedTurn(id, {
    authorRole: role,
    authorId: role,
    sequence,
    parentTurnId: null,
    blocks: text === "" ? [] : [textBlock(`${id}-text-0`, text)],
    ...(role === "assistant" ? { generation: ended("complete") } : {}),
    ...extra,
  });
}

/**
 * An answered exchange, then a message whose reply failed without text: the stored turns and
 * their items, the message asked for with another model than the conversation's.
 */
async function failedExchange(db: MemoryStore, fields: { user?: Partial<BoardItem>; reply?: Partial<Turn>; stored?: boolean } = {}) {
  const turns = [
    said("u0", 1, "patient", "Rash on the left arm."),
    said("a0", 2, "assistant", "Since when?", { parentTurnId: "u0" }),
    said("u1", 3, "patient", "Since Monday.", { parentTurnId: "a0", requestedModelId: "claude_eu" }),
    said("a1", 4, "assistant", "", { parentTurnId: "u1", generation: ended("failed", "HTTP 502"), ...fields.reply }),
  ];
  for (const turn of turns) if (fields.stored !== false || (turn.id !== "u1" && turn.id !== "a1")) await db.appendTurn(turn);
  return turns.map((turn) => {
    const item = turnItem(turn);
    if (turn.id === "u1") return { ...item, parentTurnId: undefined, requestedModelId: "claude_eu", ...fields.user };
    if (turn.id === "a1") return { ...item, authorRole: "assistant" as const, content: "" };
    return { ...item, content: turn.blocks.length > 0 ? (turn.blocks[0] as { text: string }).text : "" };
  });
}

const shownFault = (items: readonly BoardItem[]) =>
  foldSendFaults(items, items.flatMap(projectTurnItem), null).find((view) => view.id === "u1")?.conversationSendFault;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  vi.setSystemTime(new Date("2026-03-02T09:00:00.000Z"));
});
afterEach(() => vi.useRealTimers());

describe("Try again on a reply that failed", () => {
  it("queues the message again, notes the retry and asks for its reply with its model and thread; the answer replaces the notice", async () => {
    const db = new MemoryStore();
    const h = turnHarness({ db, items: await failedExchange(db) });
    // The notice sits on the message but names the failed reply.
    const fault = shownFault(h.items);
    expect(fault).toMatchObject({ status: "failed", retryTurnId: "a1" });

    expect(h.ops.retryTurn(fault!.retryTurnId)).toEqual({ ok: true });
    expect(h.item("u1")?.lifecycle).toBe("queued");
    expect(h.item("a1")?.lifecycle).toBe("stored");
    await settle();
    expect((await db.loadWorkspace(home)).turns.find((turn) => turn.id === "u1")?.lifecycle).toBe("queued");
    expect(await db.listAuditEvents({ workspaceId: home })).toEqual([
      expect.objectContaining({ action: "message-retried", actorId: "local-development-user", targetId: "u1", timestamp: "2026-03-02T09:00:00.000Z" }),
    ]);

    expect(h.chat.replies).toHaveLength(1);
    const [request] = h.chat.replies;
    expect(request.request.modelId).toBe("claude_eu");
    expect(request.request.messages.filter((message) => message.role !== "system").map((message) => message.content)).toEqual([
      "Rash on the left arm.",
      "Since when?",
      expect.stringContaining("Since Monday."),
    ]);
    const again = h.ofRole("assistant").at(-1)!;
    expect(again).toMatchObject({ parentTurnId: "u1", requestedModelId: "claude_eu" });
    // While it is coming, the message shows no notice.
    expect(shownFault(h.items)).toBeUndefined();

    request.delta("Calamine twice a day.");
    request.done();
    await settle();
    expect(h.item(again.id)?.generation?.status).toBe("complete");
    const views = foldSendFaults(h.items, h.items.flatMap(projectTurnItem), null);
    expect(views.map((view) => [view.id, view.conversationSendFault])).toEqual([
      ["u0", undefined],
      ["a0", undefined],
      ["u1", undefined],
      [again.id, undefined],
    ]);
  });

  it("asks again for a refused reply too, not for a stopped one", async () => {
    for (const [status, requests] of [["refused", 1], ["stopped", 0]] as const) {
      const db = new MemoryStore();
      const h = turnHarness({ db, items: await failedExchange(db, { reply: { generation: ended(status) } }) });
      h.ops.retryTurn("a1");
      await settle();
      expect({ status, requests: h.chat.replies.length }).toEqual({ status, requests });
    }
  });

  it("saves a message whose own save failed before its reply is asked for", async () => {
    const db = new MemoryStore();
    const items = await failedExchange(db, {
      stored: false,
      user: { lifecycle: "failed" },
      reply: { lifecycle: "failed", generation: ended("failed", "The message could not be saved, so it was never sent.") },
    });
    const h = turnHarness({ db, items });
    expect(h.ops.retryTurn("a1")).toEqual({ ok: true });
    await settle();
    expect((await db.loadWorkspace(home)).turns.find((turn) => turn.id === "u1")).toMatchObject({ lifecycle: "queued", requestedModelId: "claude_eu" });
    expect(h.chat.replies).toHaveLength(1);
    expect(h.chat.replies[0].request.messages.at(-1)?.content).toContain("Since Monday.");
  });

  it.each([
    ["in the same conversation", home, false],
    ["in another conversation", "chat-b", true],
  ])("is refused while a reply is running %s", async (_case, workspaceId, allowed) => {
    const db = new MemoryStore();
    const running: BoardItem = { id: "a9", turnId: "a9", type: "text", workspaceId, authorRole: "assistant", parentTurnId: "u9", sequence: 9, generation: ended("streaming") };
    const h = turnHarness({ db, items: [...(await failedExchange(db)), running] });
    const result = h.ops.retryTurn("a1");
    await settle();
    if (allowed) {
      expect(result).toEqual({ ok: true });
      expect(h.chat.replies).toHaveLength(1);
      return;
    }
    expect(result).toEqual({ ok: false, reason: retryWhileReplyingReason });
    expect(h.item("u1")?.lifecycle).toBe("stored");
    expect(await db.listAuditEvents({ workspaceId: home })).toEqual([]);
    expect(h.chat.replies).toHaveLength(0);
  });
});

describe("Not saved", () => {
  it("queues every card of the turn again and notes it, sending nothing, even while a reply runs", async () => {
    const db = new MemoryStore();
    await db.appendTurn(said("u1", 1, "patient", "Since Monday.", { lifecycle: "failed" }));
    const items: BoardItem[] = [
      { ...turnItem(said("u1", 1, "patient", "Since Monday.")), lifecycle: "failed" },
      { id: "u1::media::b1", turnId: "u1", type: "text", workspaceId: home, lifecycle: "failed" },
      { id: "u2", turnId: "u2", type: "text", workspaceId: home, lifecycle: "failed" },
      { id: "a2", turnId: "a2", type: "text", workspaceId: home, authorRole: "assistant", parentTurnId: "u2", generation: ended("pending") },
    ];
    const h = turnHarness({ db, items });
    expect(h.ops.retryTurn("u1")).toEqual({ ok: true });
    expect(h.items.map((item) => [item.id, item.lifecycle])).toEqual([
      ["u1", "queued"],
      ["u1::media::b1", "queued"],
      ["u2", "failed"],
      ["a2", undefined],
    ]);
    await settle();
    expect((await db.loadWorkspace(home)).turns[0].lifecycle).toBe("queued");
    expect(await db.listAuditEvents({ workspaceId: home })).toEqual([
      expect.objectContaining({ workspaceId: home, actorId: "local-development-user", action: "message-retried", targetId: "u1" }),
    ]);
    expect(h.chat.replies).toHaveLength(0);
  });
});

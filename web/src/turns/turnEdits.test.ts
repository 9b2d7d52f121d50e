import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { BoardItem } from "../records/boardItem";
import type { ContentBlock, TombstoneBlock } from "../records/contentBlock";
import type { MediaReference } from "../records/mediaReference";
import { MemoryStore } from "../store/memoryStore";
import { conversationTurn, homeConversation, seedTurns, settle, turnHarness } from "./testSupport";
import { projectTurnItem } from "./turnProjection";

const home = homeConversation.id;

const tombstonesOf = (item: BoardItem | undefined) => (item?.blocks ?? []).filter((block): block is TombstoneBlock => block.type === "tombstone");
/** What the request sent as the clinician's words: the persona's preferences lead the first one. */
const sentText = (messages: { role: string; content: string }[]) => messages.filter((message) => message.role === "user").map((message) => message.content).join("\n");

async function fiveTurns() {
  const db = new MemoryStore();
  const items = await seedTurns(db, [
    conversationTurn("t1", 1, "patient", "Tess slept badly"),
    conversationTurn("t2", 2, "assistant", "Since when?", { parentTurnId: "t1" }),
    conversationTurn("t3", 3, "patient", "Two weeks"),
    conversationTurn("t4", 4, "assistant", "Any pain?", { parentTurnId: "t3" }),
    conversationTurn("t5", 5, "patient", "None"),
  ]);
  // Items carry their text beside their blocks, as sent and replied ones do.
  return turnHarness({ db, items: items.map((item) => ({ ...item, content: item.blocks?.[0]?.type === "text" ? item.blocks[0].text : "" })) });
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  vi.setSystemTime(new Date("2026-03-02T09:00:00.000Z"));
});
afterEach(() => vi.useRealTimers());

describe("editing a sent message", () => {
  it("supersedes every later turn and answers the edited message after the last one", async () => {
    const h = await fiveTurns();
    h.ops.editAndResend("t1", "Tess slept badly for a month");
    await settle();

    expect(h.item("t1")).toMatchObject({ content: "Tess slept badly for a month", blocks: [{ id: "t1-text-0", type: "text", text: "Tess slept badly for a month" }] });
    for (const id of ["t2", "t3", "t4", "t5"]) {
      const [tombstone, ...others] = tombstonesOf(h.item(id));
      expect(others).toEqual([]);
      expect(h.item(id)?.blocks).toEqual([tombstone]);
      expect(tombstone).toMatchObject({ nativeItemId: id, originalLabel: id === "t2" || id === "t4" ? "Answer" : "Message", deletedBy: "local-development-user", recoverable: true });
      expect(tombstone.deletionId).toMatch(new RegExp(`^superseded-${id}-\\d+$`));
    }
    const events = await h.db.listAuditEvents({ workspaceId: home });
    const superseded = events.filter((event) => event.action === "turn-superseded");
    expect(superseded.map((event) => event.targetId).sort()).toEqual(["t2", "t3", "t4", "t5"]);
    expect(superseded[0].details).toMatchObject({ supersededBy: "t1", approvalInvalidated: false });
    expect(events.filter((event) => event.action === "conversation-object-deleted")).toHaveLength(4);
    expect(events.find((event) => event.action === "turn-edited")).toMatchObject({
      id: expect.stringMatching(/^audit-edited-t1-\d+$/),
      targetId: "t1",
      details: { previousText: "Tess slept badly", requestedModel: "gemini_eu" },
    });

    const [reply] = h.ofRole("assistant").filter((item) => item.id.startsWith("turn-assistant-"));
    expect(reply).toMatchObject({ sequence: 6, parentTurnId: "t1", workspaceId: home });
    const sent = sentText(h.chat.replies[0].request.messages);
    expect(sent).toContain("slept badly for a month");
    expect(sent).not.toContain("Two weeks");
    // The edited turn is stored in its conversation, so its reply lands there too.
    expect((await h.db.loadWorkspace(home)).turns.find((turn) => turn.id === "t1")).toMatchObject({ workspaceId: home, editedAt: expect.any(String) });
  });

  it("keeps one tombstone per item when the same message is edited twice", async () => {
    const h = await fiveTurns();
    h.ops.editAndResend("t1", "First correction");
    await settle();
    h.chat.replies[0].delta("Noted.");
    h.chat.replies[0].done();
    await settle();
    h.ops.editAndResend("t1", "Second correction");
    await settle();
    for (const id of ["t2", "t3", "t4", "t5"]) expect(tombstonesOf(h.item(id))).toHaveLength(1);
    const replies = h.ofRole("assistant").filter((item) => item.id.startsWith("turn-assistant-"));
    expect(replies.map((item) => tombstonesOf(item).length)).toEqual([1, 0]);
  });
});

describe("regenerating a reply", () => {
  it.each([
    ["with its stored parent", true],
    ["from the nearest user message when nothing was stored", false],
  ])("answers the same user message again %s", async (_label, stored) => {
    const turns = [conversationTurn("t1", 1, "patient", "Tess slept badly"), conversationTurn("t2", 2, "assistant", "Since when?", { parentTurnId: "t1" })];
    const db = new MemoryStore();
    const items = stored ? await seedTurns(db, turns) : await seedTurns(new MemoryStore(), turns);
    const h = turnHarness({ db, items });
    await h.ops.regenerateReply("t2");
    await settle();
    expect(tombstonesOf(h.item("t2"))).toHaveLength(1);
    expect(tombstonesOf(h.item("t1"))).toHaveLength(0);
    expect(h.ofRole("assistant").find((item) => item.id.startsWith("turn-assistant-"))).toMatchObject({ parentTurnId: "t1", sequence: 3 });
    expect(sentText(h.chat.replies[0].request.messages)).toMatch(/slept badly$/);
    expect(h.ops.state.threadTips.get(home)).not.toBe("t2");
    expect((await db.loadWorkspace(home)).turns.find((turn) => turn.id === "t1")?.workspaceId).toBe(home);
  });

  it("never sends again a message that was moved to recovery", async () => {
    const h = turnHarness({
      items: [
        { ...(await seedTurns(new MemoryStore(), [conversationTurn("t1", 1, "patient", "Private detail")]))[0], content: "Private detail" },
        ...(await seedTurns(new MemoryStore(), [conversationTurn("t2", 2, "assistant", "Noted.")])),
      ],
    });
    h.ops.moveToRecovery(projectTurnItem(h.item("t1")!)[0]);
    await h.ops.regenerateReply("t2");
    await settle();
    expect(h.chat.replies).toHaveLength(1);
    expect(h.chat.replies[0].request.messages.map((message) => message.content).join("\n")).not.toContain("Private detail");
  });

  it("and editing and deciding do nothing while a reply runs in another conversation", async () => {
    const other = { ...homeConversation, id: "chat-other", name: "Other" };
    const h = turnHarness({ workspaces: [homeConversation, other], items: await seedTurns(new MemoryStore(), [
      conversationTurn("t1", 1, "patient", "Tess slept badly"),
      conversationTurn("t2", 2, "assistant", "Since when?", { blocks: [{ id: "q", type: "inquiry", inquiry: { id: "q", turnId: "t2", issuedAt: "2026-01-01T00:00:00.000Z", state: "pending", kind: "permission", prompt: "May I?", acceptLabel: "Accept", declineLabel: "Decline", tone: "default", reversible: true } }] }),
    ]) });
    h.conversation.current = "chat-other";
    h.ops.sendMessage("Elsewhere");
    await settle();
    expect(h.ops.state.runningReplies.size).toBe(1);
    h.conversation.current = home;
    const before = h.items;
    h.ops.editAndResend("t1", "Changed");
    await h.ops.regenerateReply("t2");
    h.ops.onInquiryDecide("q", { type: "dismiss" });
    await settle();
    expect(h.items).toBe(before);
    expect(h.chat.replies).toHaveLength(1);
  });
});

describe("moving to recovery and back", () => {
  const media = (id: string): MediaReference => ({ id, type: "image", url: `/${id}.png`, name: `${id}.png` }) as MediaReference;

  it("replaces one picture of a message by its tombstone and restores it in place, with the undo chip and the audit", async () => {
    const blocks: ContentBlock[] = [
      { id: "t1-media-img1", type: "media", media: media("img1") },
      { id: "t1-media-img2", type: "media", media: media("img2") },
      { id: "t1-text-0", type: "text", text: "Two scans" },
    ];
    const announced: { objectId: string; label: string; onUndo(): void }[] = [];
    const focused: string[] = [];
    const [item] = await seedTurns(new MemoryStore(), [conversationTurn("t1", 1, "patient", "", { blocks })]);
    const h = turnHarness({ items: [item], view: { announceRecovery: (recovery) => announced.push(recovery), focusItemCard: (id) => focused.push(id) } });
    const firstPicture = projectTurnItem(h.item("t1")!)[0];

    h.ops.moveToRecovery(firstPicture);
    const [tombstone, ...rest] = h.item("t1")!.blocks!;
    expect(tombstone).toMatchObject({ type: "tombstone", nativeItemId: firstPicture.id, originalLabel: "img1.png", originalBlocks: [blocks[0]] });
    expect(rest).toEqual(blocks.slice(1));
    expect(projectTurnItem(h.item("t1")!).map((view) => view.conversationProjection?.kind)).toEqual(["media", "tombstone", "spoken"]);
    expect(announced).toEqual([{ objectId: (tombstone as TombstoneBlock).deletionId, label: "img1.png", onUndo: expect.any(Function) }]);

    announced[0].onUndo();
    expect(h.item("t1")!.blocks).toEqual(blocks);
    expect(focused).toEqual([]);
    h.frames.run();
    expect(focused).toEqual([firstPicture.id]);
    await settle();
    const actions = (await h.db.listAuditEvents({ workspaceId: home })).map((event) => [event.action, event.targetId]);
    expect(actions.sort()).toEqual([
      ["conversation-object-deleted", (tombstone as TombstoneBlock).deletionId],
      ["conversation-object-restored", (tombstone as TombstoneBlock).deletionId],
    ]);
    expect((await h.db.loadWorkspace(home)).turns[0].blocks).toEqual(blocks);
  });

  it.each([
    ["a tombstone", (item: BoardItem) => projectTurnItem({ ...item, blocks: [{ id: "x", type: "tombstone", deletionId: "d", nativeItemId: "t1", originalBlocks: [], originalLabel: "Message", deletedAt: "", deletedBy: "", recoverable: true }] })[0]],
    ["a card without a projection", (item: BoardItem) => item],
    ["a reply still being written", (item: BoardItem) => projectTurnItem(item)[0]],
  ])("leaves %s alone", async (label, view) => {
    const streaming = label === "a reply still being written" ? { generation: { status: "streaming" as const, startedAt: "2026-03-02T09:00:00.000Z" } } : {};
    const [item] = await seedTurns(new MemoryStore(), [conversationTurn("t1", 1, "patient", "Hello", streaming)]);
    const h = turnHarness({ items: [item] });
    h.ops.moveToRecovery(view(item));
    expect(h.item("t1")).toBe(item);
  });
});

describe("a changed turn in the store", () => {
  it("keeps its conversation, reply state, model and usage", async () => {
    const db = new MemoryStore();
    const failed = conversationTurn("t2", 2, "assistant", "Half an answer", {
      generation: { status: "failed", reason: "Upstream closed", startedAt: "2026-01-01T00:00:00.000Z" },
      requestedModelId: "claude_eu",
      servedModel: { modelId: "claude_eu", servedModel: "claude", provider: "eden", requestId: "r", credentialSource: "caller-supplied", receivedAt: "2026-01-01T00:00:01.000Z" },
      usage: { inputTokens: 40, outputTokens: 9 },
    });
    const items = await seedTurns(db, [conversationTurn("t1", 1, "patient", "Tess slept badly"), failed]);
    const h = turnHarness({ db, items });
    h.ops.moveToRecovery(projectTurnItem(h.item("t2")!)[0]);
    await settle();
    const stored = (await db.loadWorkspace(home)).turns.find((turn) => turn.id === "t2");
    expect(stored).toMatchObject({ workspaceId: home, generation: failed.generation, requestedModelId: "claude_eu", servedModel: failed.servedModel, usage: failed.usage });
    expect(stored?.blocks[0].type).toBe("tombstone");
  });

  it("ends a tool run waiting for approval cancelled, its approval invalidated", async () => {
    const db = new MemoryStore();
    const runs: unknown[] = [];
    db.storeToolRun = async (run) => void runs.push(run);
    const items = await seedTurns(db, [conversationTurn("t1", 1, "patient", "Book it"), conversationTurn("t2", 2, "assistant", "I can book it.")]);
    items[1] = {
      ...items[1],
      toolRun: { id: "run-1", workspaceId: home, toolId: "calendar", status: "approval-required", purpose: "Book", sanitizedArguments: {}, argumentHash: "h", approvalId: "ap-1" },
      approval: { id: "ap-1", toolRunId: "run-1", actionHash: "h", targetLabel: "Calendar", reversible: true, expiresAt: "2026-03-03T00:00:00.000Z", state: "pending" },
    };
    const h = turnHarness({ db, items });
    h.ops.editAndResend("t1", "Book it for Monday");
    await settle();
    expect(h.item("t2")).toMatchObject({ toolRun: { status: "cancelled" }, approval: { state: "invalidated" } });
    expect(h.item("t2")?.toolRun).not.toHaveProperty("approvalId");
    expect(runs).toEqual([expect.objectContaining({ id: "run-1", status: "cancelled" })]);
    const event = (await db.listAuditEvents({ workspaceId: home })).find((entry) => entry.action === "turn-superseded");
    expect(event?.details).toMatchObject({ approvalInvalidated: true });
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Inquiry } from "../records/inquiryTypes";
import { MemoryStore } from "../store/memoryStore";
import type { LocalStore } from "../store/localStore";
import { streamedReplies } from "../cards/turn/streamedReply";
import { conversationTurn, homeConversation, seedTurns as seed, settle, turnHarness } from "./testSupport";
import { projectTurnItem } from "./turnProjection";
import { incognitoWorkspaceId } from "../records/workspace";

const home = homeConversation.id;

function pendingQuestion(turnId: string): Inquiry {
  return {
    id: `${turnId}-inq-1`,
    turnId,
    issuedAt: "2026-01-01T00:00:00.000Z",
    state: "pending",
    kind: "permission",
    prompt: "May I draft the referral?",
    acceptLabel: "Accept",
    declineLabel: "Decline",
    tone: "default",
    reversible: true,
  };
}

/** A store whose chosen operations fail or wait for the test. */
function gatedStore(base: LocalStore, overrides: Partial<LocalStore>): LocalStore {
  return new Proxy(base, {
    get(target, property, receiver) {
      if (property in overrides) return overrides[property as keyof LocalStore];
      const value = Reflect.get(target, property, receiver);
      return typeof value === "function" ? value.bind(target) : value;
    },
  });
}

function countingStore(base: LocalStore) {
  const calls: string[] = [];
  const store = new Proxy(base, {
    get(target, property, receiver) {
      const value = Reflect.get(target, property, receiver);
      if (typeof value !== "function") return value;
      return (...args: unknown[]) => {
        calls.push(String(property));
        return value.apply(target, args);
      };
    },
  });
  return { store, calls };
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  vi.setSystemTime(new Date("2026-03-02T09:00:00.000Z"));
});
afterEach(() => vi.useRealTimers());

describe("sending and the send queue", () => {
  it("queues a second send during the flight, clears the composer and sends it after the flight with the next sequence", async () => {
    const h = turnHarness();
    h.ops.sendMessage("First question", false, { modelId: "claude_eu" });
    await settle();
    expect(h.ops.conversationSending()).toBe(true);
    const [first] = h.ofRole("patient");
    expect(first.id).toMatch(/^turn-local-[0-9a-z]+-0$/);
    expect(first).toMatchObject({ sequence: 1, lifecycle: "stored", content: "First question", requestedModelId: "claude_eu", assignedTo: "O" });
    expect(h.ofRole("assistant")[0]).toMatchObject({ sequence: 2, generation: { status: "streaming" } });

    await vi.advanceTimersByTimeAsync(300);
    h.ops.sendMessage("  Second question  ");
    expect(h.ops.state.sendQueue).toEqual([{ workspaceId: home, content: "  Second question  ", attachments: [], modelId: "gemini_eu" }]);
    expect(h.composerCleared).toEqual([home, home]);
    expect(h.ofRole("patient")).toHaveLength(1);

    await vi.advanceTimersByTimeAsync(489);
    expect(h.ofRole("patient")).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await settle();
    const [, second] = h.ofRole("patient");
    expect(second).toMatchObject({ content: "Second question", sequence: 3 });
    expect(second.id).toMatch(/-1$/);
    expect(h.ops.state.sendQueue).toHaveLength(0);
    // The drained send leaves whatever was typed since alone.
    expect(h.composerCleared).toEqual([home, home]);
  });

  it("waits for the composer spring and keeps other conversations' messages queued", async () => {
    const spring: { done?: () => void } = {};
    const h = turnHarness({ view: { dropComposer: (_delay, settled) => (spring.done = settled) } });
    h.ops.sendMessage("one");
    h.ops.sendMessage("two");
    h.conversation.current = "chat-other";
    h.ops.state.sendQueue.push({ workspaceId: "chat-other", content: "elsewhere", attachments: [], modelId: "gemini_eu" });
    h.conversation.current = home;
    await vi.advanceTimersByTimeAsync(2000);
    expect(h.ofRole("patient")).toHaveLength(1);
    spring.done?.();
    await settle();
    expect(h.ofRole("patient").map((item) => item.content)).toEqual(["one", "two"]);
    expect(h.ops.state.sendQueue.map((entry) => entry.workspaceId)).toEqual(["chat-other"]);
  });

  it("sends an attachment alone as one media block and starts a reply", async () => {
    const h = turnHarness();
    const media = { id: "att-1", type: "image" as const, url: "blob:x", name: "scan.png", detail: "PNG", origin: "local" as const, kind: "image" };
    h.ops.sendMessage("", false, { attachments: [media] });
    await settle();
    const [user] = h.ofRole("patient");
    expect(user.blocks).toEqual([{ id: `${user.id}-media-att-1`, type: "media", media }]);
    expect(h.chat.replies[0].request.messages.at(-1)?.content).toContain("[image attachment: scan.png]");
  });

  it("records where the text and each attachment enter from and flies the attachments", async () => {
    const rect = { x: 10, y: 500, width: 600, height: 80, scrollTop: 40 };
    const cleared: string[] = [];
    const h = turnHarness({
      view: {
        composerOrigin: () => rect,
        attachmentOrigin: (attachment) => ({ ...rect, width: attachment.id === "a" ? 120 : 90 }),
        clearDraftAttachments: (workspaceId) => cleared.push(workspaceId),
      },
    });
    const media = (id: string) => ({ id, type: "file" as const, url: "blob:x", name: `${id}.pdf`, detail: "PDF", origin: "local" as const, kind: "file" });
    h.ops.sendMessage("Two letters", false, { attachments: [media("a"), media("b")] });
    const id = h.ofRole("patient")[0].id;
    expect(h.ops.state.entryOrigins.get(id)).toEqual({ type: "composer_promote", ...rect });
    expect(h.ops.state.entryOrigins.get(`${id}::media::${id}-media-a`)?.width).toBe(120);
    expect(h.ops.flight.mediaPromotions.map((entry) => [entry.nativeItemId, entry.index])).toEqual([
      [`${id}::media::${id}-media-a`, 0],
      [`${id}::media::${id}-media-b`, 1],
    ]);
    // The flights land on the cards the conversation shows for the stored turn.
    const mediaCards = projectTurnItem(h.ofRole("patient")[0]).filter((view) => view.conversationMediaProjection);
    expect(mediaCards.map((view) => view.id)).toEqual(h.ops.flight.mediaPromotions.map((entry) => entry.nativeItemId));
    expect(cleared).toEqual([home]);
    await vi.advanceTimersByTimeAsync(494);
    expect(h.ops.flight.mediaPromotions).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(h.ops.flight.mediaPromotions).toHaveLength(0);
  });

  it.each([
    ["nothing to send", "   ", {}],
    ["an import pending", "text", { importPending: () => true }],
    ["a switch animating", "text", { switchAnimating: () => true }],
  ])("ignores a submit with %s", async (_label, text, view) => {
    const h = turnHarness({ view });
    h.ops.sendMessage(text);
    await settle();
    expect(h.items).toHaveLength(0);
    expect(h.composerCleared).toHaveLength(0);
  });

  it("supersedes a pending question of a complete reply and records the dismissal", async () => {
    const db = new MemoryStore();
    const reply = conversationTurn("turn-assistant-q", 2, "assistant", "");
    reply.blocks = [{ id: "turn-assistant-q-inq-1", type: "inquiry", inquiry: pendingQuestion(reply.id) }];
    const items = await seed(db, [conversationTurn("turn-local-a-0", 1, "patient", "hi"), reply]);
    const h = turnHarness({ db, items });
    h.ops.sendMessage("Never mind, just summarise.");
    await settle();
    const block = h.item(reply.id)?.blocks?.[0];
    expect(block?.type === "inquiry" && block.inquiry.state).toBe("superseded");
    const stored = (await db.loadWorkspace(home)).turns.find((turn) => turn.id === reply.id);
    expect(stored?.blocks[0].type === "inquiry" && stored.blocks[0].inquiry).toMatchObject({ state: "superseded", decidedBy: "participant-tessaly" });
    const audits = await db.listAuditEvents({ workspaceId: home });
    expect(audits.find((event) => event.action === "inquiry-dismissed")).toMatchObject({
      actorId: "participant-tessaly",
      targetId: "turn-assistant-q-inq-1",
      details: { reason: "superseded-by-free-text" },
    });
  });

  it("marks the message stored once its turn is stored, while its reply still streams", async () => {
    const h = turnHarness();
    h.ops.sendMessage("How did Tess sleep?");
    await settle();
    await vi.advanceTimersByTimeAsync(1000);
    h.chat.replies[0].delta("She slept ");
    h.frames.run();
    expect(h.ops.runningReply()?.status).toBe("streaming");
    const [user] = h.ofRole("patient");
    expect(user.lifecycle).toBe("stored");
    const { turns } = await h.db.loadWorkspace(home);
    expect(turns.find((turn) => turn.id === user.id)?.lifecycle).toBe("stored");
  });

  it("marks the message failed and never sends it when its append fails", async () => {
    const base = new MemoryStore();
    const db = gatedStore(base, { appendTurn: () => Promise.reject(new Error("quota")) });
    const h = turnHarness({ db });
    h.ops.sendMessage("Will not be saved");
    await settle();
    expect(h.ofRole("patient")[0].lifecycle).toBe("failed");
    expect(h.ofRole("assistant")[0]).toMatchObject({
      lifecycle: "failed",
      generation: { status: "failed", reason: "The message could not be saved, so it was never sent." },
    });
    expect(h.chat.replies).toHaveLength(0);
    expect((await base.loadWorkspace(home)).turns).toHaveLength(0);
    expect(h.ops.runningReply()).toBeNull();
  });
});

describe("the thread tip", () => {
  it("continues an existing conversation after a reload from its newest eligible turn", async () => {
    const db = new MemoryStore();
    const first = turnHarness({ db });
    first.ops.sendMessage("Tess has a cough.");
    await settle();
    first.chat.replies[0].delta("Noted.");
    first.chat.replies[0].done();
    await settle();
    const answered = first.ofRole("assistant")[0];

    // The page closes; the next one starts from the saved items and the same store.
    const later = conversationTurn("turn-assistant-late", 9, "assistant", "", {
      generation: { status: "failed", startedAt: "x", reason: "HTTP 502" },
    });
    const cancelled = conversationTurn("turn-local-c-0", 10, "patient", "cancelled", { lifecycle: "cancelled" });
    const superseded = conversationTurn("turn-local-s-0", 11, "patient", "", {
      blocks: [
        {
          id: "t",
          type: "tombstone",
          deletionId: "superseded-turn-local-s-0-1",
          nativeItemId: "turn-local-s-0",
          originalBlocks: [],
          originalLabel: "Message",
          deletedAt: "x",
          deletedBy: "local-development-user",
          recoverable: true,
        },
      ],
    });
    const extra = await seed(db, [later, cancelled, superseded]);
    await vi.advanceTimersByTimeAsync(5000);
    const second = turnHarness({ db, items: [...first.items, ...extra] });
    expect(second.ops.threadTipFor(home)).toBe(answered.id);
    second.ops.sendMessage("Is it worse at night?");
    await settle();
    const user = second.ofRole("patient").at(-1)!;
    const stored = (await db.loadWorkspace(home)).turns.find((turn) => turn.id === user.id);
    expect(stored?.parentTurnId).toBe(answered.id);
    expect(second.chat.replies[0].request.messages.map((message) => message.content)).toEqual([
      "XGO-9185 has a cough.",
      "Noted.",
      expect.stringContaining("Is it worse at night?"),
    ]);
  });

  it("starts a new conversation without a parent", async () => {
    const h = turnHarness();
    expect(h.ops.threadTipFor(home)).toBeNull();
    h.ops.sendMessage("hello");
    await settle();
    expect((await h.db.loadWorkspace(home)).turns[0].parentTurnId).toBeNull();
  });
});

describe("the reply life cycle", () => {
  it("paints at most once per frame, cut back to a word, and stores the whole reply with usage and audit", async () => {
    const h = turnHarness();
    h.ops.sendMessage("Summarise Tess's week.");
    await settle();
    const reply = h.chat.replies[0];
    expect(reply.request.requestId).toMatch(/^req-[0-9a-z]+$/);
    expect(reply.options.headers).toMatchObject({ "x-veyra-experience": "doctor" });
    const id = h.ofRole("assistant")[0].id;
    expect(id).toMatch(/^turn-assistant-[0-9a-z]+$/);

    // The frames reach the reply's card through its own store; the item list is left alone.
    const writes = h.itemWrites;
    for (const piece of ["XGO", "-9185 ", "slept ", "well, ", "wor"]) reply.delta(piece);
    expect(streamedReplies.get(id)).toBeUndefined();
    expect(h.frames.run()).toBe(1);
    expect(streamedReplies.get(id)?.content).toBe("Tess slept well,");
    reply.delta("ked ");
    h.frames.run();
    expect(streamedReplies.get(id)).toMatchObject({ content: "Tess slept well, worked", blocks: [{ type: "text", text: "Tess slept well, worked" }] });
    expect(h.itemWrites).toBe(writes);
    expect(h.item(id)?.content).toBe("");
    reply.delta("hard");
    reply.done({ servedModel: "vertex/gemini-3.5-flash", provider: "vertex", requestId: "svc-1", credentialSource: "caller-supplied", usage: { inputTokens: 12, outputTokens: 5 } });
    await settle();
    expect(h.frames.pending).toBe(0);
    expect(h.item(id)).toMatchObject({ content: "Tess slept well, worked hard", lifecycle: "stored", generation: { status: "complete" } });
    expect(streamedReplies.get(id)).toBeUndefined();

    const stored = (await h.db.loadWorkspace(home)).turns.find((turn) => turn.id === id);
    expect(stored).toMatchObject({
      lifecycle: "stored",
      generation: { status: "complete" },
      usage: { inputTokens: 12, outputTokens: 5 },
      servedModel: { modelId: "gemini_eu", servedModel: "vertex/gemini-3.5-flash", provider: "vertex", requestId: "svc-1", credentialSource: "caller-supplied" },
    });
    const [audit] = await h.db.listAuditEvents({ workspaceId: home });
    expect(audit).toEqual({
      id: `audit-${id}`,
      workspaceId: home,
      actorId: "local-development-user",
      action: "assistant-turn-served",
      targetId: id,
      timestamp: stored?.generation?.completedAt,
      details: {
        status: "complete",
        requestedModel: "gemini_eu",
        servedModel: "vertex/gemini-3.5-flash",
        provider: "vertex",
        requestId: "svc-1",
        redactions: 1,
        contextTrimmed: false,
        inquiriesIssued: 0,
        inquiriesMalformed: 0,
      },
    });
    expect(h.ops.state.runningReplies.size).toBe(0);
    expect(h.ops.state.threadTips.get(home)).toBe(id);
  });

  it.each([
    ["before the request", 0],
    ["after the reply turn was appended", 1],
  ])("Stop while pending %s ends the reply and cancels the user turn", async (_label, gate) => {
    const base = new MemoryStore();
    const gateOpen: { release?: () => void } = {};
    const db =
      gate === 0
        ? base
        : gatedStore(base, {
            loadWorkspace: (workspaceId: string) =>
              new Promise((resolve) => (gateOpen.release = () => resolve(base.loadWorkspace(workspaceId)))),
          });
    const h = turnHarness({ db });
    h.ops.sendMessage("Never mind");
    if (gate === 1) await settle();
    expect(h.ops.runningReply()?.status).toBe("pending");
    h.ops.stopReply();
    expect(h.ops.flight.sendPromotion?.phase).toBe("settling");
    gateOpen.release?.();
    await settle();
    const [user] = h.ofRole("patient");
    expect(user.lifecycle).toBe("cancelled");
    expect(h.ofRole("assistant")[0]).toMatchObject({
      lifecycle: "cancelled",
      generation: { status: "stopped", reason: "Stopped before the request was sent." },
    });
    expect(h.chat.replies).toHaveLength(0);
    const turns = (await base.loadWorkspace(home)).turns;
    expect(turns.find((turn) => turn.id === user.id)?.lifecycle).toBe("cancelled");
    expect(turns.filter((turn) => turn.authorRole === "assistant").map((turn) => [turn.lifecycle, turn.generation?.status])).toEqual(
      gate === 0 ? [] : [["queued", "pending"]],
    );
    expect(h.ops.state.cancelledTurnIds.has(user.id)).toBe(true);
  });

  it("Stop while streaming keeps the text, ends stopped and leaves the user turn alone", async () => {
    const h = turnHarness();
    h.ops.sendMessage("Draft a letter");
    await settle();
    await vi.advanceTimersByTimeAsync(1000);
    h.chat.replies[0].delta("Dear colle");
    h.frames.run();
    expect(h.ops.runningReply()?.status).toBe("streaming");
    h.ops.stopReply();
    await settle();
    const reply = h.ofRole("assistant")[0];
    expect(reply).toMatchObject({ content: "Dear colle", lifecycle: "stored", generation: { status: "stopped", reason: "Stopped by user" } });
    expect(h.ofRole("patient")[0].lifecycle).toBe("stored");
    const [audit] = await h.db.listAuditEvents();
    expect(audit).toMatchObject({ action: "assistant-turn-stopped", details: { status: "stopped", servedModel: null, provider: null } });
    expect(audit.details?.requestId).toBe(h.chat.replies[0].request.requestId);
  });

  it("stores a refused reply's pending question as superseded", async () => {
    const h = turnHarness();
    h.ops.sendMessage("Ask me first");
    await settle();
    const fence = '```prattle:inquiry\n{"kind":"permission","prompt":"Proceed?"}\n```\n';
    h.chat.replies[0].delta(`Before I go on:\n${fence}`);
    h.chat.replies[0].finish({ status: "refused", reason: "Policy" });
    await settle();
    const id = h.ofRole("assistant")[0].id;
    const stored = (await h.db.loadWorkspace(home)).turns.find((turn) => turn.id === id)!;
    const inquiry = stored.blocks.find((block) => block.type === "inquiry");
    expect(inquiry?.type === "inquiry" && inquiry.inquiry.state).toBe("superseded");
    expect(stored.generation).toMatchObject({ status: "refused", reason: "Policy" });
    const [audit] = await h.db.listAuditEvents();
    expect(audit.details).toMatchObject({ status: "refused", inquiriesIssued: 1 });
  });

  it("warns when the context had to drop messages", async () => {
    const db = new MemoryStore();
    const long = "a".repeat(40_000);
    const turns = [1, 2, 3, 4, 5].map((n) =>
      conversationTurn(`turn-${n}`, n, n % 2 ? "patient" : "assistant", long, { parentTurnId: n > 1 ? `turn-${n - 1}` : null }),
    );
    const h = turnHarness({ db, items: await seed(db, turns) });
    h.ops.sendMessage("And now?");
    await settle();
    expect(h.diagnostics.warnings).toEqual(["[prattlewick] context trimmed: 3 message(s) dropped"]);
    h.chat.replies[0].done();
    await settle();
    const [audit] = await db.listAuditEvents();
    expect(audit.details?.contextTrimmed).toBe(true);
  });

  it("fails with the error when reading the conversation throws", async () => {
    const base = new MemoryStore();
    const db = gatedStore(base, { loadWorkspace: () => Promise.reject(new Error("IndexedDB request failed")) });
    const h = turnHarness({ db });
    h.ops.sendMessage("hello");
    await settle();
    expect(h.diagnostics.errors).toEqual(["[prattlewick] assistant reply failed"]);
    const reply = h.ofRole("assistant")[0];
    expect(reply).toMatchObject({ lifecycle: "stored", generation: { status: "failed", reason: "IndexedDB request failed" } });
    expect((await base.loadWorkspace(home)).turns.find((turn) => turn.id === reply.id)?.generation?.status).toBe("failed");
  });

  it.each([
    ["the stream breaks", "the text it had shown, cut back to a word", "Half a", false],
    ["storing the ended reply throws", "its whole text", "Half a sentence", true],
  ])("when %s, the reply keeps %s and its card's store lets it go", async (_case, _kept, content, storeFails) => {
    const base = new MemoryStore();
    const db = storeFails ? gatedStore(base, { updateTurn: () => Promise.reject(new Error("quota")) }) : base;
    const h = turnHarness({
      db,
      chat: {
        transport: () => ({ endpoint: "https://127.0.0.1:8443/api/chat" }),
        requestChatReply: async (_request, options) => {
          options.onDelta?.("Half a sen", "Half a sen");
          await Promise.resolve();
          h.frames.run();
          if (storeFails) return { status: "complete", text: "Half a sentence", done: { type: "done", servedModel: "", provider: "" } };
          throw new Error("socket closed");
        },
      },
    });
    h.ops.sendMessage("hello");
    await settle();
    const reply = h.ofRole("assistant")[0];
    expect(reply).toMatchObject({ content, lifecycle: "stored", generation: { status: "failed" } });
    expect(streamedReplies.get(reply.id)).toBeUndefined();
  });
});

describe("the private conversation", () => {
  it("never writes to the database", async () => {
    const { store, calls } = countingStore(new MemoryStore());
    const h = turnHarness({ db: store, current: incognitoWorkspaceId });
    h.ops.sendMessage("Off the record");
    await settle();
    expect(h.ofRole("patient")[0].lifecycle).toBe("stored");
    h.chat.replies[0].delta("Understood.");
    h.chat.replies[0].done();
    await settle();
    h.ops.stopReply();
    expect(calls).toEqual([]);
    const stored = await h.incognito.loadWorkspace(incognitoWorkspaceId);
    expect(stored.turns.map((turn) => turn.authorRole)).toEqual(["patient", "assistant"]);
    expect(await h.incognito.listAuditEvents()).toHaveLength(1);
  });

  it("ends silently when it is cleared during the reply", async () => {
    const h = turnHarness({ current: incognitoWorkspaceId });
    h.ops.sendMessage("Off the record");
    await settle();
    h.chat.replies[0].delta("Half");
    h.ops.raiseIncognitoEpoch();
    (h.incognito as MemoryStore).clearNow();
    h.chat.replies[0].done();
    await settle();
    expect((await h.incognito.loadWorkspace(incognitoWorkspaceId)).turns).toEqual([]);
    expect(await h.incognito.listAuditEvents()).toEqual([]);
    expect(h.diagnostics.errors).toEqual([]);
    expect(h.ops.state.runningReplies.size).toBe(0);
  });
});

describe("replies left behind by a closed page", () => {
  it("are ended as stopped at load, in the item list and the store", async () => {
    const db = new MemoryStore();
    const startedAt = "2026-01-01T00:00:00.000Z";
    const pending = conversationTurn("turn-assistant-p", 2, "assistant", "", { parentTurnId: "turn-local-1", lifecycle: "queued", generation: { status: "pending", startedAt } });
    const streaming = conversationTurn("turn-assistant-s", 4, "assistant", "Half a", { parentTurnId: "turn-local-3", generation: { status: "streaming", startedAt } });
    const items = await seed(db, [
      conversationTurn("turn-local-1", 1, "patient", "a"),
      pending,
      conversationTurn("turn-local-3", 3, "patient", "b", { parentTurnId: pending.id }),
      streaming,
    ]);
    const h = turnHarness({ db, items });
    expect(h.ops.runningReply()).not.toBeNull();
    expect(await h.ops.endInterruptedReplies([home])).toBe(2);
    expect(h.ops.runningReply()).toBeNull();
    const turns = (await db.loadWorkspace(home)).turns;
    for (const id of [pending.id, streaming.id]) {
      expect(h.item(id)?.generation).toMatchObject({ status: "stopped", reason: "The reply was interrupted when the page closed." });
      expect(turns.find((turn) => turn.id === id)?.generation?.status).toBe("stopped");
    }
    // The clinician can send again, and the next request leaves the cut-off replies out.
    h.ops.sendMessage("Try once more");
    await settle();
    expect(h.chat.replies[0].request.messages.map((message) => message.content)).toEqual(["a", "b", expect.stringContaining("Try once more")]);
  });

  it("leaves a reply of this page alone", async () => {
    const h = turnHarness();
    h.ops.sendMessage("hello");
    expect(await h.ops.endInterruptedReplies([home])).toBe(0);
    await settle();
    expect(h.ofRole("assistant")[0].generation?.status).toBe("streaming");
  });
});

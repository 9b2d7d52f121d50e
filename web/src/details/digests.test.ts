import { describe, expect, it } from "vitest";
import { boardItem, storedTurn, textBlock, turnItem } from "../records/testSupport";
import type { ServedModel } from "../records/turn";
import { activityHistogram, compositionEntries, conversationDigest, showsActivity, summarizeEgress, summarizeStorage } from "./digests";
import { auditEvent, boardCards, boardDigestOf, chatDigest, chatWorkspace, reply } from "./testSupport";

const day = (n: number) => new Date(Date.UTC(2026, 0, 1 + n, 12)).toISOString();

describe("activityHistogram", () => {
  it.each([
    ["no stamps", [], [0]],
    ["one stamp", [day(0)], [1]],
    ["three days", [day(2), day(0), day(1)], [1, 1, 1]],
    ["unreadable stamps dropped", ["soon", day(0)], [1]],
  ])("%s", (_, stamps, counts) => {
    expect(activityHistogram(stamps)).toEqual(counts);
  });

  it("spreads 90 days over 30 buckets, the last stamp in bucket 29", () => {
    const counts = activityHistogram([day(0), day(45), day(90)]);
    expect(counts).toHaveLength(30);
    expect([counts[0], counts[15], counts[29]]).toEqual([1, 1, 1]);
  });

  it.each([
    [[0], false],
    [[1], false],
    [[0, 0], false],
    [[1, 0], true],
  ])("showsActivity(%j) is %s", (counts, shown) => {
    expect(showsActivity(counts)).toBe(shown);
  });
});

describe("conversationDigest", () => {
  it("estimates from the texts when no reply reports usage, replies as output", () => {
    const question = storedTurn("q", { workspaceId: chatWorkspace.id, blocks: [textBlock("b", "12345678")] });
    const answer = reply("a", { sequence: 2, blocks: [textBlock("c", "1234"), textBlock("d", "5678")] });
    const digest = conversationDigest({ workspace: chatWorkspace, items: [turnItem(question), turnItem(answer)], usageTurns: [question, answer], mediaPool: [], storageState: "development", auditEvents: [], draftModelId: null });
    expect(digest.spend.measuredUsd).toBeNull();
    // "1234\n5678" is nine characters: three tokens.
    expect(digest.spend.basis).toEqual({ inputTokens: 2, outputTokens: 3, estimated: true });
    expect(digest.usage).toMatchObject({ measuredTurns: 0, unmeasuredTurns: 1, costUsd: null });
  });

  it("counts a reply reporting only its cost as measured, with an estimated basis", () => {
    const answer = reply("a", { blocks: [textBlock("c", "1234")], usage: { costUsd: 0.002 } });
    const digest = conversationDigest({ workspace: chatWorkspace, items: [turnItem(answer)], usageTurns: [answer], mediaPool: [], storageState: "development", auditEvents: [], draftModelId: null });
    expect(digest.usage).toMatchObject({ measuredTurns: 1, unmeasuredTurns: 0, costUsd: 0.002 });
    expect(digest.spend).toMatchObject({ measuredUsd: 0.002, basis: { inputTokens: 0, outputTokens: 1, estimated: true } });
  });

  it("takes reported tokens as the basis and the latest reply's served model", () => {
    const digest = chatDigest();
    expect(digest.spend.basis).toEqual({ inputTokens: 1000, outputTokens: 500, estimated: false });
    expect(digest.spend.perModel[0]).toMatchObject({ id: "seek_eu_lite" });
    expect(digest.model.served?.modelId).toBe("gemini_eu");
    expect(digest.turns).toMatchObject({ total: 2, firstAt: "2026-03-01T09:00:00.000Z", lastAt: "2026-03-02T09:00:00.000Z", activity: [1, 1] });
    expect(digest.turns.byRole).toEqual({ patient: 1, clinician: 0, assistant: 1, system: 0 });
  });

  it("leaves drafts, idle items and templates out of the turns; a role-less item is the patient's when assigned to O", () => {
    const items = [
      boardItem("draft", { workspaceId: chatWorkspace.id, lifecycle: "draft" }),
      boardItem("idle", { workspaceId: chatWorkspace.id, isIdle: true }),
      boardItem("tpl", { workspaceId: chatWorkspace.id, isTemplate: true }),
      boardItem("picture", { workspaceId: chatWorkspace.id, type: "image" }),
      boardItem("o", { workspaceId: chatWorkspace.id, assignedTo: "O" }),
      boardItem("other", { workspaceId: chatWorkspace.id }),
    ];
    const digest = conversationDigest({ workspace: chatWorkspace, items, usageTurns: [], mediaPool: [], storageState: "memory", auditEvents: [], draftModelId: "claude_eu" });
    expect(digest.turns.byRole).toEqual({ patient: 1, clinician: 0, assistant: 1, system: 0 });
    expect(digest.model.requestedId).toBe("claude_eu");
  });

  it("asks the latest assistant item for the requested model when the composer names none", () => {
    const items = [1, 3, 2].map((sequence) => boardItem(`a${sequence}`, { workspaceId: chatWorkspace.id, authorRole: "assistant", sequence, requestedModelId: `m${sequence}` }));
    expect(conversationDigest({ workspace: chatWorkspace, items, usageTurns: [], mediaPool: [], storageState: "development", auditEvents: [], draftModelId: null }).model.requestedId).toBe("m3");
  });
});

describe("summaries", () => {
  const served = (provider: string, model: string, credentialSource: string): { servedModel: ServedModel } => ({
    servedModel: { modelId: "x", servedModel: model, provider, requestId: "r", credentialSource, receivedAt: "" },
  });

  it("lists egress routes by count, ties in order of first appearance, a missing source its own route", () => {
    const egress = summarizeEgress([served("vertex", "g", "server-env"), served("qwen", "d", ""), served("qwen", "d", ""), {}, served("vertex", "g", "caller-supplied")]);
    expect(egress.calls).toBe(4);
    expect(egress.routes.map((route) => [route.provider, route.credentialSource, route.count])).toEqual([
      ["qwen", undefined, 2],
      ["vertex", "server-env", 1],
      ["vertex", "caller-supplied", 1],
    ]);
  });

  it("takes the first of the latest events", () => {
    const events = [auditEvent("a", { timestamp: "2026-03-01", action: "x" }), auditEvent("b", { timestamp: "2026-03-03", action: "y" }), auditEvent("c", { timestamp: "2026-03-03", action: "z" })];
    expect(summarizeStorage("development", events)).toEqual({ state: "development", auditEvents: 3, lastEventAt: "2026-03-03", lastAction: "y" });
    expect(summarizeStorage("memory", [])).toEqual({ state: "memory", auditEvents: 0, lastEventAt: null, lastAction: null });
  });
});

describe("boardDigest", () => {
  it("counts feelings as texts and leaves deleted cards out of every count", () => {
    const digest = boardDigestOf([
      ...boardCards(2, (index) => ({ feeling: 2, tags: index === 0 ? ["sleep", "mood"] : ["sleep"], status: "tracking" })),
      boardItem("gone", { workspaceId: "board-1", deletedAt: "2026-03-02", feeling: 3, tags: ["win"], status: "resolved", attachment: { id: "m", url: "/m.png", type: "image", name: "m", detail: "", origin: "local", kind: "photo" } }),
    ]);
    expect(digest.cards.total).toBe(2);
    expect([...digest.cards.byFeeling]).toEqual([["2", 2]]);
    expect([...digest.cards.byTag]).toEqual([["sleep", 2], ["mood", 1]]);
    expect([...digest.cards.byStatus]).toEqual([["tracking", 2]]);
    expect(digest.media.count).toBe(0);
  });

  it.each([
    ["status", [["noted", 2], ["resolved", 1]]],
    ["type", [["text", 2], ["image", 1]]],
    ["date", [["noted", 2], ["resolved", 1]]],
  ])("composes a %s grouping largest first", (groupingMode, entries) => {
    const items = boardCards(3, (index) => ({ status: index === 1 ? "resolved" : "noted", type: index === 2 ? "image" : "text" }));
    const digest = boardDigestOf(items, { id: "board-1", kind: "board", library: { groupingMode: groupingMode as "status", labelOverrides: {}, viewerMode: "dr" } });
    expect(compositionEntries(digest)).toEqual(entries);
    expect(digest.viewerMode).toBe("dr");
  });

  it("names the default board", () => {
    expect(boardDigestOf([], { id: "ws-default", kind: "board" })).toMatchObject({ isDefaultBoard: true, grouping: "status", viewerMode: "orrin", activity: [0] });
  });
});

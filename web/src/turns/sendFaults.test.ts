import { describe, expect, it } from "vitest";
import type { BoardItem } from "../records/boardItem";
import type { GenerationStatus } from "../records/turn";
import { foldSendFaults, isEmptyReplyShell, suppressOlderFaults } from "./sendFaults";
import { projectTurnItem, type ConversationViewItem } from "./turnProjection";

const scan = { id: "m1", type: "image" as const, url: "blob:m1", name: "scan.png", detail: "PNG", origin: "local" as const, kind: "image" };

function turnItem(id: string, sequence: number, fields: Partial<BoardItem>): BoardItem {
  return { id, turnId: id, type: "text", workspaceId: "chat-a", sequence, ...fields };
}

function userTurn(id: string, sequence: number): BoardItem {
  return turnItem(id, sequence, {
    authorRole: "patient",
    content: "Rash?",
    blocks: [
      { id: `${id}-b1`, type: "media", media: scan },
      { id: `${id}-t1`, type: "text", text: "Rash?" },
    ],
  });
}

function reply(id: string, parent: string, sequence: number, status: GenerationStatus, fields: Partial<BoardItem> = {}): BoardItem {
  return turnItem(id, sequence, {
    authorRole: "assistant",
    parentTurnId: parent,
    content: "",
    description: "",
    blocks: [],
    generation: { status, startedAt: "2026-03-01T10:00:00.000Z", reason: "The service could not be reached." },
    ...fields,
  });
}

const viewsOf = (sources: BoardItem[]) => sources.flatMap(projectTurnItem);

const faultOf = (view: ConversationViewItem) => view.conversationSendFault;

describe("foldSendFaults", () => {
  it("moves a reply that failed without text onto every card of its landed message", () => {
    const sources = [userTurn("u1", 1), reply("a1", "u1", 2, "failed")];
    const folded = foldSendFaults(sources, viewsOf(sources), null);
    const fault = { status: "failed", reason: "The service could not be reached.", retryTurnId: "a1" };
    expect(folded.map((view) => [view.id, faultOf(view)])).toEqual([
      ["u1::media::u1-b1", fault],
      ["u1", fault],
    ]);
  });

  it("folds the marker of a reply that never reached the model with its fault", () => {
    const generation = { status: "refused" as const, startedAt: "t0", reason: "Add your Eden AI key.", faultCode: "key-needed" as const };
    const sources = [userTurn("u1", 1), reply("a1", "u1", 2, "refused", { generation })];
    const folded = foldSendFaults(sources, viewsOf(sources), null);
    expect(folded.find((view) => view.id === "u1")?.conversationSendFault).toEqual({
      status: "refused",
      reason: "Add your Eden AI key.",
      faultCode: "key-needed",
      retryTurnId: "a1",
    });
  });

  it("keeps the reply in place, silent, while its message still flies", () => {
    const sources = [userTurn("u1", 1), reply("a1", "u1", 2, "refused")];
    const folded = foldSendFaults(sources, viewsOf(sources), "u1");
    expect(folded.map((view) => [view.id, view.conversationShellSilent, faultOf(view)])).toEqual([
      ["u1::media::u1-b1", undefined, undefined],
      ["u1", undefined, undefined],
      ["a1", true, undefined],
    ]);
  });

  it("folds while another message flies", () => {
    const sources = [userTurn("u1", 1), reply("a1", "u1", 2, "stopped"), userTurn("u2", 3)];
    const folded = foldSendFaults(sources, viewsOf(sources), "u2");
    expect(folded.map((view) => view.id)).toEqual(["u1::media::u1-b1", "u1", "u2::media::u2-b1", "u2"]);
    expect(folded.find((view) => view.id === "u1")?.conversationSendFault?.status).toBe("stopped");
  });

  it("lets the later failed reply of one message give the fault", () => {
    const sources = [userTurn("u1", 1), reply("a1", "u1", 2, "failed"), reply("a2", "u1", 3, "refused")];
    const folded = foldSendFaults(sources, viewsOf(sources), null);
    expect(folded.map((view) => [view.id, faultOf(view)?.retryTurnId])).toEqual([
      ["u1::media::u1-b1", "a2"],
      ["u1", "a2"],
    ]);
  });

  it.each<[string, BoardItem, BoardItem, [string, string | undefined, boolean | undefined][]]>([
    [
      "an empty failed reply goes while the next one is pending",
      reply("a1", "u1", 2, "failed"),
      reply("a2", "u1", 3, "pending"),
      [["u1::media::u1-b1", undefined, undefined], ["u1", undefined, undefined], ["a2", undefined, undefined]],
    ],
    [
      "an empty refused reply goes once the next one has answered",
      reply("a1", "u1", 2, "refused"),
      reply("a2", "u1", 3, "complete", { content: "Calamine", blocks: [{ id: "a2-t", type: "text", text: "Calamine" }] }),
      [["u1::media::u1-b1", undefined, undefined], ["u1", undefined, undefined], ["a2", undefined, undefined]],
    ],
    [
      "a failed reply with text stays, without its notice",
      reply("a1", "u1", 2, "failed", { content: "Partial", blocks: [{ id: "a1-t", type: "text", text: "Partial" }] }),
      reply("a2", "u1", 3, "streaming"),
      [["u1::media::u1-b1", undefined, undefined], ["u1", undefined, undefined], ["a1", undefined, true], ["a2", undefined, undefined]],
    ],
  ])("speaks for a message asked again through its newest reply: %s", (_name, earlier, newest, expected) => {
    const sources = [userTurn("u1", 1), earlier, newest];
    const folded = foldSendFaults(sources, viewsOf(sources), null);
    expect(folded.map((view) => [view.id, faultOf(view)?.retryTurnId, view.conversationFaultSuppressed])).toEqual(expected);
  });

  it.each<[string, BoardItem]>([
    ["a reply with text", reply("a1", "u1", 2, "failed", { content: "Partial answer" })],
    ["a reply with a description", reply("a1", "u1", 2, "failed", { description: "Partial" })],
    ["a complete reply", reply("a1", "u1", 2, "complete")],
    ["a reply still streaming", reply("a1", "u1", 2, "streaming")],
    ["a reply with a tool run", reply("a1", "u1", 2, "failed", { toolRun: { id: "run-1" } })],
    [
      "a reply with evidence",
      reply("a1", "u1", 2, "failed", {
        blocks: [{ id: "q", type: "evidence", evidenceSourceId: "src", locatorId: "loc" }],
      }),
    ],
    ["a reply that is its own parent", reply("a1", "a1", 2, "failed")],
    ["a reply without a parent", reply("a1", "u1", 2, "failed", { parentTurnId: null })],
  ])("leaves %s where it is", (_name, failed) => {
    const sources = [userTurn("u1", 1), failed];
    const views = viewsOf(sources);
    expect(foldSendFaults(sources, views, null)).toBe(views);
  });
});

describe("suppressOlderFaults", () => {
  const failed = (id: string, fields: Partial<BoardItem>): ConversationViewItem =>
    reply(id, "u0", Number.NaN, "failed", { content: "Partial", ...fields });

  it.each<[string, ConversationViewItem[], string[]]>([
    ["two failed replies: the newer keeps its notice", [failed("a2", { sequence: 2 }), failed("a4", { sequence: 4 })], ["a2"]],
    ["the later of equal sequences wins", [failed("a", { sequence: 3 }), failed("b", { sequence: 3 })], ["a"]],
    [
      "a sequence outranks a time",
      [failed("timed", { createdAt: "2026-03-09T10:00:00Z" }), failed("sequenced", { sequence: 1 })],
      ["timed"],
    ],
    [
      "a time never outranks a sequence",
      [failed("sequenced", { sequence: 1 }), failed("timed", { createdAt: "2026-03-09T10:00:00Z" })],
      ["timed"],
    ],
    [
      "without sequences the later time wins, unreadable as the oldest",
      [failed("late", { createdAt: "2026-03-09T10:00:00Z" }), failed("unread", { createdAt: "soon" })],
      ["unread"],
    ],
    [
      "each conversation keeps its own newest",
      [failed("a1", { sequence: 1 }), failed("b1", { sequence: 1, workspaceId: "chat-b" }), failed("a2", { sequence: 2 })],
      ["a1"],
    ],
    [
      "a folded fault counts as a fault",
      [
        failed("a1", { sequence: 1 }),
        {
          ...userTurn("u2", 2),
          conversationSendFault: { status: "failed", retryTurnId: "a3" },
        },
      ],
      ["a1"],
    ],
  ])("%s", (_name, views, suppressed) => {
    const result = suppressOlderFaults(views);
    expect(result.filter((view) => view.conversationFaultSuppressed).map((view) => view.id)).toEqual(suppressed);
  });

  it("returns the list itself when nothing failed", () => {
    const views = viewsOf([userTurn("u1", 1), reply("a1", "u1", 2, "complete")]);
    expect(suppressOlderFaults(views)).toBe(views);
  });
});

describe("isEmptyReplyShell", () => {
  const pending = reply("a1", "u1", 2, "pending");
  it.each<[string, BoardItem, boolean]>([
    ["a pending reply with nothing yet", pending, true],
    ["a failed reply with only a tombstone", reply("a1", "u1", 2, "failed", {
      blocks: [
        {
          id: "x",
          type: "tombstone",
          deletionId: "d",
          nativeItemId: "a1-old",
          originalBlocks: [],
          originalLabel: "Old",
          deletedAt: "",
          deletedBy: "",
          recoverable: true,
        },
      ],
    }), true],
    ["a complete reply", reply("a1", "u1", 2, "complete"), false],
    ["a reply with streamed text", { ...pending, content: "Hel" }, false],
    ["a reply with a tool run", { ...pending, toolRun: { id: "run-1" } }, false],
    ["a reply with a medium", { ...pending, blocks: [{ id: "b", type: "media", media: scan }] }, false],
    ["an item without a reply state", { ...pending, generation: undefined }, false],
    ["an item that is not text", { ...pending, type: "image" }, false],
  ])("%s: %s", (_name, item, expected) => {
    expect(isEmptyReplyShell(item)).toBe(expected);
  });
});

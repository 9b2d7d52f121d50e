import { describe, expect, it } from "vitest";
import { boardItem } from "../records/testSupport";
import type { BoardItem } from "../records/boardItem";
import type { MediaReference } from "../records/mediaReference";
import type { Workspace } from "../records/workspace";
import { seedWidgetItems } from "./seedContent";
import { addLibraryPseudoItems, boardEntryKind, collectWorkspaceMedia, itemsOnBoard, resolveBoardEntry } from "./boardEntries";
import { manageCopyText, manageEntryLabel, manageSections } from "./manageEntries";

const boardIds = new Set(["ws-default", "board-a", "board-b"]);
const ids = (items: readonly BoardItem[]) => items.map((item) => item.id);
const picture: MediaReference = { id: "m1", type: "image", url: "blob:pic", name: "scan.png", detail: "", origin: "local", kind: "image" };

/** What the default board shows: its own and loose cards, then the library's pseudo items. */
const defaultBoard = (items: BoardItem[], media = collectWorkspaceMedia([], items)) =>
  addLibraryPseudoItems(itemsOnBoard(items, "ws-default", boardIds, "ws-default"), [], media, "ws-default");

describe("what a board shows", () => {
  const items = [
    boardItem("space-card", { workspaceId: "ws-zirurizi", type: "video" }),
    boardItem("trash-card", { workspaceId: "ws-deleted", deletedAt: "2026-01-01T00:00:00.000Z", previousWorkspaceId: "ws-zirurizi" }),
    boardItem("turn", { workspaceId: "ws-prattlewick", turnId: "t1" }),
    boardItem("ticket", { workspaceId: "ws-support", source: "support-link" }),
    boardItem("other-board-card", { workspaceId: "board-a" }),
    boardItem("own-card", { workspaceId: "ws-default" }),
    boardItem("own-widget", { workspaceId: "ws-default", type: "widget", widgetKind: "mood" }),
    boardItem("space-widget", { workspaceId: "ws-zirurizi", type: "widget", widgetKind: "quote" }),
    boardItem("moved-widget", { workspaceId: "board-b", type: "widget", widgetKind: "steps" }),
  ];

  it.each([
    { board: "ws-default", shown: ["space-card", "ticket", "own-card", "own-widget"] },
    { board: "board-a", shown: ["other-board-card"] },
    { board: "board-b", shown: ["moved-widget"] },
  ])("$board shows $shown", ({ board, shown }) => {
    const list = itemsOnBoard(items, board, boardIds, "ws-default");
    expect(ids(board === "ws-default" ? addLibraryPseudoItems(list, [], [], board) : list)).toEqual(shown);
  });

  it("shows the fourteen seed widgets on the default board at first start", () => {
    expect(ids(defaultBoard([...seedWidgetItems]))).toEqual(ids(seedWidgetItems));
    expect(seedWidgetItems).toHaveLength(14);
  });
});

describe("pseudo items of the default board", () => {
  const workspaces: Workspace[] = [
    { id: "chat-a", name: "Ward round", kind: "conversation" },
    { id: "chat-b", name: "Sleep review", kind: "conversation" },
  ];
  const items = [
    boardItem("turn-a", { workspaceId: "chat-a", turnId: "a", attachment: picture }),
    boardItem("turn-b", { workspaceId: "chat-b", turnId: "b", blocks: [{ id: "b1", type: "media", media: picture }] }),
    boardItem("idle", { workspaceId: "chat-b", isIdle: true, attachment: { ...picture, id: "m2" } }),
  ];
  const media = collectWorkspaceMedia(workspaces, items);

  it("gives one picture attached in two conversations two entries, each under its conversation", () => {
    const shown = defaultBoard(items, media);
    expect(shown.map(({ id, content, status, workspaceId }) => ({ id, content, status, workspaceId }))).toEqual([
      { id: "library-media:chat-a:m1", content: "Ward round", status: "noted", workspaceId: "ws-default" },
      { id: "library-media:chat-b:m1", content: "Sleep review", status: "noted", workspaceId: "ws-default" },
    ]);
    expect(shown.every((entry) => entry.attachment === picture)).toBe(true);
  });

  it("makes a document pseudo item from a library resource", () => {
    const resource = { id: "r1", type: "file" as const, url: "/docs/sleep.pdf", previewUrl: "/docs/sleep.png", intrinsicWidth: 600, intrinsicHeight: 800, name: "Sleep hygiene", detail: "Two pages", kind: "document", format: "pdf" };
    const [entry] = addLibraryPseudoItems([], [resource], [], "ws-default");
    expect(entry).toMatchObject({ id: "library-doc:r1", type: "file", name: "Sleep hygiene", content: "Two pages", status: "tracking" });
    expect(entry.attachment).toMatchObject({ id: "r1", resourceId: "r1", origin: "library", url: "/docs/sleep.pdf", format: "pdf" });
  });

  it.each([
    { id: "library-doc:r1", kind: "document", resolved: { kind: "document", resourceId: "r1" } },
    { id: "library-media:chat-b:m1", kind: "media", resolved: { kind: "media", workspaceId: "chat-b" } },
    { id: "library-media:chat-gone:m9", kind: "media", resolved: { kind: "card", id: "library-media:chat-gone:m9" } },
    { id: "note-1", kind: "card", resolved: { kind: "card", id: "note-1" } },
  ])("resolves $id", ({ id, kind, resolved }) => {
    expect(boardEntryKind(id)).toBe(kind);
    expect(resolveBoardEntry(id, media)).toEqual(resolved);
  });
});

describe("manage panel entries", () => {
  it.each([
    { entry: { name: "", content: "x".repeat(100) }, label: `${"x".repeat(78)}…` },
    { entry: { name: "  ", title: " Sleep plan \n second line" }, label: "Sleep plan" },
    { entry: { content: "   " }, label: "untitled" },
    { entry: {}, label: "untitled" },
  ])("labels $entry as $label", ({ entry, label }) => {
    expect(manageEntryLabel(entry)).toBe(label);
  });

  it.each([
    { entry: { name: "scan", attachment: picture }, text: "blob:pic" },
    { entry: { title: " Plan ", content: " walk daily " }, text: "Plan\nwalk daily" },
    { entry: { name: "", content: "" }, text: "" },
  ])("copies $text", ({ entry, text }) => {
    expect(manageCopyText(entry)).toBe(text);
  });

  it("orders sections by size, ties by first appearance, entries in list order", () => {
    const entries = [
      boardItem("n1"),
      boardItem("w1", { type: "widget" }),
      boardItem("library-media:chat-a:m1", { type: "image" }),
      boardItem("w2", { type: "widget" }),
      boardItem("v1", { type: "video" }),
      boardItem("n2"),
      boardItem("l1", { type: "link" }),
      boardItem("w3", { type: "widget" }),
    ];
    expect(manageSections(entries).map((section) => [section.name, ids(section.entries)])).toEqual([
      ["widgets", ["w1", "w2", "w3"]],
      ["notes", ["n1", "n2"]],
      ["links", ["v1", "l1"]],
      ["from conversations", ["library-media:chat-a:m1"]],
    ]);
  });
});

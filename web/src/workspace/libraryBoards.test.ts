import { describe, expect, it } from "vitest";
import { boardItem } from "../records/testSupport";
import type { Workspace } from "../records/workspace";
import { boardDisplayName, libraryBoardEntries, libraryBoardOf, withItemPatch, withItemsMoved, withNewBoard, withWorkspaceName } from "./libraryBoards";

const workspaces: Workspace[] = [
  { id: "ws-default", name: "Veyra One", kind: "board" },
  { id: "ws-zirurizi", name: "Video library" },
  { id: "chat-a", name: "Ward round", kind: "conversation" },
  { id: "board-a", name: "", kind: "board" },
];
const picture = { id: "m1", type: "image" as const, url: "blob:p", name: "p.png", detail: "", origin: "local" as const, kind: "image" };
const items = [
  boardItem("w1", { type: "widget", widgetKind: "mood" }),
  boardItem("v1", { workspaceId: "ws-zirurizi", type: "video" }),
  boardItem("t1", { workspaceId: "chat-a", turnId: "t1", attachment: picture }),
  boardItem("n1", { workspaceId: "board-a" }),
];

describe("library boards", () => {
  it.each([
    { board: { id: "ws-default", name: "Veyra One" }, name: "Library" },
    { board: { id: "ws-default", name: "Clinic" }, name: "Clinic" },
    { board: { id: "board-a", name: "" }, name: "Library" },
    { board: { id: "board-a", name: "Week" }, name: "Week" },
  ])("shows $board.name as $name", ({ board, name }) => {
    expect(boardDisplayName(board)).toBe(name);
  });

  it("lists each board with its shown items, the library with its conversation media", () => {
    expect(libraryBoardEntries(items, workspaces, [workspaces[2]]).map(({ id, name, count, tiles }) => ({ id, name, count, tiles: tiles.map((tile) => tile.id) }))).toEqual([
      { id: "ws-default", name: "Library", count: 3, tiles: ["w1", "v1", "library-media:chat-a:m1"] },
      { id: "board-a", name: "Library", count: 1, tiles: ["n1"] },
    ]);
  });

  it("falls back to the default board when the active id names no board", () => {
    expect(libraryBoardOf(workspaces, "board-gone")?.id).toBe("ws-default");
    expect(libraryBoardOf(workspaces, "board-a")?.id).toBe("board-a");
  });

  it("never writes a pseudo entry into the items", () => {
    const pseudo = "library-media:chat-a:m1";
    expect(withItemPatch(items, pseudo, { status: "tracking" })).toEqual(items);
    expect(withItemsMoved(items, [pseudo], "board-a")).toEqual(items);
    expect(withItemsMoved(items, ["n1"], "ws-default").at(-1)?.workspaceId).toBe("ws-default");
  });

  it("ignores an empty name and trims others", () => {
    expect(withWorkspaceName(workspaces, "ws-default", "   ")[0].name).toBe("Veyra One");
    expect(withWorkspaceName(workspaces, "ws-default", " Clinic ")[0].name).toBe("Clinic");
  });

  it("names a new board after the boards there are", () => {
    expect(withNewBoard(workspaces.slice(0, 1), 0).board.name).toBe("Board 1");
    expect(withNewBoard([...workspaces, { id: "board-b", kind: "board" }], 0).board.name).toBe("Board 3");
  });
});

import { describe, expect, it } from "vitest";
import { boardAtRest, boardRail, closingBoard, deckOpenBoardId, detailsTarget, openingBoard, settledBoard, tabSwitch, type LibraryBoardState, type TabContext } from "./libraryTab";

const open = (boardId: string, kind: "opening" | "open" | "closing" = "open"): LibraryBoardState => ({ kind, boardId });

describe("opening and closing a board", () => {
  it.each<[string, LibraryBoardState, LibraryBoardState]>([
    ["from the rail", boardRail, open("b", "opening")],
    ["while one still closes", open("a", "closing"), open("b", "opening")],
    ["not while one opens", open("a", "opening"), open("a", "opening")],
    ["not while one is open", open("a"), open("a")],
  ])("openBoard %s", (_name, state, expected) => {
    expect(openingBoard(state, "b")).toEqual(expected);
  });

  it.each<[LibraryBoardState, LibraryBoardState]>([
    [boardRail, boardRail],
    [open("a", "opening"), open("a", "closing")],
    [open("a"), open("a", "closing")],
  ])("closeBoard %j", (state, expected) => {
    expect(closingBoard(state)).toEqual(expected);
  });

  it("settles opening on open and closing on the rail", () => {
    expect(settledBoard(open("a", "opening"))).toEqual(open("a"));
    expect(settledBoard(open("a", "closing"))).toEqual(boardRail);
  });
});

describe("tabSwitch", () => {
  const context: TabContext = { navTab: "chat", column: false, deck: "closed", board: boardRail, activeBoardId: "board-a" };
  it.each<[string, Parameters<typeof tabSwitch>[0], Partial<TabContext>, ReturnType<typeof tabSwitch>]>([
    ["the column only changes the tab", "library", { column: true }, { kind: "tab", tab: "library" }],
    ["the dock opens the active board at once", "library", {}, { kind: "tab-and-board", tab: "library", board: open("board-a") }],
    ["leaving the library in the dock puts the board on the rail", "chat", { navTab: "library", board: open("board-a") }, { kind: "tab-and-board", tab: "chat", board: boardRail }],
    ["the agents tab in the dock goes through the deck", "agents", {}, { kind: "deck", tab: "agents" }],
    ["with the deck open, a library board holds the tab", "chat", { deck: "open", navTab: "library", board: open("board-a") }, { kind: "none" }],
    ["with the deck open and the library on its rail, the tab changes", "chat", { deck: "open", navTab: "library" }, { kind: "tab", tab: "chat" }],
  ])("%s", (_name, tab, fields, expected) => {
    expect(tabSwitch(tab, { ...context, ...fields })).toEqual(expected);
  });
});

describe("boardAtRest", () => {
  const rest: Parameters<typeof boardAtRest>[0] = { navTab: "library", column: false, board: boardRail, activeBoardId: "board-a", deckClosed: true, layoutChanged: false };
  it.each<[string, Partial<Parameters<typeof boardAtRest>[0]>, LibraryBoardState | null]>([
    ["the dock's closed deck shows the active board", {}, open("board-a")],
    ["the dock's open deck keeps the rail", { deckClosed: false }, null],
    ["the column keeps its rail", { column: true }, null],
    ["a change to the column puts an open board on the rail", { column: true, layoutChanged: true, board: open("board-b") }, boardRail],
    ["leaving the library puts the board on the rail", { navTab: "chat", board: open("board-b") }, boardRail],
    ["away from the library the rail stands", { navTab: "chat" }, null],
  ])("%s", (_name, fields, expected) => {
    expect(boardAtRest({ ...rest, ...fields })).toEqual(expected);
  });
});

describe("which board the deck and the details take", () => {
  it.each<[LibraryBoardState, boolean, string | null]>([
    [boardRail, true, null],
    [open("board-b", "closing"), true, "board-b"],
    [open("board-b"), false, "board-a"],
  ])("deck open id of %j (column %s)", (state, column, expected) => {
    expect(deckOpenBoardId(state, column, "board-a")).toBe(expected);
  });

  it.each<[Parameters<typeof detailsTarget>[0], LibraryBoardState, string | null]>([
    ["chat", boardRail, "ws-prattlewick"],
    ["library", boardRail, null],
    ["library", open("board-b", "closing"), null],
    ["library", open("board-b", "opening"), "board-b"],
    ["library", open("board-b"), "board-b"],
  ])("Cmd/Ctrl+I on %s with %j", (tab, state, expected) => {
    expect(detailsTarget(tab, state, "ws-prattlewick")).toBe(expected);
  });
});

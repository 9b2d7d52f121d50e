import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { boardItem } from "../records/testSupport";
import type { BoardItem } from "../records/boardItem";
import type { Workspace } from "../records/workspace";
import { systemTimers } from "../turns/ports";
import { createBoardLifecycle, type BoardLibraryPort } from "./boardLifecycle";

beforeEach(() => vi.useFakeTimers({ now: 1_000_000 }));
afterEach(() => vi.useRealTimers());

function setup(reducedMotion = false) {
  let data: { workspaces: Workspace[]; items: BoardItem[]; activeBoardId: string } = {
    workspaces: [
      { id: "ws-prattlewick", kind: "conversation" },
      { id: "ws-default", name: "Veyra One", kind: "board" },
      { id: "board-a", name: "Week", kind: "board" },
      { id: "board-b", name: "Sleep", kind: "board" },
      { id: "ws-deleted" },
    ],
    items: [boardItem("a1", { workspaceId: "board-a" }), boardItem("d1"), boardItem("a2", { workspaceId: "board-a" })],
    activeBoardId: "board-a",
  };
  const port: BoardLibraryPort = { read: () => data, write: (change) => (data = { ...data, ...change }) };
  const life = createBoardLifecycle({ port, timers: systemTimers, now: () => Date.now(), reducedMotion: () => reducedMotion });
  const ids = () => data.workspaces.map((workspace) => workspace.id);
  return { life, data: () => data, ids };
}

describe("creating a board", () => {
  it("names it after the number of boards, makes it active and lets it arrive for 380 ms", () => {
    const { life, data } = setup();
    const id = life.createBoard();
    expect(data().workspaces.at(-1)).toMatchObject({ id, name: "Board 3", kind: "board" });
    expect(data().activeBoardId).toBe(id);
    expect(life.getSnapshot().arrivingBoardId).toBe(id);
    vi.advanceTimersByTime(379);
    expect(life.getSnapshot().arrivingBoardId).toBe(id);
    vi.advanceTimersByTime(1);
    expect(life.getSnapshot().arrivingBoardId).toBeNull();
  });
});

describe("deleting a board", () => {
  it("moves the active board's items to the library at 560 ms and undoes within 8,000 ms", () => {
    const { life, data, ids } = setup();
    expect(life.deleteBoard("board-a")).toBe(true);
    expect(life.getSnapshot().dyingBoardId).toBe("board-a");
    vi.advanceTimersByTime(559);
    expect(ids()).toContain("board-a");
    vi.advanceTimersByTime(1);
    expect(ids()).toEqual(["ws-prattlewick", "ws-default", "board-b", "ws-deleted"]);
    expect(data().items.map((item) => item.workspaceId)).toEqual(["ws-default", "ws-default", "ws-default"]);
    expect(data().activeBoardId).toBe("ws-default");
    expect(life.getSnapshot()).toMatchObject({ dyingBoardId: null, undo: { boardId: "board-a", label: "Week", expiresAt: Date.now() + 8000 } });

    vi.advanceTimersByTime(7999);
    life.undo();
    expect(ids()).toEqual(["ws-prattlewick", "ws-default", "board-a", "board-b", "ws-deleted"]);
    expect(data().items.map((item) => item.workspaceId)).toEqual(["board-a", "ws-default", "board-a"]);
    expect(data().activeBoardId).toBe("board-a");
    expect(life.getSnapshot()).toMatchObject({ undo: null, arrivingBoardId: "board-a" });
  });

  it("lets the undo lapse after 8,000 ms", () => {
    const { life, ids } = setup();
    life.deleteBoard("board-b");
    vi.advanceTimersByTime(560 + 8000);
    expect(life.getSnapshot().undo).toBeNull();
    life.undo();
    expect(ids()).not.toContain("board-b");
  });

  it("refuses the default board and a second deletion while the first board leaves", () => {
    const { life, ids } = setup();
    expect(life.deleteBoard("ws-default")).toBe(false);
    expect(life.deleteBoard("board-a")).toBe(true);
    vi.advanceTimersByTime(300);
    expect(life.deleteBoard("board-b")).toBe(false);
    vi.advanceTimersByTime(260);
    expect(ids()).toEqual(["ws-prattlewick", "ws-default", "board-b", "ws-deleted"]);
    expect(life.deleteBoard("board-b")).toBe(true);
  });

  it("goes at once under reduced motion", () => {
    const { life, ids } = setup(true);
    life.deleteBoard("board-b");
    vi.advanceTimersByTime(0);
    expect(ids()).not.toContain("board-b");
  });

  it("only moves the items back when the board came back by other means", () => {
    const { life, data } = setup();
    life.deleteBoard("board-a");
    vi.advanceTimersByTime(560);
    data().workspaces.push({ id: "board-a", name: "Week", kind: "board" });
    life.undo();
    expect(data().workspaces.filter((workspace) => workspace.id === "board-a")).toHaveLength(1);
    expect(data().items[0].workspaceId).toBe("board-a");
  });
});

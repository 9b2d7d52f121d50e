// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { BoardItem } from "../records/boardItem";
import type { MediaReference } from "../records/mediaReference";
import { boardItem, storedTurn, textBlock, turnItem } from "../records/testSupport";
import type { Turn } from "../records/turn";
import type { Workspace } from "../records/workspace";
import type { AuditEvent } from "../store/localStore";
import { MemoryStore } from "../store/memoryStore";
import { ConversationChartSurface, type ConversationChartSurfaceProps } from "./ConversationChartSurface";
import { boardWorkspace, chatWorkspace, reply } from "./testSupport";

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

const picture = (id: string): MediaReference => ({ id, url: `/${id}.png`, type: "image", name: id, detail: "", origin: "local", kind: "photo" });
const question = storedTurn("q", { workspaceId: chatWorkspace.id, blocks: [textBlock("b", "How did the week go?"), { id: "m", type: "media", media: picture("p1") }] });
const answer = reply("a", { sequence: 2, usage: { inputTokens: 1200, outputTokens: 300, costUsd: 0.004 }, blocks: [textBlock("c", "Steadier.")] });

function surfaceProps(fields: Partial<ConversationChartSurfaceProps> = {}): ConversationChartSurfaceProps {
  return {
    rect: { x: 0, y: 0, width: 900, height: 800 },
    workspace: chatWorkspace,
    items: [turnItem(question), turnItem(answer)],
    draftModelId: null,
    readUsageTurns: () => Promise.resolve([question, answer]),
    listAuditEvents: () => Promise.resolve([]),
    mediaStore: new MemoryStore(),
    storageState: "development",
    onClose: vi.fn(),
    actions: {},
    ...fields,
  };
}

// Motion runs on the page's own frames: a loaded machine may take its time over the entries.
const patient = { timeout: 15_000 };

/** Lets the answers arrive and the sections draw. */
async function loaded() {
  await waitFor(() => {
    if (document.querySelector('[role="status"]') || !document.querySelector("[data-detail-tile]")) throw new Error("loading");
  }, patient);
}

/** Also lets every tile finish its entry. */
async function entered() {
  await loaded();
  await waitFor(() => {
    if ([...document.querySelectorAll<HTMLElement>("[data-detail-tile]")].some((tile) => tile.style.opacity !== "1")) throw new Error("entering");
  }, patient);
}

const morphState = () => document.querySelector("[data-detail-media-morph]")?.getAttribute("data-detail-media-morph");

const tileKinds = () => [...document.querySelectorAll("[data-detail-tile]")].map((tile) => tile.getAttribute("data-detail-tile"));

afterEach(() => {
  cleanup();
});

describe("details surface", { timeout: 30_000 }, () => {
  it("shows only the alert when the usage read fails", async () => {
    const usage = deferred<Turn[]>();
    render(<ConversationChartSurface {...surfaceProps({ readUsageTurns: () => usage.promise })} />);
    expect(screen.getByRole("status").textContent).toBe("Loading recorded conversation facts…");
    await act(async () => usage.reject(new Error("closed")));
    expect(screen.getByRole("alert").textContent).toContain("Some details could not be read");
    expect(screen.queryByRole("status")).toBeNull();
    expect(tileKinds()).toEqual([]);
  });

  it("drops an answer that arrives after the workspace changed", async () => {
    const first = deferred<AuditEvent[]>();
    const other: Workspace = { id: "chat-2", name: "Other", kind: "conversation" };
    const readAudit = vi.fn((id: string) => (id === chatWorkspace.id ? first.promise : Promise.resolve([])));
    const { rerender } = render(<ConversationChartSurface {...surfaceProps({ listAuditEvents: readAudit })} />);
    rerender(<ConversationChartSurface {...surfaceProps({ listAuditEvents: readAudit, workspace: other, items: [] })} />);
    await loaded();
    expect(screen.getByRole("group", { name: "Records" }).textContent).toContain("nothing recorded yet");
    await act(async () => first.resolve([{ id: "e", workspaceId: chatWorkspace.id, actorId: "me", action: "nickname-set", targetId: "x", timestamp: "2026-03-01T10:00:00.000Z" }]));
    expect(screen.getByRole("group", { name: "Records" }).textContent).toContain("nothing recorded yet");
  });

  it("never shows spend, model, usage or egress for a board, and no composition or tags for a conversation", async () => {
    const cards: BoardItem[] = [boardItem("n", { workspaceId: boardWorkspace.id, tags: ["sleep"], status: "noted" })];
    render(<ConversationChartSurface {...surfaceProps({ workspace: boardWorkspace, items: cards, draftModelId: null })} />);
    await loaded();
    expect(screen.getByRole("dialog", { name: "Board details Week plan" })).toBeTruthy();
    expect(tileKinds()).toEqual(["vitals", "composition", "tags", "store", "records", "folder", "actions"]);
    cleanup();
    render(<ConversationChartSurface {...surfaceProps()} />);
    await loaded();
    expect(tileKinds()).toEqual(["vitals", "spend", "model", "usage", "media", "store", "records", "egress", "folder", "actions"]);
    expect(screen.getByRole("group", { name: "Reported usage cost and model estimates" }).textContent).toContain("$0.004provider reported · measured on 1 of 1 reply");
    await waitFor(() => expect(screen.getByRole("group", { name: "Folder" }).textContent).toContain("this browser can’t choose a folder"), patient);
  });

  it.each([
    [780, "2"],
    [784, "4"],
  ])("lays a %i px surface on %s columns", async (width, columns) => {
    render(<ConversationChartSurface {...surfaceProps({ rect: { x: 0, y: 0, width, height: 800 } })} />);
    await loaded();
    const store = document.querySelector<HTMLElement>('[data-detail-tile="store"]')!;
    const records = document.querySelector<HTMLElement>('[data-detail-tile="records"]')!;
    // Two columns stack store over records; four put them side by side.
    expect(records.style.top === store.style.top ? "4" : "2").toBe(columns);
  });

  it("collapses the open grid on Escape, and closes during the collapse", async () => {
    const onClose = vi.fn();
    render(<ConversationChartSurface {...surfaceProps({ onClose })} />);
    await entered();
    fireEvent.click(screen.getByRole("button", { name: "Media" }));
    expect(morphState()).toBe("expanding");
    await waitFor(() => expect(morphState()).toBe("expanded"), patient);
    expect(within(document.querySelector<HTMLElement>("[data-detail-media-morph]")!).getAllByRole("listitem")).toHaveLength(1);
    expect(document.activeElement?.textContent).toBe("Back");
    fireEvent.keyDown(window, { key: "Escape" });
    expect(morphState()).toBe("collapsing");
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    await waitFor(() => expect(morphState()).toBeUndefined(), patient);
  });

  it("ignores a media press before the tile has entered", async () => {
    render(<ConversationChartSurface {...surfaceProps()} />);
    const media = await screen.findByRole("button", { name: "Media" }, patient);
    fireEvent.click(media);
    await entered();
    expect(morphState()).toBeUndefined();
    fireEvent.click(media);
    expect(morphState()).toBe("expanding");
  });

  it("closes at rest on Escape and with Done, and gives the focus back", async () => {
    const opener = document.createElement("button");
    document.body.append(opener);
    opener.focus();
    const onClose = vi.fn();
    const { unmount } = render(<ConversationChartSurface {...surfaceProps({ onClose })} />);
    expect(document.activeElement?.getAttribute("role")).toBe("dialog");
    await loaded();
    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    expect(onClose).toHaveBeenCalledTimes(2);
    unmount();
    expect(document.activeElement).toBe(opener);
    opener.remove();
  });
});

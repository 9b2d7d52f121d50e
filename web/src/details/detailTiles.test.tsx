// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { MediaReference } from "../records/mediaReference";
import { ActionsTile } from "./ActionsTile";
import type { ConversationChartActions } from "./chartActions";
import { MediaTile } from "./ContentTiles";
import { DetailTileFrame } from "./DetailTileFrame";
import type { DetailDigest } from "./digests";
import { StoreTile } from "./PlaceTiles";
import { boardDigestOf, chatDigest, chatWorkspace } from "./testSupport";

const picture = (id: string): MediaReference => ({ id, url: `/${id}.png`, type: "image", name: id, detail: "", origin: "local", kind: "photo" });
const tileProps = (digest: DetailDigest, actions: ConversationChartActions = {}) => ({ digest, entered: true, reduceMotion: true, actions });

afterEach(cleanup);

describe("tiles", () => {
  it("marks the incognito conversation and shows its id alone in memory", () => {
    const digest = chatDigest({ workspace: { ...chatWorkspace, id: "chat-incognito", ephemeral: true }, storageState: "memory" });
    const { container } = render(<StoreTile {...tileProps(digest)} />);
    expect(screen.getByText("Incognito")).toBeTruthy();
    expect(screen.getByText("memory only — nothing persists")).toBeTruthy();
    expect(container.querySelector("[data-detail-store-footer]")?.textContent).toBe("chat-incognito");
  });

  it("fans the first 4 of 6 media and counts all 6", () => {
    const pool = ["a", "b", "c", "d", "e", "f"].map(picture);
    const { container } = render(<MediaTile {...tileProps(chatDigest({ mediaPool: pool }))} />);
    expect(container.querySelectorAll("[data-detail-fan-item]")).toHaveLength(4);
    expect(container.querySelector("[data-detail-media-count]")?.textContent).toBe("6");
  });

  it("offers only the actions it was given", () => {
    render(<ActionsTile {...tileProps(chatDigest(), { onExport: vi.fn() })} />);
    expect(screen.getAllByRole("button").map((button) => button.textContent)).toEqual(["EXPORT"]);
    cleanup();
    render(<ActionsTile {...tileProps(boardDigestOf([]), { onGroupingChange: vi.fn(), onViewerChange: vi.fn(), onRename: vi.fn(), onDelete: vi.fn() })} />);
    expect(screen.getAllByRole("button").map((button) => button.textContent)).toEqual(["GROUP · STATUS", "VIEWER · ORRIN", "RENAME", "DELETE"]);
  });

  it("sets the next grouping and deletes only on the second press", () => {
    const actions = { onGroupingChange: vi.fn(), onDelete: vi.fn() };
    render(<ActionsTile {...tileProps(boardDigestOf([]), actions)} />);
    fireEvent.click(screen.getByRole("button", { name: "GROUP · STATUS" }));
    expect(actions.onGroupingChange).toHaveBeenCalledWith("type");
    fireEvent.click(screen.getByRole("button", { name: "DELETE" }));
    expect(actions.onDelete).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "CONFIRM DELETE" }));
    expect(actions.onDelete).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["Enter on blanks", "   ", "Enter", []],
    ["Enter on the same name", "Follow-up", "Enter", []],
    ["Escape", "Other", "Escape", []],
    ["Enter", "  Second visit ", "Enter", [["Second visit"]]],
  ])("renames on %s as the tile asks", (_, text, key, calls) => {
    const onRename = vi.fn();
    render(<ActionsTile {...tileProps(chatDigest(), { onRename })} />);
    fireEvent.click(screen.getByRole("button", { name: "RENAME" }));
    const field = screen.getByRole("textbox", { name: "Name" });
    fireEvent.change(field, { target: { value: text } });
    fireEvent.keyDown(field, { key });
    expect(onRename.mock.calls).toEqual(calls);
    expect(document.activeElement?.textContent).toBe("RENAME");
  });

  it("renames when the field loses the focus", () => {
    const onRename = vi.fn();
    render(<ActionsTile {...tileProps(chatDigest(), { onRename })} />);
    fireEvent.click(screen.getByRole("button", { name: "RENAME" }));
    const field = screen.getByRole("textbox", { name: "Name" });
    fireEvent.change(field, { target: { value: "Elsewhere" } });
    fireEvent.blur(field);
    expect(onRename).toHaveBeenCalledWith("Elsewhere");
  });
});

describe("tile face", () => {
  const rect = { kind: "media" as const, col: 0, row: 0, x: 0, y: 0, width: 100, height: 100 };

  it("is a button when interactive and a labelled group otherwise; reduced motion enters at once", () => {
    const onEnterComplete = vi.fn();
    const onPress = vi.fn();
    render(
      <DetailTileFrame rect={rect} interactive onPress={onPress} onEnterComplete={onEnterComplete} reduceMotion label="Media">
        x
      </DetailTileFrame>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Media" }));
    expect(onPress).toHaveBeenCalledWith(screen.getByRole("button", { name: "Media" }));
    expect(onEnterComplete).toHaveBeenCalledTimes(1);
    cleanup();
    render(
      <DetailTileFrame rect={rect} interactive={false} onEnterComplete={vi.fn()} reduceMotion label="Records">
        x
      </DetailTileFrame>,
    );
    expect(screen.getByRole("group", { name: "Records" })).toBeTruthy();
  });
});

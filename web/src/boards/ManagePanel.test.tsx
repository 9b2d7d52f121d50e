// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { boardItem } from "../records/testSupport";
import { ManagePanel, type ManagePanelProps } from "./ManagePanel";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const items = [
  boardItem("n1", { title: "Sleep" }),
  boardItem("n2", { title: "Walk" }),
  boardItem("library-media:chat-a:m1", { type: "image", name: "scan.png", content: "Ward round", attachment: { id: "m1", type: "image", url: "blob:scan", name: "scan.png", detail: "", origin: "local", kind: "image" } }),
];

function setup(fields: Partial<ManagePanelProps> = {}) {
  const calls = { onClose: vi.fn(), onDeleteItems: vi.fn(), onMoveItems: vi.fn(), onOpenItem: vi.fn() };
  render(<ManagePanel open items={items} boardId="ws-default" boardName="Library" boards={[{ id: "ws-default", name: "Library" }, { id: "board-a", name: "Week" }]} {...calls} {...fields} />);
  return calls;
}

describe("ManagePanel", () => {
  it("moves the selected cards to another board, then clears the selection and drops the footer", async () => {
    // The footer leaves through its exit animation, which runs on the real clock.
    vi.useRealTimers();
    const calls = setup();
    fireEvent.click(screen.getByLabelText("Select Sleep"));
    fireEvent.click(screen.getByLabelText("Select Walk"));
    expect(screen.getByText("2 selected")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Move to" }));
    fireEvent.click(screen.getByRole("button", { name: "Week" }));
    expect(calls.onMoveItems).toHaveBeenCalledWith(["n1", "n2"], "board-a");
    expect((screen.getByLabelText("Select Sleep") as HTMLInputElement).checked).toBe(false);
    await waitFor(() => expect(screen.queryByText(/selected$/)).toBeNull());
  });

  it("offers Delete but no Move to with only one board", () => {
    const calls = setup({ boards: [{ id: "ws-default", name: "Library" }] });
    fireEvent.click(screen.getByLabelText("Select Sleep"));
    expect(screen.queryByRole("button", { name: "Move to" })).toBeNull();
    const footer = screen.getByText("1 selected").parentElement as HTMLElement;
    fireEvent.click(footer.querySelector("button") as HTMLButtonElement);
    expect(calls.onDeleteItems).toHaveBeenCalledWith(["n1"]);
  });

  it("lets a conversation's picture be opened and copied but never selected or deleted", async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    const calls = setup();
    expect(screen.queryByLabelText("Select scan.png")).toBeNull();
    expect(screen.getByText("from a conversation")).toBeTruthy();
    const row = screen.getByText("scan.png").closest("li") as HTMLElement;
    expect([...row.querySelectorAll("button")].map((button) => button.textContent)).toEqual(["scan.png", "Copy"]);
    fireEvent.click(screen.getByText("scan.png"));
    expect(calls.onOpenItem).toHaveBeenCalledWith("library-media:chat-a:m1");
    await act(async () => {
      fireEvent.click(row.querySelectorAll("button")[1]);
    });
    expect(writeText).toHaveBeenCalledWith("blob:scan");
    expect(row.textContent).toContain("Copied");
    act(() => vi.advanceTimersByTime(1399));
    expect(row.textContent).toContain("Copied");
    act(() => vi.advanceTimersByTime(1));
    expect(row.textContent).not.toContain("Copied");
  });

  it("says so when the board is empty and closes on Done", () => {
    const calls = setup({ items: [] });
    expect(screen.getByText("This board is empty.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    expect(calls.onClose).toHaveBeenCalled();
  });
});

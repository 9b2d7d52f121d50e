// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ProviderKeyField, TwoStepConfirmButton } from "./metroControls";

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("TwoStepConfirmButton", () => {
  function renderButton() {
    const onConfirm = vi.fn();
    render(
      <>
        <TwoStepConfirmButton idle="Forget" armed="Forget? You will re-enter it" onConfirm={onConfirm} />
        <button type="button">elsewhere</button>
      </>,
    );
    return onConfirm;
  }

  it.each([
    ["2,900 ms apart confirm once", 2_900, 1, "Forget"],
    ["3,100 ms apart only arm again", 3_100, 0, "Forget? You will re-enter it"],
  ])("two clicks %s", (_case, gap, confirmations, labelAfter) => {
    const onConfirm = renderButton();
    fireEvent.click(screen.getByRole("button", { name: "Forget" }));
    expect(screen.getByRole("button", { name: "Forget? You will re-enter it" })).toBeTruthy();
    act(() => vi.advanceTimersByTime(gap));
    fireEvent.click(screen.getAllByRole("button")[0]);
    expect(onConfirm).toHaveBeenCalledTimes(confirmations);
    expect(screen.getAllByRole("button")[0].textContent).toBe(labelAfter);
  });

  it("disarms when the focus moves on, so the next click only arms", () => {
    const onConfirm = renderButton();
    const button = screen.getByRole("button", { name: "Forget" });
    button.focus();
    fireEvent.click(button);
    act(() => screen.getByRole("button", { name: "elsewhere" }).focus());
    expect(button.textContent).toBe("Forget");
    fireEvent.click(button);
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it("stops its timer when it unmounts", () => {
    const { unmount } = render(<TwoStepConfirmButton idle="Forget" armed="Sure?" onConfirm={() => undefined} />);
    fireEvent.click(screen.getByRole("button"));
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("ProviderKeyField", () => {
  // The owner shows only the masked form of what it was given, as the connections tab does.
  function Owner({ initial = null as string | null }) {
    const [held, setHeld] = useState<string | null>(initial);
    return (
      <>
        <ProviderKeyField
          held={held}
          label="Eden AI API key"
          onCommit={(key) => {
            commits.push(key);
            setHeld(`masked(${key.length})`);
          }}
          onForget={() => setHeld(null)}
        />
        <button type="button">elsewhere</button>
      </>
    );
  }
  let commits: string[] = [];
  beforeEach(() => {
    commits = [];
  });

  const input = () => screen.getByLabelText("Eden AI API key") as HTMLInputElement;
  const type = (text: string) => fireEvent.change(input(), { target: { value: text } });

  it("commits the trimmed key on Enter, says Saved for 1,200 ms, then shows the masked key with Replace focused", () => {
    render(<Owner />);
    fireEvent.click(screen.getByRole("button", { name: "Add key" }));
    expect(document.activeElement).toBe(input());
    expect(input().type).toBe("password");
    type("  sk-abc  ");
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(commits).toEqual(["sk-abc"]);
    expect(screen.getByRole("status").textContent).toBe("Saved");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Replace" }));
    act(() => vi.advanceTimersByTime(1_199));
    expect(screen.queryByRole("status")).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.getByText("masked(6)")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Forget" })).toBeTruthy();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Replace" }));
    expect(document.body.textContent).not.toContain("sk-abc");
  });

  it.each([
    ["a held key", "masked(9)", "Replace"],
    ["no key", null, "Add key"],
  ])("Escape keeps %s and gives the focus back", (_case, initial, focused) => {
    render(<Owner initial={initial} />);
    fireEvent.click(screen.getByRole("button", { name: focused }));
    type("sk-new");
    fireEvent.keyDown(input(), { key: "Escape" });
    expect(commits).toEqual([]);
    if (initial) expect(screen.getByText(initial)).toBeTruthy();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: focused }));
  });

  it("commits nothing for a blank key and shows what it showed before", () => {
    render(<Owner />);
    fireEvent.click(screen.getByRole("button", { name: "Add key" }));
    type("   ");
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(commits).toEqual([]);
    expect(screen.queryByRole("status")).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Add key" }));
  });

  it("commits the draft when the field loses the focus", () => {
    render(<Owner />);
    fireEvent.click(screen.getByRole("button", { name: "Add key" }));
    type(" sk-blur ");
    act(() => screen.getByRole("button", { name: "elsewhere" }).focus());
    expect(commits).toEqual(["sk-blur"]);
    expect(screen.getByRole("status").textContent).toBe("Saved");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "elsewhere" }));
  });

  it.each([
    ["a held key", false],
    ["a key just saved", true],
  ])("forgets %s after two presses of Forget and focuses Add key", (_case, justSaved) => {
    render(<Owner initial={justSaved ? null : "masked(9)"} />);
    if (justSaved) {
      fireEvent.click(screen.getByRole("button", { name: "Add key" }));
      type("sk-abc");
      fireEvent.keyDown(input(), { key: "Enter" });
      expect(screen.getByRole("status").textContent).toBe("Saved");
    }
    fireEvent.click(screen.getByRole("button", { name: "Forget" }));
    fireEvent.click(screen.getByRole("button", { name: "Forget? You will re-enter it" }));
    expect(screen.queryByRole("status")).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Add key" }));
    act(() => vi.advanceTimersByTime(1_200));
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Add key" }));
  });
});

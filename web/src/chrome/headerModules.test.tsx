// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { motionValue } from "motion/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { HeaderModuleButton } from "./HeaderModuleButton";
import { ToolsOrbit } from "./ToolsOrbit";

afterEach(cleanup);

describe("HeaderModuleButton", () => {
  it.each([
    ["at the top", 0, 1, 0],
    ["scrolled 8 px", 8, 1, 0],
    ["scrolled 9 px, where it wakes the header instead", 9, 0, 1],
  ])("pressed %s", (_name, scroll, presses, wakes) => {
    const onPress = vi.fn();
    const onActivate = vi.fn();
    render(<HeaderModuleButton shortcut={{ id: "details", label: "Details", shape: "circle", onPress }} fold={motionValue(0)} scrollY={motionValue(scroll)} onActivate={onActivate} />);
    fireEvent.click(screen.getByRole("button", { name: "Details" }));
    expect(onPress).toHaveBeenCalledTimes(presses);
    expect(onActivate).toHaveBeenCalledTimes(wakes);
  });

  it("wakes the header when focused while scrolled", () => {
    const onActivate = vi.fn();
    render(<HeaderModuleButton shortcut={{ id: "details", label: "Details", shape: "circle", onPress: vi.fn() }} fold={motionValue(1)} scrollY={motionValue(40)} onActivate={onActivate} />);
    fireEvent.focus(screen.getByRole("button", { name: "Details" }));
    expect(onActivate).toHaveBeenCalledOnce();
  });

  // The wake's scroll is seen a frame later, so the offset still reads scrolled when the click follows.
  it.each([
    ["a mouse press that focuses it wakes the header once", ["pointerDown", "focus", "click"], 1],
    ["a mouse press on it while focused wakes the header", ["pointerDown", "click"], 1],
    ["a key press after the focus woke the header wakes it again", ["focus", "click"], 2],
  ] as const)("%s", (_name, steps, wakes) => {
    const onPress = vi.fn();
    const onActivate = vi.fn();
    render(<HeaderModuleButton shortcut={{ id: "details", label: "Details", shape: "circle", onPress }} fold={motionValue(1)} scrollY={motionValue(300)} onActivate={onActivate} />);
    const button = screen.getByRole("button", { name: "Details" });
    for (const step of steps) fireEvent[step](button);
    expect(onActivate).toHaveBeenCalledTimes(wakes);
    expect(onPress).not.toHaveBeenCalled();
  });

  it("does nothing when disabled and says why in its title", () => {
    const onPress = vi.fn();
    render(<HeaderModuleButton shortcut={{ id: "split", label: "Split view", shape: "pill", text: "Split", disabled: true, onPress }} fold={motionValue(0)} scrollY={motionValue(0)} />);
    const button = screen.getByRole("button", { name: "Split view: Split" });
    fireEvent.click(button);
    expect(onPress).not.toHaveBeenCalled();
    expect(button.title).toBe("Split view is unavailable in this mode");
  });
});

describe("ToolsOrbit hover reports", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const panel = { x: 300, y: 10, width: 900, height: 700 };
  const actions = ["Find", "Export", "Media"].map((label) => ({ id: label.toLowerCase(), label, icon: label[0], onPress: vi.fn() }));

  function open(onActionHover: (label: string | null) => void, onOpenChange = vi.fn()) {
    render(
      <ToolsOrbit
        config={{ actions, onActionHover, onOpenChange, open: true }}
        anchor={{ right: panel.x + panel.width - 18, top: panel.y + 22, availableWidth: panel.width - 36, clip: panel }}
      />,
    );
    return onOpenChange;
  }

  it("moving between actions does not report none in between; leaving does after 36 ms", () => {
    const seen: Array<string | null> = [];
    open((label) => seen.push(label));
    const [find, exportAction] = screen.getAllByRole("menuitem");
    // The first action takes the focus on the next frame and reports itself.
    act(() => vi.advanceTimersByTime(20));
    expect(document.activeElement).toBe(find);
    seen.length = 0;
    fireEvent.pointerEnter(find);
    fireEvent.pointerLeave(find);
    act(() => vi.advanceTimersByTime(20));
    fireEvent.pointerEnter(exportAction);
    fireEvent.pointerLeave(exportAction);
    act(() => vi.advanceTimersByTime(35));
    expect(seen).toEqual(["Find", "Export"]);
    act(() => vi.advanceTimersByTime(1));
    expect(seen).toEqual(["Find", "Export", null]);
  });

  it("closes before it runs the action pressed", () => {
    const order: string[] = [];
    actions[1].onPress.mockImplementation(() => order.push("export"));
    const onOpenChange = open(vi.fn(), vi.fn((next: boolean) => order.push(`open ${next}`)));
    fireEvent.click(screen.getByRole("menuitem", { name: "Export" }));
    expect(order).toEqual(["open false", "export"]);
    expect(onOpenChange).toHaveBeenCalledWith(false);
  });

  it("closes on Escape and on a press outside, not on a press of the Tools pill", () => {
    const onOpenChange = open(vi.fn());
    const pill = document.createElement("button");
    pill.setAttribute("data-conversation-toolbox-trigger", "");
    document.body.append(pill);
    fireEvent.pointerDown(pill);
    expect(onOpenChange).not.toHaveBeenCalled();
    fireEvent.pointerDown(document.body);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onOpenChange.mock.calls).toEqual([[false], [false]]);
    pill.remove();
  });
});

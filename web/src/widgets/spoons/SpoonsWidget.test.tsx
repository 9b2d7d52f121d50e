// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { layOut, recordedUpdates, widgetItem } from "../testSupport";
import { SpoonsWidget } from "./SpoonsWidget";

afterEach(cleanup);

function renderSpoons(fields = {}) {
  const updates = recordedUpdates();
  const view = render(<SpoonsWidget item={widgetItem("spoons", fields)} onUpdate={updates.onUpdate} />);
  fireEvent.click(screen.getByRole("button", { name: /spoons/i }));
  const bar = screen.getByRole("slider", { name: "spoons left" });
  layOut(bar, { left: 100, top: 0, width: 200, height: 44 });
  return { ...updates, view, bar };
}

describe("SpoonsWidget", () => {
  it("shows 0/8 with eight empty spoons for 10 used of 8, and restores to 7", () => {
    const { view, patches } = renderSpoons({ spoonsTotal: 8, spoonsUsed: 10 });
    expect(view.container.textContent).toContain("0/8");
    expect(view.container.querySelector("[data-spoon-glyphs]")?.textContent).toBe("○".repeat(8));
    expect(view.container.querySelector("[data-spoons-line]")?.textContent).toBe("one left. permission to do nothing.");
    fireEvent.click(screen.getByRole("button", { name: "restore one" }));
    expect(patches).toEqual([{ spoonsUsed: 7 }]);
  });

  it("writes 0 used at the bar's right end and 8 at its left, on every move", () => {
    const { bar, patches } = renderSpoons();
    fireEvent.pointerDown(bar, { pointerId: 1, clientX: 300 });
    fireEvent.pointerMove(bar, { pointerId: 1, clientX: 100, buttons: 1 });
    fireEvent.pointerUp(bar, { pointerId: 1 });
    fireEvent.pointerMove(bar, { pointerId: 1, clientX: 300, buttons: 0 });
    expect(patches).toEqual([{ spoonsUsed: 0 }, { spoonsUsed: 8 }]);
  });

  it.each([
    ["ArrowLeft", 3],
    ["ArrowRight", 1],
    ["Home", 8],
    ["End", 0],
  ])("sets the spoons left with %s", (key, used) => {
    const { bar, patches } = renderSpoons({ spoonsUsed: 2 });
    fireEvent.keyDown(bar, { key });
    expect(patches).toEqual([{ spoonsUsed: used }]);
  });
});

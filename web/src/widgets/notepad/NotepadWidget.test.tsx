// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { layOut, recordedUpdates, widgetItem } from "../testSupport";
import { NotepadWidget } from "./NotepadWidget";

afterEach(cleanup);

const strokes = [
  { id: "s-a", color: "#0f172a", width: 2, d: "M 10.0 10.0 L 100.0 10.0" },
  { id: "s-b", color: "#0f172a", width: 2, d: "M 10.0 50.0 L 100.0 50.0" },
  { id: "s-c", color: "#0f172a", width: 2, d: "M 10.0 150.0 L 100.0 150.0" },
];

function renderNotepad(fields = {}) {
  const updates = recordedUpdates();
  const view = render(<NotepadWidget item={widgetItem("notepad", fields)} onUpdate={updates.onUpdate} />);
  const canvas = view.container.querySelector("[data-notepad-canvas]") as HTMLElement;
  layOut(canvas, { left: 0, top: 0, width: 240, height: 180 });
  return { ...updates, view, canvas };
}

describe("NotepadWidget", () => {
  it("stores a pen stroke as a path within the canvas", () => {
    const { canvas, patches } = renderNotepad();
    fireEvent.pointerDown(canvas, { pointerId: 1, clientX: 20, clientY: 20 });
    fireEvent.pointerMove(canvas, { pointerId: 1, clientX: 500, clientY: 40 });
    fireEvent.pointerUp(canvas, { pointerId: 1 });
    expect(patches).toEqual([{ notepadStrokes: [{ id: expect.stringMatching(/^s-/), color: "#0f172a", width: 2, d: "M 20.0 20.0 L 240.0 40.0" }] }]);
  });

  it("erases the strokes a pass crosses in one write, storing no white stroke", () => {
    const { canvas, patches } = renderNotepad({ notepadStrokes: strokes });
    fireEvent.mouseEnter(screen.getByRole("toolbar", { name: "notepad tools" }));
    fireEvent.click(screen.getByRole("button", { name: "erase" }));
    fireEvent.pointerDown(canvas, { pointerId: 1, clientX: 50, clientY: 0 });
    fireEvent.pointerMove(canvas, { pointerId: 1, clientX: 50, clientY: 60 });
    fireEvent.pointerUp(canvas, { pointerId: 1 });
    expect(patches).toEqual([{ notepadStrokes: [strokes[2]] }]);
  });

  it("clears both lists in one write", () => {
    const { patches } = renderNotepad({ notepadStrokes: strokes, notepadTexts: [{ id: "t-1", x: 1, y: 1, color: "#0f172a", size: 12, content: "hi" }] });
    fireEvent.click(screen.getByRole("button", { name: "expand notepad" }));
    fireEvent.click(screen.getByRole("button", { name: "clear" }));
    expect(patches).toEqual([{ notepadStrokes: [], notepadTexts: [] }]);
  });
});

// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { defaultBoardChrome, type BoardChrome } from "../records/workspace";
import { widgetItem, withoutCanvas, withResizeObserver } from "../widgets/testSupport";
import { BoardCanvas } from "./BoardCanvas";

beforeEach(() => {
  withoutCanvas();
  withResizeObserver();
});
afterEach(cleanup);

const items = [widgetItem("mood"), widgetItem("spoons", { spoonsHistory: [{ date: "2026-05-01", total: 10, used: 4 }, { date: "2026-05-02", total: 10, used: 2 }] }), widgetItem("calendar")];

/** The faces each widget card shows, as "face:hidden", by item id. */
function shownFaces(container: HTMLElement) {
  const faces: Record<string, string[]> = {};
  for (const card of container.querySelectorAll<HTMLElement>("[data-item-id]")) {
    faces[card.dataset.itemId ?? ""] = [...card.querySelectorAll<HTMLElement>("[data-widget-face]")].map((face) => `${face.dataset.widgetFace}:${face.getAttribute("aria-hidden")}`);
  }
  return faces;
}

const canvas = (chrome?: BoardChrome) => <BoardCanvas items={items} widthPx={1200} heightPx={900} interactive reduceMotion chrome={chrome} onChromeChange={() => undefined} />;

describe("BoardCanvas viewer", () => {
  it("turns the widgets to their clinician faces while the board's chrome names the clinician, and back again", () => {
    const view = render(canvas({ ...defaultBoardChrome, viewerMode: "dr" }));
    expect(shownFaces(view.container)).toEqual({ "w-mood": ["front:true", "back:false"], "w-spoons": ["front:true", "back:false"], "w-calendar": [] });
    const mood = view.container.querySelector('[data-item-id="w-mood"] [data-widget-face="back"]');
    expect(mood?.textContent).toContain("mood · 30d");
    expect(view.container.querySelector('[data-item-id="w-spoons"] [data-widget-face="back"]')?.textContent).toContain("avg 7.0/10");

    view.rerender(canvas({ ...defaultBoardChrome, viewerMode: "orrin" }));
    expect(shownFaces(view.container)).toEqual({ "w-mood": ["front:false", "back:true"], "w-spoons": ["front:false", "back:true"], "w-calendar": [] });
  });

  it("shows the patient's faces on a board that keeps its own chrome", () => {
    const view = render(<BoardCanvas items={items} widthPx={1200} heightPx={900} interactive reduceMotion />);
    expect(shownFaces(view.container)).toEqual({ "w-mood": [], "w-spoons": [], "w-calendar": [] });
  });
});

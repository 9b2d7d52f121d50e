// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { recordedUpdates, widgetItem } from "../testSupport";
import { MilestonesWidget } from "./MilestonesWidget";

const now = new Date(2026, 4, 10, 15, 30);
const onDay = (offset: number) => new Date(2026, 4, 10 + offset, 9).toISOString();

beforeEach(() => vi.useFakeTimers({ now, toFake: ["Date"] }));
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function renderMilestones(milestones: unknown[]) {
  const updates = recordedUpdates();
  render(<MilestonesWidget item={widgetItem("milestones", { milestones: milestones as never })} onUpdate={updates.onUpdate} />);
  return updates;
}
const rowTexts = () => [...document.querySelectorAll("[data-milestone]")].map((row) => row.textContent);

describe("MilestonesWidget", () => {
  it("lists today, then five days ahead, then the past one in grey with its days ago", () => {
    renderMilestones([
      { id: "a", label: "ahead", targetDate: onDay(5), color: "#818cf8" },
      { id: "b", label: "today", targetDate: onDay(0), color: "#fb7185" },
      { id: "c", label: "past", targetDate: onDay(-2), color: "#34d399" },
    ]);
    expect(rowTexts().map((text) => text?.replace(/[A-Z]{3} \d+.*$/, ""))).toEqual(["0todayTODAY", "5aheadDAYS LEFT", "2pastDAYS AGO"]);
    const past = document.querySelector("[data-milestone='past']");
    expect(past?.querySelector("[data-ring]")?.getAttribute("data-ring")).toBe("1");
    expect(past?.querySelector("span[style*='100, 116, 139'], span[style*='#64748b']")?.textContent).toBe("2");
  });

  it("draws entries without a label or readable date with defaults, writing nothing", () => {
    const { patches } = renderMilestones([{ id: "x" }, "not an object"]);
    expect(screen.getAllByRole("button", { name: "open milestone" })).toHaveLength(2);
    expect(patches).toEqual([]);
  });

  it("changes nothing when the date field is emptied, and saves a chosen day as local midnight", () => {
    const { patches } = renderMilestones([{ id: "a", label: "trip", targetDate: onDay(5), color: "#818cf8", emoji: "✈" }]);
    fireEvent.click(screen.getByRole("button", { name: "open trip" }));
    const field = screen.getByLabelText("target date");
    fireEvent.change(field, { target: { value: "" } });
    expect(patches).toEqual([]);
    fireEvent.change(field, { target: { value: "2026-06-01" } });
    expect(patches).toEqual([{ milestones: [{ id: "a", label: "trip", targetDate: new Date(2026, 5, 1).toISOString(), color: "#818cf8", emoji: "✈" }] }]);
  });

  it("saves an emptied label as milestone", () => {
    const { patches } = renderMilestones([{ id: "a", label: "trip", targetDate: onDay(5), color: "#818cf8" }]);
    fireEvent.click(screen.getByRole("button", { name: "open trip" }));
    fireEvent.click(screen.getByRole("button", { name: "trip" }));
    const field = screen.getByRole("textbox", { name: "milestone label" });
    fireEvent.change(field, { target: { value: "   " } });
    fireEvent.blur(field);
    expect(patches.map((patch) => (patch.milestones?.[0] as { label: string }).label)).toEqual(["milestone"]);
  });

  it("adds a countdown a week out and opens its label", () => {
    const { patches } = renderMilestones([]);
    fireEvent.click(screen.getByRole("button", { name: "add milestone" }));
    expect(patches[0].milestones).toEqual([{ id: `m-${now.getTime()}`, label: "new milestone", targetDate: new Date(now.getTime() + 7 * 86_400_000).toISOString(), color: "#818cf8" }]);
  });
});

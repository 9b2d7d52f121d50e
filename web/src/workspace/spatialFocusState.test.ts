import { describe, expect, it } from "vitest";
import { spatialFocusTarget, type SpatialFocusState } from "../ui/spatialFocus";
import { failedFocus, focusLostMessage, focusOpening, focusTargetLost, mayFinishClose, openingFocus, zoomTargetOf, type OverlayBlockers } from "./spatialFocusState";
import { freeOverlays, laidOut } from "./testSupport";

const message = laidOut("m1", 100);
const other = laidOut("m2", 300);
const target = spatialFocusTarget(message);
const focus = (phase: Exclude<SpatialFocusState["phase"], "closed">): SpatialFocusState => ({ phase, target, returnState: { scrollTop: 40 } });
const free: OverlayBlockers & { stripOpen: boolean } = { ...freeOverlays, stripOpen: false };

describe("opening a spatial focus", () => {
  it("opens on a message when nothing holds the conversation", () => {
    expect(focusOpening({ phase: "closed" }, message, free)).toEqual({ kind: "open", target });
    expect(openingFocus(target, { scrollTop: 40 })).toEqual(focus("opening"));
  });

  it.each(Object.keys(free) as (keyof typeof free)[])("is refused while %s", (blocker) => {
    expect(focusOpening({ phase: "closed" }, message, { ...free, [blocker]: true }).kind).toBe("ignore");
  });

  it("closes on a second open of the object in focus, and ignores every other open until it is closed", () => {
    expect(focusOpening(focus("open"), message, free).kind).toBe("close");
    expect(focusOpening(focus("open"), other, free).kind).toBe("ignore");
    expect(focusOpening(focus("opening"), message, free).kind).toBe("ignore");
    expect(focusOpening(focus("closing"), message, free).kind).toBe("ignore");
  });
});

describe("a focus whose object vanishes", () => {
  it.each([
    ["its object is gone from the shown items", focus("open"), "chat-a", new Set(["m2"]), true],
    ["another conversation is in view", focus("opening"), "chat-b", new Set(["m1"]), true],
    ["its object is still shown", focus("open"), "chat-a", new Set(["m1"]), false],
    ["it already closes", focus("closing"), "chat-a", new Set<string>(), false],
  ])("counts as lost when %s: %s", (_name, state, activeId, shown, lost) => {
    expect(focusTargetLost(state, activeId, shown)).toBe(lost);
  });

  it("fails with its message, keeping where to return", () => {
    expect(failedFocus(focus("open"))).toEqual({ ...focus("failed"), message: focusLostMessage });
    expect(focusLostMessage).toBe("This object is no longer available in the active conversation.");
  });
});

describe("closing", () => {
  it.each([
    [100, false, false],
    [260, false, true],
    [100, true, true],
  ])("a zoom that ends %s ms into the close (reduced motion %s) finishes it: %s", (elapsed, reduced, finishes) => {
    expect(mayFinishClose(focus("closing"), 1000, 1000 + elapsed, reduced)).toBe(finishes);
  });

  it("finishes only a closing focus", () => {
    expect(mayFinishClose(focus("open"), 0, 10_000, false)).toBe(false);
  });

  it.each([
    ["opening", "m1"],
    ["open", "m1"],
    ["failed", "m1"],
    ["closing", null],
  ] as const)("zooms the layout onto the object while %s: %s", (phase, zoomed) => {
    expect(zoomTargetOf(focus(phase))).toBe(zoomed);
  });
});

import { describe, expect, it } from "vitest";
import { elementLabel, isReportKey, scrollProbeRows, scrollProbeTitle, scrollProbeVerdict, type ScrollModel } from "./scrollProbe";

const model: ScrollModel = {
  activeWorkspaceId: "ws-prattlewick",
  containerHeight: 1200.4,
  laneHeight: 1200.4,
  contentBottom: 1010.6,
  trailingGap: 22,
  reserve: 168.2,
  viewportHeight: 800,
};

describe("the scroll probe's report", () => {
  it("sets the scroller's heights against the model's, in whole pixels", () => {
    expect(scrollProbeTitle("scrollend", model)).toBe("[scroll probe] scrollend — ws-prattlewick");
    expect(scrollProbeRows({ scrollHeight: 1210, clientHeight: 800, scrollTop: 409.6 }, model)).toEqual({
      "DOM scrollHeight": 1210,
      "DOM clientHeight": 800,
      "DOM scrollTop": 410,
      "DOM maxScroll": 410,
      "model containerHeight": 1200,
      "model laneHeight": 1200,
      "model contentBottom": 1011,
      "model trailingGap": 22,
      "model reserve": 168,
      "model viewportHeight": 800,
      "DOM − model (overshoot)": 10,
      "below last message": 199,
    });
  });

  it.each([
    {
      scrollHeight: 1210,
      level: "warn",
      parts: ["The DOM is 10px taller than the canvas we sized. Deepest element:", "div#tail.card", "reaching 1210px"],
    },
    { scrollHeight: 1197, level: "warn", parts: ["The DOM is -3px taller than the canvas we sized. Deepest element:", "div#tail.card", "reaching 1210px"] },
    { scrollHeight: 1202, level: "log", parts: ["DOM matches the canvas — the extra room is in the arithmetic above."] },
  ])("a scroll height of $scrollHeight ends with a $level", ({ scrollHeight, level, parts }) => {
    const rows = scrollProbeRows({ scrollHeight, clientHeight: 800, scrollTop: 0 }, model);
    expect(scrollProbeVerdict(rows, { label: "div#tail.card", bottom: 1210 })).toEqual({ level, parts });
  });

  it.each([
    [{ tagName: "DIV", id: "lane", classList: ["a", "b"] }, "div#lane.a.b"],
    [{ tagName: "SPAN", id: "", classList: [] }, "span"],
    [{ tagName: "DIV", id: "", classList: ["x".repeat(200)] }, ("div." + "x".repeat(200)).slice(0, 160)],
  ])("labels %o as %s", (element, label) => {
    expect(elementLabel(element)).toBe(label);
  });

  it.each([
    [{ key: "s", metaKey: false, ctrlKey: false }, false, true],
    [{ key: "s", metaKey: false, ctrlKey: false }, true, false],
    [{ key: "s", metaKey: true, ctrlKey: false }, false, false],
    [{ key: "s", metaKey: false, ctrlKey: true }, false, false],
    [{ key: "S", metaKey: false, ctrlKey: false }, false, false],
  ])("the key %o (typing: %s) asks for a report: %s", (key, typing, asks) => {
    expect(isReportKey(key, typing)).toBe(asks);
  });
});

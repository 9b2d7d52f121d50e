import { describe, expect, it } from "vitest";
import { initialSettingsTab, tabDirection, tabForKey, tabForSwipe, type SettingsTabId } from "./settingsTabs";

const width = 1000;

describe("a swipe of the Settings panel", () => {
  it.each<[string, SettingsTabId, number, number, SettingsTabId | null]>([
    ["30 % leftward on appearance moves on to data", "view", -300, 50, "data"],
    ["30 % leftward on the last tab does nothing", "data", -300, 50, null],
    ["30 % rightward on the first tab does nothing", "personas", 300, 50, null],
    ["30 % rightward goes back one", "view", 300, 50, "models"],
    ["a 10 px flick at 450 px/s moves", "models", -10, -450, "view"],
    ["27 % pulled slowly stays", "models", -270, -100, null],
    ["exactly 28 % stays, just beyond moves", "models", -280, 0, null],
    ["just beyond 28 % moves", "models", -281, 0, "view"],
    ["exactly 420 px/s stays", "models", -5, -420, null],
  ])("%s", (_case, current, offset, velocity, expected) => {
    expect(tabForSwipe(current, { offset, velocity, width })).toBe(expected);
  });
});

describe("the Settings tabs", () => {
  it.each<[SettingsTabId, string, SettingsTabId | null]>([
    ["data", "ArrowRight", "personas"],
    ["personas", "ArrowLeft", "data"],
    ["models", "ArrowRight", "view"],
    ["models", "Enter", null],
  ])("on %s, %s selects %s", (current, key, expected) => {
    expect(tabForKey(current, key)).toBe(expected);
  });

  it("opens on connections in the doctor edition and on personas otherwise, and slides by the tabs' order", () => {
    expect(initialSettingsTab("doctor")).toBe("models");
    expect(initialSettingsTab("consumer")).toBe("personas");
    expect([tabDirection("models", "data"), tabDirection("data", "personas"), tabDirection("view", "view")]).toEqual([1, -1, 1]);
  });
});

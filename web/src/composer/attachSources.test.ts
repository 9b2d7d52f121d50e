import { describe, expect, it } from "vitest";
import { attachSources, tileFocusAfterKey, tilePose, tilePoses, tileShade, type TileLookInputs } from "./attachSources";
import { documentPickerAccept } from "./intakeRules";

const quiet: TileLookInputs = { hovered: false, focused: false, disabled: false, armed: false };
const hint = (id: string) => attachSources.find((source) => source.id === id)?.hint.split(" · ") ?? [];

describe("the attach menu's tiles", () => {
  it.each<[string, Partial<TileLookInputs>, string, keyof typeof tilePoses]>([
    ["at rest", {}, "fill", "rest"],
    ["hovered", { hovered: true }, "lift", "raised"],
    ["the menu's focused tile, lit without the pointer", { focused: true }, "lift", "raised"],
    ["disabled while reading, even when focused", { focused: true, disabled: true }, "quiet", "rest"],
    ["held down while its picker is open", { armed: true, hovered: true }, "lift", "held"],
  ])("%s", (_case, look, shade, pose) => {
    expect(tileShade({ ...quiet, ...look })).toBe(shade);
    expect(tilePose({ ...quiet, ...look })).toBe(tilePoses[pose]);
  });

  it.each([
    ["ArrowRight", 0, 1],
    ["ArrowRight", 2, 2],
    ["ArrowLeft", 0, 0],
    ["ArrowLeft", 2, 1],
    ["Home", 2, 0],
    ["End", 0, 2],
    ["ArrowDown", 1, null],
  ])("%s from tile %i focuses %s, without wrapping", (key, from, to) => {
    expect(tileFocusAfterKey(key, from, attachSources.length)).toBe(to);
  });

  it("lets the document picker take every format its hint names", () => {
    const accepted = documentPickerAccept.split(",");
    expect(hint("document").filter((format) => !accepted.includes(`.${format.toLowerCase()}`))).toEqual([]);
  });

  it("promises no photo format the window's engine cannot decode", () => {
    expect(hint("photo")).not.toContain("HEIC");
  });
});

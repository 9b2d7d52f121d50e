import { describe, expect, it } from "vitest";
import { categoryLabel, findSupportLink, inkOnLinkColor, supportCategories } from "./supportData";
import { isRightToLeft, supportLocales, supportStrings } from "./supportStrings";

describe("finding a support link", () => {
  it.each([
    ["orrin", "Orrin"],
    ["dr-vasko", "Dr Vasko"],
    ["public", "Guest"],
    ["constructor", null],
    ["toString", null],
    ["__proto__", null],
    ["hasOwnProperty", null],
    ["general", null],
    ["", null],
  ])("%j → %j", (linkId, name) => {
    expect(findSupportLink(linkId)?.name ?? null).toBe(name);
  });
});

describe("category pills", () => {
  it.each([
    ["en", ["Mood", "Energy", "Sleep", "Question", "Other"]],
    ["fr", ["Mood", "Energy", "Sleep", "Question", "Autre"]],
    ["ar", ["Mood", "Energy", "Sleep", "سؤال", "أخرى"]],
    ["7alabi", ["Mood", "Energy", "Sleep", "سؤال", "غيرو"]],
  ] as const)("in %s read %j", (locale, labels) => {
    expect(supportCategories.map((category) => categoryLabel(category, supportStrings[locale]))).toEqual(labels);
  });
});

describe("string tables", () => {
  it.each([
    ["en", "Hello Orrin!", false],
    ["ar", "\u202BOrrin أهلاً!", true],
    ["fr", "Bonjour Orrin !", false],
    ["7alabi", "هلا والله يا Orrin!", true],
  ] as const)("%s greets %j and reads right to left: %s", (locale, greeting, rtl) => {
    expect(supportStrings[locale].hello("Orrin")).toBe(greeting);
    expect(isRightToLeft(locale)).toBe(rtl);
  });

  it("signs off in the dialect with four words of its own after the organisation", () => {
    const footer = supportStrings["7alabi"].poweredBy("Veyra One");
    expect(footer.startsWith("Veyra One · ")).toBe(true);
    const signOff = footer.slice("Veyra One · ".length);
    expect(signOff.split(/\s+/)).toHaveLength(4);
    expect(signOff).not.toMatch(/Veyra|[A-Za-z]/);
  });

  it("gives every locale every text", () => {
    const keys = Object.keys(supportStrings.en).sort();
    for (const locale of supportLocales) expect(Object.keys(supportStrings[locale]).sort()).toEqual(keys);
  });
});

describe("text on the filled submit button", () => {
  it.each([
    ["#6366f1", "#000000"],
    ["#f59e0b", "#000000"],
    ["#1e293b", "#ffffff"],
  ])("on %s is %s", (color, ink) => {
    expect(inkOnLinkColor(color)).toBe(ink);
  });
});

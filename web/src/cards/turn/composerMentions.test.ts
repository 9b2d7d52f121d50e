import { describe, expect, it } from "vitest";
import type { Participant } from "../../records/workspace";
import { composerFieldWidth, conversionOffer, convertToMention, insertMention, mentionChoices, mentionQuery } from "./composerMentions";

const tessaly: Participant = { id: "p-1", canonicalName: "Tessaly Marrow", nickname: "Tess", role: "patient", safeIdentifier: "PT-1" };
const orrin: Participant = { id: "p-2", canonicalName: "Orrin Vale", role: "care-team", safeIdentifier: "CT-1" };
const people = [tessaly, orrin];

describe("mentionQuery", () => {
  it.each([
    ["no at sign", "hello", null],
    ["an at sign alone", "hi @", ""],
    ["a name being typed", "hi @Te", "Te"],
    ["one blank inside the name", "hi @Tessaly Ma", "Tessaly Ma"],
    ["two blanks in a row close it", "hi @Tess  and", null],
    ["a line break closes it", "hi @Tess\nnext", null],
  ])("%s", (_name, text, query) => {
    expect(mentionQuery(text)).toBe(query);
  });

  it("lists the people the query finds", () => {
    expect(mentionChoices(people, "see @vale")?.map((person) => person.id)).toEqual(["p-2"]);
    expect(mentionChoices(people, "see @")?.length).toBe(2);
  });
});

describe("writing a person in", () => {
  it("replaces the at sign and query up to the caret by the display name and a blank", () => {
    const text = "ask @Te about sleep";
    expect(insertMention(text, 7, tessaly)).toEqual({ text: "ask @Tess  about sleep", caret: 10 });
  });

  it("offers a conversion only for a person with a nickname whose full name ends the text", () => {
    expect(conversionOffer(people, "I spoke to tessaly marrow")).toBe(tessaly);
    expect(conversionOffer(people, "I spoke to Orrin Vale")).toBeNull();
    expect(conversionOffer(people, "Tessaly Marrow said")).toBeNull();
  });

  it("converts the last occurrence of the full name", () => {
    expect(convertToMention("Tessaly Marrow and TESSALY MARROW", tessaly)).toBe("Tessaly Marrow and @Tess");
  });

  const renee: Participant = { id: "p-3", canonicalName: "Ren\u00e9e O\u2019Dwyer-Lind", nickname: "Renée", role: "patient", safeIdentifier: "PT-3" };
  it.each([
    ["a non-breaking space", tessaly, "I spoke to Tessaly\u00a0Marrow", "I spoke to @Tess"],
    ["decomposed letters, a straight apostrophe and a non-breaking hyphen", renee, "I saw Rene\u0301e O'Dwyer\u2011Lind", "I saw @Renée"],
  ])("offers and converts a full name typed with %s", (_case, person, text, converted) => {
    expect(conversionOffer([orrin, person], text)).toBe(person);
    expect(convertToMention(text, person)).toBe(converted);
  });

  it("lists a person whose name is typed with its accent apart", () => {
    expect(mentionChoices([tessaly, orrin, renee], "see @Rene\u0301")?.map((person) => person.id)).toEqual(["p-3"]);
  });
});

describe("composerFieldWidth", () => {
  it.each([
    [600, false, 600 - 14 - 255],
    [600, true, 600 - 28],
    [100, false, 80],
  ])("card %i compact %s: %i", (width, compact, field) => {
    expect(composerFieldWidth(width, compact)).toBe(field);
  });
});

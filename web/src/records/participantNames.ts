// How a conversation's participants are named and found by what the clinician types, in every
// way one name may be written.

export interface NamedParticipant {
  id?: string;
  canonicalName: string;
  nickname?: string;
  safeIdentifier?: string;
  role?: string;
}

export function participantDisplayName(participant: NamedParticipant): string {
  const nickname = typeof participant.nickname === "string" ? participant.nickname.trim() : "";
  return nickname !== "" ? nickname : participant.canonicalName;
}

// Keyboards and other programs write one name in several ways: a typographic apostrophe for a
// straight one, a non-breaking hyphen, a non-breaking space, a letter with its accent apart.
const nameApostrophes = ["'", "\u2019", "\u02BC"];
const nameHyphens = ["-", "\u2010", "\u2011", "\u2013"];
const apostropheClass = `[${nameApostrophes.join("")}]`;
const hyphenClass = `[${nameHyphens.map((hyphen) => (hyphen === "-" ? "\\-" : hyphen)).join("")}]`;
const whiteSpaceRun = "\\s+";

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\/]/g, "\\$&");
}

/** One character of a name with its marks, matched in every way it may be written. */
function nameCharacterSource(character: string): string {
  if (/^\s$/u.test(character)) return whiteSpaceRun;
  if (nameApostrophes.includes(character)) return apostropheClass;
  if (nameHyphens.includes(character)) return hyphenClass;
  const forms = [...new Set([character.normalize("NFC"), character.normalize("NFD")])].map(escapeRegExp);
  return forms.length === 1 ? forms[0] : `(?:${forms.join("|")})`;
}

/**
 * A regular-expression source, for the "iu" flags, that matches a name across apostrophe and
 * hyphen forms, any run of white space for a space, and composed or decomposed letters.
 * Boundaries are the caller's.
 */
export function nameVariantSource(name: string): string {
  const characters = name.normalize("NFC").match(/\P{M}\p{M}*|\p{M}+/gu) ?? [];
  let source = "";
  for (const character of characters) {
    const part = nameCharacterSource(character);
    // A run of white space in the name is one run in the text.
    if (part !== whiteSpaceRun || !source.endsWith(whiteSpaceRun)) source += part;
  }
  return source;
}

/**
 * The form in which names and queries are compared: composed letters, lower case, and only
 * letters and numbers, so the apostrophe, hyphen and space forms of a name all agree.
 */
export function normalizeSearchText(text: string): string {
  return text.normalize("NFC").trim().toLocaleLowerCase().replace(/[^\p{L}\p{N}]/gu, "");
}

export function searchParticipants<P extends NamedParticipant>(participants: readonly P[], query: string): P[] {
  const needle = normalizeSearchText(typeof query === "string" ? query : "");
  if (needle === "") return [...participants];
  return participants.filter((participant) =>
    [participant.nickname, participant.canonicalName, participant.role].some(
      (field) => typeof field === "string" && normalizeSearchText(field).includes(needle),
    ),
  );
}

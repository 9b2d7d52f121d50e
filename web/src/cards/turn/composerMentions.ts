// The conversation composer's text rules: which person an at sign is looking for, how a chosen
// person is written in, and when a typed full name can become a mention instead.
import { nameVariantSource, participantDisplayName, searchParticipants } from "../../records/participantNames";
import type { Participant } from "../../records/workspace";
import { bubbleLineHeight, composerMaxLines, composerRailWidth } from "../../ui/bubbleGeometry";

export const composerFieldMinHeight = bubbleLineHeight;
export const composerFieldMaxHeight = composerMaxLines * bubbleLineHeight;

export function composerFieldWidth(cardWidth: number, compact: boolean): number {
  return Math.max(80, cardWidth - 14 - (compact ? 14 : composerRailWidth));
}

/** The text after the last at sign before the caret, unless a line break or two blanks end the search. */
export function mentionQuery(textBeforeCaret: string): string | null {
  const at = textBeforeCaret.lastIndexOf("@");
  if (at < 0) return null;
  const query = textBeforeCaret.slice(at + 1);
  return /\n| {2}/.test(query) ? null : query;
}

export function mentionChoices(participants: readonly Participant[], textBeforeCaret: string): Participant[] | null {
  const query = mentionQuery(textBeforeCaret);
  return query === null ? null : searchParticipants(participants, query);
}

/** The last place the full name stands in the text, in any of the ways it may be written. */
function lastFullName(text: string, participant: Participant): { index: number; length: number } | null {
  if (participant.canonicalName === "") return null;
  let last: RegExpExecArray | null = null;
  for (const match of text.matchAll(new RegExp(nameVariantSource(participant.canonicalName), "giu"))) last = match;
  return last ? { index: last.index, length: last[0].length } : null;
}

/** The first person with a nickname whose full name the text ends with. */
export function conversionOffer(participants: readonly Participant[], text: string): Participant | null {
  return (
    participants.find((participant) => {
      if ((participant.nickname ?? "").trim() === "") return false;
      const found = lastFullName(text, participant);
      return found !== null && found.index + found.length === text.length;
    }) ?? null
  );
}

export function insertMention(text: string, caret: number, participant: Participant): { text: string; caret: number } {
  const at = text.lastIndexOf("@", caret - 1);
  const start = at < 0 ? caret : at;
  const written = `@${participantDisplayName(participant)} `;
  return { text: text.slice(0, start) + written + text.slice(caret), caret: start + written.length };
}

export function convertToMention(text: string, participant: Participant): string {
  const found = lastFullName(text, participant);
  if (found === null) return text;
  return `${text.slice(0, found.index)}@${participantDisplayName(participant)}${text.slice(found.index + found.length)}`;
}

/** A role as people read it: "care-team" becomes "care team". */
export function roleText(role: string): string {
  return role.replace("-", " ");
}

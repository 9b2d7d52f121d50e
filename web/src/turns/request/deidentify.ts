// De-identification of outgoing text, re-identification of replies, mentions and participant search.
import type { ContentBlock, MentionBlock, TextBlock } from "../../records/contentBlock";
import type { ChatMessage, Redaction } from "../../records/chatTypes";

export type RedactionKind = "participant-name" | "email" | "phone" | "identifier-number" | "date";

import {
  nameVariantSource,
  normalizeSearchText,
  participantDisplayName,
  searchParticipants,
  type NamedParticipant as RedactionParticipant,
} from "../../records/participantNames";

/** A conversation participant as far as de-identification, mentions and search need it. */
export { normalizeSearchText, participantDisplayName, searchParticipants, type RedactionParticipant };

export interface DeidentifyOptions {
  participants: readonly RedactionParticipant[];
  redactNicknames: boolean;
}

export interface DeidentifyResult {
  text: string;
  redactions: Redaction[];
}

export const redactionPlaceholderWords: Readonly<Record<RedactionKind, string>> = {
  "participant-name": "PERSON",
  email: "EMAIL",
  phone: "PHONE",
  "identifier-number": "ID",
  date: "DATE",
};

export function redactionPlaceholder(kind: RedactionKind, counter: number): string {
  return `[${redactionPlaceholderWords[kind]}_${counter}]`;
}

// Without the "u" flag, \d, \w and \b stay ASCII-only, which is what these patterns rely on.
export const redactionPatterns: readonly { kind: Exclude<RedactionKind, "participant-name">; pattern: RegExp }[] = [
  { kind: "email", pattern: /[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}/g },
  { kind: "date", pattern: /\b(?:\d{4}-\d{2}-\d{2}|\d{1,2}[/.-]\d{1,2}[/.-]\d{2,4})\b/g },
  // After a country code the first group may be one digit ("+31 6 …"), and the number may end
  // in a group of its own ("… 56 78"), so neither is left behind beside the placeholder.
  { kind: "phone", pattern: /(?:\+\d{1,3}[\s.-]?(?:\d[\s.-])?)?(?:\(\d{2,5}\)[\s.-]?|\d{2,5}[\s.-])(?:\d{2,5}[\s.-]?){1,5}\d{1,5}/g },
  { kind: "identifier-number", pattern: /\b\d{6,}\b/g },
];

const minimumPhoneDigits = 7;

// For names, letters, marks and digits of every script count as word characters, so a name
// that begins or ends with "é" or "ë" is still found where it stands as a whole word.
const nameWordChar = /[\p{L}\p{M}\p{Nd}_]/u;
const nameWordClass = "[\\p{L}\\p{M}\\p{Nd}_]";

function firstCodePoint(text: string): string {
  return String.fromCodePoint(text.codePointAt(0) ?? 0);
}

function lastCodePoint(text: string): string {
  const chars = Array.from(text);
  return chars[chars.length - 1] ?? "";
}

/**
 * Matches a participant's name case-insensitively as a whole word, in every way it may be
 * written (`nameVariantSource`). A side of the name that ends in a word character must meet a
 * non-word character (or the text's edge); a side that ends in a dot or other punctuation
 * ("Smith Jr.") needs no boundary there.
 */
export function participantNamePattern(name: string): RegExp {
  const before = nameWordChar.test(firstCodePoint(name)) ? `(?<!${nameWordClass})` : "";
  const after = nameWordChar.test(lastCodePoint(name)) ? `(?!${nameWordClass})` : "";
  return new RegExp(`${before}${nameVariantSource(name)}${after}`, "giu");
}

interface NameEntry {
  name: string;
  safeIdentifier: string | null;
  pattern: RegExp;
}

function participantNames(options: DeidentifyOptions): NameEntry[] {
  const names: NameEntry[] = [];
  for (const participant of options.participants) {
    // A blank safe identifier would make an empty placeholder, which cannot be restored.
    const safe = typeof participant.safeIdentifier === "string" ? participant.safeIdentifier.trim() : "";
    const safeIdentifier = safe === "" ? null : safe;
    const canonical = typeof participant.canonicalName === "string" ? participant.canonicalName.trim() : "";
    if (canonical !== "") names.push({ name: canonical, safeIdentifier, pattern: participantNamePattern(canonical) });
    if (options.redactNicknames && typeof participant.nickname === "string") {
      const nickname = participant.nickname.trim();
      if (nickname !== "") names.push({ name: nickname, safeIdentifier, pattern: participantNamePattern(nickname) });
    }
  }
  // Array.prototype.sort is stable, so names of equal length keep participant order.
  return names.sort((a, b) => b.name.length - a.name.length);
}

const emailLocalChar = /[A-Za-z0-9._%+-]/;
const emailFrom = new RegExp(redactionPatterns[0].pattern.source, "y");

/**
 * The e-mail pattern, matched without its quadratic backtracking over a long run of
 * address characters that no "@" follows (a pasted key or data blob). Every match has to
 * contain an "@", and the earliest start before one is the start of the run of local-part
 * characters in front of it, so trying that one start per "@" finds exactly the regular
 * expression's matches.
 */
export function replaceEmailAddresses(text: string, replacer: (match: string) => string): string {
  let out = "";
  let copied = 0;
  let at = text.indexOf("@");
  while (at !== -1) {
    let start = at;
    while (start > copied && emailLocalChar.test(text[start - 1])) start -= 1;
    let next = at + 1;
    if (start < at) {
      emailFrom.lastIndex = start;
      const match = emailFrom.exec(text);
      if (match) {
        out += text.slice(copied, start) + replacer(match[0]);
        copied = start + match[0].length;
        next = copied;
      }
    }
    at = text.indexOf("@", next);
  }
  return out + text.slice(copied);
}

function countDigits(text: string): number {
  let digits = 0;
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    if (code >= 48 && code <= 57) digits += 1;
  }
  return digits;
}

export function deidentify(
  text: string,
  options: DeidentifyOptions,
  redactions: readonly Redaction[] = [],
): DeidentifyResult {
  return deidentifyWithNames(text, participantNames(options), redactions);
}

function deidentifyWithNames(text: string, names: readonly NameEntry[], redactions: readonly Redaction[]): DeidentifyResult {
  const list: Redaction[] = [...redactions];
  const lookup = new Map<string, string>();
  const counters = new Map<string, number>();
  for (const redaction of list) {
    const key = redaction.original.toLowerCase();
    if (!lookup.has(key)) lookup.set(key, redaction.placeholder);
    counters.set(redaction.kind, (counters.get(redaction.kind) ?? 0) + 1);
  }

  const issue = (value: string, kind: RedactionKind): string => {
    const key = value.toLowerCase();
    const known = lookup.get(key);
    if (known !== undefined) return known;
    const counter = (counters.get(kind) ?? 0) + 1;
    counters.set(kind, counter);
    const placeholder = redactionPlaceholder(kind, counter);
    lookup.set(key, placeholder);
    list.push({ kind, original: value, placeholder });
    return placeholder;
  };

  let current = typeof text === "string" ? text : "";
  for (const entry of names) {
    current = current.replace(entry.pattern, (occurrence) => {
      if (entry.safeIdentifier === null) return issue(occurrence, "participant-name");
      const key = occurrence.toLowerCase();
      if (!lookup.has(key)) {
        lookup.set(key, entry.safeIdentifier);
        list.push({ kind: "participant-name", original: occurrence, placeholder: entry.safeIdentifier });
      }
      return lookup.get(key) ?? entry.safeIdentifier;
    });
  }

  for (const { kind, pattern } of redactionPatterns) {
    const replacer = (match: string): string =>
      kind === "phone" && countDigits(match) < minimumPhoneDigits ? match : issue(match, kind);
    current = kind === "email" ? replaceEmailAddresses(current, replacer) : current.replace(pattern, replacer);
  }
  return { text: current, redactions: list };
}

export function deidentifyAll(
  messages: readonly ChatMessage[],
  options: DeidentifyOptions,
): { messages: ChatMessage[]; redactions: Redaction[] } {
  // The messages of one request share their names, so those are compiled once.
  const names = participantNames(options);
  let redactions: Redaction[] = [];
  const out = messages.map((message) => {
    const result = deidentifyWithNames(message.content, names, redactions);
    redactions = result.redactions;
    return { ...message, content: result.text };
  });
  return { messages: out, redactions };
}

const reidentifyPasses = 3;

// Streamed replies are restored piece by piece (reply/segmentRestore), which holds only while
// restoring stays a row of global replacements of placeholders.
export function reidentify(text: string, redactions: readonly Redaction[]): string {
  if (typeof text !== "string" || redactions.length === 0) return typeof text === "string" ? text : "";
  const ordered = redactions
    .filter((redaction) => typeof redaction.placeholder === "string" && redaction.placeholder !== "")
    .sort((a, b) => b.placeholder.length - a.placeholder.length);
  let current = text;
  // A pattern can take part of a safe identifier ("PT-123456" sent as "PT-[ID_1]"), so a
  // restored value may bring back a longer placeholder; another pass puts that one back too.
  for (let pass = 0; pass < reidentifyPasses; pass += 1) {
    const before = current;
    for (const redaction of ordered) {
      if (current.includes(redaction.placeholder)) current = current.split(redaction.placeholder).join(redaction.original);
    }
    if (current === before) break;
  }
  return current;
}

function hex(bytes: Uint8Array, from: number, to: number): string {
  let out = "";
  for (let i = from; i < to; i += 1) out += bytes[i].toString(16).padStart(2, "0");
  return out;
}

/** A random UUID; randomUUID exists only in secure contexts, getRandomValues everywhere. */
export function randomBlockId(): string {
  const cryptoApi = globalThis.crypto;
  if (typeof cryptoApi?.randomUUID === "function") return cryptoApi.randomUUID();
  const bytes = new Uint8Array(16);
  cryptoApi.getRandomValues(bytes);
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  return `${hex(bytes, 0, 4)}-${hex(bytes, 4, 6)}-${hex(bytes, 6, 8)}-${hex(bytes, 8, 10)}-${hex(bytes, 10, 16)}`;
}

interface MentionLabel {
  label: string;
  participantId: string;
}

function mentionLabels(participants: readonly RedactionParticipant[]): MentionLabel[] {
  const labels: MentionLabel[] = [];
  for (const participant of participants) {
    const participantId = typeof participant.id === "string" ? participant.id : "";
    for (const label of [participant.nickname, participant.canonicalName]) {
      if (typeof label === "string" && label !== "") labels.push({ label, participantId });
    }
  }
  return labels.sort((a, b) => b.label.length - a.label.length);
}

export function parseMentions(text: string, participants: readonly RedactionParticipant[]): ContentBlock[] {
  const source = typeof text === "string" ? text : "";
  const textBlock = (value: string): TextBlock => ({ id: randomBlockId(), type: "text", text: value });
  const labels = mentionLabels(participants);
  if (labels.length === 0 || source === "") return [textBlock(source)];

  const alternation = labels.map((entry) => nameVariantSource(entry.label)).join("|");
  // An accent written apart belongs to the letter before it, so it too continues the name.
  const pattern = new RegExp(`@(?:${alternation})(?![\\p{L}\\p{M}\\p{N}_])`, "giu");
  const blocks: ContentBlock[] = [];
  let pending = "";
  let last = 0;
  for (const match of source.matchAll(pattern)) {
    const index = match.index ?? 0;
    pending += source.slice(last, index);
    last = index + match[0].length;
    const matched = normalizeSearchText(match[0].slice(1));
    const owner = labels.find((entry) => normalizeSearchText(entry.label) === matched);
    if (!owner) {
      pending += match[0];
      continue;
    }
    if (pending !== "") blocks.push(textBlock(pending));
    pending = "";
    const mention: MentionBlock = { id: randomBlockId(), type: "mention", participantId: owner.participantId };
    blocks.push(mention);
  }
  pending += source.slice(last);
  if (pending !== "") blocks.push(textBlock(pending));
  return blocks.length === 0 ? [textBlock(source)] : blocks;
}

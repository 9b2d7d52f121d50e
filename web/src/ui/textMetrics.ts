// Width of message text in the bubble font, and the greedy wrap estimate built on it.
// Conversation layout is estimated before cards render, so every word of every visible
// message is measured on each pass: widths are cached per string. The cache is capped so a
// page left open cannot grow it without bound, and it is only ever cleared (never trimmed),
// when the loaded web fonts change the metrics.

import { settledLength, textFrom, type GrowingText } from "../lib/growingText";

type Measure = (text: string) => number;

export const textMeasureCacheLimit = 4096;
/** Width of one character when the page has no canvas to measure with. */
export const fallbackCharacterWidth = 7.2;

// "unavailable" remembers that this page has a document but no 2D canvas, so the
// context is not asked for again on every word.
let measure: Measure | "unavailable" | null = null;
const widths = new Map<string, number>();
let fontsHookArmed = false;
let fontsCallback: (() => void) | null = null;
let fontResetPending = false;
const measuredPrefixLimit = 8;
// Wraps measured with the current widths; see wrappedLineCount and wrappedOpenLineCount.
const measuredPrefixes: { width: number; text: string; state: WrapState }[] = [];
const measuredOpenLines: { pieces: readonly string[]; start: number; width: number; at: number; state: WrapState }[] = [];

function createMeasure(): Measure | "unavailable" | null {
  if (typeof document === "undefined" || !document.body) return null;
  const context = document.createElement("canvas").getContext("2d");
  if (!context) return "unavailable";
  const probe = document.createElement("span");
  Object.assign(probe.style, {
    position: "absolute",
    left: "-9999px",
    top: "0",
    visibility: "hidden",
    whiteSpace: "pre",
    fontSize: "15px",
    fontWeight: "450",
    letterSpacing: "-0.006em",
  });
  probe.textContent = "x";
  document.body.appendChild(probe);
  const computed = getComputedStyle(probe);
  const family = computed.fontFamily;
  const parsedSpacing = Number.parseFloat(computed.letterSpacing);
  const spacing = Number.isFinite(parsedSpacing) ? parsedSpacing : 0;
  probe.remove();
  context.font = `450 15px ${family}`;
  const measured = (text: string) => context.measureText(text).width;
  // Older web views lack the context's letterSpacing; the spacing is then added per character.
  if ("letterSpacing" in context) {
    context.letterSpacing = `${spacing}px`;
    return measured;
  }
  return (text) => measured(text) + spacing * text.length;
}

function armFontsHook(): void {
  if (fontsHookArmed || typeof document === "undefined" || !document.fonts) return;
  fontsHookArmed = true;
  void document.fonts.ready.then(() => {
    if (fontsCallback) {
      fontResetPending = true;
      fontsCallback();
    } else {
      dropMeasure();
    }
  });
}

function dropMeasure(): void {
  measure = null;
  widths.clear();
  measuredPrefixes.length = 0;
  measuredOpenLines.length = 0;
}

/** Creates the measuring function when there is none and arms the fonts-ready hook (once per page). */
export function primeTextMeasure(): void {
  if (measure === null) {
    measure = createMeasure();
    measuredPrefixes.length = 0;
    measuredOpenLines.length = 0;
  }
  armFontsHook();
}

export function measureTextWidth(text: string): number {
  primeTextMeasure();
  if (typeof measure !== "function") return text.length * fallbackCharacterWidth;
  const cached = widths.get(text);
  if (cached !== undefined) return cached;
  const width = measure(text);
  if (widths.size < textMeasureCacheLimit) widths.set(text, width);
  return width;
}

/** The single callback run when the web fonts have loaded; null leaves the reset to happen at once. */
export function onFontsRemeasure(callback: (() => void) | null): void {
  fontsCallback = callback;
}

/** Drops the measure and its cache; answers whether the fonts became ready since the last call. */
export function consumeFontReset(): boolean {
  dropMeasure();
  const happened = fontResetPending;
  fontResetPending = false;
  return happened;
}

/** The greedy wrap after some words: lines of the finished paragraphs, of the current one, its used width. */
interface WrapState {
  done: number;
  lines: number;
  used: number;
  /** The next word starts its paragraph. */
  first: boolean;
}

const paragraphStart: WrapState = { done: 0, lines: 1, used: 0, first: true };

function wrapWord(state: WrapState, word: string, width: number): void {
  const w = word === "" ? 0 : measureTextWidth(word);
  const gap = state.first || state.used === 0 ? 0 : measureTextWidth(" ");
  state.first = false;
  if (state.used > 0 && state.used + gap + w > width) {
    state.lines += 1;
    state.used = 0;
  } else {
    state.used += gap;
  }
  if (w > width) {
    const spanned = Math.ceil(w / width);
    state.lines += spanned - 1;
    state.used = w - (spanned - 1) * width;
  } else {
    state.used += w;
  }
}

/** The state after every word of `text`, which starts where a word starts; "" is one empty word. */
function wrapFrom(start: WrapState, text: string, width: number): WrapState {
  const state = { ...start };
  text.split("\n").forEach((paragraph, index) => {
    if (index > 0) Object.assign(state, { ...paragraphStart, done: state.done + state.lines });
    for (const word of paragraph.split(" ")) wrapWord(state, word, width);
  });
  return state;
}

export function wrapLineCount(line: string, width: number): number {
  return wrapFrom(paragraphStart, line, width).lines;
}

// A streaming reply is measured again on every frame while it grows at its end. The wrap is
// resumed after the longest text already measured that the new one starts with, cut after a
// space or line break, so each frame measures only the words that arrived.
type MeasuredPrefix = (typeof measuredPrefixes)[number];


function longestMeasuredPrefix(text: string, width: number): MeasuredPrefix | null {
  let best: MeasuredPrefix | null = null;
  for (const prefix of measuredPrefixes) {
    if (prefix.width !== width || prefix.text.length > text.length || (best && best.text.length >= prefix.text.length)) continue;
    if (text.startsWith(prefix.text)) best = prefix;
  }
  return best;
}

function rememberPrefix(prefix: MeasuredPrefix): void {
  measuredPrefixes.unshift(prefix);
  if (measuredPrefixes.length > measuredPrefixLimit) measuredPrefixes.pop();
}

export function wrappedLineCount(text: string, width: number): number {
  const lineWidth = Math.max(1, width);
  const known = longestMeasuredPrefix(text, lineWidth);
  let at = known ? known.text.length : 0;
  let state = known ? known.state : paragraphStart;
  const cut = Math.max(text.lastIndexOf(" "), text.lastIndexOf("\n")) + 1;
  if (cut > at) {
    state = wrapFrom(state, text.slice(at, cut - 1), lineWidth);
    if (text[cut - 1] === "\n") state = { ...paragraphStart, done: state.done + state.lines };
    rememberPrefix({ width: lineWidth, text: text.slice(0, cut), state });
    at = cut;
  }
  const end = wrapFrom(state, text.slice(at), lineWidth);
  return end.done + end.lines;
}

/**
 * `wrappedLineCount` of a growing text's last line, from `start` (a line start) to its end. The
 * wrap is resumed after the last space measured in a settled part of the line, so each frame
 * measures and joins only the words that arrived.
 */
export function wrappedOpenLineCount(text: GrowingText, start: number, width: number): number {
  const lineWidth = Math.max(1, width);
  const known = measuredOpenLines.find((line) => line.pieces === text.pieces && line.start === start && line.width === lineWidth && line.at <= text.length);
  const at = known ? known.at : start;
  let state = known ? known.state : paragraphStart;
  const rest = textFrom(text, at);
  const settled = settledLength(text) - at;
  const cut = settled > 0 ? rest.lastIndexOf(" ", settled - 1) + 1 : 0;
  if (cut > 0) {
    state = wrapFrom(state, rest.slice(0, cut - 1), lineWidth);
    measuredOpenLines.unshift({ pieces: text.pieces, start, width: lineWidth, at: at + cut, state });
    if (measuredOpenLines.length > measuredPrefixLimit) measuredOpenLines.pop();
  }
  const end = wrapFrom(state, rest.slice(cut), lineWidth);
  return end.done + end.lines;
}

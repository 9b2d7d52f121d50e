// The attach menu's three paper tiles and how each one looks from moment to moment.
import type { AttachTileKind, AttachTileShade } from "../ui/designTokens";

export type AttachSourceId = "photo" | "document" | "library";

export interface AttachSource {
  id: AttachSourceId;
  label: string;
  hint: string;
  width: number;
  height: number;
  fill: AttachTileKind;
  /** Degrees the tile is turned as it comes in. */
  entryTilt: number;
}

// The photo hint names only what the window's engine decodes: a HEIC photo fails at intake.
export const attachSources: readonly AttachSource[] = Object.freeze([
  { id: "photo", label: "Photo or scan", hint: "JPG · PNG", width: 88, height: 66, fill: "photo", entryTilt: -4 },
  { id: "document", label: "Document", hint: "PDF · DOCX · TXT · CSV · MD", width: 62, height: 82, fill: "document", entryTilt: 3.5 },
  { id: "library", label: "From this chat", hint: "ALREADY IN THIS CONVERSATION", width: 70, height: 88, fill: "document", entryTilt: -2.5 },
]);

export const attachMenuTexts = {
  menu: "Attachment sources",
  close: "Close attach menu",
  chooseAgain: "Choose again",
  reading: (fileName: string) => `Reading ${fileName}…`,
} as const;

export interface TileLookInputs {
  hovered: boolean;
  focused: boolean;
  disabled: boolean;
  /** Its system picker is open. */
  armed: boolean;
}

/** Lit when hovered or the menu's focused tile, so the first tile is lit as soon as the menu opens. */
export function tileLit({ hovered, focused, disabled }: TileLookInputs): boolean {
  return (hovered || focused) && !disabled;
}

export function tileShade(inputs: TileLookInputs): AttachTileShade {
  if (inputs.disabled) return "quiet";
  return tileLit(inputs) ? "lift" : "fill";
}

export type TilePose = { y: number; scale: number; boxShadow: string };

export const tilePoses = {
  rest: { y: 0, scale: 1, boxShadow: "var(--shadow-drifting)" },
  raised: { y: -7, scale: 1.035, boxShadow: "var(--shadow-hovering)" },
  held: { y: -2, scale: 0.955, boxShadow: "var(--shadow-raised)" },
} as const satisfies Record<string, TilePose>;

export function tilePose(inputs: TileLookInputs): TilePose {
  if (inputs.armed) return tilePoses.held;
  return tileLit(inputs) ? tilePoses.raised : tilePoses.rest;
}

/** The tile a roving key moves the focus to, without wrapping; null for other keys. */
export function tileFocusAfterKey(key: string, index: number, count: number): number | null {
  const moves: Record<string, number> = { ArrowRight: Math.min(count - 1, index + 1), ArrowLeft: Math.max(0, index - 1), Home: 0, End: count - 1 };
  return key in moves ? moves[key] : null;
}

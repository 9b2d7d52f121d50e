// The chooser's carousel as positions: an unbounded position whose remainder picks the shown
// offer, so turning past the last offer keeps going the same way round.
import type { ExperienceMode, ExperienceOffer } from "../editions/experience";

export type Sense = 1 | -1;

/** The five slots drawn around the centre, by their offset from it. */
export const slotOffsets = [-2, -1, 0, 1, 2] as const;

export function wrapIndex(t: number, n: number): number {
  return ((t % n) + n) % n;
}

/** Of the positions showing offer `index`, the one nearest `current`; a tie takes the lower. */
export function nearestEquivalentPosition(current: number, index: number, n: number): number {
  const c = Math.round((current - index) / n);
  const candidates = [index + (c - 1) * n, index + c * n, index + (c + 1) * n];
  let best = candidates[0];
  for (const candidate of candidates) {
    if (Math.abs(candidate - current) < Math.abs(best - current)) best = candidate;
  }
  return best;
}

export function startPosition(offers: readonly ExperienceOffer[], chosenMode: ExperienceMode | null): number {
  return Math.max(0, offers.findIndex((offer) => offer.mode === chosenMode || offer.active));
}

/** The label beside the shown offer's title. */
export function offerStatusLabel(offer: ExperienceOffer, checking: boolean): string {
  if (offer.active) return "Current experience";
  if (offer.reachable && !checking) return "Selected";
  return offer.awayLabel;
}

/** What a slot's hidden status says about its offer. */
export function offerStatusText(offer: ExperienceOffer): string {
  if (offer.active) return "Current experience.";
  return offer.action ?? offer.title + " can be selected.";
}

export function carouselAnnouncement(offers: readonly ExperienceOffer[], position: number, checking: boolean): string {
  if (checking) return "Getting ready.";
  const index = wrapIndex(position, offers.length);
  return `${offers[index].title}, ${index + 1} of ${offers.length}.`;
}

/** Turning lands on an offer the user may move to: only then is it chosen. */
export function shouldChoose(offer: ExperienceOffer, checking: boolean): boolean {
  return offer.reachable && !offer.active && !checking;
}

/** Where a slot at offset g stands: its shift in per cent of its own width and its opacity. */
export function slotPose(g: number): { x: string; opacity: number } {
  const magnitude = Math.abs(g);
  return { x: `${-50 + g * 112}%`, opacity: magnitude === 0 ? 1 : magnitude === 1 ? 0.58 : 0 };
}

/** The stage and detail rows: the doctor figure stands taller. */
export function carouselRows(mode: ExperienceMode): string {
  return mode === "doctor" ? "minmax(280px,0.78fr) minmax(360px,1.22fr)" : "minmax(0,1fr) 244px";
}

export function engineStatusText(checking: boolean, engineState: string): string {
  if (checking) return "Getting ready…";
  return engineState === "ready" ? "Ready" : "Unavailable";
}

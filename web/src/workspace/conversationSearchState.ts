// The in-chat search's rules, one state per conversation: when it may open, which result is
// current, how a step moves round the list, which list stays on screen, how cards are marked and
// where the found library media stand on the media plane.
import type { SearchMatchState } from "../cards/itemCardProps";
import type { ConversationSearchResult } from "../turns/conversationSearch";

export type ConversationSearchPhase = "closed" | "opening" | "open" | "recovering";

export interface ConversationSearchState {
  phase: ConversationSearchPhase;
  query: string;
  activeResultId?: string;
}

export const closedSearch: ConversationSearchState = { phase: "closed", query: "" };

/** How long the bar takes to give the composer back. */
export const searchRecoverMs = 340;

/** What else holds the conversation and keeps the search from opening. */
export interface SearchBlockers {
  sending: boolean;
  importPending: boolean;
  switching: boolean;
  focusOpen: boolean;
  stripOpen: boolean;
  composerSurfaceOpen: boolean;
}

export function searchIsOpen(state: ConversationSearchState): boolean {
  return state.phase === "opening" || state.phase === "open";
}

export function canOpenSearch(state: ConversationSearchState, blockers: SearchBlockers): boolean {
  if (state.phase !== "closed" && state.phase !== "recovering") return false;
  return !Object.values(blockers).some(Boolean);
}

/** The result with the active id, else the first. */
export function currentResultOf(results: readonly ConversationSearchResult[], activeResultId: string | undefined): ConversationSearchResult | undefined {
  return results.find((result) => result.id === activeResultId) ?? results[0];
}

/** The result a step lands on, wrapping round either end; none without results. */
export function steppedResult(
  results: readonly ConversationSearchResult[],
  activeResultId: string | undefined,
  step: 1 | -1,
): ConversationSearchResult | undefined {
  if (results.length === 0) return undefined;
  const index = Math.max(0, results.findIndex((result) => result.id === activeResultId));
  return results[(index + step + results.length) % results.length];
}

/**
 * The list on screen: empty with the search gone; while the typed query lags or the bar is going,
 * the last settled one. Only a list found for the applied query settles.
 */
export function shownResults(
  phase: ConversationSearchPhase,
  pending: boolean,
  found: () => ConversationSearchResult[],
): { results: ConversationSearchResult[]; settles: boolean } {
  if (phase === "closed") return { results: [], settles: true };
  return { results: found(), settles: !pending && phase !== "recovering" };
}

/** The mark of each result's card: the current one and the other matches. */
export function searchMarks(results: readonly ConversationSearchResult[], currentId: string | undefined): ReadonlyMap<string, SearchMatchState> {
  const marks = new Map<string, SearchMatchState>();
  for (const result of results) {
    if (!marks.has(result.nativeItemId)) marks.set(result.nativeItemId, result.id === currentId ? "current" : "match");
  }
  return marks;
}

/** The library media among the results, for the media plane: each at its place in the list on screen. */
export function searchMediaPlacements(
  results: readonly ConversationSearchResult[],
  current: ConversationSearchResult | undefined,
): { placements: { mediaId: string; index: number }[]; selectedMediaId?: string } {
  const placements = results.flatMap((result, index) => (result.media?.origin === "library" ? [{ mediaId: result.media.id, index }] : []));
  const selected = current?.media?.origin === "library" ? current.media.id : undefined;
  return selected === undefined ? { placements } : { placements, selectedMediaId: selected };
}

/** The library result a found medium on the plane stands for. */
export function librarySearchResultOf(results: readonly ConversationSearchResult[], mediaId: string): ConversationSearchResult | undefined {
  return results.find((result) => result.media?.origin === "library" && result.media.id === mediaId);
}

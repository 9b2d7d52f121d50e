// In-chat search, one state per conversation: the composer turns into its bar for the one in view,
// the results for the deferred query are marked on their cards and stepped through, and the bar
// hands the composer back over a short recovery. Its rules are in conversationSearchState.
import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from "react";
import type { SearchMatchState } from "../cards/itemCardProps";
import { useStableCallbacks } from "../lib/stableValues";
import type { BoardItem } from "../records/boardItem";
import type { MediaReference } from "../records/mediaReference";
import { rotateResultsTo, searchConversation, type ConversationSearchResult } from "../turns/conversationSearch";
import { systemFrames, systemTimers } from "../turns/ports";
import {
  canOpenSearch,
  closedSearch,
  currentResultOf,
  librarySearchResultOf,
  searchIsOpen,
  searchMediaPlacements,
  searchMarks,
  searchRecoverMs,
  shownResults,
  steppedResult,
  type ConversationSearchState,
  type SearchBlockers,
} from "./conversationSearchState";

export interface ConversationSearchHost {
  items: BoardItem[];
  activeId: string;
  reducedMotion: boolean;
  blockers: SearchBlockers;
  /** Closes a conversation's media browser, keeping its selected entry. */
  closeMediaMenu(conversationId: string): void;
  /** What ending a search resets besides: the composer surface and any sheet. */
  resetSurfaces(): void;
}

export interface ConversationSearch {
  /** The active conversation's search. */
  state: ConversationSearchState;
  /** The bar is up: the composer shows and edits the query. */
  open: boolean;
  /** The results, starting at the current one. */
  results: readonly ConversationSearchResult[];
  current: ConversationSearchResult | undefined;
  /** The current result's place in conversation order. */
  currentIndex: number;
  /** The deferred query still lags the typed one. */
  pending: boolean;
  marks: ReadonlyMap<string, SearchMatchState>;
  /** The library media among the results, where the media plane shows them. */
  media: { placements: readonly { mediaId: string; index: number }[]; selectedMediaId?: string };
  openSearch(): void;
  /** The composer's search key: the composer closes its own menus as it asks, so one still open does not refuse it. */
  openSearchFromComposer(): void;
  closeSearch(focusComposer?: boolean): void;
  setSearchQuery(text: string): void;
  stepSearch(step?: 1 | -1): void;
  goToSearchResult(result: ConversationSearchResult): void;
  /** A found library medium was chosen on the media plane: its result becomes current. */
  chooseSearchMedia(media: MediaReference): void;
  endSearch(conversationId: string): void;
}

function focusComposerInput(): void {
  document.querySelector<HTMLElement>("[data-conversation-composer-input]")?.focus({ preventScroll: true });
}

export function useConversationSearch(host: ConversationSearchHost): ConversationSearch {
  const { items, activeId } = host;
  const [states, setStates] = useState<ReadonlyMap<string, ConversationSearchState>>(new Map());
  const state = states.get(activeId) ?? closedSearch;
  const deferredQuery = useDeferredValue(state.query);
  const pending = deferredQuery !== state.query;

  const settled = useRef<ConversationSearchResult[]>([]);
  const found = useMemo(() => {
    const shown = shownResults(state.phase, pending, () =>
      searchConversation({ items, workspaceId: activeId, query: deferredQuery, previous: settled.current, pending, dismissing: state.phase === "recovering" }),
    );
    if (shown.settles) settled.current = shown.results;
    return shown.results;
  }, [items, activeId, deferredQuery, pending, state.phase]);
  const current = currentResultOf(found, state.activeResultId);
  const results = useMemo(() => rotateResultsTo(found, current?.id), [found, current?.id]);
  const marks = useMemo(() => searchMarks(results, current?.id), [results, current?.id]);
  const media = useMemo(() => searchMediaPlacements(results, current), [results, current]);

  // One dismiss timer; the frames that follow an operation go with the page too.
  const dismiss = useRef<unknown>(null);
  const frames = useRef(new Set<unknown>());
  const cancelDismiss = useCallback(() => {
    if (dismiss.current !== null) systemTimers.clearTimeout(dismiss.current);
    dismiss.current = null;
  }, []);
  const nextFrame = useCallback((run: () => void) => {
    const handle = systemFrames.request(() => {
      frames.current.delete(handle);
      run();
    });
    frames.current.add(handle);
  }, []);
  useEffect(
    () => () => {
      cancelDismiss();
      for (const handle of frames.current) systemFrames.cancel(handle);
      frames.current.clear();
    },
    [cancelDismiss],
  );

  const put = useCallback(
    (conversationId: string, next: (current: ConversationSearchState) => ConversationSearchState) =>
      setStates((all) => new Map(all).set(conversationId, next(all.get(conversationId) ?? closedSearch))),
    [],
  );

  const latest = useRef({ host, state, found });
  latest.current = { host, state, found };

  const showResult = (result: ConversationSearchResult) => {
    put(latest.current.host.activeId, (search) => ({ ...search, activeResultId: result.id }));
    nextFrame(() => {
      document
        .getElementById(`didodaded-item-${result.nativeItemId}`)
        ?.scrollIntoView({ block: "center", behavior: latest.current.host.reducedMotion ? "auto" : "smooth" });
      focusComposerInput();
    });
  };

  const openUnless = (blockers: SearchBlockers) => {
    const { host: now, state: search } = latest.current;
    if (!canOpenSearch(search, blockers)) return;
    const conversationId = now.activeId;
    cancelDismiss();
    now.closeMediaMenu(conversationId);
    put(conversationId, () => ({ phase: "opening", query: "" }));
    nextFrame(() => {
      put(conversationId, (opening) => (opening.phase === "opening" ? { ...opening, phase: "open" } : opening));
      focusComposerInput();
    });
  };

  const operations = useStableCallbacks({
    openSearch: () => openUnless(latest.current.host.blockers),
    openSearchFromComposer: () => openUnless({ ...latest.current.host.blockers, composerSurfaceOpen: false }),
    closeSearch: (focusComposer: boolean = true) => {
      const { host: now, state: search } = latest.current;
      if (search.phase === "closed" || search.phase === "recovering") return;
      const conversationId = now.activeId;
      cancelDismiss();
      if (now.reducedMotion) {
        put(conversationId, () => closedSearch);
      } else {
        put(conversationId, () => ({ phase: "recovering", query: "" }));
        dismiss.current = systemTimers.setTimeout(() => {
          dismiss.current = null;
          put(conversationId, (recovering) => (recovering.phase === "recovering" ? closedSearch : recovering));
        }, searchRecoverMs);
      }
      if (focusComposer) nextFrame(focusComposerInput);
    },
    setSearchQuery: (text: string) => put(latest.current.host.activeId, () => ({ phase: "open", query: text })),
    stepSearch: (step: 1 | -1 = 1) => {
      const { state: search, found: list } = latest.current;
      const next = steppedResult(list, currentResultOf(list, search.activeResultId)?.id, step);
      if (next) showResult(next);
    },
    goToSearchResult: (result: ConversationSearchResult) => {
      if (result.nativeItemId) showResult(result);
    },
    chooseSearchMedia: (chosen: MediaReference) => {
      const result = librarySearchResultOf(latest.current.found, chosen.id);
      if (result) showResult(result);
    },
    endSearch: (conversationId: string) => {
      cancelDismiss();
      settled.current = [];
      put(conversationId, () => closedSearch);
      latest.current.host.closeMediaMenu(conversationId);
      latest.current.host.resetSurfaces();
    },
  });

  // A switch ends the search of the conversation left.
  const shownId = useRef(activeId);
  const { endSearch } = operations;
  useEffect(() => {
    if (shownId.current === activeId) return;
    endSearch(shownId.current);
    shownId.current = activeId;
  }, [activeId, endSearch]);

  return {
    state,
    open: searchIsOpen(state),
    results,
    current,
    currentIndex: current ? found.indexOf(current) : 0,
    pending,
    marks,
    media,
    ...operations,
  };
}

// In-chat search over the conversation in view: its results for the deferred query, and the
// current result, stepped round from either end.
import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from "react";
import type { BoardItem } from "../records/boardItem";
import { searchConversation, type ConversationSearchResult } from "../turns/conversationSearch";

export interface ConversationSearch {
  results: ConversationSearchResult[];
  /** The deferred query still lags the typed one. */
  pending: boolean;
  index: number;
  step(step: 1 | -1): void;
}

export function useConversationSearch(items: BoardItem[], workspaceId: string, open: boolean, query: string): ConversationSearch {
  const [index, setIndex] = useState(0);
  const deferredQuery = useDeferredValue(query);
  const previousResults = useRef<ConversationSearchResult[]>([]);
  const results = useMemo(() => {
    const found = open ? searchConversation({ items, workspaceId, query: deferredQuery, previous: previousResults.current, pending: false, dismissing: false }) : [];
    previousResults.current = found;
    return found;
  }, [open, items, workspaceId, deferredQuery]);
  useEffect(() => setIndex(0), [deferredQuery, open]);
  const step = useCallback(
    (by: 1 | -1) => setIndex((current) => (results.length === 0 ? 0 : (current + by + results.length) % results.length)),
    [results.length],
  );
  return { results, pending: deferredQuery !== query, index, step };
}

// The composer rail's state: the media browser of each conversation and the in-chat search of the
// one in view, whose query is typed into the composer.
import { useEffect, useState } from "react";
import { closedMediaMenuState, type ConversationMediaMenuState } from "../composer/mediaMenuState";

export interface ComposerRail {
  /** The media browser's state of a conversation. */
  mediaMenuStateFor(workspaceId: string): ConversationMediaMenuState;
  setMediaMenuState(workspaceId: string, state: ConversationMediaMenuState): void;
  /** In-chat search of the conversation in view: open, and the query typed into the composer. */
  searchOpen: boolean;
  searchQuery: string;
  openSearch(): void;
  exitSearch(): void;
  setSearchQuery(query: string): void;
}

const closedBrowser = closedMediaMenuState([]);

export function useComposerRail(activeWorkspaceId: string): ComposerRail {
  const [mediaMenuStates, setMediaMenuStates] = useState<ReadonlyMap<string, ConversationMediaMenuState>>(new Map());
  const [search, setSearch] = useState<{ workspaceId: string; query: string } | null>(null);
  const searchOpen = search?.workspaceId === activeWorkspaceId;
  // A switch ends the search of the conversation left.
  useEffect(() => setSearch(null), [activeWorkspaceId]);
  return {
    mediaMenuStateFor: (workspaceId) => mediaMenuStates.get(workspaceId) ?? closedBrowser,
    setMediaMenuState: (workspaceId, menuState) => setMediaMenuStates((states) => new Map(states).set(workspaceId, menuState)),
    searchOpen,
    searchQuery: searchOpen ? search.query : "",
    openSearch: () => setSearch({ workspaceId: activeWorkspaceId, query: "" }),
    exitSearch: () => setSearch(null),
    setSearchQuery: (query) => setSearch((current) => (current ? { ...current, query } : current)),
  };
}

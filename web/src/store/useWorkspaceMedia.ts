// The live media catalogue of one conversation, following its store's saved snippets.
import { useCallback, useMemo, useSyncExternalStore } from "react";
import { useStableValue } from "../lib/stableValues";
import type { BoardItem } from "../records/boardItem";
import type { MediaReference } from "../records/mediaReference";
import { savedSnippetsOf, subscribeSavedSnippets, type LibraryStore } from "./libraryEntries";
import { workspaceMediaCatalog, type WorkspaceMediaCatalog } from "./workspaceMedia";

function sameMedia(a: readonly MediaReference[], b: readonly MediaReference[]): boolean {
  return a.length === b.length && a.every((media, index) => media === b[index] || JSON.stringify(media) === JSON.stringify(b[index]));
}

function sameCatalog(a: WorkspaceMediaCatalog, b: WorkspaceMediaCatalog): boolean {
  return sameMedia(a.delivered, b.delivered) && sameMedia(a.available, b.available);
}

export function useWorkspaceMedia(items: readonly BoardItem[], workspaceId: string, store: LibraryStore): WorkspaceMediaCatalog {
  const subscribe = useCallback((listener: () => void) => subscribeSavedSnippets(store, listener), [store]);
  const read = useCallback(() => savedSnippetsOf(store), [store]);
  const snippets = useSyncExternalStore(subscribe, read, read);
  // Every streamed frame changes the items; the catalogue, and the views handed it, stay as they were.
  return useStableValue(
    useMemo(() => workspaceMediaCatalog(items, workspaceId, snippets), [items, workspaceId, snippets]),
    sameCatalog,
  );
}

// What a library board lists: its own cards, and on the default board also the loose cards of the
// spaces, the library's documents and the media attached in conversations. Documents and media
// are pseudo items made for display on every render; their ids never reach the item list.
import type { BoardItem, BoardItemType } from "../records/boardItem";
import { mediaOf, type MediaReference } from "../records/mediaReference";
import { isConversationWorkspace, type Workspace } from "../records/workspace";
import { libraryResourceMedia, type LibraryResource } from "../store/workspaceMedia";

export const libraryDocPrefix = "library-doc:";
export const libraryMediaPrefix = "library-media:";

export interface ConversationMediaEntry {
  id: string;
  entity: MediaReference;
  workspaceId: string;
  workspaceName: string;
}

export type BoardEntryKind = "document" | "media" | "card";
export type ResolvedBoardEntry =
  | { kind: "document"; resourceId: string }
  | { kind: "media"; workspaceId: string }
  | { kind: "card"; id: string };

export function itemsOnBoard(
  items: readonly BoardItem[],
  boardId: string,
  boardIds: ReadonlySet<string>,
  defaultBoardId: string,
): BoardItem[] {
  if (boardId !== defaultBoardId) return items.filter((item) => item.workspaceId === boardId);
  return items.filter(
    (item) =>
      item.workspaceId === defaultBoardId ||
      (item.deletedAt === undefined && !isConversationWorkspace(item.workspaceId) && !boardIds.has(item.workspaceId)),
  );
}

export function collectWorkspaceMedia(workspaces: readonly Workspace[], items: readonly BoardItem[]): ConversationMediaEntry[] {
  return workspaces.flatMap((workspace) =>
    items
      .filter((item) => item.workspaceId === workspace.id && item.isTemplate !== true && item.isIdle !== true)
      .flatMap((item) =>
        mediaOf(item).map((entity) => ({
          id: `${workspace.id}:${entity.id}`,
          entity,
          workspaceId: workspace.id,
          workspaceName: workspace.name ?? "",
        })),
      ),
  );
}

function documentItem(resource: LibraryResource, boardId: string): BoardItem {
  return {
    id: libraryDocPrefix + resource.id,
    type: resource.type as BoardItemType,
    workspaceId: boardId,
    name: resource.name,
    content: resource.detail,
    status: "tracking",
    attachment: libraryResourceMedia(resource),
  };
}

function mediaItem(entry: ConversationMediaEntry, boardId: string): BoardItem {
  return {
    id: libraryMediaPrefix + entry.id,
    type: entry.entity.type as BoardItemType,
    workspaceId: boardId,
    name: entry.entity.name,
    content: entry.workspaceName,
    status: "noted",
    attachment: entry.entity,
  };
}

/**
 * The default board's list. Widgets that the default rule pulls in from the spaces are dropped;
 * the board's own widgets stay, or the seed widgets and those of a deleted board never show.
 */
export function addLibraryPseudoItems(
  boardItems: readonly BoardItem[],
  resources: readonly LibraryResource[],
  media: readonly ConversationMediaEntry[],
  boardId: string,
): BoardItem[] {
  return [
    ...boardItems.filter((item) => item.type !== "widget" || item.workspaceId === boardId),
    ...resources.map((resource) => documentItem(resource, boardId)),
    ...media.map((entry) => mediaItem(entry, boardId)),
  ];
}

export function boardEntryKind(entryId: string): BoardEntryKind {
  if (entryId.startsWith(libraryDocPrefix)) return "document";
  if (entryId.startsWith(libraryMediaPrefix)) return "media";
  return "card";
}

export function resolveBoardEntry(entryId: string, media: readonly ConversationMediaEntry[]): ResolvedBoardEntry {
  if (entryId.startsWith(libraryDocPrefix)) return { kind: "document", resourceId: entryId.slice(libraryDocPrefix.length) };
  if (entryId.startsWith(libraryMediaPrefix)) {
    const entry = media.find((candidate) => candidate.id === entryId.slice(libraryMediaPrefix.length));
    if (entry) return { kind: "media", workspaceId: entry.workspaceId };
  }
  return { kind: "card", id: entryId };
}

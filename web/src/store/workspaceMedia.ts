// The media of one conversation: what its messages already delivered and what its media plane
// may offer (saved snippets and built-in library resources), with the small rules the plane uses.
import type { BoardItem } from "../records/boardItem";
import { mediaOf, type MediaReference } from "../records/mediaReference";
import type { SavedSnippet } from "./libraryEntries";

// The tiles that fly read this below the features, beside the media record.
export { sharedMediaLayoutId } from "../records/mediaReference";
export interface WorkspaceMediaCatalog {
  delivered: MediaReference[];
  available: MediaReference[];
}

/** A built-in shareable medium offered in every conversation. */
export interface LibraryResource {
  id: string;
  type: MediaReference["type"];
  url: string;
  previewUrl: string;
  intrinsicWidth: number;
  intrinsicHeight: number;
  name: string;
  detail: string;
  kind: string;
  format: string;
}

export const libraryResources: readonly LibraryResource[] = [];

export function deliveredMedia(items: readonly BoardItem[], workspaceId: string): MediaReference[] {
  return items
    .filter((item) => item.workspaceId === workspaceId && item.isIdle !== true && item.isTemplate !== true)
    .flatMap((item) => mediaOf(item));
}

function comesFrom(media: MediaReference, resource: LibraryResource): boolean {
  if (media.resourceId !== undefined) return media.resourceId === resource.id;
  return media.origin === "library" && media.name === resource.name && media.kind === resource.kind;
}

/** The media object of a library resource, under the resource's own id. */
export function libraryResourceMedia(resource: LibraryResource): MediaReference {
  return {
    id: resource.id,
    resourceId: resource.id,
    type: resource.type,
    url: resource.url,
    previewUrl: resource.previewUrl,
    intrinsicWidth: resource.intrinsicWidth,
    intrinsicHeight: resource.intrinsicHeight,
    name: resource.name,
    detail: resource.detail,
    origin: "library",
    kind: resource.kind,
    format: resource.format,
  };
}

/** Each resource under an id that moves on to a new generation once the conversation delivered it. */
export function offeredLibraryMedia(
  resources: readonly LibraryResource[],
  delivered: readonly MediaReference[],
  workspaceId: string,
): MediaReference[] {
  return resources.map((resource) => {
    const generations = delivered.filter((media) => comesFrom(media, resource)).map((media) => media.generation ?? 0);
    const generation = generations.length === 0 ? 0 : Math.max(...generations) + 1;
    const base = `library-${resource.id}-${workspaceId}`;
    return { ...libraryResourceMedia(resource), id: generation === 0 ? base : `${base}-g${generation}`, generation, rung: 1 };
  });
}

export function workspaceMediaCatalog(
  items: readonly BoardItem[],
  workspaceId: string,
  snippets: readonly SavedSnippet[],
  resources: readonly LibraryResource[] = libraryResources,
): WorkspaceMediaCatalog {
  const delivered = deliveredMedia(items, workspaceId);
  const saved = snippets.filter((snippet) => snippet.sourceWorkspaceId === workspaceId).map((snippet) => snippet.media);
  return { delivered, available: [...saved, ...offeredLibraryMedia(resources, delivered, workspaceId)] };
}

export function isSameMedia(a: Pick<MediaReference, "id">, b: Pick<MediaReference, "id">): boolean {
  return a.id === b.id;
}

export function isUndelivered(media: Pick<MediaReference, "id">, delivered: readonly Pick<MediaReference, "id">[]): boolean {
  return !delivered.some((entry) => isSameMedia(entry, media));
}

/** The next available medium after the current one that is neither delivered nor shown, wrapping once. */
export function nextOfferedMediaId(
  available: readonly Pick<MediaReference, "id">[],
  delivered: readonly Pick<MediaReference, "id">[],
  shown: readonly Pick<MediaReference, "id">[],
  currentId?: string,
): string {
  if (available.length === 0) return "";
  const start = currentId === undefined ? 0 : available.findIndex((media) => media.id === currentId) + 1;
  for (let step = 0; step < available.length; step += 1) {
    const media = available[(start + step) % available.length];
    if (isUndelivered(media, delivered) && isUndelivered(media, shown)) return media.id;
  }
  return available[0].id;
}

export function isMenuOpen(state: { readonly phase: string }): boolean {
  return state.phase !== "closed";
}

// A board drawn from far away: its name and count over a mosaic of its items' tiles.
import type { PreviewTile } from "../layout/workspacePreviewTiles";
import { packThumbnailColumns, thumbnailSizes, thumbnailTextBar, thumbnailTileShares, type ThumbnailSize } from "./thumbnailMosaic";

export interface BoardThumbnailProps {
  name: string;
  count: number;
  tiles: readonly PreviewTile[];
  size: ThumbnailSize;
  active?: boolean;
  label?: boolean;
  onSelect: () => void;
}

function tileStyle(tile: PreviewTile, share: number, active: boolean) {
  const media = tile.kind === "media";
  const colour = active ? "var(--color-surface-board)" : media ? "var(--color-ink-page-line)" : "var(--color-ink-whisper)";
  const opacity = active ? (media ? 0.5 : 0.38) : media ? 0.9 : 0.8;
  if (tile.kind === "text") {
    const bar = thumbnailTextBar(share, tile.weight);
    return { height: `${bar.heightPercent}%`, width: `${bar.widthPercent}%`, borderRadius: 999, background: colour, opacity };
  }
  return { height: `${Math.max(6, share)}%`, width: "100%", borderRadius: 5, background: colour, opacity };
}

export function BoardThumbnail({ name, count, tiles, size, active = false, label = true, onSelect }: BoardThumbnailProps) {
  const look = thumbnailSizes[size];
  const columns = packThumbnailColumns(tiles, look.columns);
  const shares = thumbnailTileShares(columns);
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onSelect}
      className={`flex size-full min-h-11 flex-col overflow-hidden text-left shadow-resting outline-none ${look.radiusClass} ${active ? "bg-ink-primary" : "bg-surface-paper hover:bg-surface-paper-soft"}`}
      style={{ padding: look.padding }}
    >
      {label && (
        <span className="flex items-baseline justify-between gap-2" style={{ marginBottom: Math.round(look.padding * 0.6) }}>
          <span className={`truncate font-mono font-[850] uppercase tracking-mono-label ${look.titleClass} ${active ? "text-surface-board" : "text-ink-muted"}`}>{name}</span>
          <span className={active ? "text-surface-board/60" : "text-ink-faint"} style={{ fontSize: look.countPx }}>
            {count}
          </span>
        </span>
      )}
      <span aria-hidden className="flex min-h-0 flex-1" style={{ gap: look.gap }}>
        {columns.map((column, c) => (
          <span key={c} className="flex min-w-0 flex-1 flex-col" style={{ gap: look.gap }}>
            {column.map((tile, t) => (
              <span key={tile.id} className="block shrink-0" style={tileStyle(tile, shares[c][t], active)} />
            ))}
          </span>
        ))}
      </span>
    </button>
  );
}

// The board's composition and tags, and the media fan that opens into the grid of all media.
import { motion } from "motion/react";
import { useState } from "react";
import { ConversationMediaTile } from "../cards/ConversationMediaTile";
import type { TagKey } from "../records/boardItem";
import { canvasSprings } from "../ui/motion";
import { compositionEntries } from "./digests";
import { formatCount } from "./listPrices";
import { mediaFanLimit, mediaFanPose, mediaFanSize } from "./tileGeometry";
import { GrowingBar, TileCaption, type DetailTileProps } from "./TileParts";

const statusColors: Readonly<Record<string, string>> = {
  noted: "var(--color-status-noted-fg)",
  "to-discuss": "var(--color-status-to-discuss-fg)",
  tracking: "var(--color-status-tracking-fg)",
  resolved: "var(--color-status-resolved-fg)",
};
const feelingColors: Readonly<Record<string, string>> = {
  "1": "var(--color-priority-urgent)",
  "2": "var(--color-priority-pressing)",
  "3": "var(--color-priority-notable)",
  "4": "var(--color-status-resolved-fg)",
};
const knownTags: readonly TagKey[] = ["mood", "energy", "focus", "meds", "sleep", "sensory", "win", "question"];
const otherColor = "var(--color-ink-whisper)";

export function compositionColor(grouping: string, key: string): string {
  const table = grouping === "feeling" ? feelingColors : grouping === "type" ? {} : statusColors;
  return table[key] ?? otherColor;
}

export function tagColor(tag: string): string {
  return (knownTags as readonly string[]).includes(tag) ? `var(--color-tag-${tag})` : otherColor;
}

export function CompositionTile({ digest, entered, reduceMotion }: DetailTileProps) {
  if (digest.scope !== "board") return null;
  const entries = compositionEntries(digest).slice(0, 7);
  const largest = Math.max(1, ...entries.map(([, count]) => count));
  return (
    <div className="flex h-full flex-col">
      <TileCaption>BY {digest.grouping.toUpperCase()}</TileCaption>
      {entries.length === 0 ? (
        <span className="mt-auto block text-[12px] text-ink-muted">nothing to group yet</span>
      ) : (
        <ul className="mt-2 flex flex-col gap-1">
          {entries.map(([key, count]) => (
            <li key={key} className="flex items-center gap-2 text-[11px]">
              <span className="w-[76px] shrink-0 truncate">{key}</span>
              <GrowingBar fill={count / largest} color={compositionColor(digest.grouping, key)} entered={entered} reduceMotion={reduceMotion} className="h-2 flex-1" />
              <span className="w-8 shrink-0 text-right font-mono">{formatCount(count)}</span>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

export function TagsTile({ digest }: DetailTileProps) {
  if (digest.scope !== "board") return null;
  const tags = [...digest.cards.byTag.entries()].sort((a, b) => b[1] - a[1]).slice(0, 8);
  const largest = Math.max(1, ...tags.map(([, count]) => count));
  return (
    <div className="flex h-full flex-col">
      <TileCaption>Tags</TileCaption>
      {tags.length === 0 ? (
        <span className="mt-auto block text-[12px] text-ink-muted">nothing tagged yet</span>
      ) : (
        <ul className="mt-2 flex flex-col gap-1">
          {tags.map(([tag, count]) => (
            <li key={tag} className="flex items-center gap-2 text-[11px]">
              <span aria-hidden="true" className="size-[7px] shrink-0 rounded-full" style={{ background: tagColor(tag) }} />
              <span className="w-16 shrink-0 truncate">{tag}</span>
              <span aria-hidden="true" className="block h-[6px] rounded-pill" style={{ width: `${(count / largest) * 40}%`, background: tagColor(tag) }} />
              <span className="ml-auto font-mono">{formatCount(count)}</span>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

export function MediaTile({ digest, reduceMotion }: DetailTileProps) {
  const [over, setOver] = useState(false);
  const fan = digest.media.pool.slice(0, mediaFanLimit);
  return (
    <div className="relative flex h-full flex-col" onPointerEnter={() => setOver(true)} onPointerLeave={() => setOver(false)}>
      <span className="flex items-baseline justify-between">
        <TileCaption>Media</TileCaption>
        <span className="font-mono text-[12px]" data-detail-media-count>
          {formatCount(digest.media.count)}
        </span>
      </span>
      {fan.length === 0 ? (
        <span className="mt-auto block text-[12px] text-ink-muted">no media yet</span>
      ) : (
        <div className="relative isolate flex-1" aria-hidden="true">
          {fan.map((media, k) => {
            const pose = mediaFanPose(k, fan.length, over, reduceMotion);
            return (
              <motion.div
                key={media.id}
                data-detail-fan-item
                className="absolute left-1/2 top-1/2 overflow-hidden rounded-medium shadow-raised"
                style={{ width: mediaFanSize, height: mediaFanSize, marginLeft: -mediaFanSize / 2, marginTop: -mediaFanSize / 2, zIndex: pose.zIndex, transformOrigin: "50% 100%" }}
                initial={false}
                animate={{ x: pose.x, y: pose.y, rotate: pose.rotate, scale: pose.scale }}
                transition={reduceMotion ? { duration: 0 } : canvasSprings.object}
              >
                <ConversationMediaTile media={media} variant="library" effectsActive={false} />
              </motion.div>
            );
          })}
        </div>
      )}
    </div>
  );
}

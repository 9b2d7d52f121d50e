// Five hearts for how much a ticket matters: pressing the current count again clears it.
import { Heart } from "lucide-react";
import { maxHearts } from "./supportTickets";
import type { SupportStrings } from "./supportStrings";

export function HeartRating({ hearts, color, strings, press }: { hearts: number; color: string; strings: SupportStrings; press(count: number): void }) {
  return (
    <div role="group" aria-label={strings.importance} className="flex items-center justify-between gap-3">
      <span className="text-small text-ink-muted">{strings.importance}</span>
      <span className="flex gap-1">
        {Array.from({ length: maxHearts }, (_, index) => {
          const count = index + 1;
          const filled = count <= hearts;
          return (
            <button
              key={count}
              type="button"
              aria-label={strings.heart(count)}
              aria-pressed={filled}
              onClick={() => press(count)}
              className="cursor-pointer rounded-pill p-0.5"
            >
              <Heart size={26} strokeWidth={1.6} color={filled ? color : "var(--color-ink-faint)"} fill={filled ? color : "none"} aria-hidden="true" />
            </button>
          );
        })}
      </span>
    </div>
  );
}

// The frame of a sheet over the reading panel: a modal dialog with its title and a close
// button. The focus moves in when it opens, Tab stays inside, and the focus goes back to where
// it was when the sheet closes. Escape closes it unless a field inside claimed the key first.
import { X } from "lucide-react";
import { useRef, type ReactNode } from "react";
import { keepTabInside } from "./focusTrap";
import type { Rect } from "./geometry";
import { surfaceRadius } from "./geometry";
import { useDialogFocus } from "./useDialogFocus";

export function SheetFrame({ rect, title, onClose, children }: { rect: Rect; title: string; onClose: () => void; children?: ReactNode }) {
  const frame = useRef<HTMLDivElement>(null);
  const closeButton = useRef<HTMLButtonElement>(null);
  useDialogFocus(frame, () => closeButton.current, onClose);

  return (
    <div
      ref={frame}
      role="dialog"
      aria-modal="true"
      aria-label={title}
      onKeyDown={(event) => keepTabInside(frame.current, event)}
      className="fixed flex flex-col overflow-hidden bg-surface-paper text-ink-primary shadow-floating"
      style={{ left: rect.x, top: rect.y, width: rect.width, height: rect.height, borderRadius: surfaceRadius, zIndex: 9600 }}
    >
      <header className="flex shrink-0 items-center justify-between gap-4 px-8 pt-7 pb-3">
        <h2 className="font-display text-[32px] leading-tight">{title}</h2>
        <button
          ref={closeButton}
          type="button"
          aria-label={`Close ${title.toLowerCase()}`}
          onClick={onClose}
          className="flex size-10 shrink-0 cursor-pointer items-center justify-center rounded-pill text-ink-secondary outline-none transition-colors hover:bg-surface-canvas hover:text-ink-primary focus-visible:shadow-focus-ring"
        >
          <X aria-hidden="true" size={20} />
        </button>
      </header>
      {/* The top padding keeps the focus ring of a first control clear of the scroller's edge. */}
      <div className="min-h-0 flex-1 overflow-y-auto px-8 pt-1 pb-8">{children}</div>
    </div>
  );
}

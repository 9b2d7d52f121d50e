import { X } from "lucide-react";
import { focusRingClass, monoCapsLabelClass } from "../ui/metroControls";

// The kicker, the title and the close button that head every set-up panel.
export function PanelHeading({ kicker, title, label, onClose }: { kicker: string; title: string; label: string; onClose: () => void }) {
  return (
    <div className="flex items-start justify-between gap-4">
      <div className="flex flex-col gap-2">
        <p className={`${monoCapsLabelClass} text-ink-muted`}>{kicker}</p>
        <h3 className="font-display text-[clamp(27px,3.2vw,38px)] leading-tight text-ink-primary">{title}</h3>
      </div>
      <button
        type="button"
        aria-label={`Close ${label} setup`}
        onClick={onClose}
        className={`flex size-9 shrink-0 cursor-pointer items-center justify-center rounded-pill text-ink-secondary transition-colors hover:bg-surface-canvas hover:text-ink-primary ${focusRingClass}`}
      >
        <X aria-hidden="true" size={18} />
      </button>
    </div>
  );
}

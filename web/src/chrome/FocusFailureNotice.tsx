// The short notice of a spatial focus or media strip whose object vanished, shown while it closes.
import { createPortal } from "react-dom";
import { zLayers } from "../ui/zLayers";

export function FocusFailureNotice({ message }: { message: string | undefined }) {
  return createPortal(
    <div role="status" aria-live="polite" className="pointer-events-none fixed left-1/2 -translate-x-1/2" style={{ top: 20, zIndex: zLayers.focusControl }}>
      {message && <p className="rounded-pill bg-surface-paper px-4 py-2 text-sm text-ink-primary shadow-floating">{message}</p>}
    </div>,
    document.body,
  );
}

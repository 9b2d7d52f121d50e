import { ExternalLink } from "lucide-react";
import type { ReactNode } from "react";
import { focusRingClass, hairlineBorderClass } from "../ui/metroControls";

// The desktop page may not open windows, so following this opens nothing there; a browser opens a tab.
export function ExternalLinkPill({ href, children }: { href: string; children: ReactNode }) {
  return (
    <a
      href={href}
      target="_blank"
      rel="noreferrer noopener"
      className={`inline-flex items-center gap-2 rounded-pill border ${hairlineBorderClass} px-4 py-1.5 text-body text-ink-secondary transition-colors hover:bg-surface-canvas hover:text-ink-primary ${focusRingClass}`}
    >
      {children}
      <ExternalLink aria-hidden="true" size={14} />
    </a>
  );
}

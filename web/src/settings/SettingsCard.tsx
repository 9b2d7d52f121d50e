// One card of the data tab: an icon, a badge, a title, a text and, at the bottom, its action.
import type { LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import { monoCapsLabelClass } from "../ui/metroControls";

export function SettingsCard({ icon: Icon, title, badge, text, action }: { icon: LucideIcon; title: string; badge: string; text: string; action?: ReactNode }) {
  return (
    <article className="flex min-h-[168px] flex-col gap-3 rounded-[28px] bg-surface-paper p-6 shadow-raised">
      <div className="flex items-start justify-between gap-3">
        <span aria-hidden="true" className="flex size-11 shrink-0 items-center justify-center rounded-full bg-surface-paper-soft text-brand-accent">
          <Icon size={20} strokeWidth={1.6} />
        </span>
        <span className={`${monoCapsLabelClass} rounded-pill bg-surface-paper-soft px-3 py-1 text-ink-secondary`}>{badge}</span>
      </div>
      <h4 className="text-[20px] leading-tight tracking-[-0.02em] text-ink-primary">{title}</h4>
      <p className="max-w-[540px] text-body text-ink-muted">{text}</p>
      {action ? <div className="mt-auto flex flex-col items-start gap-3 pt-2">{action}</div> : null}
    </article>
  );
}

// Opens Settings; on hover or focus its flower turns and the accent rises into it.
import { useId } from "react";
import { shortcutHint } from "../editions/hostAdapter";
import { hiddenChromeProps } from "./hiddenChrome";

// The 22-unit icon: eight petals of radius 0.14 at 0.3 from the centre, around a centre of radius 0.2.
const petals = Array.from({ length: 8 }, (_, i) => {
  const angle = (i * Math.PI) / 4;
  return { cx: 11 + 0.3 * 22 * Math.cos(angle), cy: 11 + 0.3 * 22 * Math.sin(angle), r: 0.14 * 22 };
});
const flower = [...petals, { cx: 11, cy: 11, r: 0.2 * 22 }];
const turn = "transition-transform duration-[var(--duration-base)] ease-[var(--ease-out)] motion-reduce:transition-none";

export function SettingsButton({ open, onOpen, hidden }: { open: boolean; onOpen: () => void; hidden: boolean }) {
  const flowerId = useId();
  return (
    <button
      type="button"
      aria-label="Settings"
      title={`Settings (${shortcutHint(",")})`}
      data-settings-control=""
      aria-expanded={open}
      className="group grid size-full place-items-center rounded-[inherit] text-ink-primary"
      onClick={onOpen}
      {...hiddenChromeProps(hidden)}
    >
      <svg aria-hidden viewBox="0 0 22 22" className={`size-[55%] group-hover:rotate-30 group-focus-visible:rotate-30 ${turn}`}>
        <clipPath id={flowerId}>
          {flower.map((circle) => (
            <circle key={`${circle.cx}-${circle.cy}`} {...circle} />
          ))}
        </clipPath>
        <g clipPath={`url(#${CSS.escape(flowerId)})`}>
          <rect width={22} height={22} className={`fill-brand-accent translate-y-full group-hover:translate-y-0 group-focus-visible:translate-y-0 ${turn}`} />
        </g>
        <g fill="none" stroke="currentColor" strokeWidth={1.2}>
          {flower.map((circle) => (
            <circle key={`${circle.cx}-${circle.cy}`} {...circle} />
          ))}
        </g>
      </svg>
    </button>
  );
}

// The handle on the list panel's right edge that tucks the conversation list away and back.
import { memo } from "react";
import { motion } from "motion/react";
import { tuckedPanelShift } from "../ui/geometry";
import { canvasSprings } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { hiddenChromeProps } from "./hiddenChrome";

export type SidebarTuckToggleProps = {
  tucked: boolean;
  onToggle: () => void;
  panel: { left: number; width: number; height: number };
  hidden: boolean;
};

function SidebarTuckToggleView({ tucked, onToggle, panel, hidden }: SidebarTuckToggleProps) {
  const reducedMotion = usePrefersReducedMotion();
  const chrome = hiddenChromeProps(hidden);
  return (
    <motion.button
      type="button"
      data-sidebar-tuck=""
      aria-label={tucked ? "Show the conversation list" : "Tuck the conversation list away"}
      aria-expanded={!tucked}
      className="group fixed flex h-[72px] w-8 items-center justify-center gap-0.5 rounded-pill text-ink-faint"
      inert={chrome.inert}
      aria-hidden={chrome["aria-hidden"]}
      style={{ ...chrome.style, left: panel.left + panel.width - 16, top: 10 + panel.height / 2 - 36, zIndex: 6100 }}
      initial={false}
      animate={{ x: tucked ? tuckedPanelShift(panel.width) : 0 }}
      transition={reducedMotion ? { duration: 0 } : canvasSprings.object}
      onClick={onToggle}
    >
      <span
        aria-hidden
        className={`h-12 w-1.5 shrink-0 rounded-pill bg-ink-faint transition-opacity group-hover:opacity-100 group-focus-visible:opacity-100 motion-reduce:transition-none ${tucked ? "opacity-100" : "opacity-0"}`}
      />
      <svg
        aria-hidden
        viewBox="0 0 12 12"
        className="size-3 shrink-0 text-ink-primary opacity-0 transition-opacity group-hover:opacity-100 group-focus-visible:opacity-100 motion-reduce:transition-none"
        fill="none"
        stroke="currentColor"
        strokeWidth={1.6}
        strokeLinecap="round"
        strokeLinejoin="round"
      >
        <path d={tucked ? "M4.5 3 7.5 6 4.5 9" : "M7.5 3 4.5 6 7.5 9"} />
      </svg>
    </motion.button>
  );
}

// Renders again only when its props change, not with every streamed frame of the workspace.
export const SidebarTuckToggle = memo(SidebarTuckToggleView);

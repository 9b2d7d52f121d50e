// The conversation's title over the reading panel, with its modules and the tools orbit.
// The title shrinks and pales as the conversation scrolls; a scrim keeps it readable.
import { motion, useTransform, type MotionValue } from "motion/react";
import { memo, useState, type ReactNode } from "react";
import { shortcutHint } from "../editions/hostAdapter";
import type { Rect } from "../ui/geometry";
import { motionDurations } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { zLayers } from "../ui/zLayers";
import { headerFold, headerInset, scrimHeight, scrimOpacity, scrimWidth, titleButtonLabel, titlePose } from "./headerGeometry";
import { HeaderModules } from "./HeaderModules";
import type { HeaderShortcut } from "./HeaderModuleButton";
import { hiddenChromeProps } from "./hiddenChrome";
import { ToolboxIcon } from "./ToolboxIcon";
import { ToolsOrbit, type ToolsOrbitAction } from "./ToolsOrbit";

export type ConversationHeaderProps = {
  name: string;
  panel: Rect;
  scrollY: MotionValue<number>;
  hidden?: boolean;
  /** Jumps to the start or the end of the conversation. */
  onActivate?: () => void;
  chartOpen?: boolean;
  onOpenChart?: () => void;
  toolbox?: { open: boolean; onOpenChange: (open: boolean) => void; actions: readonly ToolsOrbitAction[] };
  shortcuts?: readonly HeaderShortcut[];
  trailing?: ReactNode;
};

const titleRowZ = 5960;
const scrimBackground =
  "radial-gradient(ellipse at top left, var(--color-surface-canvas) 0%, color-mix(in srgb, var(--color-surface-canvas) 78%, transparent) 52%, transparent 100%)";
const scrimMask = "radial-gradient(ellipse at top left, #000 48%, transparent 100%)";

function ConversationHeaderView({ name, panel, scrollY, hidden = false, onActivate, chartOpen = false, onOpenChart, toolbox, shortcuts = [], trailing }: ConversationHeaderProps) {
  const reducedMotion = usePrefersReducedMotion();
  const [hoveredAction, setHoveredAction] = useState<string | null>(null);
  const fold = useTransform(scrollY, headerFold);
  const titleScale = useTransform(scrollY, (scroll) => titlePose(scroll, reducedMotion).scale);
  const titleOpacity = useTransform(scrollY, (scroll) => titlePose(scroll, reducedMotion).opacity);
  const scrimFade = useTransform(scrollY, scrimOpacity);

  const modules: HeaderShortcut[] = [];
  if (onOpenChart) {
    modules.push({ id: "details", label: `Conversation details (${shortcutHint("I")})`, icon: <ToolboxIcon active={chartOpen} />, shape: "circle", active: chartOpen, onPress: onOpenChart });
  }
  if (toolbox) {
    modules.push({
      id: "toolbox",
      label: "Tools",
      text: hoveredAction ?? "Tools",
      shape: "pill",
      active: toolbox.open,
      expanded: toolbox.open,
      onPress: () => toolbox.onOpenChange(!toolbox.open),
    });
  }
  modules.push(...shortcuts);

  const chrome = hiddenChromeProps(hidden);
  const fade = { duration: reducedMotion ? 0 : motionDurations.quick };
  const hasTrailing = trailing !== undefined && trailing !== null;
  const title = onActivate ? (
    <button type="button" aria-label={titleButtonLabel(name)} className="max-w-full truncate rounded-small text-left" onClick={onActivate}>
      {name}
    </button>
  ) : (
    name
  );

  return (
    <>
      <motion.div
        aria-hidden
        className="pointer-events-none fixed"
        style={{ left: panel.x, top: panel.y, width: scrimWidth(panel.width, name.length, hasTrailing), height: scrimHeight, zIndex: zLayers.titleScrim }}
        initial={false}
        animate={{ opacity: hidden ? 0 : 1 }}
        transition={fade}
      >
        <motion.div className="size-full backdrop-blur-[10px]" style={{ opacity: scrimFade, background: scrimBackground, maskImage: scrimMask, WebkitMaskImage: scrimMask }} />
      </motion.div>
      <motion.div
        className="fixed flex items-center gap-1.5"
        inert={chrome.inert}
        aria-hidden={chrome["aria-hidden"]}
        style={{ pointerEvents: hidden ? "none" : undefined, left: panel.x + headerInset.side, top: panel.y + headerInset.top, width: Math.max(0, panel.width - 2 * headerInset.side), zIndex: titleRowZ }}
        initial={false}
        animate={{ opacity: hidden ? 0 : 1 }}
        transition={fade}
      >
        <motion.h1
          data-conversation-title=""
          // The title button truncates itself, so the heading does not clip the button's focus ring.
          className={`min-w-0 font-sans font-normal text-ink-primary ${onActivate ? "" : "truncate"}`}
          style={{ fontSize: hasTrailing ? 20 : 36, lineHeight: 1.25, letterSpacing: "-0.03em", scale: titleScale, opacity: titleOpacity, transformOrigin: "left center" }}
        >
          {title}
        </motion.h1>
        {hasTrailing ? <motion.div style={{ opacity: titleOpacity }}>{trailing}</motion.div> : null}
        <HeaderModules modules={modules} fold={fold} scrollY={scrollY} onActivate={onActivate} />
      </motion.div>
      {toolbox ? (
        <ToolsOrbit
          config={{ actions: toolbox.actions, onActionHover: setHoveredAction, onOpenChange: toolbox.onOpenChange, open: toolbox.open && !hidden }}
          anchor={{ right: panel.x + panel.width - headerInset.side, top: panel.y + headerInset.top, availableWidth: panel.width - 2 * headerInset.side, clip: panel }}
        />
      ) : null}
    </>
  );
}

// Renders again only when its props change, not with every streamed frame of the workspace.
export const ConversationHeader = memo(ConversationHeaderView);

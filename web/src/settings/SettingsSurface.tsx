// The Settings dialog over the reading panel: four tabs written as large words, changed by click,
// arrow keys or a sideways swipe of the panel, whose panels slide in the direction of travel.
// Tab stays inside, Escape closes unless a field claimed it, and the focus goes back on closing.
import { AnimatePresence, motion, useDragControls, useIsPresent, useMotionValue, useTransform, type Variants } from "motion/react";
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type PointerEvent, type ReactNode, type RefObject } from "react";
import { useCapabilityProfile } from "../editions/CapabilityProvider";
import { keepTabInside } from "../ui/focusTrap";
import type { Rect } from "../ui/geometry";
import { surfaceRadius } from "../ui/geometry";
import { monoCapsLabelClass, focusRingClass } from "../ui/metroControls";
import { motionDurations, motionEasings } from "../ui/motion";
import { useDialogFocus } from "../ui/useDialogFocus";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { AppearanceTab } from "./AppearanceTab";
import type { RailMode } from "./appearanceOptions";
import { ConnectionsTab } from "./ConnectionsTab";
import type { RestoreAnswer } from "./dataCards";
import { DataTab } from "./DataTab";
import { PersonaStudio } from "./studio/PersonaStudio";
import {
  initialSettingsTab,
  settingsPanelDomId,
  settingsTabDomId,
  settingsTabs,
  tabDirection,
  tabForKey,
  tabForSwipe,
  tabSwipeRule,
  type SettingsTabId,
} from "./settingsTabs";

export interface SettingsSurfaceProps {
  rect: Rect;
  onClose: () => void;
  railMode: RailMode;
  onRailModeChange: (mode: RailMode) => void;
  onBackup: () => void;
  /** Reads a backup file; a failure carries the sentence to show. */
  onRestore: (file: File) => Promise<RestoreAnswer>;
  /** Empties the private conversation; without it the data tab offers no clear. */
  onClearIncognito?: () => void;
  incognitoActive: boolean;
}

const panelVariants: Variants = {
  enter: (d: number) => ({ x: `${d * 46}%`, opacity: 0 }),
  center: { x: 0, opacity: 1, transition: { duration: motionDurations.base, ease: motionEasings.out } },
  leave: (d: number) => ({ x: `${-d * 46}%`, opacity: 0, transition: { duration: motionDurations.quick, ease: motionEasings.in } }),
};
const stillVariants: Variants = { enter: { opacity: 1 }, center: { opacity: 1 }, leave: { opacity: 0, transition: { duration: 0 } } };

// A drag that starts on a field or a slider belongs to it, not to the swipe.
const ownsPointer = (target: EventTarget | null) => target instanceof Element && target.closest("input, textarea, select, [contenteditable], [role=slider]") !== null;

/** The first paint brings the panel's children in one after another. */
function staggerChildren(panel: HTMLElement | null): void {
  if (!panel) return;
  [...panel.children].forEach((child, index) => {
    child.animate?.([{ opacity: 0, transform: "translateY(10px)" }, { opacity: 1, transform: "none" }], {
      duration: motionDurations.base * 1000,
      delay: 120 + 55 * index,
      easing: `cubic-bezier(${motionEasings.out.join(",")})`,
      fill: "backwards",
    });
  });
}

/** A tab's panel. While it slides out it is inert: the keyboard would otherwise land in it and fall
 *  out of the dialog when it goes. */
function TabPanel(props: {
  tab: SettingsTabId;
  panelRef: RefObject<HTMLDivElement | null>;
  direction: 1 | -1;
  variants: Variants;
  slideIn: boolean;
  children: ReactNode;
}) {
  const present = useIsPresent();
  return (
    <motion.div
      ref={props.panelRef}
      id={settingsPanelDomId(props.tab)}
      role="tabpanel"
      aria-labelledby={settingsTabDomId(props.tab)}
      tabIndex={-1}
      className="outline-none"
      inert={!present}
      custom={props.direction}
      variants={props.variants}
      initial={props.slideIn ? "enter" : false}
      animate="center"
      exit="leave"
    >
      {props.children}
    </motion.div>
  );
}

export function SettingsSurface({ rect, onClose, railMode, onRailModeChange, onBackup, onRestore, onClearIncognito, incognitoActive }: SettingsSurfaceProps) {
  const { edition } = useCapabilityProfile();
  const reduced = usePrefersReducedMotion();
  const present = useIsPresent();
  const [tab, setTab] = useState<SettingsTabId>(() => initialSettingsTab(edition));
  const [direction, setDirection] = useState<1 | -1>(1);
  const [painted, setPainted] = useState(false);
  const dragX = useMotionValue(0);
  const stripX = useTransform(dragX, (x) => (reduced ? 0 : x * tabSwipeRule.stripFollow));
  const drag = useDragControls();
  const frame = useRef<HTMLDivElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  const tabButtons = useRef(new Map<SettingsTabId, HTMLButtonElement>());

  useEffect(() => {
    const timer = setTimeout(() => setPainted(true), 0);
    return () => clearTimeout(timer);
  }, []);
  useLayoutEffect(() => {
    if (!reduced) staggerChildren(panel.current);
    // Only the first panel staggers in.
  }, []);

  // Even when it opens on connections, the keyboard starts at the first tab.
  useDialogFocus(frame, () => tabButtons.current.get("personas"), onClose);

  const select = (next: SettingsTabId, focus: boolean) => {
    const button = tabButtons.current.get(next);
    // The leaving panel turns inert, so a keyboard inside it moves to the tab first.
    const leaving = next !== tab && panel.current?.contains(document.activeElement) === true;
    if (focus || leaving) button?.focus({ preventScroll: true });
    if (next === tab) return;
    setDirection(tabDirection(tab, next));
    setTab(next);
    button?.scrollIntoView?.({ behavior: reduced ? "auto" : "smooth", inline: "start", block: "nearest" });
  };

  // The arrows step from the focused tab, which need not be the selected one.
  const onTabKey = (event: KeyboardEvent<HTMLButtonElement>, focused: SettingsTabId) => {
    const next = tabForKey(focused, event.key);
    if (next === null) return;
    event.preventDefault();
    select(next, true);
  };

  const canSwipe = !reduced && present;
  const startSwipe = (event: PointerEvent<HTMLDivElement>) => {
    if (canSwipe && !ownsPointer(event.target)) drag.start(event);
  };

  const panelPadding = tab === "data" ? "px-8 pt-8 pb-16" : tab === "view" ? "" : "px-8 pt-1 pb-8";
  return (
    <div
      ref={frame}
      role="dialog"
      aria-modal="true"
      aria-label="Settings"
      inert={!present}
      onKeyDown={(event) => keepTabInside(frame.current, event)}
      className="fixed flex flex-col overflow-hidden text-ink-primary"
      style={{
        left: rect.x,
        top: rect.y,
        width: rect.width,
        height: rect.height,
        borderRadius: surfaceRadius,
        background: "var(--color-surface-canvas)",
        zIndex: 9600,
        pointerEvents: present ? undefined : "none",
      }}
    >
      <header className="flex shrink-0 items-center justify-between gap-4 px-8 pt-8">
        <p className={`${monoCapsLabelClass} text-ink-muted`}>Settings</p>
        <button type="button" onClick={onClose} className={`${monoCapsLabelClass} ${focusRingClass} -mr-3 flex min-h-11 min-w-11 cursor-pointer items-center justify-center rounded-pill px-3 text-ink-muted hover:text-ink-primary`}>
          Done
        </button>
      </header>
      <div className="shrink-0 overflow-x-auto px-8 pt-2 pb-4 [scrollbar-width:none] [&::-webkit-scrollbar]:hidden">
        <motion.div role="tablist" aria-label="Settings sections" className="flex w-max gap-8" style={{ x: stripX }}>
          {settingsTabs.map((entry) => {
            const selected = entry.id === tab;
            return (
              <button
                key={entry.id}
                ref={(button) => {
                  if (button) tabButtons.current.set(entry.id, button);
                  else tabButtons.current.delete(entry.id);
                }}
                type="button"
                role="tab"
                id={settingsTabDomId(entry.id)}
                aria-controls={settingsPanelDomId(entry.id)}
                aria-selected={selected}
                tabIndex={selected ? 0 : -1}
                onClick={() => select(entry.id, false)}
                onKeyDown={(event) => onTabKey(event, entry.id)}
                className={`${focusRingClass} cursor-pointer rounded-md text-[36px] leading-[1.05] font-normal tracking-[-0.03em] transition-colors ${selected ? "text-ink-primary" : "text-ink-muted hover:text-ink-secondary"}`}
              >
                {entry.title}
              </button>
            );
          })}
        </motion.div>
      </div>
      <motion.div
        className={`min-h-0 flex-1 scroll-py-6 overflow-x-hidden overflow-y-auto ${panelPadding}`}
        drag={canSwipe ? "x" : false}
        dragListener={false}
        dragControls={drag}
        dragElastic={tabSwipeRule.elastic}
        dragMomentum={false}
        dragConstraints={{ left: 0, right: 0 }}
        dragSnapToOrigin
        onPointerDown={startSwipe}
        onDragEnd={(_, info) => {
          const next = tabForSwipe(tab, { offset: info.offset.x, velocity: info.velocity.x, width: frame.current?.clientWidth ?? rect.width });
          dragX.set(0);
          if (next) select(next, false);
        }}
        style={{ x: dragX, touchAction: "pan-y" }}
      >
        <AnimatePresence mode="wait" initial={false} custom={direction}>
          <TabPanel key={tab} tab={tab} panelRef={panel} direction={direction} variants={reduced ? stillVariants : panelVariants} slideIn={painted && !reduced}>
            {tab === "personas" ? <PersonaStudio /> : null}
            {tab === "models" ? <ConnectionsTab /> : null}
            {tab === "view" ? <AppearanceTab railMode={railMode} onRailModeChange={onRailModeChange} /> : null}
            {tab === "data" ? <DataTab onBackup={onBackup} onRestore={onRestore} onClearIncognito={onClearIncognito} incognitoActive={incognitoActive} /> : null}
          </TabPanel>
        </AnimatePresence>
      </motion.div>
    </div>
  );
}

// The composer's one open menu, the attach menu or the persona carousel: the carousel's phases
// and opening progress, its track, where both menus stand, and the moment the attach menu's
// content is ready. Every close names its reason; the carousel commits its middle persona unless
// the reason says otherwise. Without any persona choice the carousel neither opens nor moves.
import { animate, useMotionValue, type AnimationPlaybackControls, type MotionValue } from "motion/react";
import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import type { StageFrame } from "../ui/geometry";
import { systemFrames, systemTimers } from "../turns/ports";
import { closedSelector, directionOf, stepTiltDegrees, type ModelSelectorState } from "./carouselMoves";
import { planeOffset as offsetToCarousel, type MenuGeometry } from "./menuGeometry";
import type { PersonaChoice } from "./personaChoices";
import { closeCommits, type CarouselPhase, type ComposerMenu, type ComposerMenuCloseReason } from "./railState";
import { useCarouselTrack, type CarouselTrack } from "./useCarouselTrack";
import { useMenuGeometry } from "./useMenuGeometry";

export const personaMenuOpeningMs = 620;
export const personaMenuClosingMs = 360;
export const attachContentReadyMs = 120;
const openingEase = [0.3, 0.05, 0.18, 1] as const;
const closingEase = [0.76, 0, 0.24, 1] as const;

export type PromotionMode = "native-promotion" | "browsing";
export type ButtonRect = { x: number; y: number; width: number; height: number };

export interface ComposerMenusPorts {
  reduced: boolean;
  choices: readonly PersonaChoice[];
  /** The persona current when the carousel opens; −1 when no choice is current. */
  currentIndex: number;
  commit(choice: PersonaChoice): void;
  /** The persona button takes the focus back once the carousel has closed. */
  returnFocusToPersona(): void;
  /** The attach button takes the focus back after an Escape. */
  returnFocusToAttach(): void;
  /** The persona button's box within the composer, as laid out (the rail may still be scaling). */
  personaButtonBox(): ButtonRect | null;
  /** The rail: its parent element is the composer the menus stand over. */
  anchor: RefObject<HTMLElement | null>;
  stage: StageFrame | null;
}

export interface ComposerMenus {
  menu: ComposerMenu;
  selector: ModelSelectorState;
  carouselPhase: CarouselPhase;
  attachReady: boolean;
  /** Why the attach menu last closed: its stage leaves faster after a commit. */
  attachExitReason: ComposerMenuCloseReason | null;
  /** The carousel's side glyphs and caption show from the frame after it opens. */
  carouselReady: boolean;
  geometry: MenuGeometry | null;
  /** From the persona button's centre to the carousel's centre; null until measured. */
  planeOffset: { x: number; y: number } | null;
  /** The persona button's box in the viewport, as the composer stands now. */
  buttonRect: ButtonRect | null;
  progress: MotionValue<number>;
  track: CarouselTrack;
  promotion: PromotionMode;
  hoveredChoiceId: string | null;
  setHoveredChoice(id: string | null): void;
  openAttach(): void;
  openPersona(): void;
  step(delta: -1 | 1): void;
  jump(to: "first" | "last"): void;
  /** A press on the carousel's controls ends the glyph's promotion. */
  pressControls(): void;
  close(reason: ComposerMenuCloseReason, chosen?: PersonaChoice): void;
  /** The attach menu's exit has ended. */
  attachExited(): void;
}

const moving = (phase: CarouselPhase) => phase === "opening" || phase === "browsing";

export function useComposerMenus(ports: ComposerMenusPorts): ComposerMenus {
  const [menu, setMenu] = useState<ComposerMenu>("none");
  const [selector, setSelector] = useState<ModelSelectorState>(closedSelector);
  const [attachReady, setAttachReady] = useState(false);
  const [carouselReady, setCarouselReady] = useState(false);
  const [attachLeaving, setAttachLeaving] = useState(false);
  const [planeKnown, setPlaneKnown] = useState(false);
  const [buttonBox, setButtonBox] = useState<ButtonRect | null>(null);
  const [promotion, setPromotion] = useState<PromotionMode>("native-promotion");
  const [hoveredChoiceId, setHoveredChoice] = useState<string | null>(null);
  const progress = useMotionValue(0);
  const progressRun = useRef<AnimationPlaybackControls | null>(null);
  const attachClosedBy = useRef<ComposerMenuCloseReason | null>(null);
  const [attachExitReason, setAttachExitReason] = useState<ComposerMenuCloseReason | null>(null);
  const latest = useRef({ ports, menu, selector });
  latest.current = { ports, menu, selector };
  const pending = useRef<{ timers: unknown[]; frames: unknown[] }>({ timers: [], frames: [] });

  const choiceId = (index: number) => latest.current.ports.choices[index]?.id ?? "";
  const track = useCarouselTrack({
    reduced: ports.reduced,
    count: ports.choices.length,
    onFollow: (index, previous) => {
      if (!moving(latest.current.selector.phase)) return;
      setPromotion("browsing");
      setSelector((state) => ({ ...state, phase: "browsing", previewChoiceId: choiceId(index), direction: directionOf(index - previous) }));
    },
  });
  const tracks = useRef(track);
  tracks.current = track;
  const geometry = useMenuGeometry(menu !== "none" || attachLeaving || selector.phase !== "closed", ports.anchor, ports.stage);

  const after = useCallback((ms: number, step: () => void) => {
    if (ms === 0) return step();
    pending.current.timers.push(systemTimers.setTimeout(step, ms));
  }, []);
  const nextFrame = useCallback((step: () => void) => {
    pending.current.frames.push(systemFrames.request(step));
  }, []);
  const runProgress = useCallback(
    (target: number, seconds: number, ease: readonly number[]) => {
      progressRun.current?.stop();
      progressRun.current = null;
      if (latest.current.ports.reduced) progress.set(target);
      else progressRun.current = animate(progress, target, { duration: seconds, ease: [...ease] as [number, number, number, number] });
    },
    [progress],
  );
  const cancelAll = useCallback(() => {
    for (const handle of pending.current.timers) systemTimers.clearTimeout(handle);
    for (const handle of pending.current.frames) systemFrames.cancel(handle);
    pending.current = { timers: [], frames: [] };
  }, []);
  const stopTrack = track.stop;
  useEffect(
    () => () => {
      cancelAll();
      progressRun.current?.stop();
      stopTrack();
    },
    [cancelAll, stopTrack],
  );

  // The glyph starts its flight once the stage has been measured.
  useEffect(() => {
    if (menu !== "model" || geometry === null || planeKnown || !moving(selector.phase)) return;
    setPlaneKnown(true);
    runProgress(1, personaMenuOpeningMs / 1000, openingEase);
    after(latest.current.ports.reduced ? 0 : personaMenuOpeningMs, () =>
      setSelector((state) => (state.phase === "opening" ? { ...state, phase: "browsing" } : state)),
    );
  }, [after, geometry, menu, planeKnown, runProgress, selector.phase]);
  // The composer may still be settling into its open pose: both follow it.
  const buttonRect = geometry && buttonBox ? { ...buttonBox, x: geometry.composerLeft + buttonBox.x, y: geometry.composerTop + buttonBox.y } : null;
  const plane = planeKnown && geometry ? (buttonRect ? offsetToCarousel(geometry, buttonRect) : { x: 0, y: 0 }) : null;

  // A persona activated elsewhere, or a changed list, moves the middle to the active persona.
  const seen = useRef({ choices: ports.choices, currentIndex: ports.currentIndex });
  useEffect(() => {
    const changed = seen.current.choices !== ports.choices || seen.current.currentIndex !== ports.currentIndex;
    seen.current = { choices: ports.choices, currentIndex: ports.currentIndex };
    if (!changed || menu !== "model" || track.dragging || !moving(selector.phase) || ports.currentIndex < 0) return;
    track.moveTo(ports.currentIndex, "tween");
    setSelector((state) => ({ ...state, previewChoiceId: choiceId(ports.currentIndex) }));
  });

  const close = useCallback(
    (reason: ComposerMenuCloseReason, chosen?: PersonaChoice) => {
      const { menu: open, selector: state, ports: current } = latest.current;
      if (open === "attach") {
        cancelAll();
        attachClosedBy.current = reason;
        setAttachExitReason(reason);
        setAttachLeaving(true);
        setMenu("none");
        setAttachReady(false);
        return;
      }
      if (open !== "model" || !moving(state.phase)) return;
      cancelAll();
      tracks.current.pointerCancel();
      const commits = closeCommits(reason);
      const opening = current.choices.findIndex((choice) => choice.id === state.openingChoiceId);
      const choice = commits ? (chosen ?? current.choices[tracks.current.latestIndex()] ?? current.choices[current.currentIndex]) : current.choices[opening];
      if (choice) tracks.current.moveTo(current.choices.indexOf(choice), commits ? "snap" : "revert");
      if (choice && commits) current.commit(choice);
      tracks.current.settleTilt();
      setButtonBox(current.personaButtonBox());
      // Committing lasts no longer than a render: the close runs on at once.
      setSelector({ ...state, phase: "closing", previewChoiceId: choice?.id ?? state.openingChoiceId });
      runProgress(0, personaMenuClosingMs / 1000, closingEase);
      after(current.reduced ? 0 : personaMenuClosingMs, () => {
        setMenu("none");
        setSelector(closedSelector);
        setPlaneKnown(false);
        setHoveredChoice(null);
        setCarouselReady(false);
        setPromotion("native-promotion");
        progressRun.current?.stop();
        progress.set(0);
        if (reason !== "unavailable") nextFrame(() => latest.current.ports.returnFocusToPersona());
      });
    },
    [after, cancelAll, nextFrame, progress, runProgress],
  );

  const openAttach = useCallback(() => {
    cancelAll();
    attachClosedBy.current = null;
    setAttachLeaving(false);
    setMenu("attach");
    setSelector(closedSelector);
    setAttachReady(false);
    after(latest.current.ports.reduced ? 0 : attachContentReadyMs, () => setAttachReady(true));
  }, [after, cancelAll]);

  const openPersona = useCallback(() => {
    const { ports: current } = latest.current;
    if (current.choices.length === 0) return;
    cancelAll();
    const index = Math.max(0, current.currentIndex);
    const id = current.choices[index].id;
    tracks.current.moveTo(index, "set");
    tracks.current.tilt.set(0);
    progressRun.current?.stop();
    progress.set(0);
    setButtonBox(current.personaButtonBox());
    setPlaneKnown(false);
    setPromotion("native-promotion");
    setAttachReady(false);
    setCarouselReady(current.reduced);
    if (!current.reduced) nextFrame(() => setCarouselReady(true));
    setMenu("model");
    // Under reduced motion the carousel is there at once.
    setSelector({ phase: current.reduced ? "browsing" : "opening", openingChoiceId: id, previewChoiceId: id, direction: 0 });
  }, [cancelAll, nextFrame, progress]);

  const moveTo = useCallback(
    (index: number, tiltDirection: -1 | 0 | 1) => {
      const { menu: open, selector: state, ports: current } = latest.current;
      if (open !== "model" || !moving(state.phase) || current.choices.length === 0) return;
      const previous = tracks.current.moveTo(index, "tween");
      setPromotion("browsing");
      setSelector({ ...state, phase: "browsing", previewChoiceId: choiceId(index), direction: directionOf(index - previous) });
      tracks.current.kick(tiltDirection * stepTiltDegrees);
    },
    [],
  );
  const step = useCallback(
    (delta: -1 | 1) => {
      const index = tracks.current.latestIndex() + delta;
      if (index < 0 || index >= latest.current.ports.choices.length) return;
      moveTo(index, delta);
    },
    [moveTo],
  );
  const jump = useCallback(
    (to: "first" | "last") => {
      const index = to === "first" ? 0 : latest.current.ports.choices.length - 1;
      moveTo(index, directionOf(index - tracks.current.latestIndex()));
    },
    [moveTo],
  );
  const pressControls = useCallback(() => setPromotion("browsing"), []);

  const attachExited = useCallback(() => {
    setAttachLeaving(false);
    if (latest.current.menu === "none" && attachClosedBy.current === "escape") nextFrame(() => latest.current.ports.returnFocusToAttach());
    attachClosedBy.current = null;
  }, [nextFrame]);

  return {
    menu,
    selector,
    carouselPhase: selector.phase,
    attachReady,
    attachExitReason,
    carouselReady,
    geometry,
    planeOffset: plane,
    buttonRect,
    progress,
    track,
    promotion,
    hoveredChoiceId,
    setHoveredChoice,
    openAttach,
    openPersona,
    step,
    jump,
    pressControls,
    close,
    attachExited,
  };
}

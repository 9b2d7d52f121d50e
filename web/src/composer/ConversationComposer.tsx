// The rail of round controls at the right end of the conversation composer: search, attach,
// persona, the media browser trigger and send/stop. It decides when the draft may go, keeps the
// conversation on a model an offered persona uses, hands picked files to the import stage and
// tells the workspace what it shows above the composer. Draft, model and attachments come in
// through the props; the rail keeps nothing of its own across conversations.
import { animate, motion, useMotionValue, type AnimationPlaybackControls } from "motion/react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useConnectionCatalog } from "../connections/connectionCatalogContext";
import type { MediaReference } from "../records/mediaReference";
import { activePersona, allPersonas } from "../personas/persona";
import { activatePersona, usePersonas } from "../personas/personaStore";
import { composerMinHeight, composerRail, composerRailTransitions } from "../ui/bubbleGeometry";
import { useIsCompact } from "../ui/DensityProvider";
import { closedComposerSurface, type ComposerSurface } from "../ui/interactionOwnership";
import { canvasSprings } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { systemFrames, systemTimers } from "../turns/ports";
import { isMenuOpen } from "../store/workspaceMedia";
import { AttachMenu, PersonaMenu } from "./ComposerMenus";
import { ComposerLibraryTrigger } from "./ComposerLibraryTrigger";
import { ComposerRailButton } from "./ComposerRailButton";
import { handOffFiles, idleReadState, type AttachmentReadState } from "./fileHandOff";
import { documentPickerAccept, photoPickerAccept, type ImportResult } from "./intakeRules";
import { browserClosed, type ConversationMediaMenuState } from "./mediaMenuState";
import { ModelGlyph } from "./ModelGlyph";
import { currentChoice, personaButtonLabel, personaChoices, reconciledModelId, type PersonaChoice } from "./personaChoices";
import { modelGlyphOffsets, personaGlyphInk } from "./railGlyphs";
import { AttachGlyph, SearchGlyph } from "./RailGlyphs";
import { composerSurfaceFor, createLookFreezer, menusUnavailable, railFlags, railLabels, sameSurface } from "./railState";
import { SendButton } from "./SendButton";
import { createTypingRhythm, nextTypingAngle } from "./typingRhythm";
import { useComposerMenus } from "./useComposerMenus";

export interface ComposerProps {
  visible: boolean;
  text: string;
  modelId: string;
  attachments: readonly MediaReference[];
  conversationMediaCatalog: readonly MediaReference[];
  conversationMediaMenuState: ConversationMediaMenuState;
  sending: boolean;
  generating?: boolean;
  focused?: boolean;
  disabled?: boolean;
  onModelChange: (modelId: string) => void;
  onChooseLocalFiles: (files: File[]) => Promise<ImportResult>;
  onSend: () => void;
  onStop: () => void;
  onHoverChange: (hovered: boolean) => void;
  onSurfaceChange: (surface: ComposerSurface) => void;
  onAttachmentPendingChange: (pending: boolean) => void;
  externalAttachmentPending?: boolean;
  /** The conversation id: a change closes every composer menu. */
  interactionScopeId: string;
  onRequestComposerFocus?: () => void;
  onSearchOpen: () => void;
  onSearchExit: () => void;
  onSearchSubmit: (step: 1 | -1) => void;
  searchMode?: boolean;
  inquiryOpen?: boolean;
  onConversationMediaMenuStateChange: (state: ConversationMediaMenuState) => void;
}

const typingSpring = { type: "spring", stiffness: 260, damping: 24, mass: 0.7 } as const;
const roomyBottomPadding = (composerMinHeight - composerRail.slot) / 2;
/** The rail scales about the centre height of its buttons on its right edge. */
const railScaleOrigin = `100% calc(100% - ${roomyBottomPadding + composerRail.slot / 2}px)`;

export function ConversationComposer(props: ComposerProps) {
  const { visible, text, modelId, attachments, sending, onModelChange, onSurfaceChange, onAttachmentPendingChange } = props;
  const generating = props.generating ?? false;
  const disabled = props.disabled ?? false;
  const searchMode = props.searchMode ?? false;
  const mediaState = props.conversationMediaMenuState;
  const reduced = usePrefersReducedMotion();
  const compactDensity = useIsCompact();
  const { offeredModels, snapshot } = useConnectionCatalog();
  const personaState = usePersonas();
  const railRef = useRef<HTMLDivElement>(null);
  const personaButton = useRef<HTMLButtonElement>(null);
  const attachButton = useRef<HTMLButtonElement>(null);
  const photoInput = useRef<HTMLInputElement>(null);
  const documentInput = useRef<HTMLInputElement>(null);

  const choices = useMemo(() => personaChoices(allPersonas(personaState), offeredModels, snapshot), [personaState, offeredModels, snapshot]);
  const active = activePersona(personaState);
  const current = currentChoice(choices, active, modelId);
  const currentIndex = current.choice ? choices.indexOf(current.choice) : -1;

  // The conversation always runs on a model some offered persona uses.
  useEffect(() => {
    const target = reconciledModelId(choices, modelId);
    if (target !== null) onModelChange(target);
  }, [choices, modelId, onModelChange]);

  const commit = useCallback(
    (choice: PersonaChoice) => {
      activatePersona(choice.persona);
      onModelChange(choice.model.id);
    },
    [onModelChange],
  );
  const menus = useComposerMenus({
    reduced,
    choices,
    currentIndex,
    commit,
    returnFocusToPersona: () => personaButton.current?.focus({ preventScroll: true }),
    returnFocusToAttach: () => attachButton.current?.focus({ preventScroll: true }),
  });
  const { menu, close: closeMenu } = menus;

  const [readState, setReadState] = useState<AttachmentReadState>(idleReadState);
  const browserOpen = isMenuOpen(mediaState);
  const flags = railFlags({
    text,
    attachmentCount: attachments.length,
    readPhase: readState.phase,
    externalAttachmentPending: props.externalAttachmentPending ?? false,
    searchMode,
    focused: props.focused ?? false,
    menu,
    mediaBrowserOpen: browserOpen,
    sending,
    generating,
  });

  // Typing rhythm: one shared angle turns the glyphs while the text keeps changing.
  const angle = useMotionValue(0);
  const [typing, setTyping] = useState(false);
  const angleRun = useRef<AnimationPlaybackControls | null>(null);
  const motionState = useRef({ reduced, sending });
  motionState.current = { reduced, sending };
  const [rhythm] = useState(() => {
    const springAngle = (target: number) => {
      angleRun.current?.stop();
      if (motionState.current.reduced) angle.set(0);
      else angleRun.current = animate(angle, target, typingSpring);
    };
    return createTypingRhythm({
      timers: systemTimers,
      onTypingChange: setTyping,
      onTurn: () => springAngle(nextTypingAngle(angle.get())),
      onRest: () => springAngle(0),
      sending: () => motionState.current.sending,
    });
  });
  const lastText = useRef(text);
  useEffect(() => {
    if (lastText.current === text) return;
    lastText.current = text;
    rhythm.textChanged(text);
  }, [rhythm, text]);
  useEffect(() => {
    angleRun.current?.stop();
    if (!sending) angle.set(0);
  }, [angle, sending]);
  useEffect(
    () => () => {
      rhythm.dispose();
      angleRun.current?.stop();
    },
    [rhythm],
  );

  // While a message flies the rail keeps the look it had just before.
  const [freeze] = useState(() => createLookFreezer({ tucked: flags.tucked, typing, canSend: flags.canSend }));
  const look = freeze({ tucked: flags.tucked, typing, canSend: flags.canSend }, sending);
  const frozen = sending;
  const glyphTyping = look.typing && !reduced;

  // Reports outward: the surface above the composer and the pending flag, each on change.
  const surface = composerSurfaceFor({ menu, carouselPhase: menus.carouselPhase, attachContentReady: menus.attachReady, readPhase: readState.phase });
  const reported = useRef<ComposerSurface>(closedComposerSurface);
  useEffect(() => {
    if (sameSurface(reported.current, surface)) return;
    reported.current = surface;
    onSurfaceChange(surface);
  });
  const reportedPending = useRef(false);
  useEffect(() => {
    if (reportedPending.current === flags.pending) return;
    reportedPending.current = flags.pending;
    onAttachmentPendingChange(flags.pending);
  }, [flags.pending, onAttachmentPendingChange]);
  const unmountReports = useRef({ onSurfaceChange, onAttachmentPendingChange });
  unmountReports.current = { onSurfaceChange, onAttachmentPendingChange };
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
      if (!sameSurface(reported.current, closedComposerSurface)) unmountReports.current.onSurfaceChange(closedComposerSurface);
      if (reportedPending.current) unmountReports.current.onAttachmentPendingChange(false);
    };
  }, []);

  const onMediaStateChange = props.onConversationMediaMenuStateChange;
  const closeBrowser = useCallback(() => {
    if (isMenuOpen(mediaState)) onMediaStateChange(browserClosed(mediaState));
  }, [mediaState, onMediaStateChange]);

  // Menus and the browser close when the composer cannot serve them, and on a change of conversation.
  const unavailable = menusUnavailable({ visible, disabled, sending, searchMode, inquiryOpen: props.inquiryOpen ?? false });
  const scope = useRef(props.interactionScopeId);
  useEffect(() => {
    const scopeChanged = scope.current !== props.interactionScopeId;
    scope.current = props.interactionScopeId;
    if (!unavailable && !scopeChanged) return;
    closeMenu("unavailable");
    closeBrowser();
  }, [closeBrowser, closeMenu, menu, props.interactionScopeId, unavailable]);

  // A pointer outside the rail or Escape anywhere closes the open menu.
  useEffect(() => {
    if (menu === "none") return;
    const onPointerDown = (event: PointerEvent) => {
      if (!railRef.current?.contains(event.target as Node)) closeMenu("outside");
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") closeMenu("escape");
    };
    document.addEventListener("pointerdown", onPointerDown, true);
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("pointerdown", onPointerDown, true);
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [closeMenu, menu]);

  const requestComposerFocus = () => {
    if (props.onRequestComposerFocus) props.onRequestComposerFocus();
    else railRef.current?.parentElement?.querySelector("textarea")?.focus();
  };

  const chooseFiles = (input: HTMLInputElement) => {
    const files = [...(input.files ?? [])];
    // Cleared at once, so that choosing the same file again fires again.
    input.value = "";
    void handOffFiles(files, props.onChooseLocalFiles, {
      setState: setReadState,
      isLive: () => live.current,
      onDone: () => {
        closeMenu("commit");
        systemFrames.request(() => {
          if (live.current) requestComposerFocus();
        });
      },
    });
  };

  const controlsOff = disabled || !visible || sending;
  const onSearch = () => {
    if (searchMode) return props.onSearchSubmit(1);
    closeMenu("unavailable");
    closeBrowser();
    props.onSearchOpen();
  };
  const onAttach = () => {
    if (searchMode) return props.onSearchExit();
    closeBrowser();
    if (menu === "attach") return closeMenu("toggle");
    if (menu === "model") closeMenu("outside");
    setReadState(idleReadState);
    menus.openAttach();
  };
  const onPersona = () => {
    closeBrowser();
    if (menu === "model") return closeMenu("toggle");
    if (menu === "attach") closeMenu("outside");
    menus.openPersona();
  };
  const onLibrary = (next: ConversationMediaMenuState) => {
    onMediaStateChange(next);
    if (next.phase !== "closed") closeMenu("unavailable");
  };

  const tuckedScale = look.tucked && !searchMode && !compactDensity ? composerRail.scale.tucked : 1;
  const placement = compactDensity
    ? { rail: "absolute left-0 top-full flex h-11 w-full items-start pt-1", row: "gap-2" }
    : { rail: `absolute inset-0 z-[35] flex pr-1 ${searchMode ? "items-center" : "items-end"}`, row: "gap-[2px]" };
  return (
    <motion.div
      ref={railRef}
      data-composer-rail=""
      data-tucked={look.tucked || undefined}
      aria-hidden={!visible || undefined}
      className={`${placement.rail} pointer-events-none`}
      // The search bar is lower than the composer: its buttons sit on its middle, inside it.
      style={{ paddingBottom: compactDensity || searchMode ? undefined : roomyBottomPadding, transformOrigin: railScaleOrigin }}
      initial={false}
      animate={{ opacity: visible && !sending ? 1 : 0, scale: tuckedScale }}
      transition={reduced ? { duration: 0 } : { scale: searchMode ? canvasSprings.search : canvasSprings.control, opacity: composerRailTransitions.fade }}
      onPointerEnter={() => props.onHoverChange(true)}
      onPointerLeave={() => props.onHoverChange(false)}
    >
      <div className={`flex w-full items-center justify-end ${placement.row}`}>
        <ComposerRailButton
          label={searchMode ? railLabels.nextMatch : railLabels.search}
          active={searchMode}
          leading={searchMode}
          primary
          order={0}
          compact={look.tucked}
          frozen={frozen}
          disabled={controlsOff}
          onClick={onSearch}
          glyph={() => <SearchGlyph angle={angle} typing={glyphTyping} />}
        />
        <ComposerRailButton
          ref={attachButton}
          label={searchMode ? railLabels.closeSearch : railLabels.attach}
          active={menu === "attach"}
          order={1}
          compact={look.tucked}
          frozen={frozen}
          disabled={controlsOff}
          onClick={onAttach}
          glyph={(hovered) => <AttachGlyph angle={angle} typing={glyphTyping} searchMode={searchMode} menuOpen={menu === "attach"} hovered={hovered} reduced={reduced} />}
        />
        <ComposerRailButton
          ref={personaButton}
          label={personaButtonLabel(current)}
          active={menu === "model"}
          elevated={menu === "model"}
          concealed={searchMode}
          order={2}
          compact={look.tucked}
          frozen={frozen}
          disabled={controlsOff}
          onClick={onPersona}
          glyph={(hovered) => (
            <motion.span
              className="flex"
              style={{ rotate: angle, x: modelGlyphOffsets[current.model.id].x, y: modelGlyphOffsets[current.model.id].y }}
              animate={{ scale: glyphTyping ? 0.78 : 1 }}
            >
              <ModelGlyph modelId={current.model.id} color={personaGlyphInk(current.model.accent, hovered)} size={41} typing={glyphTyping} hovered={hovered} />
            </motion.span>
          )}
        />
        <ComposerLibraryTrigger
          catalog={props.conversationMediaCatalog}
          menuState={mediaState}
          onToggle={onLibrary}
          angle={angle}
          typing={glyphTyping}
          compact={look.tucked}
          disabled={controlsOff}
          concealed={searchMode}
          frozen={frozen}
        />
        <SendButton
          sending={sending}
          generating={generating}
          canSend={look.canSend}
          unavailable={disabled || !visible}
          searchMode={searchMode}
          frozen={frozen}
          onSend={props.onSend}
          onStop={props.onStop}
        />
        <input ref={photoInput} type="file" accept={photoPickerAccept} multiple hidden disabled={controlsOff} onChange={(event) => chooseFiles(event.currentTarget)} />
        <input ref={documentInput} type="file" accept={documentPickerAccept} multiple hidden disabled={controlsOff} onChange={(event) => chooseFiles(event.currentTarget)} />
      </div>
      {menu === "attach" ? <AttachMenu readState={readState} onPick={(source) => (source === "photo" ? photoInput : documentInput).current?.click()} /> : null}
        {menu === "model" ? (
          <PersonaMenu
            choices={choices}
            previewIndex={menus.previewIndex}
            onPreview={menus.preview}
            onCommit={(choice) => closeMenu("commit", choice)}
            onEscape={() => closeMenu("escape")}
          />
        ) : null}
    </motion.div>
  );
}

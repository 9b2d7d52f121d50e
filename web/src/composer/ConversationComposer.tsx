// The rail of round controls at the right end of the conversation composer: search, attach,
// persona, the media browser trigger and send/stop. It decides when the draft may go, keeps the
// conversation on a model an offered persona uses, hands picked files to the import stage and
// tells the workspace what it shows above the composer. Draft, model and attachments come in
// through the props; the rail keeps nothing of its own across conversations.
import { AnimatePresence, motion } from "motion/react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useConnectionCatalog } from "../connections/connectionCatalogContext";
import type { MediaReference } from "../records/mediaReference";
import { activePersona, allPersonas } from "../personas/persona";
import { activatePersona, usePersonas } from "../personas/personaStore";
import { composerMinHeight, composerRail, composerRailTransitions } from "../ui/bubbleGeometry";
import { useIsCompact } from "../ui/DensityProvider";
import type { StageFrame } from "../ui/geometry";
import type { ComposerSurface } from "../ui/interactionOwnership";
import { canvasSprings } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { systemFrames } from "../turns/ports";
import { isMenuOpen } from "../store/workspaceMedia";
import { AttachMenu } from "./AttachMenu";
import { CarouselBackdrop } from "./CarouselBackdrop";
import { PersonaButtonGlyph } from "./CarouselGlyphTrack";
import { ComposerFieldWash } from "./ComposerFieldWash";
import { ComposerLibraryTrigger } from "./ComposerLibraryTrigger";
import { ComposerRailButton } from "./ComposerRailButton";
import { handOffFiles, idleReadState, type AttachmentReadState } from "./fileHandOff";
import { documentPickerAccept, photoPickerAccept, type ImportResult } from "./intakeRules";
import { browserClosed, type ConversationMediaMenuState } from "./mediaMenuState";
import { currentChoice, personaButtonLabel, personaChoices, reconciledModelId, type PersonaChoice } from "./personaChoices";
import { AttachGlyph, SearchGlyph } from "./RailGlyphs";
import { composerSurfaceFor, createLookFreezer, menusUnavailable, railFlags, railLabels } from "./railState";
import { PersonaCarousel } from "./PersonaCarousel";
import { SendButton } from "./SendButton";
import { useComposerMenus } from "./useComposerMenus";
import { useMenuDismissal } from "./useMenuDismissal";
import { settledBox } from "./useMenuGeometry";
import { useRailReports } from "./useRailReports";
import { useTypingAngle } from "./useTypingAngle";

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
  /** The conversation stage in viewport pixels; the menus stand in it (none: the whole window). */
  stageFrame?: StageFrame | null;
  onConversationMediaMenuStateChange: (state: ConversationMediaMenuState) => void;
}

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
    personaButtonBox: () => settledBox(personaButton.current, railRef.current),
    anchor: railRef,
    stage: props.stageFrame ?? null,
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
  const { angle, typing } = useTypingAngle(text, sending, reduced);

  // While a message flies the rail keeps the look it had just before.
  const [freeze] = useState(() => createLookFreezer({ tucked: flags.tucked, typing, canSend: flags.canSend }));
  const look = freeze({ tucked: flags.tucked, typing, canSend: flags.canSend }, sending);
  const frozen = sending;
  const glyphTyping = look.typing && !reduced;

  // Reports outward: the surface above the composer and the pending flag, each on change.
  const surface = composerSurfaceFor({ menu, carouselPhase: menus.carouselPhase, attachContentReady: menus.attachReady, readPhase: readState.phase });
  const live = useRailReports(surface, flags.pending, onSurfaceChange, onAttachmentPendingChange);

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

  useMenuDismissal(menu, railRef, closeMenu);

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
  const pickFiles = (source: "photo" | "document") => (source === "photo" ? photoInput : documentInput).current?.click();
  const { geometry } = menus;
  const carouselShown = menu === "model";
  const preview = carouselShown ? (choices.find((choice) => choice.id === menus.selector.previewChoiceId) ?? choices[menus.track.index]) : undefined;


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
            <PersonaButtonGlyph menus={menus} choices={choices} model={current.model} angle={angle} hovered={hovered} typing={glyphTyping} reduced={reduced} />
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
      {carouselShown && geometry ? <PersonaCarousel menus={menus} choices={choices} reduced={reduced} /> : null}
      {carouselShown && geometry && preview ? (
        <CarouselBackdrop
          geometry={geometry}
          progress={menus.progress}
          buttonCentre={menus.buttonRect ? { x: menus.buttonRect.x + menus.buttonRect.width / 2, y: menus.buttonRect.y + menus.buttonRect.height / 2 } : null}
          previewId={preview.id}
          model={preview.model}
          direction={menus.selector.direction}
          reduced={reduced}
        />
      ) : null}
      <AnimatePresence custom={menus.attachExitReason ?? undefined} onExitComplete={menus.attachExited}>
        {menu === "attach" && geometry ? (
          <AttachMenu key="attach" geometry={geometry} readState={readState} reduced={reduced} onPick={pickFiles} onClose={closeMenu} />
        ) : null}
        {menu === "attach" && geometry ? <ComposerFieldWash key="wash" mode="attach" stage={props.stageFrame ?? null} reduced={reduced} /> : null}
      </AnimatePresence>
    </motion.div>
  );
}

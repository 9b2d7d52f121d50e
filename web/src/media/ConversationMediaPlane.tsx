// The transparent layer above the conversation in view where every medium of its composer lives:
// draft attachments over the composer, imports on the stage, removed ones in the graveyard, found
// media and the media browser. The plane owns the import stages; the workspace reaches them
// through the handle.
import { RotateCcw } from "lucide-react";
import { motion } from "motion/react";
import { memo, useEffect, useImperativeHandle, useLayoutEffect, useRef, useState, useSyncExternalStore, type KeyboardEvent, type Ref } from "react";
import { createImportStages, type ImportStagePorts } from "../composer/importStage";
import { focusMarkedElement } from "../composer/intakeReading";
import { isImportPending, unexpiredEntries, type ImportResult, type ImportSource, type IntakeFile } from "../composer/intakeRules";
import type { MediaReference } from "../records/mediaReference";
import { systemClock, systemFrames, systemTimers } from "../turns/ports";
import type { Rect } from "../ui/geometry";
import { mediaPlaneFrame } from "../ui/mediaPlaneFrame";
import { motionEasings } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { createMediaBrowser, type ConversationMediaMenuState, type MediaBrowserView } from "./mediaBrowser";
import { effectiveSelection, mediaBrowserLayout, openLibraryId, optionId, type BrowserLayout } from "./mediaBrowserLayout";
import { mediaPlaneLayer, placeMediaObjects, type MediaPlacement, type SearchMedia } from "./mediaPlacement";
import { mediaPlaneTexts } from "./mediaPlaneTexts";
import { MediaPlaneTile, poseOf, type Pose } from "./MediaPlaneTile";
import { OpenLibraryCard } from "./OpenLibraryCard";
import { createRecoveryNotices, recoveryChip, type DeliveredRecovery } from "./recoveryChip";
import { useViewportSize } from "./useViewportSize";

export interface MediaPlaneHandle {
  beginDragIntent(types?: readonly string[]): void;
  cancelDragIntent(): void;
  importFiles(files: readonly IntakeFile[], source: ImportSource): Promise<ImportResult>;
  /** Shows the undo chip for a delivered object the workspace has just moved to recovery. */
  announceDeliveredRecovery(recovery: DeliveredRecovery): void;
  /** Whether the conversation's stage is still bringing files in: its sends wait meanwhile. */
  importPending(workspaceId: string): boolean;
}

export interface ConversationMediaPlaneProps {
  workspaceId: string;
  catalog: readonly MediaReference[];
  draft: readonly MediaReference[];
  delivered: readonly MediaReference[];
  menuState: ConversationMediaMenuState;
  composer: Rect;
  visible: boolean;
  disabled: boolean;
  search: SearchMedia;
  onMenuStateChange(state: ConversationMediaMenuState): void;
  onDraftChange(draft: MediaReference[]): void;
  onSearchMediaChoose(media: MediaReference): void;
  onOpenLibrary(): void;
  onImportPendingChange(pending: boolean): void;
  onRequestComposerFocus(): void;
  ref?: Ref<MediaPlaneHandle>;
  /** The file reader and image decoder of the stages; the browser's own by default. */
  importPorts?: ImportStagePorts;
}

interface KnownDraft {
  /** The draft prop this record last took. */
  given: readonly MediaReference[];
  draft: readonly MediaReference[];
  delivered: readonly MediaReference[];
  /** Changed while the conversation was not in view: handed on when it is again. */
  unsent: boolean;
}

function ConversationMediaPlaneView(props: ConversationMediaPlaneProps) {
  const { workspaceId, catalog, draft, delivered, menuState, composer, visible, disabled, search } = props;
  const reducedMotion = usePrefersReducedMotion();
  const viewport = useViewportSize();
  const latest = useRef(props);
  latest.current = props;
  const known = useRef(new Map<string, KnownDraft>());

  // Imports settle across awaits: the draft they join is the latest one, not the last render's.
  const record = known.current.get(workspaceId);
  if (!record) known.current.set(workspaceId, { given: draft, draft, delivered, unsent: false });
  else {
    record.delivered = delivered;
    if (record.given !== draft && !record.unsent) Object.assign(record, { given: draft, draft });
  }

  const [stages] = useState(() =>
    createImportStages(
      {
        readDraft: (id) => known.current.get(id)?.draft ?? [],
        onDraftChange: (id, attachments) => {
          const entry = known.current.get(id);
          if (entry) entry.draft = attachments;
          if (id === latest.current.workspaceId) latest.current.onDraftChange(attachments);
          else if (entry) entry.unsent = true;
        },
        deliveredMedia: (id) => known.current.get(id)?.delivered ?? [],
        isInView: (id) => id === latest.current.workspaceId,
        acceptsDrops: () => latest.current.visible && !latest.current.disabled,
        requestComposerFocus: () => latest.current.onRequestComposerFocus(),
        focusMarked: focusMarkedElement,
      },
      latest.current.importPorts,
    ),
  );
  const stage = useSyncExternalStore(stages.subscribe, () => stages.stageOf(workspaceId));

  useEffect(() => {
    const entry = known.current.get(workspaceId);
    if (!entry?.unsent) return;
    entry.unsent = false;
    entry.given = latest.current.draft;
    latest.current.onDraftChange([...entry.draft]);
  }, [workspaceId]);

  const pending = isImportPending(stage);
  useEffect(() => {
    latest.current.onImportPendingChange(pending);
  }, [pending]);

  const [scroll, setScroll] = useState(0);
  const layout: BrowserLayout = mediaBrowserLayout({ catalog, viewportWidth: viewport.width, composerTop: composer.y, scroll });
  const browserView = useRef<MediaBrowserView | null>(null);
  browserView.current = { catalog, draft: known.current.get(workspaceId)?.draft ?? draft, delivered, menuState, layout, reducedMotion };
  const listbox = useRef<HTMLDivElement>(null);
  const [browser] = useState(() =>
    createMediaBrowser(
      {
        view: () => {
          const view = browserView.current;
          if (!view) throw new Error("The media browser is read before the plane renders.");
          return view;
        },
        onMenuStateChange: (state) => latest.current.onMenuStateChange(state),
        onDraftChange: (next) => {
          const entry = known.current.get(latest.current.workspaceId);
          if (entry) entry.draft = next;
          latest.current.onDraftChange(next);
        },
        onOpenLibrary: () => latest.current.onOpenLibrary(),
        requestComposerFocus: () => latest.current.onRequestComposerFocus(),
        focusListbox: () => listbox.current?.focus({ preventScroll: true }),
        focusTrigger: () => document.querySelector<HTMLElement>("[data-conversation-library-trigger]")?.focus({ preventScroll: true }),
        scrollChanged: setScroll,
      },
      { timers: systemTimers, frames: systemFrames },
    ),
  );
  useEffect(() => {
    browser.phaseChanged();
  }, [browser, menuState.phase]);

  const [, setNoticeVersion] = useState(0);
  const [notices] = useState(() => createRecoveryNotices({ clock: systemClock, timers: systemTimers }, () => setNoticeVersion((version) => version + 1)));

  useEffect(
    () => () => {
      latest.current.onImportPendingChange(false);
      stages.dispose();
      browser.dispose();
      notices.dispose();
    },
    [stages, browser, notices],
  );

  const open = menuState.phase !== "closed";
  const browserShown = open && !disabled;
  useEffect(() => {
    if (!browserShown) return;
    // Capture: the strip scrolls even where the wheel lands on the conversation beneath.
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      browser.wheel(event.deltaX, event.deltaY);
    };
    window.addEventListener("wheel", onWheel, { capture: true, passive: false });
    return () => window.removeEventListener("wheel", onWheel, { capture: true });
  }, [browser, browserShown]);

  useImperativeHandle(
    props.ref,
    (): MediaPlaneHandle => ({
      beginDragIntent: (types) => stages.beginDragIntent(latest.current.workspaceId, types),
      cancelDragIntent: () => stages.cancelDragIntent(latest.current.workspaceId),
      importFiles: (files, source) => stages.importFiles(latest.current.workspaceId, files, source),
      announceDeliveredRecovery: (recovery) => notices.announce(recovery),
      // A conversation never shown here has no stage, and none is made for asking.
      importPending: (id) => known.current.has(id) && stages.importPending(id),
    }),
    [stages, notices],
  );

  const frame = mediaPlaneFrame({ viewportWidth: viewport.width, viewportHeight: viewport.height, composer });
  const graveyard = unexpiredEntries(stage.graveyard, Date.now());
  const selectedId = effectiveSelection(
    layout.slots.map((slot) => slot.id),
    menuState.selectedId,
  );
  const placements = placeMediaObjects({
    imports: stage.imports,
    graveyard,
    draft,
    catalog,
    seeds: stage.seeds,
    delivered,
    frame,
    composer,
    visible,
    disabled,
    browser: browserShown ? layout : null,
    browserOpening: menuState.phase === "opening",
    selectedId,
    search,
    reducedMotion,
  });

  // The last place of each object, so a tile that moves into another group starts where it was.
  const poses = useRef(new Map<string, Pose>());
  useLayoutEffect(() => {
    for (const placement of placements) poses.current.set(placement.media.id, poseOf(placement));
  });
  // The tile under the pointer or holding the focus stands above its neighbours.
  const [raisedId, setRaisedId] = useState<string | null>(null);

  const chip = recoveryChip(graveyard, notices.current());
  const committing = menuState.phase === "committing";

  const tile = (placement: MediaPlacement) => {
    const id = placement.media.id;
    return (
      <MediaPlaneTile
        key={id}
        placement={placement}
        initial={poses.current.get(id)}
        raised={raisedId === id}
        reducedMotion={reducedMotion}
        committing={committing}
        onRaise={setRaisedId}
        onLower={(lowered) => setRaisedId((current) => (current === lowered ? null : current))}
        onBrowserSelect={browser.select}
        onBrowserActivate={browser.activate}
        onSearchChoose={(media) => latest.current.onSearchMediaChoose(media)}
        onRemoveAttachment={(attachment) => stages.removeAttachment(workspaceId, attachment)}
        onRetryImport={(entry) => void stages.retryImport(workspaceId, entry)}
        onRemoveImport={(entry) => stages.removeImport(workspaceId, entry)}
      />
    );
  };

  const browserTiles = placements.filter((placement) => placement.role === "browser");
  const draftTiles = placements.filter((placement) => placement.role === "draft");
  const otherTiles = placements.filter((placement) => placement.role !== "browser" && placement.role !== "draft");
  const card = layout.slots[layout.slots.length - 1];
  const cardSelected = selectedId === openLibraryId;
  const reservoirPose: Pose = { x: frame.reservoir.x, y: frame.reservoir.y, rotate: 0, scale: 0.72, opacity: 0 };

  const onListboxKey = (event: KeyboardEvent<HTMLDivElement>) => {
    if (browser.key(event.key)) event.preventDefault();
  };

  return (
    // A box of no size at the window's corner, the tiles placed from there: a layer over the whole
    // window is composited again on every frame the desktop window draws. Only the open browser's
    // backdrop and listbox cover the window.
    <div data-conversation-media-plane="" className="pointer-events-none fixed top-0 left-0" style={{ zIndex: mediaPlaneLayer(search) }}>
      {browserShown && (
        <button
          type="button"
          tabIndex={-1}
          aria-label={mediaPlaneTexts.closeBrowser}
          className="pointer-events-auto fixed inset-0 cursor-default bg-transparent"
          onPointerDown={() => browser.backdrop()}
        />
      )}
      {otherTiles.map(tile)}
      {draftTiles.length > 0 && (
        <div role="list" aria-label={mediaPlaneTexts.draftList}>
          {draftTiles.map(tile)}
        </div>
      )}
      {browserShown && (
        <div
          ref={listbox}
          role="listbox"
          aria-label={mediaPlaneTexts.listbox}
          aria-activedescendant={optionId(selectedId)}
          aria-hidden={!visible || undefined}
          tabIndex={0}
          className="group/listbox fixed inset-0 outline-none"
          onKeyDown={onListboxKey}
        >
          {browserTiles.map(tile)}
          <OpenLibraryCard
            card={card}
            zIndex={1 + placements.length}
            from={reservoirPose}
            visible={visible}
            selected={cardSelected}
            committing={committing}
            reducedMotion={reducedMotion}
            delay={menuState.phase === "opening" ? 0.035 + 0.02 * layout.slots.length : 0}
            onSelect={browser.select}
            onActivate={browser.activate}
          />
        </div>
      )}
      {browserShown && menuState.phase === "failed" && menuState.message && (
        <div
          role="alert"
          className="absolute -translate-x-1/2 -translate-y-1/2 rounded-pill bg-surface-paper px-4 py-2 text-small text-ink-primary shadow-floating"
          style={{ left: viewport.width / 2, top: layout.top - 38 }}
        >
          {menuState.message}
        </div>
      )}
      <div role="status" aria-live="polite" className="absolute" style={{ left: frame.graveyardDock.x, top: frame.graveyardDock.y, width: frame.graveyardDock.width, zIndex: 120 }}>
        {chip && (
          <motion.div
            key={chip.kind === "graveyard" ? `graveyard-${chip.entry.media.id}-${chip.entry.deletedAt}` : `delivered-${chip.notice.objectId}-${chip.notice.expiresAt}`}
            className="pointer-events-auto flex items-center justify-between gap-2 rounded-pill bg-surface-paper py-1 pl-3 pr-1 text-caption text-ink-primary shadow-floating"
            style={{ height: frame.graveyardDock.height }}
            initial={{ y: 12, opacity: 0 }}
            animate={{ y: 0, opacity: 1 }}
            transition={reducedMotion ? { duration: 0 } : { duration: 0.24, ease: motionEasings.out }}
          >
            <span className="min-w-0 truncate">{chip.text}</span>
            <button
              type="button"
              className="flex shrink-0 items-center gap-1 rounded-pill px-2 py-1 font-semibold focus-visible:shadow-focus-ring"
              onClick={() => (chip.kind === "graveyard" ? stages.undoRemoval(workspaceId, chip.entry.media.id) : notices.undo())}
            >
              <RotateCcw size={12} aria-hidden />
              {mediaPlaneTexts.undo}
            </button>
          </motion.div>
        )}
      </div>
    </div>
  );
}

// Renders again only when its props change, not with every streamed frame of the workspace.
export const ConversationMediaPlane = memo(ConversationMediaPlaneView);

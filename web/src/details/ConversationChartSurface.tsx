// The details of one conversation or library board over the reading panel: it reads the recorded
// usage turns and audit events, computes the digest, packs the tiles into titled sections and lets
// the media tile open in place into the grid of all media. It concludes nothing from records it
// could not read: then it shows that, and nothing else.
import { motion, useIsPresent } from "motion/react";
import { useEffect, useId, useMemo, useRef, useState, type RefObject } from "react";
import type { BoardItem } from "../records/boardItem";
import type { Turn } from "../records/turn";
import type { Workspace } from "../records/workspace";
import type { AuditEvent, LocalStore, StorageStatus } from "../store/localStore";
import { useWorkspaceMedia } from "../store/useWorkspaceMedia";
import { keepTabInside } from "../ui/focusTrap";
import { surfaceRadius, type Rect } from "../ui/geometry";
import { monoCapsLabelClass, pageFlipVariants } from "../ui/metroControls";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import type { ConversationChartActions } from "./chartActions";
import { bodyVariants, DetailSections } from "./DetailSections";
import { detailTileViews } from "./detailTileViews";
import { boardDigest, conversationDigest, type DetailDigest } from "./digests";
import { morphEscape } from "./mediaMorph";
import { MediaMorphLayer } from "./MediaMorphLayer";
import { detailGrid, detailSidePadding, detailTileCatalog, packSections, type DetailTileKind } from "./tileGrid";
import { useDetailLoads } from "./useDetailLoads";
import { useMediaMorph } from "./useMediaMorph";

export type { ConversationChartActions } from "./chartActions";

export interface ConversationChartSurfaceProps {
  rect: Rect;
  workspace: Workspace;
  items: readonly BoardItem[];
  draftModelId: string | null;
  readUsageTurns: (workspaceId: string) => Promise<Turn[]>;
  listAuditEvents: (workspaceId: string) => Promise<AuditEvent[]>;
  mediaStore: LocalStore;
  storageState: StorageStatus;
  onClose: () => void;
  actions: ConversationChartActions;
}

const unmeasuredHeaderHeight = 76;
const editable = "input, textarea, select, [contenteditable='true']";

/** Focus comes in at mount and goes back on unmount, unless it has moved on to somewhere else. */
function useSurfaceFocus(surface: RefObject<HTMLDivElement | null>) {
  useEffect(() => {
    const element = surface.current;
    const returnTo = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    element?.focus({ preventScroll: true });
    return () => {
      const active = document.activeElement;
      const lost = active === null || active === document.body || (element !== null && element.contains(active)) || !active.isConnected;
      if (lost && returnTo?.isConnected) returnTo.focus({ preventScroll: true });
    };
  }, [surface]);
}

function useHeaderHeight(header: RefObject<HTMLElement | null>): number {
  const [height, setHeight] = useState(unmeasuredHeaderHeight);
  useEffect(() => {
    const element = header.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setHeight(element.getBoundingClientRect().height || unmeasuredHeaderHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, [header]);
  return height;
}

export function ConversationChartSurface(props: ConversationChartSurfaceProps) {
  const { rect, workspace, items, actions, onClose } = props;
  const board = workspace.kind === "board";
  const reduceMotion = usePrefersReducedMotion();
  const present = useIsPresent();
  const surface = useRef<HTMLDivElement>(null);
  const header = useRef<HTMLElement>(null);
  const layer = useRef<HTMLDivElement>(null);
  const back = useRef<HTMLButtonElement | null>(null);
  useSurfaceFocus(surface);
  const headerHeight = useHeaderHeight(header);
  const loads = useDetailLoads(workspace.id, props);
  const media = useWorkspaceMedia(items, workspace.id, props.mediaStore);
  const morph = useMediaMorph(reduceMotion);
  const [entered, setEntered] = useState<ReadonlySet<DetailTileKind>>(() => new Set());
  const ids = useId();
  const close = useRef(onClose);
  close.current = onClose;

  const { usage, audit } = loads;
  const digest = useMemo<DetailDigest | null>(() => {
    if (usage.kind !== "ready" || audit.kind !== "ready") return null;
    const common = { workspace, items, storageState: props.storageState, auditEvents: audit.value };
    return board ? boardDigest(common) : conversationDigest({ ...common, usageTurns: usage.value, mediaPool: media.delivered, draftModelId: props.draftModelId });
  }, [usage, audit, workspace, items, props.storageState, board, media.delivered, props.draftModelId]);
  const grid = detailGrid(rect.width);
  const { columns, metrics } = grid;
  const sections = useMemo(
    () => (digest ? packSections(detailTileCatalog, digest, columns, { width: metrics.width, rowHeight: metrics.rowHeight, gap: metrics.gap }) : []),
    [digest, columns, metrics.width, metrics.rowHeight, metrics.gap],
  );

  const morphState = morph.state;
  const latestMorph = useRef(morph);
  latestMorph.current = morph;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      // A field inside (the rename) takes its own Escape.
      if (event.target instanceof Element && event.target.closest(editable) && surface.current?.contains(event.target)) return;
      event.preventDefault();
      if (morphEscape(latestMorph.current.state) === "collapse") latestMorph.current.collapse();
      else close.current();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);

  // The keyboard follows the morph: to "Back" as the grid opens, to the media tile once it has closed.
  const morphKind = morphState.kind;
  useEffect(() => {
    if ((morphKind === "expanding" || morphKind === "expanded") && !layer.current?.contains(document.activeElement)) back.current?.focus({ preventScroll: true });
    if (morphKind === "resting") {
      const mediaFace = surface.current?.querySelector<HTMLElement>('[data-detail-tile="media"] button');
      if (mediaFace && surface.current?.contains(document.activeElement) === false) mediaFace.focus({ preventScroll: true });
    }
  }, [morphKind]);

  const pressMedia = (face: HTMLElement) => {
    if (morphState.kind !== "resting") {
      morph.collapse();
      return;
    }
    const origin = layer.current?.getBoundingClientRect();
    if (!entered.has("media") || !origin) return;
    const box = face.getBoundingClientRect();
    morph.expand(
      { x: box.left - origin.left, y: box.top - origin.top, width: box.width, height: box.height },
      { x: 0, y: 0, width: grid.gridWidth, height: Math.max(0, rect.height - headerHeight - 32) },
    );
  };
  const onEntered = (kind: DetailTileKind) => setEntered((before) => (before.has(kind) ? before : new Set(before).add(kind)));

  const caption = board ? "Board details" : "Conversation details";
  const failed = usage.kind === "failed" || audit.kind === "failed";
  const loading = !failed && (usage.kind === "loading" || audit.kind === "loading");
  const MediaFace = detailTileViews.media;
  const mediaRect = sections.flatMap((section) => section.rects).find((tile) => tile.kind === "media");
  const shownVariant = present ? "shown" : "gone";

  return (
    <div
      ref={surface}
      role="dialog"
      aria-modal="true"
      aria-labelledby={`${ids}-caption ${ids}-name`}
      tabIndex={-1}
      inert={!present}
      data-details-surface={board ? "board" : "conversation"}
      onKeyDown={(event) => keepTabInside(surface.current, event)}
      className="fixed flex flex-col overflow-hidden bg-surface-canvas text-ink-primary outline-none"
      style={{ left: rect.x, top: rect.y, width: rect.width, height: rect.height, borderRadius: surfaceRadius, zIndex: 9600, pointerEvents: present ? undefined : "none" }}
    >
      <motion.header
        ref={header}
        className="flex shrink-0 items-start justify-between gap-4 px-8 pt-8 pb-4"
        style={{ transformOrigin: "left center", transformPerspective: 1200 }}
        variants={reduceMotion ? undefined : pageFlipVariants}
        initial={reduceMotion ? false : "hidden"}
        animate={present ? "show" : "out"}
      >
        <h2 className="min-w-0">
          <span id={`${ids}-caption`} className={`block ${monoCapsLabelClass} text-ink-muted`}>
            {caption}
          </span>
          <span id={`${ids}-name`} className="block truncate text-[18px]">
            {workspace.name}
          </span>
        </h2>
        <button type="button" onClick={onClose} className={`shrink-0 rounded-pill border border-ink-page-line px-4 py-1.5 text-body text-ink-secondary hover:bg-surface-paper hover:text-ink-primary outline-none focus-visible:shadow-focus-ring`}>
          Done
        </button>
      </motion.header>
      <div className="relative min-h-0 flex-1">
        {/* The open grid scrolls itself; the body under it holds still. */}
        <div className={`absolute inset-0 px-8 pb-8 ${morphState.kind === "resting" ? "overflow-y-auto" : "overflow-hidden"}`}>
          {failed ? (
            <div role="alert" className="rounded-card-lg bg-surface-paper p-6 shadow-resting">
              <p className="text-[16px]">Some details could not be read</p>
              <p className="mt-1 text-[13px] text-ink-secondary">Usage or audit records are unavailable, so this screen will not infer that nothing happened.</p>
            </div>
          ) : loading || !digest ? (
            <p role="status" className="flex min-h-[220px] items-center justify-center text-[13px] text-ink-muted">
              Loading recorded conversation facts…
            </p>
          ) : (
            <motion.div variants={reduceMotion ? undefined : bodyVariants} initial={reduceMotion ? false : "hidden"} animate={shownVariant}>
              <DetailSections
                sections={sections}
                digest={digest}
                actions={actions}
                reduceMotion={reduceMotion}
                entered={entered}
                onEntered={onEntered}
                onMediaPress={pressMedia}
                morphing={morphState.kind !== "resting"}
                progress={morph.progress}
              />
            </motion.div>
          )}
        </div>
        <div ref={layer} className="pointer-events-none absolute top-0 *:pointer-events-auto" style={{ left: detailSidePadding, width: grid.gridWidth }}>
          {digest && morphState.kind !== "resting" && morph.detail && mediaRect && (
            <MediaMorphLayer
              morph={morph}
              tile={morphState.tile}
              detail={morph.detail}
              pool={digest.media.pool}
              reduceMotion={reduceMotion}
              backRef={(element) => (back.current = element)}
              face={<MediaFace digest={digest} entered reduceMotion={reduceMotion} actions={actions} />}
            />
          )}
        </div>
      </div>
    </div>
  );
}

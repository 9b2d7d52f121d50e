// The import stages of the conversations: files on their way into a draft, the drag intent,
// failures waiting for a decision and the graveyard of removed attachments. The stages live in
// page memory; a draft changes only through the host's onDraftChange, and every commit reads the
// draft of that moment, so attachments added or removed while a batch loads are respected.
import { systemClock, systemFrames, systemTimers, type Clock, type FrameScheduler, type Timers } from "../turns/ports";
import { decodeIntrinsicSize, readImageDataUrl, type IntrinsicSize } from "./intakeReading";
import {
  createImportStage,
  dormantIntakeObject,
  failedImport,
  importBatchSize,
  intakeFailures,
  intakeTexts,
  isImportPending,
  isPicture,
  overflowName,
  picturePreviewLimitBytes,
  graveyardSweepSlackMs,
  toImportMedia,
  undoWindowMs,
  unexpiredEntries,
  type GraveyardEntry,
  type ImportResult,
  type ImportSource,
  type ImportStage,
  type IntakeFile,
  type IntakeImport,
} from "./intakeRules";
import type { MediaReference } from "../records/mediaReference";

/** What the stages ask of the media plane that owns them. */
export interface ImportStageHost {
  /** The draft attachments of the workspace as they are now. */
  readDraft(workspaceId: string): readonly MediaReference[];
  onDraftChange(workspaceId: string, attachments: MediaReference[]): void;
  /** Media already delivered in the workspace's messages. */
  deliveredMedia(workspaceId: string): readonly MediaReference[];
  isInView(workspaceId: string): boolean;
  /** False while the plane is disabled or hidden: a drag then raises no intent. */
  acceptsDrops(): boolean;
  requestComposerFocus(): void;
  focusMarked(attribute: "data-import-failure-id" | "data-draft-attachment-id", id: string): void;
}

export interface ImportStagePorts {
  readImageDataUrl(file: IntakeFile): Promise<string>;
  decodeIntrinsicSize(url: string): Promise<IntrinsicSize>;
  frames: FrameScheduler;
  clock: Clock;
  timers: Timers;
}

export const browserImportPorts: ImportStagePorts = {
  readImageDataUrl: (file) =>
    file instanceof Blob ? readImageDataUrl(file) : Promise.reject(new Error(intakeFailures.unreadable)),
  decodeIntrinsicSize,
  frames: systemFrames,
  clock: systemClock,
  timers: systemTimers,
};

export interface ImportStages {
  /** The workspace's stage, created from its draft and delivered media on first use. */
  stageOf(workspaceId: string): ImportStage;
  subscribe(listener: () => void): () => void;
  beginDragIntent(workspaceId: string, types?: readonly string[]): void;
  cancelDragIntent(workspaceId: string): void;
  importFiles(workspaceId: string, files: readonly IntakeFile[], source?: ImportSource): Promise<ImportResult>;
  loadImport(workspaceId: string, entry: IntakeImport): Promise<MediaReference>;
  retryImport(workspaceId: string, mediaId: string): Promise<void>;
  removeImport(workspaceId: string, mediaId: string): void;
  removeAttachment(workspaceId: string, attachmentId: string): void;
  undoRemoval(workspaceId: string, mediaId: string): void;
  /** Removed attachments that can still be undone. */
  graveyardOf(workspaceId: string): GraveyardEntry[];
  importPending(workspaceId: string): boolean;
  dispose(): void;
}

function withAttachment(draft: readonly MediaReference[], media: MediaReference): MediaReference[] {
  const index = draft.findIndex((entry) => entry.id === media.id);
  if (index === -1) return [...draft, media];
  return draft.map((entry, at) => (at === index ? media : entry));
}

export function createImportStages(host: ImportStageHost, ports: ImportStagePorts = browserImportPorts): ImportStages {
  const stages = new Map<string, ImportStage>();
  const listeners = new Set<() => void>();
  const sweeps = new Map<string, unknown>();

  const nextFrame = () => new Promise<void>((resolve) => ports.frames.request(() => resolve()));
  const afterFrame = (workspaceId: string, step: () => void) => {
    ports.frames.request(() => {
      if (host.isInView(workspaceId)) step();
    });
  };

  function stageOf(workspaceId: string): ImportStage {
    let stage = stages.get(workspaceId);
    if (!stage) {
      stage = createImportStage(workspaceId, [...host.readDraft(workspaceId), ...host.deliveredMedia(workspaceId)]);
      stages.set(workspaceId, stage);
    }
    return stage;
  }

  function update(workspaceId: string, change: (stage: ImportStage) => ImportStage): void {
    stages.set(workspaceId, change(stageOf(workspaceId)));
    for (const listener of [...listeners]) listener();
  }

  const findImport = (workspaceId: string, mediaId: string) =>
    stageOf(workspaceId).imports.find((entry) => entry.media.id === mediaId);

  function patchImport(workspaceId: string, mediaId: string, patch: Partial<IntakeImport>): void {
    update(workspaceId, (stage) => ({
      ...stage,
      imports: stage.imports.map((entry) => (entry.media.id === mediaId ? { ...entry, ...patch } : entry)),
    }));
  }

  function dropImport(workspaceId: string, mediaId: string): void {
    update(workspaceId, (stage) => ({ ...stage, imports: stage.imports.filter((entry) => entry.media.id !== mediaId) }));
  }

  async function loadImport(workspaceId: string, entry: IntakeImport): Promise<MediaReference> {
    const { file } = entry;
    if (!file) throw new Error(intakeFailures.noFile);
    // Loading again clears the message of an earlier failure.
    const loading: IntakeImport = { media: toImportMedia(entry.media, file), file, phase: "loading", source: entry.source, order: entry.order };
    update(workspaceId, (stage) => ({
      ...stage,
      imports: stage.imports.map((current) => (current.media.id === entry.media.id ? loading : current)),
    }));
    if (!isPicture(file)) return { ...entry.media, url: "", detail: intakeTexts.localDocument };
    if (file.size > picturePreviewLimitBytes) throw new Error(intakeFailures.tooLarge);
    const url = await ports.readImageDataUrl(file);
    if (!url) throw new Error(intakeFailures.emptyPreview);
    const { intrinsicWidth, intrinsicHeight } = await ports.decodeIntrinsicSize(url);
    if (!(intrinsicWidth > 0 && intrinsicHeight > 0)) throw new Error(intakeFailures.noDimensions);
    return { ...entry.media, url, intrinsicWidth, intrinsicHeight, detail: intakeTexts.localImage };
  }

  /** Loads one import into the draft; true when it joined. A failure stays on the stage with its text. */
  async function settleImport(workspaceId: string, mediaId: string): Promise<boolean> {
    const entry = findImport(workspaceId, mediaId);
    if (!entry) return false;
    let media: MediaReference;
    try {
      media = await loadImport(workspaceId, entry);
    } catch (error) {
      const failed = findImport(workspaceId, mediaId);
      if (failed) patchImport(workspaceId, mediaId, failedImport(failed, error));
      afterFrame(workspaceId, () => host.focusMarked("data-import-failure-id", mediaId));
      return false;
    }
    patchImport(workspaceId, mediaId, { media, phase: "committing" });
    // One frame on the stage lets the tile animate from the stage into the draft.
    await nextFrame();
    host.onDraftChange(workspaceId, withAttachment(host.readDraft(workspaceId), media));
    dropImport(workspaceId, mediaId);
    return true;
  }

  async function importFiles(workspaceId: string, files: readonly IntakeFile[], source: ImportSource = "picker"): Promise<ImportResult> {
    const batch = files.slice(0, importBatchSize);
    const overflow = files.slice(importBatchSize);
    if (batch.length === 0) return { imported: [], failed: [] };

    const stage = stageOf(workspaceId);
    const intent = stage.imports.find((entry) => entry.phase === "intent");
    const seedsTaken = batch.length - (intent ? 1 : 0);
    const carriers = [...(intent ? [intent.media] : []), ...stage.seeds.slice(0, seedsTaken)];
    let generation = stage.nextSeedGeneration;
    const fresh = carriers.map(() => dormantIntakeObject(workspaceId, generation++));
    const batchImports: IntakeImport[] = batch.map((file, order) => ({
      media: toImportMedia(carriers[order], file),
      file,
      phase: order === 0 ? "loading" : "queued",
      source,
      order,
    }));
    const notice: IntakeImport[] =
      overflow.length === 0
        ? []
        : [
            {
              media: {
                ...dormantIntakeObject(workspaceId, generation++),
                name: overflowName(overflow.length),
                detail: intakeTexts.overflowDetail,
              },
              phase: "failed",
              source,
              order: importBatchSize,
              message: intakeFailures.overflow,
            },
          ];
    update(workspaceId, (current) => ({
      ...current,
      seeds: [...current.seeds.slice(seedsTaken), ...fresh],
      nextSeedGeneration: generation,
      imports: [...current.imports.filter((entry) => entry.phase !== "intent"), ...batchImports, ...notice],
    }));

    const imported: string[] = [];
    const failed: string[] = overflow.map((file) => file.name);
    for (const { media } of batchImports) {
      if (await settleImport(workspaceId, media.id)) imported.push(media.id);
      else failed.push(media.id);
    }
    if (imported.length > 0) afterFrame(workspaceId, () => host.requestComposerFocus());
    return { imported, failed };
  }

  function beginDragIntent(workspaceId: string, types: readonly string[] = []): void {
    if (!host.acceptsDrops()) return;
    const stage = stageOf(workspaceId);
    const [seed, ...rest] = stage.seeds;
    if (!seed || stage.imports.some((entry) => entry.phase === "intent")) return;
    const picture = types.some((type) => type.startsWith("image/"));
    const intent: IntakeImport = {
      media: {
        ...seed,
        name: picture ? intakeTexts.intentImageName : intakeTexts.intentFileName,
        detail: intakeTexts.intentDetail,
      },
      phase: "intent",
      source: "drop",
      order: 0,
    };
    update(workspaceId, (current) => ({ ...current, seeds: rest, imports: [...current.imports, intent] }));
  }

  function cancelDragIntent(workspaceId: string): void {
    const intent = stageOf(workspaceId).imports.find((entry) => entry.phase === "intent");
    if (!intent) return;
    const dormant: MediaReference = {
      ...intent.media,
      type: "file",
      name: intakeTexts.dormantName,
      detail: intakeTexts.dormantDetail,
      kind: "INTAKE",
    };
    update(workspaceId, (stage) => ({
      ...stage,
      seeds: [dormant, ...stage.seeds].slice(0, importBatchSize),
      imports: stage.imports.filter((entry) => entry !== intent),
    }));
  }

  async function retryImport(workspaceId: string, mediaId: string): Promise<void> {
    if (findImport(workspaceId, mediaId)?.phase !== "failed") return;
    if (await settleImport(workspaceId, mediaId)) afterFrame(workspaceId, () => host.requestComposerFocus());
  }

  function removeImport(workspaceId: string, mediaId: string): void {
    if (!findImport(workspaceId, mediaId)) return;
    dropImport(workspaceId, mediaId);
    afterFrame(workspaceId, () => host.requestComposerFocus());
  }

  // One timer per workspace, at the earliest expiry plus the slack; readers ignore expired entries meanwhile.
  function scheduleSweep(workspaceId: string): void {
    const pending = sweeps.get(workspaceId);
    if (pending !== undefined) ports.timers.clearTimeout(pending);
    sweeps.delete(workspaceId);
    const now = ports.clock.now();
    const live = unexpiredEntries(stageOf(workspaceId).graveyard, now);
    if (live.length === 0) return;
    const earliest = Math.min(...live.map((entry) => entry.expiresAt));
    const handle = ports.timers.setTimeout(() => {
      sweeps.delete(workspaceId);
      const at = ports.clock.now();
      update(workspaceId, (stage) => ({ ...stage, graveyard: stage.graveyard.filter((entry) => entry.expiresAt > at) }));
      scheduleSweep(workspaceId);
    }, earliest + graveyardSweepSlackMs - now);
    sweeps.set(workspaceId, handle);
  }

  function removeAttachment(workspaceId: string, attachmentId: string): void {
    const draft = host.readDraft(workspaceId);
    const previousIndex = draft.findIndex((entry) => entry.id === attachmentId);
    if (previousIndex === -1) return;
    const deletedAt = ports.clock.now();
    const entry: GraveyardEntry = { media: draft[previousIndex], previousIndex, deletedAt, expiresAt: deletedAt + undoWindowMs };
    update(workspaceId, (stage) => {
      const replaced = stage.graveyard.some((current) => current.media.id === attachmentId);
      return {
        ...stage,
        graveyard: replaced
          ? stage.graveyard.map((current) => (current.media.id === attachmentId ? entry : current))
          : [...stage.graveyard, entry],
      };
    });
    host.onDraftChange(
      workspaceId,
      draft.filter((media) => media.id !== attachmentId),
    );
    scheduleSweep(workspaceId);
  }

  function undoRemoval(workspaceId: string, mediaId: string): void {
    const entry = graveyardOf(workspaceId).find((current) => current.media.id === mediaId);
    if (!entry) return;
    update(workspaceId, (stage) => ({ ...stage, graveyard: stage.graveyard.filter((current) => current !== entry) }));
    const draft = host.readDraft(workspaceId).filter((media) => media.id !== mediaId);
    draft.splice(Math.min(entry.previousIndex, draft.length), 0, entry.media);
    host.onDraftChange(workspaceId, draft);
    scheduleSweep(workspaceId);
    afterFrame(workspaceId, () => host.focusMarked("data-draft-attachment-id", mediaId));
  }

  function graveyardOf(workspaceId: string): GraveyardEntry[] {
    return unexpiredEntries(stageOf(workspaceId).graveyard, ports.clock.now());
  }

  return {
    stageOf,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    beginDragIntent,
    cancelDragIntent,
    importFiles,
    loadImport,
    retryImport,
    removeImport,
    removeAttachment,
    undoRemoval,
    graveyardOf,
    importPending: (workspaceId) => isImportPending(stageOf(workspaceId)),
    dispose() {
      for (const handle of sweeps.values()) ports.timers.clearTimeout(handle);
      sweeps.clear();
    },
  };
}

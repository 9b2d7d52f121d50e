// The rules of local file intake: the records of a conversation's import stage, its limits,
// accepted types, intake identifiers and failure texts. Nothing is uploaded: a picture is read
// into the page, a document is attached by name, format, badge and size only.
import { fileBadge, fileFormatOf } from "../ui/fileFormats";
import type { MediaReference } from "../records/mediaReference";

export type ImportSource = "picker" | "drop";
export type ImportPhase = "intent" | "queued" | "loading" | "committing" | "failed";

/** What the stage needs of a picked or dropped file. */
export type IntakeFile = Pick<File, "name" | "type" | "size">;

export interface IntakeImport {
  media: MediaReference;
  /** Absent for a drag intent and for the overflow notice. */
  file?: IntakeFile;
  phase: ImportPhase;
  source: ImportSource;
  /** Position within its batch; the overflow notice takes the batch size. */
  order: number;
  message?: string;
}

export interface GraveyardEntry {
  media: MediaReference;
  previousIndex: number;
  deletedAt: number;
  expiresAt: number;
}

export interface ImportStage {
  seeds: MediaReference[];
  nextSeedGeneration: number;
  imports: IntakeImport[];
  graveyard: GraveyardEntry[];
}

export interface ImportResult {
  imported: string[];
  failed: string[];
}

export const intakeIdPrefix = "conversation-intake:";
export const importBatchSize = 4;
export const picturePreviewLimitBytes = 8 * 1024 * 1024;
export const undoWindowMs = 8_000;
export const graveyardSweepSlackMs = 20;
export const photoPickerAccept = "image/*";
export const documentPickerAccept = ".pdf,.txt,.md,.csv,.doc,.docx,application/pdf,text/plain,text/csv";

export const intakeTexts = {
  dormantName: "Ready for a file",
  dormantDetail: "Dormant intake object",
  intentImageName: "Release to inspect image",
  intentFileName: "Release to inspect file",
  intentDetail: "Ready at the import stage",
  preparingImage: "Preparing local image",
  preparingDocument: "Preparing local document",
  localImage: "Local image · not uploaded",
  localDocument: "Local document · not uploaded",
  overflowDetail: "Import capacity reached",
} as const;

export const intakeFailures = {
  overflow: "Import up to four objects at once, then add the remaining files.",
  tooLarge: "This image is larger than the local 8 MB preview limit.",
  noFile: "Choose the file again to retry this import.",
  emptyPreview: "The image preview was empty.",
  unreadable: "The file could not be read.",
  readCancelled: "File read cancelled",
  noDimensions: "The image did not expose intrinsic dimensions.",
  undecodable: "The image dimensions could not be decoded.",
  unknown: "Veyra could not read this file.",
} as const;

export function isPicture(file: Pick<IntakeFile, "type">): boolean {
  return file.type.startsWith("image/");
}

export function dormantIntakeObject(workspaceId: string, generation: number): MediaReference {
  return {
    id: `${intakeIdPrefix}${workspaceId}:${generation}`,
    resourceId: `${intakeIdPrefix}${workspaceId}`,
    generation,
    type: "file",
    url: "",
    name: intakeTexts.dormantName,
    detail: intakeTexts.dormantDetail,
    origin: "local",
    kind: "INTAKE",
  };
}

/** One past the highest intake generation these media hold for the workspace, so no intake id repeats. */
export function nextIntakeGeneration(workspaceId: string, media: readonly Pick<MediaReference, "id">[]): number {
  const prefix = `${intakeIdPrefix}${workspaceId}:`;
  let next = 0;
  for (const { id } of media) {
    if (!id.startsWith(prefix)) continue;
    const rest = id.slice(prefix.length);
    const generation = /^\d+$/.test(rest) ? Number(rest) : Number.NaN;
    // A number too large to count on exactly is not one this page handed out.
    if (Number.isSafeInteger(generation)) next = Math.max(next, generation + 1);
  }
  return next;
}

/** A new stage after the generations that the draft and the delivered messages already hold. */
export function createImportStage(workspaceId: string, existing: readonly Pick<MediaReference, "id">[]): ImportStage {
  const first = nextIntakeGeneration(workspaceId, existing);
  return {
    seeds: Array.from({ length: importBatchSize }, (_, index) => dormantIntakeObject(workspaceId, first + index)),
    nextSeedGeneration: first + importBatchSize,
    imports: [],
    graveyard: [],
  };
}

export function toImportMedia(seed: MediaReference, file: IntakeFile): MediaReference {
  if (isPicture(file)) return { ...seed, type: "image", name: file.name, detail: intakeTexts.preparingImage, kind: "IMAGE" };
  const format = fileFormatOf(file.name);
  const media: MediaReference = {
    ...seed,
    type: "file",
    name: file.name,
    detail: intakeTexts.preparingDocument,
    format,
    kind: fileBadge(file.name, format),
    rung: 1,
  };
  if (Number.isFinite(file.size)) media.facts = { bytes: file.size };
  return media;
}

/** The overflow notice's name: how many files were left out. */
export function overflowName(count: number): string {
  return `${count} ${count === 1 ? "more object" : "more objects"}`;
}

/** The text a failed load shows. */
export function failureMessage(error: unknown): string {
  if (error instanceof Error && error.message !== "") return error.message;
  if (typeof error === "string" && error !== "") return error;
  return intakeFailures.unknown;
}

/** A failed import says why on its own tile too, in place of the preparing text. */
export function failedImport(entry: IntakeImport, error: unknown): IntakeImport {
  const message = failureMessage(error);
  return { ...entry, media: { ...entry.media, detail: message }, phase: "failed", message };
}

export function isImportPending(stage: Pick<ImportStage, "imports">): boolean {
  return stage.imports.some((entry) => entry.phase === "queued" || entry.phase === "loading" || entry.phase === "committing");
}

/** Graveyard entries that can still be undone. */
export function unexpiredEntries(graveyard: readonly GraveyardEntry[], now: number): GraveyardEntry[] {
  return graveyard.filter((entry) => entry.expiresAt > now);
}

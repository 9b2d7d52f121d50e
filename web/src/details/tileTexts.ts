// The words of the details tiles: their accessible names, the phrases for audit actions, storage
// states and credentials, and the lines built from a digest's counts and times.
import { isCatalogModelId, modelById } from "../records/modelCatalog";
import type { StorageStatus } from "../store/localStore";
import type { ConversationDigest, EgressRoute, RoleCounts } from "./digests";
import { formatCount } from "./listPrices";
import type { DetailTileKind } from "./tileGrid";

export const detailTileLabels: Readonly<Record<DetailTileKind, string>> = {
  vitals: "Activity",
  spend: "Reported usage cost and model estimates",
  usage: "Token usage",
  model: "Model",
  tags: "Tags on this board",
  store: "Where this is stored",
  egress: "What has been sent, and to whom",
  media: "Media",
  actions: "Actions",
  records: "Records",
  folder: "Folder",
  composition: "Composition",
};

export const auditActionPhrases: Readonly<Record<string, string>> = {
  "nickname-set": "a nickname was set",
  "nickname-cleared": "a nickname was cleared",
  "approval-decided": "an approval was decided",
  "evidence-opened": "evidence was opened",
  "message-retried": "a message was retried",
  "conversation-object-deleted": "something was deleted",
  "conversation-object-restored": "something was restored",
  "inquiry-answered": "a question was answered",
  "inquiry-dismissed": "a question was dismissed",
};

export const storageStateTexts: Readonly<Record<StorageStatus, string>> = {
  development: "IndexedDB, on this device",
  memory: "memory only — nothing persists",
  error: "storage error",
  initializing: "starting up",
};

export const credentialPhrases: Readonly<Record<string, string>> = {
  "server-env": "this deployment's key",
  "caller-supplied": "a key you supplied",
  "local-config": "a locally configured key",
};

export const developmentDatabaseName = "prattlewick-clinical-development";

export function auditPhrase(action: string | null): string {
  if (action === null) return "recorded";
  return Object.hasOwn(auditActionPhrases, action) ? auditActionPhrases[action] : action.replaceAll("-", " ");
}

/** An unknown source is named as it was recorded rather than hidden. */
function credentialPhrase(source: string): string {
  return Object.hasOwn(credentialPhrases, source) ? credentialPhrases[source] : `a key recorded as “${source}”`;
}

export function credentialLine(routes: readonly Pick<EgressRoute, "credentialSource">[]): string {
  const sources = [...new Set(routes.map((route) => route.credentialSource))];
  if (sources.length === 1) return sources[0] === undefined ? "credential not recorded" : `on ${credentialPhrase(sources[0])}`;
  const recorded = sources.filter((source): source is string => source !== undefined).map(credentialPhrase);
  return `on ${recorded.join(" and ")}${recorded.length < sources.length ? " (some not recorded)" : ""}`;
}

export function egressSentence(routes: readonly EgressRoute[]): string {
  const providers = [...new Set(routes.map((route) => route.provider))].join(" · ");
  return `via ${providers} · ${credentialLine(routes)}. Text is processed for common identifiers; attachments and filenames may still identify someone.`;
}

const roleNames: Readonly<Record<keyof RoleCounts, string>> = { patient: "patient", clinician: "clinician", assistant: "AI assistant", system: "system" };

export function roleLine(byRole: RoleCounts): string {
  return (Object.keys(roleNames) as (keyof RoleCounts)[])
    .filter((role) => byRole[role] > 0)
    .map((role) => `${formatCount(byRole[role])} ${roleNames[role]}`)
    .join(" · ");
}

export function measuredNote(measured: number, replies: number): string {
  return `measured on ${formatCount(measured)} of ${formatCount(replies)} ${replies === 1 ? "reply" : "replies"}`;
}

const shortDate = new Intl.DateTimeFormat("en-US", { month: "short", day: "numeric" });
const dayKey = (time: Date) => `${time.getFullYear()}-${time.getMonth()}-${time.getDate()}`;

/** "today", "yesterday" or a short date, on the local calendar. */
export function relativeDay(at: Date, now: Date): string {
  if (dayKey(at) === dayKey(now)) return "today";
  const yesterday = new Date(now);
  yesterday.setDate(now.getDate() - 1);
  return dayKey(at) === dayKey(yesterday) ? "yesterday" : shortDate.format(at);
}

export function dateLine(firstAt: string | null, lastAt: string | null, now: Date): string | null {
  const first = firstAt === null ? Number.NaN : Date.parse(firstAt);
  const last = lastAt === null ? Number.NaN : Date.parse(lastAt);
  if (!Number.isFinite(first) || !Number.isFinite(last)) return null;
  return `since ${shortDate.format(new Date(first))} · last ${relativeDay(new Date(last), now)}`;
}

export function eventTimeText(stamp: string | null, now: Date): string {
  const time = stamp === null ? Number.NaN : Date.parse(stamp);
  if (!Number.isFinite(time)) return "audit trail kept";
  const at = new Date(time);
  const clock = `${String(at.getHours()).padStart(2, "0")}:${String(at.getMinutes()).padStart(2, "0")}`;
  return `${relativeDay(at, now)} at ${clock}`;
}

export function storeFooter(state: StorageStatus, workspaceId: string): string {
  return state === "memory" ? workspaceId : `${developmentDatabaseName} · ${workspaceId}`;
}

export interface ModelFacts {
  name: string;
  detail: string | null;
  basis: "served" | "selected";
  provider: string | null;
}

/** The served model, else the one selected; null before any reply or choice. */
export function modelFacts(model: ConversationDigest["model"]): ModelFacts | null {
  const served = model.served;
  const requested = model.requestedId !== null && isCatalogModelId(model.requestedId) ? modelById(model.requestedId) : null;
  if (served) {
    const entry = isCatalogModelId(served.modelId) ? modelById(served.modelId) : requested;
    return { name: isCatalogModelId(served.modelId) ? modelById(served.modelId).name : served.servedModel, detail: entry?.detail ?? null, basis: "served", provider: served.provider || entry?.provider || null };
  }
  if (!requested) return null;
  return { name: requested.name, detail: requested.detail, basis: "selected", provider: requested.provider };
}

const groupingCycle = ["status", "type", "date", "feeling"] as const;

export function nextGrouping(mode: string): string {
  const index = (groupingCycle as readonly string[]).indexOf(mode);
  return groupingCycle[(index + 1) % groupingCycle.length];
}

export function nextViewer(mode: string): string {
  return mode === "orrin" ? "dr" : "orrin";
}

/** The new name, or null when the edit leaves the name as it was or blank. */
export function renamedTo(text: string, name: string): string | null {
  const trimmed = text.trim();
  return trimmed === "" || trimmed === name ? null : trimmed;
}

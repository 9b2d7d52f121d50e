// The facts the details surface shows about one conversation or one library board, computed from
// what it was given and nothing else: missing usage is estimated from the texts and says so.
import type { BoardItem } from "../records/boardItem";
import { mediaOf, type MediaReference } from "../records/mediaReference";
import type { ServedModel, Turn } from "../records/turn";
import { defaultBoardId, type Workspace } from "../records/workspace";
import type { AuditEvent, StorageStatus } from "../store/localStore";
import { estimateTokens, perModelSpend, type ModelSpend } from "./listPrices";

export interface StorageSummary {
  state: StorageStatus;
  auditEvents: number;
  lastEventAt: string | null;
  lastAction: string | null;
}

export interface EgressRoute {
  provider: string;
  servedModel: string;
  credentialSource: string | undefined;
  count: number;
}

export interface EgressSummary {
  calls: number;
  routes: EgressRoute[];
}

export interface MediaSummary {
  count: number;
  pool: MediaReference[];
}

export interface RoleCounts {
  patient: number;
  clinician: number;
  assistant: number;
  system: number;
}

export interface ConversationDigest {
  scope: "conversation";
  workspaceId: string;
  name: string;
  ephemeral: boolean;
  turns: { total: number; byRole: RoleCounts; firstAt: string | null; lastAt: string | null; activity: number[] };
  usage: { inputTokens: number; outputTokens: number; costUsd: number | null; measuredTurns: number; unmeasuredTurns: number };
  egress: EgressSummary;
  spend: { measuredUsd: number | null; basis: { inputTokens: number; outputTokens: number; estimated: boolean }; perModel: ModelSpend[] };
  model: { requestedId: string | null; served: ServedModel | null };
  media: MediaSummary;
  storage: StorageSummary;
}

export interface BoardDigest {
  scope: "board";
  workspaceId: string;
  name: string;
  isDefaultBoard: boolean;
  cards: { total: number; byStatus: Map<string, number>; byType: Map<string, number>; byTag: Map<string, number>; byFeeling: Map<string, number> };
  grouping: string;
  viewerMode: string;
  activity: number[];
  media: MediaSummary;
  storage: StorageSummary;
}

export type DetailDigest = ConversationDigest | BoardDigest;

const dayMs = 86_400_000;
const maxBuckets = 30;

/** Counts of time stamps per bucket, starting at the first stamp: days, or 30 equal spans beyond a month. */
export function activityHistogram(stamps: readonly string[]): number[] {
  const times = stamps.map((stamp) => Date.parse(stamp)).filter((time) => Number.isFinite(time)).sort((a, b) => a - b);
  if (times.length === 0) return [0];
  const first = times[0];
  const span = times[times.length - 1] - first;
  const days = Math.floor(span / dayMs) + 1;
  const buckets = Math.min(maxBuckets, Math.max(1, days));
  const width = days > maxBuckets ? span / maxBuckets : dayMs;
  const counts = new Array<number>(buckets).fill(0);
  for (const time of times) counts[width === 0 ? 0 : Math.min(buckets - 1, Math.floor((time - first) / width))] += 1;
  return counts;
}

export function showsActivity(counts: readonly number[]): boolean {
  return counts.length > 1 && counts.some((count) => count > 0);
}

/** The latest event is the first one later than all before it; equal stamps keep the earlier. */
export function summarizeStorage(state: StorageStatus, events: readonly AuditEvent[]): StorageSummary {
  let latest: AuditEvent | null = null;
  for (const event of events) if (latest === null || event.timestamp > latest.timestamp) latest = event;
  return { state, auditEvents: events.length, lastEventAt: latest?.timestamp ?? null, lastAction: latest && latest.action !== "" ? latest.action : null };
}

/** One route per provider, served model and credential source, the busiest first. */
export function summarizeEgress(assistantTurns: readonly Pick<Turn, "servedModel">[]): EgressSummary {
  const routes = new Map<string, EgressRoute>();
  let calls = 0;
  for (const { servedModel } of assistantTurns) {
    if (!servedModel) continue;
    calls += 1;
    const source = servedModel.credentialSource === "" ? undefined : servedModel.credentialSource;
    const key = JSON.stringify([servedModel.provider, servedModel.servedModel, source ?? null]);
    const route = routes.get(key);
    if (route) route.count += 1;
    else routes.set(key, { provider: servedModel.provider, servedModel: servedModel.servedModel, credentialSource: source, count: 1 });
  }
  return { calls, routes: [...routes.values()].sort((a, b) => b.count - a.count) };
}

/** An item's text: its text blocks on separate lines, or its content when it has none. */
export function digestItemText(item: Pick<BoardItem, "blocks" | "content">): string {
  const texts = (item.blocks ?? []).flatMap((block) => (block.type === "text" ? [block.text] : []));
  return texts.length > 0 ? texts.join("\n") : (item.content ?? "");
}

function isConversationTurn(item: BoardItem): boolean {
  return item.lifecycle !== "draft" && item.isIdle !== true && item.isTemplate !== true && (item.turnId !== undefined || item.type === "text");
}

function roleOf(item: BoardItem): string {
  return item.authorRole ?? (item.assignedTo === "O" ? "patient" : "assistant");
}

function latest<T extends { sequence?: number; createdAt?: string }>(records: readonly T[]): T | undefined {
  return [...records].sort((a, b) => (a.sequence ?? 0) - (b.sequence ?? 0) || (a.createdAt ?? "").localeCompare(b.createdAt ?? ""))[records.length - 1];
}

function tokenCount(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

function textRange(stamps: readonly string[]): { firstAt: string | null; lastAt: string | null } {
  if (stamps.length === 0) return { firstAt: null, lastAt: null };
  const sorted = [...stamps].sort();
  return { firstAt: sorted[0], lastAt: sorted[sorted.length - 1] };
}

export function conversationDigest(input: {
  workspace: Workspace;
  items: readonly BoardItem[];
  usageTurns: readonly Turn[];
  mediaPool: readonly MediaReference[];
  storageState: StorageStatus;
  auditEvents: readonly AuditEvent[];
  draftModelId: string | null;
}): ConversationDigest {
  const turns = input.items.filter(isConversationTurn);
  const byRole: RoleCounts = { patient: 0, clinician: 0, assistant: 0, system: 0 };
  for (const turn of turns) {
    const role = roleOf(turn);
    if (role in byRole) byRole[role as keyof RoleCounts] += 1;
  }
  const stamps = turns.flatMap((turn) => (turn.createdAt ? [turn.createdAt] : []));

  const replies = input.usageTurns.filter((turn) => turn.authorRole === "assistant");
  let inputTokens = 0;
  let outputTokens = 0;
  let costUsd: number | null = null;
  let measuredTurns = 0;
  for (const reply of replies) {
    const usage = reply.usage;
    const cost = usage && typeof usage.costUsd === "number" && Number.isFinite(usage.costUsd) ? usage.costUsd : null;
    if (usage && (tokenCount(usage.inputTokens) > 0 || tokenCount(usage.outputTokens) > 0 || cost !== null)) measuredTurns += 1;
    if (!usage) continue;
    inputTokens += tokenCount(usage.inputTokens);
    outputTokens += tokenCount(usage.outputTokens);
    if (cost !== null) costUsd = (costUsd ?? 0) + cost;
  }

  let basis = { inputTokens, outputTokens, estimated: false };
  if (inputTokens <= 0 && outputTokens <= 0) {
    basis = { inputTokens: 0, outputTokens: 0, estimated: true };
    for (const turn of turns) {
      const text = digestItemText(turn);
      if (text === "") continue;
      if (turn.authorRole === "assistant") basis.outputTokens += estimateTokens(text);
      else basis.inputTokens += estimateTokens(text);
    }
  }

  const requested = input.draftModelId ?? latest(turns.filter((turn) => turn.authorRole === "assistant"))?.requestedModelId ?? null;
  return {
    scope: "conversation",
    workspaceId: input.workspace.id,
    name: input.workspace.name ?? "",
    ephemeral: input.workspace.ephemeral === true,
    turns: { total: turns.length, byRole, ...textRange(stamps), activity: activityHistogram(stamps) },
    usage: { inputTokens, outputTokens, costUsd, measuredTurns, unmeasuredTurns: replies.length - measuredTurns },
    egress: summarizeEgress(replies),
    spend: { measuredUsd: costUsd, basis, perModel: perModelSpend(basis.inputTokens, basis.outputTokens) },
    model: { requestedId: requested, served: latest(replies)?.servedModel ?? null },
    media: { count: input.mediaPool.length, pool: [...input.mediaPool] },
    storage: summarizeStorage(input.storageState, input.auditEvents),
  };
}

function countInto(counts: Map<string, number>, key: string): void {
  counts.set(key, (counts.get(key) ?? 0) + 1);
}

export function boardDigest(input: {
  workspace: Workspace;
  items: readonly BoardItem[];
  storageState: StorageStatus;
  auditEvents: readonly AuditEvent[];
  defaultWorkspaceId?: string;
}): BoardDigest {
  const cards = input.items.filter((item) => item.deletedAt === undefined);
  const byStatus = new Map<string, number>();
  const byType = new Map<string, number>();
  const byTag = new Map<string, number>();
  const byFeeling = new Map<string, number>();
  for (const card of cards) {
    if (card.status) countInto(byStatus, card.status);
    countInto(byType, card.type);
    for (const tag of card.tags ?? []) countInto(byTag, tag);
    if (card.feeling !== undefined && card.feeling !== null) countInto(byFeeling, String(card.feeling));
  }
  const pool = cards.flatMap((card) => mediaOf(card));
  return {
    scope: "board",
    workspaceId: input.workspace.id,
    name: input.workspace.name ?? "",
    isDefaultBoard: input.workspace.id === (input.defaultWorkspaceId ?? defaultBoardId),
    cards: { total: cards.length, byStatus, byType, byTag, byFeeling },
    grouping: input.workspace.library?.groupingMode ?? "status",
    viewerMode: input.workspace.library?.viewerMode ?? "orrin",
    activity: activityHistogram(cards.flatMap((card) => (card.createdAt ? [card.createdAt] : []))),
    media: { count: pool.length, pool },
    storage: summarizeStorage(input.storageState, input.auditEvents),
  };
}

/** What the board is grouped by, largest first; a date grouping counts by status. */
export function compositionEntries(digest: BoardDigest): [string, number][] {
  const counts = digest.grouping === "type" ? digest.cards.byType : digest.grouping === "feeling" ? digest.cards.byFeeling : digest.cards.byStatus;
  return [...counts.entries()].sort((a, b) => b[1] - a[1]);
}

// The tiles of the activity section: how much happened and when, what it cost or would cost, the
// tokens and the model.
import { motion } from "motion/react";
import { useState } from "react";
import { modelById, isCatalogModelId } from "../records/modelCatalog";
import { motionDurations } from "../ui/motion";
import { showsActivity } from "./digests";
import { formatCount, formatUsd, listPriceDate } from "./listPrices";
import { activityBarHeights, inputShare, spendBarFill } from "./tileGeometry";
import { dateLine, measuredNote, modelFacts, roleLine } from "./tileTexts";
import { CountUp, GrowingBar, TileCaption, type DetailTileProps } from "./TileParts";

export function VitalsTile({ digest, entered, reduceMotion }: DetailTileProps) {
  const [now] = useState(() => new Date());
  const board = digest.scope === "board";
  const total = board ? digest.cards.total : digest.turns.total;
  const activity = board ? digest.activity : digest.turns.activity;
  const dates = board ? null : dateLine(digest.turns.firstAt, digest.turns.lastAt, now);
  const roles = board ? "" : roleLine(digest.turns.byRole);
  const heights = activityBarHeights(activity);
  return (
    <div className="flex h-full flex-col">
      <TileCaption>{board ? "CARDS" : "TURNS"}</TileCaption>
      <CountUp value={total} entered={entered} reduceMotion={reduceMotion} className="block font-display text-[44px] leading-none tracking-[-0.03em]" />
      {roles !== "" && <span className="mt-1 block truncate text-[12px] text-ink-secondary">{roles}</span>}
      {dates && <span className="block truncate text-[11px] text-ink-muted">{dates}</span>}
      {showsActivity(activity) && (
        <motion.div
          role="img"
          aria-label="Message activity over time"
          className="mt-auto flex min-h-[52px] flex-1 items-end gap-[2px]"
          initial={{ opacity: reduceMotion ? 1 : 0 }}
          animate={{ opacity: 1 }}
          transition={reduceMotion ? { duration: 0 } : { duration: motionDurations.sweep }}
        >
          {heights.map((height, index) => (
            <span key={index} className="block min-w-[3px] flex-1 rounded-t-[2px] bg-ink-muted" style={{ height: `${height}%` }} />
          ))}
        </motion.div>
      )}
    </div>
  );
}

export function SpendTile({ digest, entered, reduceMotion }: DetailTileProps) {
  if (digest.scope !== "conversation") return null;
  const { spend, usage, model } = digest;
  const replies = usage.measuredTurns + usage.unmeasuredTurns;
  const requested = model.requestedId !== null && isCatalogModelId(model.requestedId) ? modelById(model.requestedId) : null;
  const estimate = spend.perModel.find((entry) => entry.id === requested?.id)?.usd ?? 0;
  const largest = Math.max(0, ...spend.perModel.map((entry) => entry.usd));
  return (
    <div className="flex h-full flex-col">
      <TileCaption>Reported usage cost</TileCaption>
      {spend.measuredUsd !== null ? (
        <>
          <span className="block font-mono text-[30px] leading-tight">{formatUsd(spend.measuredUsd)}</span>
          <span className="block text-[11px] text-ink-secondary">provider reported{replies > 0 ? ` · ${measuredNote(usage.measuredTurns, replies)}` : ""}</span>
        </>
      ) : (
        <>
          <span className="block font-mono text-[30px] leading-tight">~{formatUsd(estimate)}</span>
          <span className="block text-[11px] text-ink-secondary">estimated{requested ? ` on ${requested.name}` : ""} · no cost reported</span>
        </>
      )}
      <span className="mt-auto block pt-2 text-[10px] text-ink-muted">
        Per model · {spend.basis.estimated ? "est. tokens" : "list rates"} · {listPriceDate}
      </span>
      <ul className="mt-1 flex flex-col gap-1">
        {spend.perModel.map((entry) => (
          <li key={entry.id} className="flex items-center gap-2 text-[11px]">
            <span aria-hidden="true" className="size-[7px] shrink-0 rounded-full" style={{ background: modelById(entry.id).accent, opacity: entry.id === requested?.id ? 1 : 0.55 }} />
            <span className="min-w-0 flex-1 truncate">{entry.name}</span>
            <GrowingBar fill={spendBarFill(entry.usd, largest)} color={modelById(entry.id).accent} entered={entered} reduceMotion={reduceMotion} className="h-[6px] w-16 shrink-0" />
            <span className="w-20 shrink-0 text-right font-mono">~{formatUsd(entry.usd)}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}

export function UsageTile({ digest, entered, reduceMotion }: DetailTileProps) {
  if (digest.scope !== "conversation") return null;
  const { inputTokens, outputTokens, measuredTurns, unmeasuredTurns } = digest.usage;
  return (
    <div className="flex h-full flex-col">
      <TileCaption>Tokens</TileCaption>
      <span className="block truncate font-mono text-[15px]">
        {formatCount(inputTokens)} in <span className="text-ink-faint">·</span> {formatCount(outputTokens)} out
      </span>
      <GrowingBar fill={inputShare(inputTokens, outputTokens)} from={0.5} color="var(--color-brand-accent)" entered={entered} reduceMotion={reduceMotion} className="mt-2 h-[9px] w-full" />
      <span className="mt-auto block truncate text-[10px] text-ink-muted">
        context in · generated out{unmeasuredTurns > 0 ? ` · measured on ${formatCount(measuredTurns)} of ${formatCount(measuredTurns + unmeasuredTurns)}` : ""}
      </span>
    </div>
  );
}

export function ModelTile({ digest, actions }: DetailTileProps) {
  if (digest.scope !== "conversation") return null;
  const facts = modelFacts(digest.model);
  return (
    <div className="flex h-full flex-col">
      <TileCaption>Model</TileCaption>
      {facts ? (
        <>
          <span className="block truncate text-[15px]">
            {facts.name}
            {facts.detail && <span className="ml-2 text-[11px] text-ink-muted">{facts.detail}</span>}
          </span>
          <span className="mt-auto block truncate text-[10px] text-ink-muted">
            {facts.basis}
            {facts.provider ? ` · ${facts.provider}` : ""}
            {actions.onOpenModelSettings ? <span className="ml-2 text-ink-secondary">Models →</span> : null}
          </span>
        </>
      ) : (
        <span className="mt-auto block text-[12px] text-ink-muted">no replies yet</span>
      )}
    </div>
  );
}

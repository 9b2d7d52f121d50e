// The evidence comparison's controls: the pill that offers to compare the selected sources, and
// the bar that heads an open comparison with its summary and the way back to the thread.
import { memo, type SyntheticEvent } from "react";
import { createPortal } from "react-dom";
import { zLayers } from "../ui/zLayers";
import { comparePillText, comparisonTexts, type ComparedSource } from "./comparisonTexts";

const keep = (event: SyntheticEvent) => event.stopPropagation();

export interface ComparePillProps {
  count: number;
  onCompare(): void;
}

function ComparePillView({ count, onCompare }: ComparePillProps) {
  return createPortal(
    <button
      type="button"
      className="fixed rounded-pill bg-surface-paper px-4 py-2 text-sm font-medium text-ink-primary shadow-floating hover:bg-surface-select focus-visible:outline-2 focus-visible:outline-brand-accent"
      style={{ top: 96, right: 20, zIndex: 145 }}
      onPointerDown={keep}
      onClick={(event) => {
        event.stopPropagation();
        onCompare();
      }}
    >
      {comparePillText(count)}
    </button>,
    document.body,
  );
}

export const ComparePill = memo(ComparePillView);

export interface ComparisonBarProps {
  compared: readonly ComparedSource[];
  onReturn(): void;
}

function ComparisonBarView({ compared, onReturn }: ComparisonBarProps) {
  const texts = comparisonTexts(compared);
  return createPortal(
    <div
      role="region"
      aria-label="Evidence comparison"
      className="fixed left-1/2 flex -translate-x-1/2 items-center gap-4 bg-surface-paper px-5 py-3 text-ink-primary shadow-floating"
      style={{ top: 20, width: "min(680px, calc(100vw - 32px))", borderRadius: 18, zIndex: zLayers.comparisonControl }}
      onPointerDown={keep}
      onClick={keep}
    >
      <div className="min-w-0 flex-1">
        <p className="text-sm font-medium">{texts.title}</p>
        <p className="text-xs text-ink-secondary">{texts.summary}</p>
      </div>
      <button
        type="button"
        className="shrink-0 rounded-pill border border-ink-page-line px-3 py-1.5 text-sm hover:bg-surface-select focus-visible:outline-2 focus-visible:outline-brand-accent"
        onClick={onReturn}
      >
        Return to thread
      </button>
    </div>,
    document.body,
  );
}

export const ComparisonBar = memo(ComparisonBarView);

// The find-in-chat pill above the composer: where the search stands and the steps through its matches.
import { memo } from "react";
import { ChevronDown, ChevronUp, X } from "lucide-react";
import { createPortal } from "react-dom";
import type { Rect } from "../ui/geometry";
import { zLayers } from "../ui/zLayers";
import { canStepMatches, searchNavigatorText } from "./searchNavigatorText";

export type ConversationSearchNavigatorProps = {
  active: boolean;
  query: string;
  pending: boolean;
  count: number;
  currentIndex: number;
  frame: Rect;
  onPrevious: () => void;
  onNext: () => void;
  onClose: () => void;
};

const stepButton = "grid size-8 place-items-center rounded-full text-ink-secondary hover:bg-surface-select disabled:opacity-40 disabled:hover:bg-transparent";

function ConversationSearchNavigatorView({ active, query, pending, count, currentIndex, frame, onPrevious, onNext, onClose }: ConversationSearchNavigatorProps) {
  if (!active) return null;
  const text = searchNavigatorText({ query, pending, count, currentIndex });
  const stepping = canStepMatches({ pending, count });
  return createPortal(
    <div
      id="conversation-search-navigator"
      role="search"
      aria-label="Find in this chat"
      className="fixed flex items-center gap-1 rounded-pill bg-surface-paper pl-4 pr-1.5 text-ink-primary shadow-floating"
      style={{ left: frame.x, top: Math.max(12, frame.y - 54), width: frame.width, height: 44, zIndex: zLayers.activeSearchMedia }}
      // The composer keeps the focus while the pill is pressed.
      onMouseDown={(event) => event.preventDefault()}
    >
      <span aria-hidden className="flex-1 truncate font-mono text-xs tracking-wide text-ink-secondary">
        {text}
      </span>
      <span role="status" aria-live="polite" className="sr-only">
        {text}
      </span>
      <button type="button" aria-label="Previous match" className={stepButton} disabled={!stepping} onClick={onPrevious}>
        <ChevronUp aria-hidden size={18} />
      </button>
      <button type="button" aria-label="Next match" className={stepButton} disabled={!stepping} onClick={onNext}>
        <ChevronDown aria-hidden size={18} />
      </button>
      <button type="button" aria-label="Close search" className={stepButton} onClick={onClose}>
        <X aria-hidden size={18} />
      </button>
    </div>,
    document.body,
  );
}

// Renders again only when its props change, not with every streamed frame of the workspace.
export const ConversationSearchNavigator = memo(ConversationSearchNavigatorView);

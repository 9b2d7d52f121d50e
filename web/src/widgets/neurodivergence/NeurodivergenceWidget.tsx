// A blank surface that fills its card; it keeps no state and draws nothing of its own.
import type { BoardItem } from "../../records/boardItem";

export function NeurodivergenceWidget(_props: { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void }) {
  return <div data-neurodivergence className="h-full w-full rounded-[inherit] bg-surface-paper" />;
}

import { useMemo } from "react";
import { groupedMasonry, type GroupedMasonry, type GroupedMasonryInput } from "./groupedMasonry";

/** The grouped masonry of a board, computed again only when one of its inputs changes. */
export function useGroupedMasonry(input: Omit<GroupedMasonryInput, "now">): GroupedMasonry {
  const { items, groupingMode, containerWidth, containerHeight, isSelectMode, selectedIds, headerHeight } = input;
  return useMemo(
    () => groupedMasonry({ items, groupingMode, containerWidth, containerHeight, isSelectMode, selectedIds, headerHeight }),
    [items, groupingMode, containerWidth, containerHeight, isSelectMode, selectedIds, headerHeight],
  );
}

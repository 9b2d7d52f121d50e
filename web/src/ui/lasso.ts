// Rubber-band selection over the laid-out cards of the workspace canvas.

export type LassoRect = { x: number; y: number; w: number; h: number };
export type LassoEntry = { id: string; x: number; y: number; width: number; height: number };
export type Point = { x: number; y: number };

/** A drag this small in both directions is still a click. */
export const lassoDeadZonePx = 3;

export function lassoRect(start: Point, current: Point): LassoRect {
  return {
    x: Math.min(start.x, current.x),
    y: Math.min(start.y, current.y),
    w: Math.abs(current.x - start.x),
    h: Math.abs(current.y - start.y),
  };
}

export function isBeyondDeadZone(rect: LassoRect): boolean {
  return rect.w > lassoDeadZonePx || rect.h > lassoDeadZonePx;
}

/** Ids of entries whose box overlaps the rectangle (touching edges do not count). */
export function entriesInLasso(entries: readonly LassoEntry[], rect: LassoRect, xOffset = 0): Set<string> {
  const hit = new Set<string>();
  for (const entry of entries) {
    const left = entry.x - xOffset;
    if (
      left < rect.x + rect.w &&
      left + entry.width > rect.x &&
      entry.y < rect.y + rect.h &&
      entry.y + entry.height > rect.y
    ) {
      hit.add(entry.id);
    }
  }
  return hit;
}

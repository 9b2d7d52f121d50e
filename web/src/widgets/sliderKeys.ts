// The keys a widget slider answers, so a check-in can be made without a pointer.

/** The value a key moves a 0..`max` slider to, or null for a key the slider does not take. */
export function sliderKeyValue(key: string, value: number, max = 100): number | null {
  const at = Math.round(value);
  switch (key) {
    case "ArrowRight":
    case "ArrowUp":
      return Math.min(max, at + 1);
    case "ArrowLeft":
    case "ArrowDown":
      return Math.max(0, at - 1);
    case "Home":
      return 0;
    case "End":
      return max;
    default:
      return null;
  }
}

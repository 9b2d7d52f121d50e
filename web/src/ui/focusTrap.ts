// Keeps Tab inside a dialog: from its last stop to its first and back.
export const focusableSelector = 'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

export function keepTabInside(container: HTMLElement | null, event: { key: string; shiftKey: boolean; preventDefault(): void }): void {
  if (event.key !== "Tab" || !container) return;
  // What is inert (a panel on its way out) takes no focus, so it is no stop.
  const stops = [...container.querySelectorAll<HTMLElement>(focusableSelector)].filter((stop) => stop.closest("[inert]") === null);
  const first = stops[0];
  const last = stops[stops.length - 1];
  if (!first || !last) return;
  if (event.shiftKey && document.activeElement === first) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && document.activeElement === last) {
    event.preventDefault();
    first.focus();
  }
}

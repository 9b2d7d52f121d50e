// Kept apart so the crash surface's reload can be observed in tests.
export function reloadPage(): void {
  window.location.reload();
}

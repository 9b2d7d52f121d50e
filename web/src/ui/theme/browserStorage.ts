// Guarded access to the page's local storage: outside a browser window, or
// when storage refuses, reads give null and writes are skipped.

function storage(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
}

export function readStoredText(key: string): string | null {
  const store = storage();
  if (!store) return null;
  try {
    return store.getItem(key);
  } catch {
    return null;
  }
}

/** Like readStoredText, but tells a refusing storage apart from an absent key. */
export function tryReadStoredText(key: string): { ok: true; value: string | null } | { ok: false } {
  const store = storage();
  if (!store) return { ok: false };
  try {
    return { ok: true, value: store.getItem(key) };
  } catch {
    return { ok: false };
  }
}

export function writeStoredText(key: string, value: string | null): void {
  const store = storage();
  if (!store) return;
  try {
    if (value === null) store.removeItem(key);
    else store.setItem(key, value);
  } catch {
    // A refused write leaves the in-page state as the source of truth.
  }
}

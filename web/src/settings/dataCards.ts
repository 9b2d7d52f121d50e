// What the data tab's cards say: the storage state, the private conversation, how provider keys
// are treated, and what a restore did.
import type { StorageStatus } from "../store/localStore";

export const storageCards: Readonly<Record<StorageStatus, { badge: string; title: string; text: string }>> = {
  initializing: { badge: "CHECKING", title: "Checking this device", text: "Veyra is opening your local conversation library." },
  development: { badge: "ON DEVICE", title: "Saved on this device", text: "Your conversation library is stored locally and isn't synced to a Veyra account." },
  memory: { badge: "EXPORT NOW", title: "Temporary session", text: "The on-device library isn't available right now. Export before closing the app." },
  error: { badge: "EXPORT NOW", title: "Temporary session", text: "The on-device library isn't available right now. Export before closing the app." },
};

export function storageCard(status: StorageStatus) {
  return storageCards[status];
}

export function privateCard(incognitoActive: boolean, canClear: boolean) {
  return {
    title: "Private means temporary",
    badge: incognitoActive ? "IN USE" : "READY",
    text: "Private conversations stay in memory and never enter your saved library.",
    offersClear: incognitoActive && canClear,
  };
}

export function keyCard(activeMode: string | null) {
  return activeMode === "doctor"
    ? { title: "Protected before sending", badge: "CLINIC MANAGED", text: "Veyra reduces common identifiers before context is sent through your clinic-managed AI connection." }
    : { title: "Provider keys are not saved", badge: "SESSION ONLY", text: "Provider keys stay in app memory and are cleared when the app closes. Only context needed for a reply is sent." };
}

export type RestoreAnswer = { ok: boolean; reason?: string; restored?: readonly string[] };

export const nothingRestoredNotice = "This file held no backup, so nothing changed.";
export const restoreFailedFallback = "The backup could not be restored.";

/** What the import card says after a restore: its failure, that it held nothing, or nothing. */
export function restoreNotice(answer: RestoreAnswer): { tone: "error" | "note"; text: string } | null {
  if (!answer.ok) return { tone: "error", text: answer.reason || restoreFailedFallback };
  if (answer.restored !== undefined && answer.restored.length === 0) return { tone: "note", text: nothingRestoredNotice };
  return null;
}

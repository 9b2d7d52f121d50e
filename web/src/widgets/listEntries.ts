// Stored widget lists are only known to hold objects; edits keep every other entry as stored.
import { isPlainObject } from "../lib/guards";

/** The list with entry `index` merged with `patch` (an entry that is not an object becomes the patch). */
export function patchEntryAt(list: readonly unknown[], index: number, patch: Record<string, unknown>): unknown[] {
  return list.map((entry, i) => (i === index ? { ...(isPlainObject(entry) ? entry : {}), ...patch } : entry));
}

export const removeEntryAt = (list: readonly unknown[], index: number): unknown[] => list.filter((_, i) => i !== index);

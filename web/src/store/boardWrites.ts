// Writing the board: one transaction that first keeps aside a stored record this page has not
// seen whole, and the closing saves a window leaves for the next start to complete.
import { coerceBoardSnapshot, coerceSnapshotVersion, type BoardSnapshot } from "../records/boardSnapshot";
import { isPlainObject } from "../lib/guards";
import { activeBoardKey, closingBoardKeyPrefix } from "../lib/storedKeys";
import { quarantineKeyAt, quarantinedCopy } from "./crashLoopGuard";
import { onResult, runInTransaction } from "./database";
import { persistentSnapshotState as state, unreadBoardReason, type StoredBoardSight } from "./persistentSnapshotState";

export const otherWindowBoardReason = "set aside before a save, because another window saved it after this page last read it";

export interface BoardWrite {
  version: number;
  setAside: { key: string; reason: string } | null;
}

// Why the stored record must be kept aside before this write, or null when this page's board
// already holds what it holds: this page wrote it, or read it whole before stamping the write.
function setAsideReason(stored: unknown, basedOn: StoredBoardSight): string | null {
  if (stored === undefined) return null;
  const found = isPlainObject(stored) ? coerceSnapshotVersion(stored.version) : -1;
  if (state.writtenVersions.has(found)) return null;
  if (!basedOn.read) return basedOn.reason;
  return basedOn.version === found ? null : otherWindowBoardReason;
}

/**
 * Writes the board in one transaction with a look at what is stored: a record this page has not
 * seen whole (never read, read in part, or saved by another window meanwhile) is first kept under
 * a dated key, and the write goes above its version so that every window takes the result. A
 * closing save this write supersedes or completes is removed with it.
 */
export function writeBoard(record: BoardSnapshot, basedOn: StoredBoardSight, closingKey: string | null = ownClosingKey()): Promise<BoardWrite> {
  const key = quarantineKeyAt(new Date());
  return runInTransaction<BoardWrite>("snapshots", "readwrite", (store, finish, fail) => {
    onResult(store.get(activeBoardKey), fail, (stored: unknown) => {
      const reason = setAsideReason(stored, basedOn);
      const storedVersion = isPlainObject(stored) ? coerceSnapshotVersion(stored.version) : 0;
      const version = Math.max(record.version, storedVersion + 1);
      const written = (setAside: BoardWrite["setAside"]) => {
        state.writtenVersions.add(version);
        state.stored = { read: true, version };
        finish({ version, setAside });
      };
      const writeRecord = (setAside: BoardWrite["setAside"]) =>
        onResult(store.put(version === record.version ? record : { ...record, version }, activeBoardKey), fail, () => {
          if (closingKey === null) written(setAside);
          else onResult(store.delete(closingKey), fail, () => written(setAside));
        });
      if (reason === null) {
        writeRecord(null);
        return;
      }
      onResult(store.put(quarantinedCopy(stored, reason), key), fail, () => writeRecord({ key, reason }));
    });
  });
}

// The key this page's closing save goes under, and whether one was written (a page kept in the
// back-forward cache comes back and saves on).
export const closingSave = { key: `${closingBoardKeyPrefix}${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`, written: false };

function ownClosingKey(): string | null {
  return closingSave.written ? closingSave.key : null;
}

type ClosingBoard = { key: string; record: BoardSnapshot; basedOn: StoredBoardSight };

function readClosingBasis(value: unknown): StoredBoardSight {
  if (isPlainObject(value) && value.read === true) return { read: true, version: typeof value.version === "number" ? value.version : null };
  if (isPlainObject(value) && value.read === false && typeof value.reason === "string") return { read: false, reason: value.reason };
  return { read: false, reason: unreadBoardReason };
}

async function readClosingBoards(): Promise<ClosingBoard[]> {
  const range = IDBKeyRange.bound(closingBoardKeyPrefix, `${closingBoardKeyPrefix}\uffff`);
  const found = await runInTransaction<{ keys: IDBValidKey[]; values: unknown[] }>("snapshots", "readonly", (store, finish, fail) => {
    onResult(store.getAllKeys(range), fail, (keys) => onResult(store.getAll(range), fail, (values) => finish({ keys, values })));
  });
  const boards: ClosingBoard[] = [];
  found.keys.forEach((key, index) => {
    const value = found.values[index];
    const record = isPlainObject(value) ? coerceBoardSnapshot(value) : null;
    if (typeof key === "string" && record && isPlainObject(value)) boards.push({ key, record, basedOn: readClosingBasis(value.closingBasis) });
  });
  return boards.sort((a, b) => a.record.version - b.record.version);
}

/** Completes the saves windows made as they closed, in the order they were stamped. */
export async function completeClosingSaves(): Promise<void> {
  for (const closing of await readClosingBoards()) {
    const written = await writeBoard(closing.record, closing.basedOn, closing.key);
    // Another window's board, not this page's: a later closing save must still see it as such.
    state.writtenVersions.delete(written.version);
    if (written.setAside) {
      console.warn(`[prattlewick] The stored board was ${written.setAside.reason}; it is kept under "${written.setAside.key}"`);
    }
  }
}

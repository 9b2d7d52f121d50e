// The on-device database. Every operation opens its own connection and closes it when done, so
// another window or a newer version of the program can always open or upgrade the database.
import { databaseName } from "../lib/storedKeys";

export const databaseVersion = 3;

export type ObjectStoreName =
  | "snapshots"
  | "participants"
  | "drafts"
  | "audit"
  | "outbox"
  | "evidence"
  | "tools"
  | "skills"
  | "library";

/** The stores in creation order; `null` means out-of-line keys, otherwise the key path. */
export const objectStores: readonly (readonly [ObjectStoreName, string | null])[] = [
  ["snapshots", null],
  ["participants", "id"],
  ["drafts", null],
  ["audit", "id"],
  ["outbox", "id"],
  ["evidence", "id"],
  ["tools", "id"],
  ["skills", "id"],
  ["library", "id"],
];

/** The database as a whole: its name, version and stores. */
export const OnDeviceDatabase = { name: databaseName, version: databaseVersion, stores: objectStores } as const;

function failure(error: DOMException | null | undefined, fallback: string): Error {
  return error ?? new Error(fallback);
}

export function openLocalDatabase(): Promise<IDBDatabase> {
  const factory: IDBFactory | undefined = globalThis.indexedDB;
  if (!factory) return Promise.reject(new Error("IndexedDB unavailable"));
  return new Promise((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      request = factory.open(databaseName, databaseVersion);
    } catch (error) {
      reject(error instanceof Error ? error : new Error("IndexedDB request failed"));
      return;
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      for (const [name, keyPath] of objectStores) {
        if (db.objectStoreNames.contains(name)) continue;
        if (keyPath === null) db.createObjectStore(name);
        else db.createObjectStore(name, { keyPath });
      }
    };
    request.onsuccess = () => {
      const db = request.result;
      // A newer version opening elsewhere must not wait on this connection.
      db.onversionchange = () => db.close();
      resolve(db);
    };
    request.onerror = () => reject(failure(request.error, "IndexedDB request failed"));
  });
}

/**
 * Runs `work` in one transaction on one store. `work` issues its requests and calls `finish` with
 * the result once it has it; the promise settles after the transaction has completed.
 */
export async function runInTransaction<T>(
  storeName: ObjectStoreName,
  mode: IDBTransactionMode,
  work: (store: IDBObjectStore, finish: (value: T) => void, fail: (error: Error) => void) => void,
): Promise<T> {
  const db = await openLocalDatabase();
  try {
    return await new Promise<T>((resolve, reject) => {
      let settled = false;
      let result: { value: T } | null = null;
      let workError: Error | null = null;
      const rejectOnce = (error: Error) => {
        if (settled) return;
        settled = true;
        reject(error);
      };
      let transaction: IDBTransaction;
      try {
        transaction = db.transaction(storeName, mode);
      } catch (error) {
        rejectOnce(error instanceof Error ? error : new Error("IndexedDB transaction failed"));
        return;
      }
      transaction.oncomplete = () => {
        if (settled) return;
        settled = true;
        if (workError) reject(workError);
        else if (result) resolve(result.value);
        else reject(new Error("IndexedDB request failed"));
      };
      transaction.onerror = () => rejectOnce(workError ?? failure(transaction.error, "IndexedDB transaction failed"));
      transaction.onabort = () => rejectOnce(workError ?? failure(transaction.error, "IndexedDB transaction aborted"));
      const fail = (error: Error) => {
        workError = error;
        try {
          transaction.abort();
        } catch {
          rejectOnce(error);
        }
      };
      try {
        work(transaction.objectStore(storeName), (value) => (result = { value }), fail);
      } catch (error) {
        fail(error instanceof Error ? error : new Error("IndexedDB request failed"));
      }
    });
  } finally {
    db.close();
  }
}

// A closing page gets no further task to open a connection or to read a reply: what it must keep
// goes through a connection opened beforehand, every request issued at once and committed.
let exitConnection: IDBDatabase | null = null;
let exitConnectionOpening: Promise<void> | null = null;

/** Opens the connection page-exit writes go through, once; a newer version elsewhere closes it. */
export function holdExitConnection(): Promise<void> {
  if (exitConnection) return Promise.resolve();
  exitConnectionOpening ??= openLocalDatabase().then(
    (db) => {
      exitConnectionOpening = null;
      exitConnection = db;
      db.onversionchange = () => {
        db.close();
        if (exitConnection === db) exitConnection = null;
      };
      db.onclose = () => {
        if (exitConnection === db) exitConnection = null;
      };
    },
    () => {
      exitConnectionOpening = null;
    },
  );
  return exitConnectionOpening;
}

export type ExitWrite = { key: IDBValidKey; value: unknown } | { key: IDBValidKey; delete: true };

/**
 * Issues the writes at once, without waiting for anything before them; null when no connection is
 * held or it refused. The promise settles once the transaction has committed (or failed), for a
 * host that waits before it closes the window.
 */
export function writeOnExit(storeName: ObjectStoreName, writes: readonly ExitWrite[]): Promise<void> | null {
  if (!exitConnection) return null;
  try {
    const transaction = exitConnection.transaction(storeName, "readwrite");
    const committed = new Promise<void>((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(failure(transaction.error, "IndexedDB transaction failed"));
      transaction.onabort = () => reject(failure(transaction.error, "IndexedDB transaction aborted"));
    });
    const store = transaction.objectStore(storeName);
    for (const write of writes) {
      if ("delete" in write) store.delete(write.key);
      else store.put(write.value, write.key);
    }
    transaction.commit?.();
    return committed;
  } catch {
    return null;
  }
}

/** Calls `then` with a request's result, or fails the transaction with its error. */
export function onResult<R>(request: IDBRequest<R>, fail: (error: Error) => void, then: (value: R) => void): void {
  request.onsuccess = () => then(request.result);
  request.onerror = (event) => {
    // The transaction reports the failure once; keep it from also surfacing as an uncaught error.
    event.preventDefault();
    fail(failure(request.error, "IndexedDB request failed"));
  };
}

/** One request in one transaction. */
export function runStoreTransaction<R>(
  storeName: ObjectStoreName,
  mode: IDBTransactionMode,
  request: (store: IDBObjectStore) => IDBRequest<R>,
): Promise<R> {
  return runInTransaction<R>(storeName, mode, (store, finish, fail) => {
    onResult(request(store), fail, finish);
  });
}

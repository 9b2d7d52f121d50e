// Test helpers: a fresh device (database and local storage) and a fresh page (module state).
import "fake-indexeddb/auto";
import { IDBFactory } from "fake-indexeddb";
import { vi } from "vitest";

export class MemoryStorage implements Storage {
  private values = new Map<string, string>();
  get length(): number {
    return this.values.size;
  }
  clear(): void {
    this.values.clear();
  }
  getItem(key: string): string | null {
    return this.values.get(key) ?? null;
  }
  key(index: number): string | null {
    return [...this.values.keys()][index] ?? null;
  }
  removeItem(key: string): void {
    this.values.delete(key);
  }
  setItem(key: string, value: string): void {
    this.values.set(key, String(value));
  }
}

export function freshDevice(): MemoryStorage {
  const storage = new MemoryStorage();
  globalThis.indexedDB = new IDBFactory();
  Object.defineProperty(globalThis, "localStorage", { value: storage, configurable: true, writable: true });
  return storage;
}

/** The store modules as a newly loaded page sees them. */
export async function freshPage() {
  vi.resetModules();
  const [store, facade, guard, board, database] = await Promise.all([
    import("./indexedDbStore"),
    import("./storePolicy"),
    import("./crashLoopGuard"),
    import("../boards/boardModel"),
    import("./database"),
  ]);
  return { store, facade, guard, board, database };
}

/** Writes a raw record under a key of the snapshots store, the way an older page would have. */
export async function putRawSnapshot(value: unknown, key = "active-board"): Promise<void> {
  const { runStoreTransaction } = await import("./database");
  await runStoreTransaction("snapshots", "readwrite", (store) => store.put(value, key));
}

export async function readRawSnapshots(): Promise<Map<string, unknown>> {
  const { runInTransaction } = await import("./database");
  return runInTransaction<Map<string, unknown>>("snapshots", "readonly", (store, finish, fail) => {
    const keys = store.getAllKeys();
    const values = store.getAll();
    values.onsuccess = () => finish(new Map(keys.result.map((key, index) => [String(key), values.result[index]])));
    values.onerror = () => fail(new Error("read failed"));
  });
}

/** Makes every later open of the database fail, as a blocked or broken profile would; returns the repair. */
export function breakDatabase(): () => void {
  const working = globalThis.indexedDB;
  const broken = {
    open: () => {
      throw new Error("The database is blocked");
    },
  };
  globalThis.indexedDB = broken as unknown as IDBFactory;
  return () => {
    globalThis.indexedDB = working;
  };
}

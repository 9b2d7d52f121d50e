// The working folder: a folder the clinician chose, into which conversation exports are written
// instead of downloaded. Its handle lives in a small database of its own, so the choice survives
// a restart; writing never asks for permission, it reports why it could not write, and the
// caller downloads instead. A web view without a directory picker has no working folder.

export type WorkingFolderPermission = "granted" | "denied" | "prompt";

export type WorkingFolderState = { kind: "unsupported" } | { kind: "unset" } | { kind: "set"; name: string; permission: WorkingFolderPermission };

export type WorkingFolderFailure = "unsupported" | "unset" | "permission" | "aborted" | "write-failed";
export type WorkingFolderWriteResult = { ok: true; name: string } | { ok: false; reason: WorkingFolderFailure };

/** Shown by the details surface after "CLI · " when no folder is chosen; never read or written here. */
export const agentSessionsDirectory = "$XDG_STATE_HOME/veyra/sessions";

export const WorkingFolderDatabase = { name: "veyra-working-folder", version: 1, store: "handle", key: "current" } as const;

export const fileNameLimit = 120;
const extensionLimit = 12;

/** The parts of the File System Access interface the working folder uses. */
export interface FolderWritable {
  write(data: string | Uint8Array): Promise<void>;
  close(): Promise<void>;
}

export interface FolderFileHandle {
  createWritable(): Promise<FolderWritable>;
}

export interface FolderHandle {
  readonly name: string;
  queryPermission?(descriptor: { mode: "readwrite" }): Promise<PermissionState>;
  getFileHandle(name: string, options?: { create?: boolean }): Promise<FolderFileHandle>;
}

/** Where the chosen handle is kept. */
export interface FolderHandleStore {
  read(): Promise<FolderHandle | null>;
  write(handle: FolderHandle): Promise<void>;
  remove(): Promise<void>;
}

export interface WorkingFolderHost {
  showDirectoryPicker?(options: { mode: "readwrite" }): Promise<FolderHandle>;
  handles: FolderHandleStore;
}

export interface WorkingFolder {
  getWorkingFolder(): Promise<WorkingFolderState>;
  pickWorkingFolder(): Promise<WorkingFolderState>;
  forgetWorkingFolder(): Promise<void>;
  subscribeWorkingFolder(listener: (state: WorkingFolderState) => void): () => void;
  writeToWorkingFolder(fileName: string, data: string | Uint8Array): Promise<WorkingFolderWriteResult>;
}

function splitExtension(name: string): { stem: string; extension: string } {
  const dot = name.lastIndexOf(".");
  if (dot <= 0 || name.length - dot > extensionLimit) return { stem: name, extension: "" };
  return { stem: name.slice(0, dot), extension: name.slice(dot) };
}

/** The name used on disk: no path separators, control characters or leading dots, at most 120 characters. */
export function safeFileName(name: string): string {
  const cleaned = name.replace(/[/\\]/g, "-").replace(/[\u0000-\u001f\u007f]/g, "").replace(/^\.+/, "").trim();
  const safe = cleaned === "" ? "export" : cleaned;
  if (safe.length <= fileNameLimit) return safe;
  const { stem, extension } = splitExtension(safe);
  return stem.slice(0, fileNameLimit - extension.length) + extension;
}

/** The n-th name for a file whose name is taken: "name (2).md", "name (3).md", within the limit. */
export function numberedFileName(safeName: string, n: number): string {
  if (n <= 1) return safeName;
  const { stem, extension } = splitExtension(safeName);
  const suffix = ` (${n})`;
  return stem.slice(0, fileNameLimit - extension.length - suffix.length) + suffix + extension;
}

const isNamed = (error: unknown, name: string) => typeof error === "object" && error !== null && (error as { name?: unknown }).name === name;

async function permissionOf(handle: FolderHandle): Promise<WorkingFolderPermission> {
  if (typeof handle.queryPermission !== "function") return "prompt";
  try {
    const answer = await handle.queryPermission({ mode: "readwrite" });
    return answer === "granted" || answer === "denied" ? answer : "prompt";
  } catch {
    return "prompt";
  }
}

/** A file name of the folder that nothing holds yet: an export never replaces an earlier one. */
async function freeFileName(handle: FolderHandle, safeName: string): Promise<string> {
  for (let n = 1; ; n += 1) {
    const candidate = numberedFileName(safeName, n);
    try {
      await handle.getFileHandle(candidate);
    } catch (error) {
      if (isNamed(error, "NotFoundError")) return candidate;
      // A folder of that name holds the place as surely as a file does.
      if (!isNamed(error, "TypeMismatchError")) throw error;
    }
  }
}

export function createWorkingFolder(host: WorkingFolderHost): WorkingFolder {
  const listeners = new Set<(state: WorkingFolderState) => void>();
  const tell = (state: WorkingFolderState) => {
    for (const listener of [...listeners]) listener(state);
  };
  const storedHandle = () => host.handles.read().catch(() => null);

  const getWorkingFolder = async (): Promise<WorkingFolderState> => {
    if (typeof host.showDirectoryPicker !== "function") return { kind: "unsupported" };
    const handle = await storedHandle();
    if (!handle) return { kind: "unset" };
    return { kind: "set", name: handle.name, permission: await permissionOf(handle) };
  };

  return {
    getWorkingFolder,
    async pickWorkingFolder() {
      if (typeof host.showDirectoryPicker !== "function") return { kind: "unsupported" };
      const before = await getWorkingFolder();
      try {
        const handle = await host.showDirectoryPicker({ mode: "readwrite" });
        await host.handles.write(handle);
        const state: WorkingFolderState = { kind: "set", name: handle.name, permission: await permissionOf(handle) };
        tell(state);
        return state;
      } catch {
        return before;
      }
    },
    async forgetWorkingFolder() {
      await host.handles.remove();
      tell({ kind: "unset" });
    },
    subscribeWorkingFolder(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    async writeToWorkingFolder(fileName, data) {
      if (typeof host.showDirectoryPicker !== "function") return { ok: false, reason: "unsupported" };
      const handle = await storedHandle();
      if (!handle) return { ok: false, reason: "unset" };
      if ((await permissionOf(handle)) !== "granted") return { ok: false, reason: "permission" };
      try {
        const name = await freeFileName(handle, safeFileName(fileName));
        const file = await handle.getFileHandle(name, { create: true });
        const writable = await file.createWritable();
        try {
          await writable.write(data);
        } finally {
          await writable.close();
        }
        return { ok: true, name };
      } catch (error) {
        return { ok: false, reason: isNamed(error, "AbortError") ? "aborted" : "write-failed" };
      }
    },
  };
}

function request<T>(run: (store: IDBObjectStore) => IDBRequest<T>, mode: IDBTransactionMode): Promise<T> {
  const factory: IDBFactory | undefined = globalThis.indexedDB;
  if (!factory) return Promise.reject(new Error("IndexedDB open failed"));
  return new Promise<T>((resolve, reject) => {
    const opening = factory.open(WorkingFolderDatabase.name, WorkingFolderDatabase.version);
    opening.onupgradeneeded = () => {
      if (!opening.result.objectStoreNames.contains(WorkingFolderDatabase.store)) opening.result.createObjectStore(WorkingFolderDatabase.store);
    };
    opening.onerror = () => reject(opening.error ?? new Error("IndexedDB open failed"));
    opening.onsuccess = () => {
      const db = opening.result;
      const finish = (settle: () => void) => {
        db.close();
        settle();
      };
      try {
        const transaction = db.transaction(WorkingFolderDatabase.store, mode);
        const pending = run(transaction.objectStore(WorkingFolderDatabase.store));
        transaction.oncomplete = () => finish(() => resolve(pending.result));
        transaction.onerror = () => finish(() => reject(pending.error ?? transaction.error ?? new Error("IndexedDB transaction failed")));
        transaction.onabort = () => finish(() => reject(transaction.error ?? new Error("IndexedDB transaction aborted")));
        pending.onerror = () => undefined;
      } catch (error) {
        finish(() => reject(error instanceof Error ? error : new Error("IndexedDB request failed")));
      }
    };
  });
}

/** The handle kept in its own database, under one key. */
export const indexedDbFolderHandles: FolderHandleStore = {
  async read() {
    const stored = await request((store) => store.get(WorkingFolderDatabase.key) as IDBRequest<FolderHandle | undefined>, "readonly");
    return stored ?? null;
  },
  async write(handle) {
    if (!globalThis.indexedDB) return;
    await request((store) => store.put(handle, WorkingFolderDatabase.key), "readwrite");
  },
  async remove() {
    await request((store) => store.delete(WorkingFolderDatabase.key), "readwrite");
  },
};

type PickerWindow = { showDirectoryPicker?: WorkingFolderHost["showDirectoryPicker"] };

/** The page's working folder; the desktop window's engine offers no directory picker. */
export const pageWorkingFolder = createWorkingFolder({
  get showDirectoryPicker() {
    const picker = (globalThis as PickerWindow).showDirectoryPicker;
    return typeof picker === "function" ? picker.bind(globalThis) : undefined;
  },
  handles: indexedDbFolderHandles,
});

export const { getWorkingFolder, pickWorkingFolder, forgetWorkingFolder, subscribeWorkingFolder, writeToWorkingFolder } = pageWorkingFolder;

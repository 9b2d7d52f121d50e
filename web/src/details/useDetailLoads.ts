// The two record lists the details surface reads for one workspace. An answer that arrives after
// the workspace changed or the surface closed is dropped, and a rejected read is "failed": the
// surface then shows that it could not read them, never an empty history.
import { useEffect, useRef, useState } from "react";
import type { Turn } from "../records/turn";
import type { AuditEvent } from "../store/localStore";

export type LoadState<T> = { kind: "loading" } | { kind: "ready"; value: T } | { kind: "failed" };

export interface DetailLoads {
  workspaceId: string;
  usage: LoadState<Turn[]>;
  audit: LoadState<AuditEvent[]>;
}

export interface DetailReaders {
  readUsageTurns: (workspaceId: string) => Promise<Turn[]>;
  listAuditEvents: (workspaceId: string) => Promise<AuditEvent[]>;
}

const loading = { kind: "loading" } as const;

export function startDetailLoads(workspaceId: string, readers: DetailReaders, change: (update: (loads: DetailLoads) => DetailLoads) => void): () => void {
  let live = true;
  const settle = <K extends "usage" | "audit">(key: K, read: () => Promise<DetailLoads[K] extends LoadState<infer T> ? T : never>) => {
    // A reader that throws at once fails like one whose promise rejects.
    void Promise.resolve()
      .then(read)
      .then(
        (value) => live && change((loads) => (loads.workspaceId === workspaceId ? { ...loads, [key]: { kind: "ready", value } } : loads)),
        () => live && change((loads) => (loads.workspaceId === workspaceId ? { ...loads, [key]: { kind: "failed" } } : loads)),
      );
  };
  change(() => ({ workspaceId, usage: loading, audit: loading }));
  settle("usage", () => readers.readUsageTurns(workspaceId));
  settle("audit", () => readers.listAuditEvents(workspaceId));
  return () => {
    live = false;
  };
}

export function useDetailLoads(workspaceId: string, readers: DetailReaders): DetailLoads {
  const [loads, setLoads] = useState<DetailLoads>({ workspaceId, usage: loading, audit: loading });
  const latest = useRef(readers);
  latest.current = readers;
  useEffect(
    () =>
      startDetailLoads(
        workspaceId,
        { readUsageTurns: (id) => latest.current.readUsageTurns(id), listAuditEvents: (id) => latest.current.listAuditEvents(id) },
        setLoads,
      ),
    [workspaceId],
  );
  // Until the new reads start, the answers held belong to the workspace before.
  return loads.workspaceId === workspaceId ? loads : { workspaceId, usage: loading, audit: loading };
}

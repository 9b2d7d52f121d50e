// The connection catalogue provider: probes the service at mount, on an experience change, on window focus
// and after a send that could not reach it.
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useCapabilityProfile } from "../editions/CapabilityProvider";
import { useExperience } from "../editions/ExperienceProvider";
import { catalogProbeTransport, experienceHeaderName, localModelSelectTransport } from "./chatTransport";
import {
  catalogueLists,
  experienceCapabilityProfile,
  fetchCatalogueSnapshot,
  initialCatalogueSnapshot,
  modelNoLongerAvailableReason,
  probeStatesAfter,
  requestLocalModelSelection,
  runtimeListsModel,
  uniformProbeStates,
  type CatalogueSnapshot,
} from "./catalogueProbe";
import type { UpstreamId } from "../records/modelCatalog";
import { ConnectionCatalogContext, type ConnectionCatalog } from "./connectionCatalogContext";
import { onServiceUnreachable } from "./serviceReach";
import { activePersona } from "../personas/persona";
import { usePersonas } from "../personas/personaStore";

export { connectionCatalogMissingMessage, useConnectionCatalog, type ConnectionCatalog } from "./connectionCatalogContext";
export {
  fetchCatalogueSnapshot,
  selectedLocalModelId,
  testConnection,
  type CatalogueSnapshot,
  type ConnectionProbeState,
  type ConnectionTestResult,
  type CredentialState,
  type LocalModelEntry,
  type RuntimeStatus,
} from "./catalogueProbe";

export function ConnectionCatalogProvider({ children }: { children?: ReactNode }) {
  const mounted = useCapabilityProfile();
  const { activeMode } = useExperience();
  const lists = useMemo(() => catalogueLists(experienceCapabilityProfile(activeMode), mounted), [activeMode, mounted]);
  const { connectionIds } = lists;

  const [probe, setProbe] = useState(() => uniformProbeStates(connectionIds, "idle"));
  const [snapshot, setSnapshot] = useState<CatalogueSnapshot>(initialCatalogueSnapshot);
  const [selecting, setSelecting] = useState<string | null>(null);
  const [selectionError, setSelectionError] = useState<string | null>(null);
  const snapshotRef = useRef(snapshot);
  const probeRef = useRef<AbortController | null>(null);

  const refresh = useCallback(async (): Promise<CatalogueSnapshot | null> => {
    probeRef.current?.abort();
    const controller = new AbortController();
    probeRef.current = controller;
    setProbe(uniformProbeStates(connectionIds, "checking"));
    const transport = catalogProbeTransport();
    const next = await fetchCatalogueSnapshot({
      fetchImpl: transport.fetchImpl,
      endpoint: transport.endpoint,
      signal: controller.signal,
      headers: { ...(activeMode ? { [experienceHeaderName]: activeMode } : {}), ...transport.headers },
    });
    // Only the newest probe may write its result.
    if (controller.signal.aborted) return null;
    if (probeRef.current === controller) probeRef.current = null;
    snapshotRef.current = next;
    setSnapshot(next);
    setProbe(probeStatesAfter(connectionIds, next));
    return next;
  }, [connectionIds, activeMode]);

  const refreshRef = useRef(refresh);
  refreshRef.current = refresh;

  useEffect(() => {
    probeRef.current?.abort();
    probeRef.current = null;
    setProbe(uniformProbeStates(connectionIds, "idle"));
    snapshotRef.current = initialCatalogueSnapshot;
    setSnapshot(initialCatalogueSnapshot);
    setSelectionError(null);
    void refresh();
    return () => {
      probeRef.current?.abort();
      probeRef.current = null;
    };
  }, [refresh]);

  useEffect(() => {
    const onFocus = () => void refreshRef.current();
    window.addEventListener("focus", onFocus);
    return () => window.removeEventListener("focus", onFocus);
  }, []);

  // A send that found no service makes the cards say so at once, not after the next focus.
  useEffect(() => onServiceUnreachable(() => void refreshRef.current()), []);

  const selectLocalModel = useCallback(async (connection: UpstreamId, model: string): Promise<boolean> => {
    if (!runtimeListsModel(snapshotRef.current, connection, model)) {
      setSelectionError(modelNoLongerAvailableReason);
      return false;
    }
    setSelecting(`${connection}:${model}`);
    setSelectionError(null);
    try {
      const transport = localModelSelectTransport();
      const result = await requestLocalModelSelection(connection, model, {
        endpoint: transport.endpoint,
        fetchImpl: transport.fetchImpl,
        headers: transport.headers,
      });
      if (!result.ok) {
        setSelectionError(result.reason);
        return false;
      }
      await refreshRef.current();
      return true;
    } finally {
      setSelecting(null);
    }
  }, []);

  const clearSelectionError = useCallback(() => setSelectionError(null), []);

  // Follow the active persona's local model. One attempt per snapshot: a selection that fails
  // waits for the next probe instead of being sent again at once, over and over.
  const personas = usePersonas();
  const persona = activePersona(personas);
  const attemptedRef = useRef<{ snapshot: CatalogueSnapshot; key: string } | null>(null);
  useEffect(() => {
    const wanted = persona.runtime.modelId === "local_chat" ? persona.runtime.localModel : undefined;
    if (!wanted || selecting !== null) return;
    const current = snapshot.localSelection;
    if (current && current.connection === wanted.connection && current.model === wanted.model) return;
    if (!runtimeListsModel(snapshot, wanted.connection, wanted.model)) return;
    const key = `${wanted.connection}:${wanted.model}`;
    const attempted = attemptedRef.current;
    if (attempted && attempted.snapshot === snapshot && attempted.key === key) return;
    attemptedRef.current = { snapshot, key };
    void selectLocalModel(wanted.connection, wanted.model);
  }, [persona, snapshot, selecting, selectLocalModel]);

  const checking = Object.values(probe).includes("checking");
  const value = useMemo<ConnectionCatalog>(
    () => ({
      connectionIds,
      offeredModelIds: lists.offeredModelIds,
      offeredModels: lists.offeredModels,
      probe,
      snapshot,
      checking,
      selecting,
      selectionError,
      refresh,
      selectLocalModel,
      clearSelectionError,
    }),
    [connectionIds, lists, probe, snapshot, checking, selecting, selectionError, refresh, selectLocalModel, clearSelectionError],
  );
  return <ConnectionCatalogContext.Provider value={value}>{children}</ConnectionCatalogContext.Provider>;
}

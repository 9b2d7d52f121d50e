// The connections tab: every upstream the experience may use as a card with its live status,
// and below the cards the set-up panel of the selected one.
import { RefreshCw } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useCallback, useEffect, useRef, useState } from "react";
import { catalogProbeTransport, experienceHeaderName } from "../connections/chatTransport";
import { testConnection } from "../connections/catalogueProbe";
import { useConnectionCatalog } from "../connections/connectionCatalogContext";
import { maskedProviderKey, setProviderKey } from "../connections/providerKeys";
import { useCapabilityProfile } from "../editions/CapabilityProvider";
import { useExperience } from "../editions/ExperienceProvider";
import { upstreamRegistry, type UpstreamId } from "../records/modelCatalog";
import { motionDurations, motionEasings } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { CloudConnectionSetup } from "./CloudConnectionSetup";
import { ConnectionCard, setupWorkspaceId } from "./ConnectionCard";
import { LocalRuntimePanel } from "./LocalRuntimePanel";
import {
  cardModelCount,
  connectionCopy,
  connectionCounter,
  connectionStatus,
  idleTest,
  initialSelectedConnection,
  keyEntryOffered,
  modelsRoutedThrough,
  type ConnectionTestState,
  type LocalRuntimeAction,
} from "./connectionStatus";
import { requestLocalRuntimeSetup, watchRuntime } from "./localRuntimeSetup";
import { monoCapsLabelClass, PillButton } from "../ui/metroControls";

export const connectionTestFailedReason = "The connection test failed.";
export const localLibrariesNote =
  "Local libraries are discovered automatically from Native MLX, Ollama, and LM Studio. Absolute model paths never enter the app.";

type TestStates = Partial<Record<UpstreamId, ConnectionTestState>>;

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export function ConnectionsTab() {
  const profile = useCapabilityProfile();
  const { activeMode } = useExperience();
  const catalog = useConnectionCatalog();
  const { connectionIds, offeredModels, probe, snapshot, selecting, selectionError, refresh, selectLocalModel, clearSelectionError } = catalog;
  const reduced = usePrefersReducedMotion();
  const canSupplyKey = keyEntryOffered(profile.inference.credentialSource, snapshot);

  // Tab state starts again whenever the connection list or the local selection's connection changes.
  const resetKey = `${connectionIds.join(" ")}|${snapshot.localSelection?.connection ?? ""}`;
  const [shownKey, setShownKey] = useState(resetKey);
  const [tests, setTests] = useState<TestStates>({});
  const [selected, setSelected] = useState<UpstreamId | null>(() => initialSelectedConnection(connectionIds, snapshot));
  const [runningAction, setRunningAction] = useState<LocalRuntimeAction | null>(null);
  const [actionError, setActionError] = useState<string | null>(null);
  if (shownKey !== resetKey) {
    setShownKey(resetKey);
    setTests({});
    setSelected(initialSelectedConnection(connectionIds, snapshot));
    setActionError(null);
  }

  const selectedRef = useRef(selected);
  selectedRef.current = selected;
  const mountedRef = useRef(true);
  useEffect(() => {
    mountedRef.current = true;
    return () => {
      mountedRef.current = false;
    };
  }, []);
  // A test answer that arrives after the key was forgotten or replaced must not be shown.
  const testRuns = useRef(new Map<UpstreamId, number>());
  const nextTestRun = (id: UpstreamId) => {
    const run = (testRuns.current.get(id) ?? 0) + 1;
    testRuns.current.set(id, run);
    return run;
  };
  const setTest = (id: UpstreamId, state: ConnectionTestState) => setTests((current) => ({ ...current, [id]: state }));

  const runTest = useCallback(
    async (id: UpstreamId) => {
      const run = nextTestRun(id);
      setTest(id, { kind: "testing" });
      const transport = catalogProbeTransport();
      const headers = { ...transport.headers, ...(activeMode ? { [experienceHeaderName]: activeMode } : {}) };
      const result = await testConnection(id, { fetchImpl: transport.fetchImpl, endpoint: transport.endpoint, headers });
      if (testRuns.current.get(id) !== run) return;
      setTest(id, result.ok ? (result.model !== undefined ? { kind: "passed", model: result.model } : { kind: "passed" }) : { kind: "failed", reason: result.reason || connectionTestFailedReason });
      await refresh();
    },
    [activeMode, refresh],
  );

  const commitKey = (id: UpstreamId, key: string) => {
    setProviderKey(id, key);
    void runTest(id);
  };
  const forgetKey = (id: UpstreamId) => {
    setProviderKey(id, undefined);
    nextTestRun(id);
    setTest(id, idleTest);
    void refresh();
  };

  const runAction = async (action: LocalRuntimeAction) => {
    setRunningAction(action);
    setActionError(null);
    const result = await requestLocalRuntimeSetup(action);
    if (!result.ok) {
      if (mountedRef.current) setActionError(result.reason);
    } else {
      await watchRuntime({ refresh, selectedConnection: () => selectedRef.current, wait, stopped: () => !mountedRef.current });
    }
    if (mountedRef.current) setRunningAction(null);
  };

  const selectConnection = (id: UpstreamId) => {
    setActionError(null);
    clearSelectionError();
    setSelected(id);
  };

  const testOf = (id: UpstreamId) => tests[id] ?? idleTest;
  const statuses = connectionIds.map((id) => connectionStatus(id, probe[id], testOf(id), snapshot));
  const anyChecking = connectionIds.some((id) => probe[id] === "checking");
  const shown = selected !== null && connectionIds.includes(selected) ? upstreamRegistry[selected] : null;
  const panelTransition = reduced ? { duration: 0 } : { duration: motionDurations.soft, ease: motionEasings.out };

  return (
    <div className="flex flex-col gap-6">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <p className={`${monoCapsLabelClass} text-ink-muted`}>{connectionCounter(statuses.map((status) => status.tone))}</p>
        <PillButton onClick={() => void refresh()}>
          <RefreshCw aria-hidden="true" size={14} className={anyChecking && !reduced ? "animate-spin" : undefined} />
          Refresh
        </PillButton>
      </div>
      <div className="grid grid-cols-1 gap-3 sm:grid-cols-2 xl:grid-cols-3">
        {connectionIds.map((id, index) => (
          <ConnectionCard
            key={id}
            label={upstreamRegistry[id].label}
            description={connectionCopy[id].description}
            count={cardModelCount(id, offeredModels, snapshot)}
            local={upstreamRegistry[id].kind === "local"}
            status={statuses[index]}
            selected={id === selected}
            onSelect={() => selectConnection(id)}
          />
        ))}
      </div>
      <AnimatePresence mode="wait" initial={false}>
        {shown ? (
          <motion.section
            key={shown.id}
            id={setupWorkspaceId}
            aria-label={`${shown.label} connection setup`}
            initial={{ opacity: 0, y: 14 }}
            animate={{ opacity: 1, y: 0 }}
            exit={{ opacity: 0, y: -8 }}
            transition={panelTransition}
            className="rounded-card-lg bg-surface-paper p-6 shadow-resting"
          >
            {shown.kind === "local" ? (
              <LocalRuntimePanel
                upstream={shown}
                runtime={snapshot.runtimes[shown.id]}
                selection={snapshot.localSelection}
                running={runningAction}
                actionError={actionError}
                selecting={selecting}
                onAction={(action) => void runAction(action)}
                onSelect={(model) => void selectLocalModel(shown.id, model)}
                onRefresh={() => void refresh()}
                onClose={() => setSelected(null)}
              />
            ) : (
              <CloudConnectionSetup
                upstream={shown}
                probe={probe[shown.id]}
                test={testOf(shown.id)}
                canSupplyKey={canSupplyKey}
                heldKey={maskedProviderKey(shown.id)}
                routedModelNames={modelsRoutedThrough(offeredModels, shown.id).map((entry) => entry.name)}
                onCommitKey={(key) => commitKey(shown.id, key)}
                onForgetKey={() => forgetKey(shown.id)}
                onTest={() => void runTest(shown.id)}
                onClose={() => setSelected(null)}
              />
            )}
          </motion.section>
        ) : null}
      </AnimatePresence>
      {selectionError !== null ? (
        <p role="alert" className="text-body text-semantic-ink-danger">
          {selectionError}
        </p>
      ) : null}
      {connectionIds.some((id) => upstreamRegistry[id].kind === "local") ? <p className="text-small text-ink-muted">{localLibrariesNote}</p> : null}
    </div>
  );
}

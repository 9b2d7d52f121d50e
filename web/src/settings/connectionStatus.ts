// What a connection card and its set-up panel say about an upstream: its status, its copy,
// its model count and the one action that would bring a local runtime to life.
import type { CatalogueSnapshot, ConnectionProbeState, LocalModelEntry, RuntimeState, RuntimeStatus } from "../connections/catalogueProbe";
import { productDisplayName } from "../lib/productName";
import { upstreamRegistry, type ModelCatalogEntry, type UpstreamId } from "../records/modelCatalog";
import type { StatusTone } from "../ui/metroControls";

export type ConnectionTestState =
  | { kind: "idle" }
  | { kind: "testing" }
  | { kind: "passed"; model?: string }
  | { kind: "failed"; reason: string };

export const idleTest: ConnectionTestState = Object.freeze({ kind: "idle" });

export interface ConnectionStatus {
  tone: StatusTone;
  label: string;
}

export const checkingStatus: ConnectionStatus = { tone: "unknown", label: "Checking" };
export const desktopHostNeededStatus: ConnectionStatus = { tone: "unknown", label: "Desktop host needed" };

export const runtimeBadges: Readonly<Record<RuntimeState, ConnectionStatus>> = {
  disabled: { tone: "warn", label: "Off" },
  unsupported: { tone: "error", label: "Unavailable" },
  "missing-engine": { tone: "warn", label: "Install needed" },
  starting: { tone: "unknown", label: "Starting" },
  ready: { tone: "ok", label: "Ready" },
  offline: { tone: "warn", label: "Offline" },
  empty: { tone: "warn", label: "Choose a model" },
  failed: { tone: "error", label: "Needs attention" },
};

/**
 * Whether a cloud upstream counts as connected. A failed check outranks the service's own key:
 * the probe only says that a key is held, the check says whether the provider takes it.
 */
export function cloudConnected(probe: ConnectionProbeState | undefined, test: ConnectionTestState): boolean {
  return test.kind === "passed" || (probe === "server-keyed" && test.kind !== "failed");
}

/**
 * A cloud upstream's status, first match wins. A probe that cannot reach the service ranks
 * above a test that passed earlier: the host being offline is the newer truth.
 */
export function cloudConnectionStatus(probe: ConnectionProbeState | undefined, test: ConnectionTestState): ConnectionStatus {
  if (test.kind === "testing" || probe === "checking") return checkingStatus;
  if (probe === "unreachable") return { tone: "error", label: "Host offline" };
  if (test.kind === "failed") return { tone: "error", label: "Check failed" };
  if (cloudConnected(probe, test)) return { tone: "ok", label: "Connected" };
  if (probe === "your-key-held") return { tone: "warn", label: "Key added" };
  return { tone: "warn", label: "Not connected" };
}

/**
 * Whether the clinician may type a key: the profile must allow it, and a service that reports
 * holding the keys itself ignores any the page sends. Before the service answers, the profile decides.
 */
export function keyEntryOffered(profileSource: string, snapshot: CatalogueSnapshot): boolean {
  if (profileSource !== "caller-supplied") return false;
  return snapshot.credentialSource === undefined || snapshot.credentialSource === "caller-supplied";
}

export function cloudSetupLead(label: string, connected: boolean, keyEntry: boolean): string {
  if (connected) return `${productDisplayName} reached ${label} successfully. You can keep this connection alongside every other one.`;
  const test = "The test uses a tiny synthetic request—never a conversation.";
  if (keyEntry) return `Add your own key and ${productDisplayName} will verify it directly with ${label}. ${test}`;
  return `${label} keys are held by the connection service, not by ${productDisplayName}. ${test}`;
}

/** What a cloud panel says while the connection service cannot be reached, and how to start it. */
export const serviceUnreachableLead = `${productDisplayName} cannot reach its connection service, so no connection can be checked. Start it on this computer with make run, then press Refresh.`;

export function localConnectionStatus(probe: ConnectionProbeState | undefined, runtime: RuntimeStatus | undefined): ConnectionStatus {
  if (probe === "checking") return checkingStatus;
  return runtime ? runtimeBadges[runtime.state] : desktopHostNeededStatus;
}

export function connectionStatus(
  id: UpstreamId,
  probe: ConnectionProbeState | undefined,
  test: ConnectionTestState,
  snapshot: CatalogueSnapshot,
): ConnectionStatus {
  return upstreamRegistry[id].kind === "local" ? localConnectionStatus(probe, snapshot.runtimes[id]) : cloudConnectionStatus(probe, test);
}

export function connectionCounter(tones: readonly StatusTone[]): string {
  const connected = tones.filter((tone) => tone === "ok").length;
  return `${connected} CONNECTED · ${tones.length - connected} AVAILABLE`;
}

export interface ConnectionCopy {
  description: string;
  privacy: string;
}

export const connectionCopy: Readonly<Record<UpstreamId, ConnectionCopy>> = {
  openai: {
    description: "GPT models through your OpenAI account.",
    privacy: `Requests go directly from the ${productDisplayName} host to OpenAI.`,
  },
  openrouter: {
    description: "OpenAI models through one OpenRouter account.",
    privacy: "OpenRouter brokers the selected provider request.",
  },
  deepseek: {
    description: "DeepSeek models through your own account.",
    privacy: `Requests go directly from the ${productDisplayName} host to DeepSeek.`,
  },
  eden: {
    description: "European routes for several supported model families.",
    privacy: "Eden AI brokers the selected provider request.",
  },
  "mlx-native": {
    description: `${productDisplayName}-managed MLX inference on Apple Silicon.`,
    privacy: "Model execution stays on this Mac.",
  },
  ollama: {
    description: "Use models already served by Ollama on this computer.",
    privacy: "Model execution stays on this computer.",
  },
  lmstudio: {
    description: "Use models already served by LM Studio on this computer.",
    privacy: "Model execution stays on this computer.",
  },
};

export function modelsRoutedThrough(offeredModels: readonly ModelCatalogEntry[], upstream: UpstreamId): ModelCatalogEntry[] {
  return offeredModels.filter((entry) => entry.routes.some((route) => route.upstream === upstream));
}

/** The card's count: the models a runtime lists (local) or that route through the upstream (cloud). */
export function cardModelCount(id: UpstreamId, offeredModels: readonly ModelCatalogEntry[], snapshot: CatalogueSnapshot): string {
  const local = upstreamRegistry[id].kind === "local";
  const count = local ? (snapshot.runtimes[id]?.models?.length ?? 0) : modelsRoutedThrough(offeredModels, id).length;
  if (count === 1) return "1 MODEL";
  if (count > 1) return `${count} MODELS`;
  return local ? "LOCAL" : "CLOUD";
}

const byteUnits = ["B", "KB", "MB", "GB", "TB"] as const;

export function formatBytes(bytes: number | undefined): string | undefined {
  if (bytes === undefined || !Number.isFinite(bytes)) return undefined;
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < byteUnits.length - 1) {
    value /= 1024;
    unit += 1;
  }
  const shown = value >= 10 || unit === 0 ? String(Math.round(value)) : value.toFixed(1);
  return `${shown} ${byteUnits[unit]}`;
}

/** The monospace line under a local model: where it comes from, its format and size. */
export function localModelDetail(entry: LocalModelEntry): string {
  const parts = [entry.source?.replace("-", " "), entry.format, formatBytes(entry.bytes)].filter((part): part is string => part !== undefined);
  return parts.length === 0 ? "LOCAL MODEL" : parts.join(" · ");
}

export type LocalRuntimeAction = "install-native" | "restart-native" | "launch-ollama" | "launch-lmstudio";

export type RuntimeActionControl =
  | { kind: "confirm"; label: string; workingLabel: string; armedLabel: string; action: LocalRuntimeAction }
  | { kind: "accent"; label: string; workingLabel: string; action: LocalRuntimeAction }
  | { kind: "check"; label: string };

/** The one control that would bring a runtime to life; anything else offers a fresh check. */
export function runtimeActionControl(connection: UpstreamId, state: RuntimeState): RuntimeActionControl {
  if (connection === "mlx-native" && state === "missing-engine") {
    return { kind: "confirm", label: "Install Native MLX", workingLabel: "Installing Native MLX", armedLabel: "Install on this Mac?", action: "install-native" };
  }
  if (connection === "mlx-native" && (state === "failed" || state === "disabled")) {
    return { kind: "accent", label: "Restart engine", workingLabel: "Restarting", action: "restart-native" };
  }
  const launchable = state === "offline" || state === "failed" || state === "empty";
  if (connection === "ollama" && launchable) return { kind: "accent", label: "Start Ollama", workingLabel: "Opening Ollama", action: "launch-ollama" };
  if (connection === "lmstudio" && launchable) return { kind: "accent", label: "Start LM Studio", workingLabel: "Opening LM Studio", action: "launch-lmstudio" };
  return { kind: "check", label: "Check again" };
}

/** The connection selected after a reset: the local selection's, else the first one. */
export function initialSelectedConnection(connectionIds: readonly UpstreamId[], snapshot: CatalogueSnapshot): UpstreamId | null {
  const selected = snapshot.localSelection?.connection;
  if (selected !== undefined && connectionIds.includes(selected)) return selected;
  return connectionIds[0] ?? null;
}

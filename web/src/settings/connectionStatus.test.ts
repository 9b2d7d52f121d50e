import { describe, expect, it } from "vitest";
import { initialCatalogueSnapshot, type CatalogueSnapshot, type ConnectionProbeState, type RuntimeState } from "../connections/catalogueProbe";
import { modelCatalog } from "../records/modelCatalog";
import {
  cardModelCount,
  cloudConnected,
  cloudConnectionStatus,
  cloudSetupLead,
  connectionCounter,
  formatBytes,
  initialSelectedConnection,
  keyEntryOffered,
  localConnectionStatus,
  localModelDetail,
  modelsRoutedThrough,
  runtimeActionControl,
  runtimeBadges,
  type ConnectionTestState,
} from "./connectionStatus";

const idle: ConnectionTestState = { kind: "idle" };
const testing: ConnectionTestState = { kind: "testing" };
const passed: ConnectionTestState = { kind: "passed", model: "fake-model" };
const failed: ConnectionTestState = { kind: "failed", reason: "No." };

describe("cloudConnectionStatus", () => {
  it.each<[ConnectionProbeState | undefined, ConnectionTestState, string, string]>([
    ["your-key-held", testing, "unknown", "Checking"],
    ["checking", passed, "unknown", "Checking"],
    ["unreachable", passed, "error", "Host offline"],
    ["unreachable", failed, "error", "Host offline"],
    ["unreachable", idle, "error", "Host offline"],
    ["your-key-held", passed, "ok", "Connected"],
    ["awaiting-your-key", passed, "ok", "Connected"],
    ["server-keyed", idle, "ok", "Connected"],
    ["server-keyed", passed, "ok", "Connected"],
    ["server-keyed", failed, "error", "Check failed"],
    ["your-key-held", failed, "error", "Check failed"],
    ["your-key-held", idle, "warn", "Key added"],
    ["awaiting-your-key", idle, "warn", "Not connected"],
    ["no-credentials", idle, "warn", "Not connected"],
    ["idle", idle, "warn", "Not connected"],
    [undefined, idle, "warn", "Not connected"],
  ])("probe %s with test %o reads %s %s", (probe, test, tone, label) => {
    expect(cloudConnectionStatus(probe, test)).toEqual({ tone, label });
  });
});

describe("the cloud set-up panel", () => {
  // The heading follows the newest check: a failed one outranks the service's own key.
  it.each<[ConnectionProbeState | undefined, ConnectionTestState, boolean]>([
    ["server-keyed", idle, true],
    ["server-keyed", testing, true],
    ["server-keyed", failed, false],
    ["your-key-held", passed, true],
    ["your-key-held", failed, false],
    ["your-key-held", idle, false],
    ["no-credentials", idle, false],
  ])("probe %s with test %o is connected: %s", (probe, test, connected) => {
    expect(cloudConnected(probe, test)).toBe(connected);
  });

  it.each<[string, string | undefined, boolean]>([
    ["caller-supplied", undefined, true],
    ["caller-supplied", "caller-supplied", true],
    ["caller-supplied", "server-env", false],
    ["server-env", "caller-supplied", false],
    ["server-env", undefined, false],
  ])("a profile of %s with a service of %s offers key entry: %s", (profileSource, serviceSource, offered) => {
    const snapshot: CatalogueSnapshot = { ...initialCatalogueSnapshot, ...(serviceSource ? { reachable: true, credentialSource: serviceSource } : {}) };
    expect(keyEntryOffered(profileSource, snapshot)).toBe(offered);
  });

  it.each([
    [true, true, "Veyra One reached Eden AI successfully. You can keep this connection alongside every other one."],
    [true, false, "Veyra One reached Eden AI successfully. You can keep this connection alongside every other one."],
    [false, true, "Add your own key and Veyra One will verify it directly with Eden AI. The test uses a tiny synthetic request—never a conversation."],
    [false, false, "Eden AI keys are held by the connection service, not by Veyra One. The test uses a tiny synthetic request—never a conversation."],
  ])("connected %s with key entry %s leads with %s", (connected, keyEntry, lead) => {
    expect(cloudSetupLead("Eden AI", connected, keyEntry)).toBe(lead);
  });
});

describe("local connection status", () => {
  it.each<[RuntimeState, string, string]>([
    ["disabled", "warn", "Off"],
    ["unsupported", "error", "Unavailable"],
    ["missing-engine", "warn", "Install needed"],
    ["starting", "unknown", "Starting"],
    ["ready", "ok", "Ready"],
    ["offline", "warn", "Offline"],
    ["empty", "warn", "Choose a model"],
    ["failed", "error", "Needs attention"],
  ])("a runtime %s reads %s %s", (state, tone, label) => {
    expect(runtimeBadges[state]).toEqual({ tone, label });
    expect(localConnectionStatus("your-key-held", { available: false, state, detail: "" })).toEqual({ tone, label });
  });

  it("is checking while probed and needs the desktop host without a runtime", () => {
    expect(localConnectionStatus("checking", { available: true, state: "ready", detail: "" })).toEqual({ tone: "unknown", label: "Checking" });
    expect(localConnectionStatus("unreachable", undefined)).toEqual({ tone: "unknown", label: "Desktop host needed" });
  });
});

describe("the card texts", () => {
  const snapshot: CatalogueSnapshot = {
    ...initialCatalogueSnapshot,
    runtimes: {
      ollama: { available: true, state: "ready", detail: "", models: [{ id: "a" }, { id: "b" }] },
      lmstudio: { available: true, state: "ready", detail: "", models: [{ id: "a" }] },
    },
  };
  const doctorModels = modelCatalog.slice(0, 4);

  it.each([
    ["eden", doctorModels, "4 MODELS"],
    ["deepseek", doctorModels, "2 MODELS"],
    ["openai", doctorModels, "CLOUD"],
    ["ollama", doctorModels, "2 MODELS"],
    ["lmstudio", doctorModels, "1 MODEL"],
    ["mlx-native", doctorModels, "LOCAL"],
  ] as const)("%s counts %s", (id, models, count) => {
    expect(cardModelCount(id, models, snapshot)).toBe(count);
  });

  it("routes only the models with a route through the upstream", () => {
    expect(modelsRoutedThrough(modelCatalog, "deepseek").map((entry) => entry.id)).toEqual(["seek_eu_lite", "seek_eu"]);
  });

  it("counts ok tones as connected and the rest as available", () => {
    expect(connectionCounter(["warn"])).toBe("0 CONNECTED · 1 AVAILABLE");
    expect(connectionCounter(["ok", "error", "ok", "unknown"])).toBe("2 CONNECTED · 2 AVAILABLE");
  });
});

describe("formatBytes and the model line", () => {
  it.each([
    [512, "512 B"],
    [1_023, "1023 B"],
    [1_536, "1.5 KB"],
    [10_485_760, "10 MB"],
    [5 * 1024 ** 5, "5120 TB"],
    [undefined, undefined],
  ])("%s bytes read %s", (bytes, text) => {
    expect(formatBytes(bytes)).toBe(text);
  });

  it.each([
    [{ id: "m", source: "lm-studio", format: "gguf", bytes: 1_536 } as const, "lm studio · gguf · 1.5 KB"],
    [{ id: "m", format: "mlx" } as const, "mlx"],
    [{ id: "m" }, "LOCAL MODEL"],
  ])("%o reads %s", (entry, line) => {
    expect(localModelDetail(entry)).toBe(line);
  });
});

describe("runtimeActionControl", () => {
  it.each([
    ["mlx-native", "missing-engine", "confirm", "Install Native MLX", "install-native"],
    ["mlx-native", "failed", "accent", "Restart engine", "restart-native"],
    ["mlx-native", "disabled", "accent", "Restart engine", "restart-native"],
    ["mlx-native", "offline", "check", "Check again", undefined],
    ["ollama", "offline", "accent", "Start Ollama", "launch-ollama"],
    ["ollama", "empty", "accent", "Start Ollama", "launch-ollama"],
    ["ollama", "ready", "check", "Check again", undefined],
    ["lmstudio", "failed", "accent", "Start LM Studio", "launch-lmstudio"],
    ["lmstudio", "starting", "check", "Check again", undefined],
  ] as const)("%s %s offers %s %s", (connection, state, kind, label, action) => {
    const control = runtimeActionControl(connection, state);
    expect(control.kind).toBe(kind);
    expect(control.label).toBe(label);
    expect("action" in control ? control.action : undefined).toBe(action);
  });
});

describe("initialSelectedConnection", () => {
  it("prefers the local selection's connection, else the first, else none", () => {
    const withSelection = { ...initialCatalogueSnapshot, localSelection: { connection: "ollama" as const, model: "m" } };
    expect(initialSelectedConnection(["eden", "ollama"], withSelection)).toBe("ollama");
    expect(initialSelectedConnection(["eden"], withSelection)).toBe("eden");
    expect(initialSelectedConnection([], initialCatalogueSnapshot)).toBeNull();
  });
});

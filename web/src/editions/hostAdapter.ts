// The page's fixed view of the host it runs in. The desktop shell offers no
// engine, no secret store and no extra hooks to this edition.
import { oneOf } from "../lib/guards";

export const engineStates = ["absent", "starting", "failed", "ready"] as const;
export type EngineState = (typeof engineStates)[number];

export type LocalEngine = {
  snapshot(): EngineState;
  subscribe(listener: (state: EngineState) => void): () => void;
};

export type AgentEngine = { readonly id: string };

export type SecretStore = {
  set(id: string, value: string): Promise<void>;
  has(id: string): Promise<boolean>;
  delete(id: string): Promise<void>;
};

export type HostAdapter = {
  readonly id: string;
  readonly localEngine: LocalEngine | null;
  readonly agentEngine: AgentEngine | null;
  readonly secrets: SecretStore | null;
  readonly fetch: typeof fetch;
  readonly init?: () => Promise<unknown>;
  readonly reportError?: (text: string) => void;
  readonly onBack?: (handler: () => void) => () => void;
};

export const desktopHostId = "veyra-desktop";

export const hostAdapter: HostAdapter = Object.freeze({
  id: desktopHostId,
  localEngine: null,
  agentEngine: null,
  secrets: null,
  // Unbound, the page's fetch throws "Illegal invocation" when called as a method.
  fetch: globalThis.fetch?.bind(globalThis),
});

// Apple keyboards write the modifier as a symbol before the key; others name Ctrl.
const appleSystem = /^(?:Mac|iPhone|iPad|iPod)/;

/**
 * A keyboard shortcut's hint as the host's keyboard writes it, for a key the workspace binds to
 * Cmd or Ctrl. The desktop shell runs on Linux, where the key is Ctrl whatever its web view
 * reports; a page on any other host follows the system it runs on.
 */
export function shortcutHint(key: string, hostId: string = hostAdapter.id, system: string = globalThis.navigator?.platform ?? ""): string {
  return hostId !== desktopHostId && appleSystem.test(system) ? `⌘${key}` : `Ctrl+${key}`;
}

export function coerceEngineState(value: unknown): EngineState {
  return oneOf(value, engineStates) ?? "absent";
}

export function currentEngineState(adapter: HostAdapter = hostAdapter): EngineState {
  if (!adapter.localEngine) return "absent";
  try {
    return coerceEngineState(adapter.localEngine.snapshot());
  } catch {
    return "failed";
  }
}

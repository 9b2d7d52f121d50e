// The page's fixed view of the host it runs in. The desktop shell offers no
// engine and no secret store to this edition; its one hook is the step it awaits before its
// window closes, since the web view gives a closing page no time of its own.
import { isPlainObject, oneOf } from "../lib/guards";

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
  /** Registers the page's last writes, which the host awaits before its window closes; returns the removal. */
  readonly onClose?: (step: () => Promise<void>) => () => void;
};

export const desktopHostId = "veyra-desktop";

/** The shell's close hook, from the host object its window puts in place before the page's scripts. */
export function shellCloseHook(host: unknown): HostAdapter["onClose"] {
  if (!isPlainObject(host) || typeof host.onClose !== "function") return undefined;
  const register = host.onClose as (step: () => Promise<void>) => unknown;
  return (step) => {
    const remove = register(step);
    return () => {
      if (typeof remove === "function") remove();
    };
  };
}

const onClose = shellCloseHook((globalThis as { __VEYRA_HOST__?: unknown }).__VEYRA_HOST__);

export const hostAdapter: HostAdapter = Object.freeze({
  id: desktopHostId,
  localEngine: null,
  agentEngine: null,
  secrets: null,
  // Unbound, the page's fetch throws "Illegal invocation" when called as a method.
  fetch: globalThis.fetch?.bind(globalThis),
  ...(onClose ? { onClose } : {}),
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

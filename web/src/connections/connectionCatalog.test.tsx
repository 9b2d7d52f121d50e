// @vitest-environment jsdom
import { act, cleanup, render, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CapabilityProvider } from "../editions/CapabilityProvider";
import { desktopDoctorCapabilityProfile } from "../records/capabilityProfiles";
import { ExperienceProvider } from "../editions/ExperienceProvider";
import { requestChatReply } from "./chatClient";
import type { FetchLike } from "./chatTransport";
import { ConnectionCatalogProvider, useConnectionCatalog } from "./connectionCatalog";
import { activatePersona, savePersona } from "../personas/personaStore";
import { newPersonaRecord } from "../personas/persona";

interface PendingCall {
  url: string;
  init: RequestInit;
  resolve: (response: Response) => void;
}

let calls: PendingCall[] = [];

// Every request waits until the test answers it; an abort rejects it the way fetch does.
function installFetch(): void {
  calls = [];
  vi.stubGlobal("fetch", (input: string, init: RequestInit = {}) =>
    new Promise<Response>((resolve, reject) => {
      const call = { url: String(input), init, resolve };
      calls.push(call);
      init.signal?.addEventListener("abort", () => reject(new DOMException("Aborted", "AbortError")));
    }),
  );
}

const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status });
const probeCalls = () => calls.filter((call) => call.url.endsWith("/api/chat?probe=1"));
const selectionCalls = () => calls.filter((call) => call.url.endsWith("/api/local-models/select"));
const probeBody = (eden: boolean, extra: Record<string, unknown> = {}) => ({ credentials: { source: "caller-supplied", connections: { eden } }, ...extra });

function wrapper({ children }: { children?: ReactNode }) {
  return (
    <CapabilityProvider profile={desktopDoctorCapabilityProfile}>
      <ExperienceProvider edition="doctor">
        <ConnectionCatalogProvider>{children}</ConnectionCatalogProvider>
      </ExperienceProvider>
    </CapabilityProvider>
  );
}

async function answerProbe(index: number, response: Response): Promise<void> {
  await waitFor(() => expect(probeCalls().length).toBeGreaterThan(index));
  await act(async () => probeCalls()[index].resolve(response));
}

beforeEach(() => {
  localStorage.clear();
  installFetch();
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe("ConnectionCatalogProvider", () => {
  it("probes at mount with the experience header and shows the key state", async () => {
    const { result } = renderHook(() => useConnectionCatalog(), { wrapper });
    expect(result.current.connectionIds).toEqual(["eden"]);
    expect(result.current.offeredModelIds).toEqual(["seek_eu_lite", "gemini_eu", "seek_eu", "claude_eu"]);
    await waitFor(() => expect(result.current.probe).toEqual({ eden: "checking" }));
    expect(result.current.checking).toBe(true);
    expect(probeCalls()[0].url).toBe("https://127.0.0.1:8443/api/chat?probe=1");
    expect(probeCalls()[0].init.headers).toMatchObject({ accept: "application/json", "x-veyra-experience": "doctor" });
    await answerProbe(0, json(probeBody(false)));
    expect(result.current.probe).toEqual({ eden: "awaiting-your-key" });
    expect(result.current.snapshot.reachable).toBe(true);
    expect(result.current.checking).toBe(false);
  });

  it.each([
    ["status 500", json({}, 500), { eden: "unreachable" }],
    ["no entry for eden", json({ credentials: { source: "caller-supplied", connections: {} } }), { eden: "unreachable" }],
  ])("shows every connection unreachable after %s", async (_label, response, probe) => {
    const { result } = renderHook(() => useConnectionCatalog(), { wrapper });
    await answerProbe(0, response);
    expect(result.current.probe).toEqual(probe);
  });

  it("lets only the newest of two quick focus probes write its result", async () => {
    const { result } = renderHook(() => useConnectionCatalog(), { wrapper });
    await answerProbe(0, json(probeBody(false)));
    const before = probeCalls().length;
    act(() => {
      window.dispatchEvent(new Event("focus"));
      window.dispatchEvent(new Event("focus"));
    });
    await waitFor(() => expect(probeCalls().length).toBe(before + 2));
    expect(probeCalls()[before].init.signal?.aborted).toBe(true);
    await act(async () => probeCalls()[before].resolve(json(probeBody(false))));
    expect(result.current.probe).toEqual({ eden: "checking" });
    await answerProbe(before + 1, json(probeBody(true)));
    expect(result.current.probe).toEqual({ eden: "your-key-held" });
  });

  it("probes again when a send finds no service, and not when the service answers", async () => {
    const { result } = renderHook(() => useConnectionCatalog(), { wrapper });
    await answerProbe(0, json(probeBody(true)));
    const send = (fetchImpl: FetchLike) => requestChatReply({ messages: [], modelId: "gemini_eu", requestId: "req-1" }, { fetchImpl, endpoint: "https://127.0.0.1:8443/api/chat" });
    await act(async () => void (await send(async () => new Response("", { status: 500 }))));
    expect(probeCalls()).toHaveLength(1);
    await act(async () => void (await send(async () => Promise.reject(new TypeError("Load failed")))));
    await answerProbe(1, json({}, 500));
    expect(result.current.probe).toEqual({ eden: "unreachable" });
  });

  it("resolves an aborted refresh with null", async () => {
    const { result } = renderHook(() => useConnectionCatalog(), { wrapper });
    await answerProbe(0, json(probeBody(false)));
    let first: Promise<unknown> = Promise.resolve();
    let second: Promise<unknown> = Promise.resolve();
    act(() => {
      first = result.current.refresh();
      second = result.current.refresh();
    });
    const count = probeCalls().length;
    await act(async () => probeCalls()[count - 1].resolve(json(probeBody(true))));
    expect(await first).toBeNull();
    expect(await second).toMatchObject({ reachable: true, connections: { eden: "your-key-held" } });
  });

  describe("local model selection", () => {
    const runtimes = { ollama: { available: true, state: "ready", detail: "", models: [{ id: "qwen3" }, { id: "llama3" }] } };

    it("refuses a model the runtime does not list without a request", async () => {
      const { result } = renderHook(() => useConnectionCatalog(), { wrapper });
      await answerProbe(0, json(probeBody(true, { runtimes })));
      let selected: boolean | undefined;
      await act(async () => {
        selected = await result.current.selectLocalModel("ollama", "mistral");
      });
      expect(selected).toBe(false);
      expect(result.current.selectionError).toBe("That model is no longer available. Refresh the catalog and choose again.");
      expect(selectionCalls()).toEqual([]);
      act(() => result.current.clearSelectionError());
      expect(result.current.selectionError).toBeNull();
    });

    it("shows the service's error, then selects and probes again on success", async () => {
      const { result } = renderHook(() => useConnectionCatalog(), { wrapper });
      await answerProbe(0, json(probeBody(true, { runtimes })));
      let pending: Promise<boolean> = Promise.resolve(false);
      act(() => {
        pending = result.current.selectLocalModel("ollama", "llama3");
      });
      expect(result.current.selecting).toBe("ollama:llama3");
      await waitFor(() => expect(selectionCalls()).toHaveLength(1));
      expect(selectionCalls()[0].init.body).toBe('{"connection":"ollama","model":"llama3"}');
      expect(selectionCalls()[0].init.headers).not.toHaveProperty("x-veyra-experience");
      await act(async () => selectionCalls()[0].resolve(json({ error: "The runtime is still loading another model." }, 409)));
      expect(await pending).toBe(false);
      expect(result.current.selectionError).toBe("The runtime is still loading another model.");
      expect(result.current.selecting).toBeNull();

      const probesBefore = probeCalls().length;
      act(() => {
        pending = result.current.selectLocalModel("ollama", "llama3");
      });
      expect(result.current.selectionError).toBeNull();
      await waitFor(() => expect(selectionCalls()).toHaveLength(2));
      await act(async () => selectionCalls()[1].resolve(new Response(null, { status: 204 })));
      await answerProbe(probesBefore, json(probeBody(true, { runtimes, localSelection: { connection: "ollama", model: "llama3" } })));
      expect(await pending).toBe(true);
      expect(result.current.snapshot.localSelection).toEqual({ connection: "ollama", model: "llama3" });
    });

    it("follows the active persona's local model once per probe", async () => {
      const persona = savePersona(newPersonaRecord({ runtime: { kind: "chat", modelId: "local_chat", thinkingLevel: "quick", localModel: { connection: "ollama", model: "qwen3" } } }));
      activatePersona(persona);
      const { result } = renderHook(() => useConnectionCatalog(), { wrapper });
      await answerProbe(0, json(probeBody(true, { runtimes, localSelection: { connection: "ollama", model: "llama3" } })));
      await waitFor(() => expect(selectionCalls()).toHaveLength(1));
      expect(selectionCalls()[0].init.body).toBe('{"connection":"ollama","model":"qwen3"}');
      await act(async () => selectionCalls()[0].resolve(json({ error: "The runtime refused." }, 500)));
      expect(result.current.selectionError).toBe("The runtime refused.");
      // A failure is not sent again until a new probe arrives.
      await act(async () => {
        await Promise.resolve();
      });
      expect(selectionCalls()).toHaveLength(1);
    });
  });
});

describe("useConnectionCatalog", () => {
  it("throws outside the provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    function Reader() {
      useConnectionCatalog();
      return null;
    }
    expect(() => render(<Reader />)).toThrow("useConnectionCatalog outside <ConnectionCatalogProvider>.");
    vi.restoreAllMocks();
  });
});

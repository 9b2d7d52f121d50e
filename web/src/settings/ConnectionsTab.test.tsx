// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CapabilityProvider } from "../editions/CapabilityProvider";
import { ExperienceProvider } from "../editions/ExperienceProvider";
import { ConnectionCatalogProvider } from "../connections/connectionCatalog";
import { setProviderKey } from "../connections/providerKeys";
import { experienceStorageKey } from "../lib/storedKeys";
import { consumerLocalCapabilityProfile, desktopDoctorCapabilityProfile, type CapabilityProfile } from "../records/capabilityProfiles";
import { ConnectionsTab } from "./ConnectionsTab";
import { serviceUnreachableLead } from "./connectionStatus";

interface Call {
  url: string;
  method: string;
  headers: Record<string, string>;
  body: unknown;
  at: number;
}

let calls: Call[] = [];
let probeBody: () => unknown = () => ({});
let answerFor: (call: Call) => Response = () => new Response("{}");

function installFetch(): void {
  calls = [];
  vi.stubGlobal("fetch", async (input: string, init: RequestInit = {}) => {
    const call: Call = { url: String(input), method: init.method ?? "GET", headers: { ...(init.headers as Record<string, string>) }, body: init.body, at: Date.now() };
    calls.push(call);
    if (call.url.endsWith("?probe=1")) return new Response(JSON.stringify(probeBody()));
    return answerFor(call);
  });
}

const edenCard = () => screen.getByRole("button", { name: /^Not connected|^Connected|^Check failed|^Host offline|^Key added|^Checking/ });
const probes = () => calls.filter((call) => call.url.endsWith("?probe=1"));
const setups = () => calls.filter((call) => call.url.endsWith("/api/local-runtimes/setup"));

function mount(profile: CapabilityProfile) {
  render(
    <CapabilityProvider profile={profile}>
      <ExperienceProvider edition={profile.edition}>
        <ConnectionCatalogProvider>
          <ConnectionsTab />
        </ConnectionCatalogProvider>
      </ExperienceProvider>
    </CapabilityProvider>,
  );
}

// Lets every pending promise and timer due by then run, inside React's act.
const settle = (ms = 0) => act(async () => void (await vi.advanceTimersByTimeAsync(ms)));

// Reduced motion: the glyph's endless drift would keep the frame loop busy in every test.
function preferReducedMotion(): void {
  vi.stubGlobal("matchMedia", (query: string) => ({
    matches: query.includes("reduce"),
    media: query,
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
    addListener: () => undefined,
    removeListener: () => undefined,
  }));
}

beforeEach(() => {
  vi.useFakeTimers();
  preferReducedMotion();
  localStorage.clear();
  installFetch();
});
afterEach(() => {
  cleanup();
  // The animation frame loop is shared by every test: let its last frame run on the fake clock.
  vi.runOnlyPendingTimers();
  setProviderKey("eden", undefined);
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

// Each test renders the whole tab through many fake frames and probes: slow on a busy machine.
describe("the connections tab in the doctor edition", { timeout: 20_000 }, () => {
  beforeEach(() => {
    probeBody = () => ({ credentials: { source: "caller-supplied", connections: { eden: calls.some((call) => call.headers["x-veyra-key-eden"]) } } });
  });

  it("opens with the Eden AI card and its panel", async () => {
    mount(desktopDoctorCapabilityProfile);
    await settle();
    expect(screen.getByText("0 CONNECTED · 1 AVAILABLE")).toBeTruthy();
    const card = edenCard();
    expect(card.getAttribute("aria-expanded")).toBe("true");
    expect(within(card).getByText("4 MODELS")).toBeTruthy();
    expect(within(card).getByText("Not connected")).toBeTruthy();
    const panel = screen.getByRole("region", { name: "Eden AI connection setup" });
    expect(within(panel).getByRole("heading", { name: "Connect Eden AI" })).toBeTruthy();
    expect(within(panel).getAllByRole("listitem").map((item) => item.textContent)).toEqual([
      "DeepSeek V4 Flash",
      "Gemini 3.5 Flash",
      "DeepSeek V4 Pro",
      "Claude Sonnet 5",
    ]);
  });

  it("tests a committed key, follows with a probe, and shows a refusal as an alert", async () => {
    answerFor = (call) =>
      call.headers["x-veyra-key-eden"] === "k123"
        ? new Response('{"ok":true,"model":"fake-eden"}')
        : new Response('{"ok":false,"reason":"The provider refused this key."}', { status: 401 });
    mount(desktopDoctorCapabilityProfile);
    await settle();
    const enterKey = async (key: string, button: string) => {
      fireEvent.click(screen.getByRole("button", { name: button }));
      const input = screen.getByLabelText("Eden AI API key");
      fireEvent.change(input, { target: { value: key } });
      fireEvent.keyDown(input, { key: "Enter" });
      await settle();
    };
    await enterKey(" k123 ", "Add key");
    const test = calls.find((call) => call.url.endsWith("/api/chat?test=eden"));
    expect(test).toMatchObject({ method: "POST", body: undefined, headers: { "x-veyra-key-eden": "k123", "x-veyra-experience": "doctor" } });
    expect(probes()).toHaveLength(2);
    expect(screen.getByText("Verified with fake-eden")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Eden AI is connected" })).toBeTruthy();
    expect(screen.getByText("1 CONNECTED · 0 AVAILABLE")).toBeTruthy();
    expect(document.body.textContent).not.toContain("k123");

    await enterKey("reject-me", "Replace");
    expect(screen.getByRole("alert").textContent).toBe("The provider refused this key.");
    expect(within(edenCard()).getByText("Check failed")).toBeTruthy();
  });

  it("offers no key entry when the service holds the keys, and heads a failed check as not connected", async () => {
    probeBody = () => ({ credentials: { source: "server-env", connections: { eden: true } } });
    answerFor = () => new Response('{"ok":false,"reason":"Eden AI did not accept the key."}', { status: 502 });
    mount(desktopDoctorCapabilityProfile);
    await settle();
    const panel = screen.getByRole("region", { name: "Eden AI connection setup" });
    expect(within(panel).getByRole("heading", { name: "Eden AI is connected" })).toBeTruthy();
    expect(within(panel).getByText("Managed connection")).toBeTruthy();
    expect(within(panel).queryByRole("button", { name: "Add key" })).toBeNull();
    expect(panel.textContent).not.toContain("Held only in memory");

    fireEvent.click(within(panel).getByRole("button", { name: "Test connection" }));
    await settle();
    expect(calls.find((call) => call.url.endsWith("/api/chat?test=eden"))?.headers).not.toHaveProperty("x-veyra-key-eden");
    expect(screen.getByRole("alert").textContent).toBe("Eden AI did not accept the key.");
    expect(within(panel).getByRole("heading", { name: "Connect Eden AI" })).toBeTruthy();
    expect(within(edenCard()).getByText("Check failed")).toBeTruthy();
    expect(screen.getByText("0 CONNECTED · 1 AVAILABLE")).toBeTruthy();
  });

  it("says the host is offline after a refresh that cannot reach the service, even after a passed test", async () => {
    answerFor = () => new Response('{"ok":true}');
    mount(desktopDoctorCapabilityProfile);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Add key" }));
    fireEvent.change(screen.getByLabelText("Eden AI API key"), { target: { value: "k123" } });
    fireEvent.keyDown(screen.getByLabelText("Eden AI API key"), { key: "Enter" });
    await settle();
    expect(screen.getByText("Verified with a model")).toBeTruthy();
    probeBody = () => "not an object";
    fireEvent.click(screen.getByRole("button", { name: "Refresh" }));
    await settle();
    expect(within(edenCard()).getByText("Host offline")).toBeTruthy();
    // The panel tells why and how to start the service, instead of sending the clinician after a key.
    const panel = screen.getByRole("region", { name: "Eden AI connection setup" });
    expect(within(panel).getByRole("heading", { name: "Connect Eden AI" })).toBeTruthy();
    expect(within(panel).getByText(serviceUnreachableLead)).toBeTruthy();
    expect(panel.textContent).not.toMatch(/reached Eden AI successfully|Add your own key|Verified with/);
  });
});

describe("the connections tab with local runtimes", { timeout: 20_000 }, () => {
  let mlxState: "missing-engine" | "starting" = "missing-engine";
  beforeEach(() => {
    localStorage.setItem(experienceStorageKey, "developer");
    mlxState = "missing-engine";
    probeBody = () => ({
      credentials: { source: "caller-supplied", connections: {} },
      runtimes: { "mlx-native": { available: false, state: mlxState, detail: "The engine is not installed." } },
      localSelection: { connection: "mlx-native", model: "none-yet" },
    });
    answerFor = () => new Response(null, { status: 202 });
  });

  // The first probe selects the local selection's connection, whose panel enters once the first card's has left.
  async function mountLocal() {
    mount(consumerLocalCapabilityProfile);
    await settle();
    await settle(100);
  }

  it("installs Native MLX only on the second press within 3 s", async () => {
    await mountLocal();
    const panel = screen.getByRole("region", { name: "Native MLX connection setup" });
    fireEvent.click(within(panel).getByRole("button", { name: "Install Native MLX" }));
    await settle(100);
    expect(setups()).toHaveLength(0);
    fireEvent.click(within(panel).getByRole("button", { name: "Install on this Mac?" }));
    await settle();
    expect(setups()).toHaveLength(1);
    expect(setups()[0]).toMatchObject({ method: "POST", body: '{"action":"install-native"}' });
    expect(Object.keys(setups()[0].headers).sort()).toEqual(["accept", "content-type"]);
  });

  it("watches a runtime that keeps starting for five probes 1,200 ms apart, working until the last", async () => {
    await mountLocal();
    mlxState = "starting";
    const panel = () => screen.getByRole("region", { name: "Native MLX connection setup" });
    fireEvent.click(within(panel()).getByRole("button", { name: "Install Native MLX" }));
    fireEvent.click(within(panel()).getByRole("button", { name: "Install on this Mac?" }));
    await settle();
    const before = probes().length - 1;
    for (let waited = 0; waited < 4; waited += 1) await settle(1_200);
    expect(within(panel()).getByText("Working")).toBeTruthy();
    await settle(1_199);
    expect(within(panel()).getByText("Working")).toBeTruthy();
    await settle(1);
    const watchProbes = probes().slice(before);
    expect(watchProbes).toHaveLength(5);
    expect(watchProbes.slice(1).map((call, index) => call.at - watchProbes[index].at)).toEqual([1_200, 1_200, 1_200, 1_200]);
    expect(within(panel()).getByText("Starting")).toBeTruthy();
    await settle(5_000);
    expect(probes().slice(before)).toHaveLength(5);
  });

  it("shows the service's refusal of a set-up as an alert", async () => {
    answerFor = () => new Response('{"error":"boom"}', { status: 500 });
    await mountLocal();
    fireEvent.click(screen.getByRole("button", { name: "Install Native MLX" }));
    fireEvent.click(screen.getByRole("button", { name: "Install on this Mac?" }));
    await settle();
    expect(screen.getByRole("alert").textContent).toBe("boom");
    expect(screen.getByRole("button", { name: "Install Native MLX" })).toBeTruthy();
  });
});

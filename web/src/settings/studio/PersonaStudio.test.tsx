// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ConnectionCatalogProvider } from "../../connections/connectionCatalog";
import { CapabilityProvider } from "../../editions/CapabilityProvider";
import { ExperienceProvider } from "../../editions/ExperienceProvider";
import { experienceStorageKey } from "../../lib/storedKeys";
import { invalidPersonaMessage, type Persona } from "../../personas/persona";
import { getPersonaStoreState, personaStore } from "../../personas/personaStore";
import { consumerLocalCapabilityProfile, desktopDoctorCapabilityProfile, type CapabilityProfile } from "../../records/capabilityProfiles";
import { PersonaStudio } from "./PersonaStudio";

// The real store, with a switch that makes it refuse the next saves as it does an invalid record.
const refusal = vi.hoisted(() => ({ on: false }));
vi.mock("../../personas/personaStore", async (importOriginal) => {
  const real = await importOriginal<typeof import("../../personas/personaStore")>();
  return {
    ...real,
    savePersona: (persona: Persona) => {
      if (refusal.on) throw new Error("This persona is not valid.");
      return real.savePersona(persona);
    },
  };
});

// Each case renders the whole tab a few times over; a machine under load needs more than the default.
vi.setConfig({ testTimeout: 30_000 });

let probeBody: unknown = {};

function mount(profile: CapabilityProfile = desktopDoctorCapabilityProfile) {
  render(
    <CapabilityProvider profile={profile}>
      <ExperienceProvider edition={profile.edition}>
        <ConnectionCatalogProvider>
          <PersonaStudio />
        </ConnectionCatalogProvider>
      </ExperienceProvider>
    </CapabilityProvider>,
  );
}

const settle = () => act(async () => void (await vi.advanceTimersByTimeAsync(0)));
const tiles = () => within(screen.getByRole("region", { name: "Your personas" })).getAllByRole("button").slice(1);
const tileTexts = () => tiles().map((tile) => tile.textContent);
const nameField = () => screen.getByRole("textbox", { name: "Persona name" });
const typeName = (name: string) => {
  nameField().focus();
  fireEvent.change(nameField(), { target: { value: name } });
};
const stored = () => getPersonaStoreState();

beforeEach(() => {
  vi.useFakeTimers();
  vi.stubGlobal("matchMedia", (query: string) => ({ matches: query.includes("reduce"), media: query, addEventListener() {}, removeEventListener() {}, addListener() {}, removeListener() {} }));
  vi.stubGlobal("fetch", async (url: string, init: RequestInit = {}) => {
    // A selected local model is what the service reports from then on.
    if (String(url).endsWith("/api/local-models/select")) probeBody = { ...(probeBody as object), localSelection: JSON.parse(String(init.body)) };
    return new Response(JSON.stringify(probeBody));
  });
  vi.stubGlobal("requestAnimationFrame", (run: FrameRequestCallback) => setTimeout(() => run(0), 0));
  probeBody = {};
  refusal.on = false;
  localStorage.clear();
  personaStore.changed();
});
afterEach(() => {
  cleanup();
  vi.runOnlyPendingTimers();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("the persona studio on the persona store", () => {
  it("forks active Finch on its first letter, keeps further letters unsaved until Save, and switches off to the next persona", async () => {
    mount();
    await settle();
    expect(tileTexts()).toEqual(["SwiftORIGINAL", "FinchORIGINAL", "SageORIGINAL", "MuseORIGINAL"]);
    typeName("FinchX");
    await settle();
    const [fork] = stored().personas;
    expect(fork).toMatchObject({ id: expect.stringMatching(/^persona-/), basePersonaId: "finch", name: "FinchX", source: "user" });
    expect(stored().activePersonaId).toBe(fork.id);
    expect(tileTexts()).toEqual(["SwiftORIGINAL", "SageORIGINAL", "MuseORIGINAL", "FinchXYOURS"]);
    expect(screen.getByText("All changes saved.")).toBeTruthy();
    expect(document.activeElement).toBe(nameField());

    typeName("FinchXYZ");
    expect(screen.getByText("You have unsaved changes.")).toBeTruthy();
    expect(stored().personas[0].name).toBe("FinchX");
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    await settle();
    expect(screen.getByRole("button", { name: "Saved" })).toBeTruthy();
    expect(stored().personas[0].name).toBe("FinchXYZ");

    const use = screen.getByRole("switch", { name: "Use FinchXYZ" });
    expect(use.getAttribute("aria-checked")).toBe("true");
    fireEvent.click(use);
    await settle();
    expect(stored().activePersonaId).toBe("swift");
    expect(use.getAttribute("aria-checked")).toBe("false");
    fireEvent.click(use);
    await settle();
    expect(stored().activePersonaId).toBe(fork.id);
  });

  it("archives the active own persona back to its base, and restores it to the end of the list", async () => {
    mount();
    await settle();
    typeName("Night Finch");
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Archive persona" }));
    await settle();
    expect(stored().activePersonaId).toBe("finch");
    expect(tileTexts()).toContain("FinchORIGINAL");
    const archive = screen.getByRole("region", { name: "Archived personas" });
    expect(within(archive).getByText("ARCHIVE · RESTORABLE")).toBeTruthy();
    expect(within(archive).getByText("Night Finch")).toBeTruthy();
    expect((nameField() as HTMLInputElement).value).toBe("Finch");

    fireEvent.click(screen.getByRole("button", { name: /MAKE YOURS/ }));
    await settle();
    fireEvent.click(within(archive).getByRole("button", { name: "Restore" }));
    await settle();
    expect(stored().personas.map((persona) => persona.name)).toEqual(["New persona", "Night Finch"]);
    expect(tileTexts().at(-1)).toBe("Night FinchYOURS");
    expect(screen.queryByRole("region", { name: "Archived personas" })).toBeNull();
  });

  it("previews a colour on hover without an edit, and edits on a click", async () => {
    mount();
    await settle();
    fireEvent.click(screen.getByRole("button", { name: /MAKE YOURS/ }));
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Change New persona appearance" }));
    const hero = () => (screen.getByRole("button", { name: "Change New persona appearance" }).firstElementChild as HTMLElement).style.background;
    const iris = screen.getByRole("button", { name: "Iris" });
    fireEvent.pointerEnter(iris);
    expect(hero()).toContain("#7d6fc3");
    expect(screen.getByText("All changes saved.")).toBeTruthy();
    fireEvent.pointerLeave(iris);
    expect(hero()).not.toContain("#7d6fc3");
    fireEvent.click(iris);
    expect(hero()).toContain("#7d6fc3");
    expect(screen.getByText("You have unsaved changes.")).toBeTruthy();
    expect(stored().personas[0].appearance.accent).toBe("#7f3843");
  });

  it("saves a 300-character description cut to 280, and shows a refused save", async () => {
    mount();
    await settle();
    fireEvent.click(screen.getByRole("button", { name: /MAKE YOURS/ }));
    await settle();
    fireEvent.click(screen.getByRole("tab", { name: "Instructions" }));
    fireEvent.change(screen.getByRole("textbox", { name: "Description" }), { target: { value: "d".repeat(300) } });
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    await settle();
    expect(stored().personas[0].summary).toHaveLength(280);

    fireEvent.change(screen.getByRole("textbox", { name: "Description" }), { target: { value: "short" } });
    refusal.on = true;
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    expect(screen.getByRole("alert").textContent).toBe(invalidPersonaMessage);
    expect(screen.getByText("You have unsaved changes.")).toBeTruthy();
  });

  it("moves between sections by arrows (wrapping), Home and End", async () => {
    mount();
    await settle();
    const selected = () => screen.getAllByRole("tab").find((tab) => tab.getAttribute("aria-selected") === "true")?.textContent;
    for (const [key, expected] of [
      ["ArrowLeft", "Review"],
      ["ArrowRight", "Model"],
      ["End", "Review"],
      ["Home", "Model"],
      ["ArrowRight", "Skills"],
    ] as const) {
      fireEvent.keyDown(screen.getByRole("tab", { selected: true }), { key });
      await settle();
      expect(selected()).toBe(expected);
      expect(document.activeElement?.textContent).toBe(expected);
    }
  });
});

describe("the model section", () => {
  it("in the doctor edition lists the four cloud models and three local panels, with local models shown but not choosable", async () => {
    probeBody = { runtimes: { ollama: { available: true, state: "ready", detail: "Ollama is running.", models: [{ id: "gpt-oss:20b", format: "gguf" }] } } };
    mount();
    await settle();
    expect(screen.getByText("4 MODELS")).toBeTruthy();
    expect(screen.getAllByRole("button", { pressed: true }).map((button) => button.textContent)).toContainEqual(expect.stringContaining("Gemini 3.5 Flash"));
    expect(screen.getByText("ON THIS COMPUTER")).toBeTruthy();
    expect(screen.queryByText("ON THIS MAC")).toBeNull();
    const panels = ["Native MLX", "Ollama", "LM Studio"].map((label) => screen.getByRole("region", { name: `${label} models` }));
    expect(panels.map((panel) => panel.querySelector("p")?.textContent)).toEqual(["No models found", "Ready", "No models found"]);
    const local = within(panels[1]).getByRole("button", { name: /gpt-oss:20b/ }) as HTMLButtonElement;
    expect(local.disabled).toBe(true);
    fireEvent.click(local);
    expect(stored().personas).toEqual([]);
  });

  it("where local chat is offered, a local model is chosen for the persona and named in its line", async () => {
    probeBody = { runtimes: { ollama: { available: true, state: "ready", detail: "Ollama is running.", models: [{ id: "gpt-oss:20b", format: "gguf" }] } } };
    localStorage.setItem(experienceStorageKey, "developer");
    mount(consumerLocalCapabilityProfile);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: /gpt-oss:20b/ }));
    await settle();
    expect(stored().personas[0].runtime).toMatchObject({ modelId: "local_chat", localModel: { connection: "ollama", model: "gpt-oss:20b" } });
    expect(screen.getByText("gpt-oss:20b · Ollama · On this computer · Balanced thinking · Supportive style")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /Gemini 3\.5 Flash/ }));
    fireEvent.click(screen.getByRole("button", { name: "Save changes" }));
    await settle();
    expect(stored().personas[0].runtime).toEqual({ kind: "chat", modelId: "gemini_eu", thinkingLevel: "balanced" });
  });
});

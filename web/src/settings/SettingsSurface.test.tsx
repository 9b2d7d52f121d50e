// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ConnectionCatalogProvider } from "../connections/connectionCatalog";
import { CapabilityProvider } from "../editions/CapabilityProvider";
import { ExperienceProvider } from "../editions/ExperienceProvider";
import { conversationViewStorageKey } from "../lib/storedKeys";
import { consumerCapabilityProfile, desktopDoctorCapabilityProfile } from "../records/capabilityProfiles";
import { DensityProvider } from "../ui/DensityProvider";
import type { Density } from "../ui/density";
import { resetConversationViewCache } from "../ui/theme/conversationView";
import { setThemePreference } from "../ui/theme/themePreference";
import { restoreBackup, restoreFailedMessage, type BackupHost } from "../workspace/backup";
import { compactRailNote } from "./appearanceOptions";
import { nothingRestoredNotice } from "./dataCards";
import { SettingsSurface, type SettingsSurfaceProps } from "./SettingsSurface";

// Each case renders the whole tab a few times over; a machine under load needs more than the default.
vi.setConfig({ testTimeout: 30_000 });

let darkComputer = false;

function stubMedia(): void {
  vi.stubGlobal("matchMedia", (query: string) => ({
    // Reduced motion keeps the frame loop still in every test.
    matches: query.includes("reduce") || (darkComputer && query.includes("dark")),
    media: query,
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
    addListener: () => undefined,
    removeListener: () => undefined,
  }));
}

function mount(props: Partial<SettingsSurfaceProps> = {}, { profile = desktopDoctorCapabilityProfile, density = "roomy" as Density } = {}) {
  const all: SettingsSurfaceProps = {
    rect: { x: 0, y: 0, width: 1000, height: 800 },
    onClose: vi.fn(),
    railMode: "dock",
    onRailModeChange: vi.fn(),
    onBackup: vi.fn(),
    onRestore: vi.fn(async () => ({ ok: true, restored: ["items"] })),
    incognitoActive: false,
    ...props,
  };
  const view = render(
    <CapabilityProvider profile={profile}>
      <ExperienceProvider edition={profile.edition}>
        <ConnectionCatalogProvider>
          <DensityProvider mode={density}>
            <SettingsSurface {...all} />
          </DensityProvider>
        </ConnectionCatalogProvider>
      </ExperienceProvider>
    </CapabilityProvider>,
  );
  return { ...view, props: all };
}

const settle = () => act(async () => void (await vi.advanceTimersByTimeAsync(0)));
const tab = (title: string) => screen.getByRole("tab", { name: title });
const openTab = async (title: string) => {
  fireEvent.click(tab(title));
  await settle();
};

beforeEach(() => {
  vi.useFakeTimers();
  darkComputer = false;
  stubMedia();
  localStorage.clear();
  resetConversationViewCache();
  vi.stubGlobal("fetch", async () => new Response("{}"));
});
afterEach(() => {
  cleanup();
  vi.runOnlyPendingTimers();
  setThemePreference("system");
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("the Settings dialog", () => {
  it("opens on connections in the doctor edition with the focus on the personas tab, and gives the focus back when it closes", async () => {
    const before = document.createElement("button");
    document.body.append(before);
    before.focus();
    const { unmount } = mount();
    await settle();
    expect(tab("connections").getAttribute("aria-selected")).toBe("true");
    expect(screen.getByRole("tabpanel").id).toBe("settings-panel-models");
    expect(document.activeElement).toBe(tab("personas"));
    expect([...screen.getAllByRole("tab")].map((element) => element.tabIndex)).toEqual([-1, 0, -1, -1]);
    unmount();
    expect(document.activeElement).toBe(before);
    before.remove();
  });

  it("opens on personas outside the doctor edition", async () => {
    mount({}, { profile: consumerCapabilityProfile });
    await settle();
    expect(tab("personas").getAttribute("aria-selected")).toBe("true");
  });

  it("moves between tabs by arrow keys from the focused tab, wrapping at the ends", async () => {
    mount();
    await settle();
    // Opened on connections with the focus on personas: the step is from personas.
    fireEvent.keyDown(document.activeElement as Element, { key: "ArrowLeft" });
    await settle();
    expect(tab("data").getAttribute("aria-selected")).toBe("true");
    fireEvent.keyDown(tab("data"), { key: "ArrowRight" });
    await settle();
    expect(tab("personas").getAttribute("aria-selected")).toBe("true");
    expect(document.activeElement).toBe(tab("personas"));
    fireEvent.keyDown(tab("personas"), { key: "ArrowLeft" });
    await settle();
    expect(tab("data").getAttribute("aria-selected")).toBe("true");
  });

  it("closes on Escape unless a field claimed the key first", async () => {
    const { props } = mount();
    await settle();
    const claimed = new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true });
    claimed.preventDefault();
    window.dispatchEvent(claimed);
    expect(props.onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(props.onClose).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    expect(props.onClose).toHaveBeenCalledTimes(2);
  });
});

describe("the appearance tab", () => {
  it.each<[string, boolean, string]>([
    ["Dark", false, "DARK UNTIL CHANGED"],
    ["Light", true, "LIGHT UNTIL CHANGED"],
    ["System", true, "SYSTEM IS DARK"],
    ["System", false, "SYSTEM IS LIGHT"],
  ])("choosing %s (dark computer: %s) reads %s", async (choice, dark, line) => {
    darkComputer = dark;
    stubMedia();
    mount();
    await openTab("appearance");
    fireEvent.click(within(screen.getByRole("radiogroup", { name: "Light or dark" })).getByRole("radio", { name: choice }));
    expect(screen.getByText(line)).toBeTruthy();
  });

  it("takes arrow keys in a radio group and saves each type change at once", async () => {
    mount();
    await openTab("appearance");
    const agentFace = screen.getByRole("radiogroup", { name: "AGENT typeface" });
    fireEvent.keyDown(within(agentFace).getByRole("radio", { name: "Inter" }), { key: "ArrowRight" });
    expect(within(agentFace).getByRole("radio", { name: "Fraunces" }).getAttribute("aria-checked")).toBe("true");
    fireEvent.change(screen.getAllByLabelText("Size · 15px")[0], { target: { value: "17" } });
    fireEvent.click(within(screen.getByRole("radiogroup", { name: "ME weight" })).getByRole("radio", { name: "Semibold" }));
    expect(JSON.parse(localStorage.getItem(conversationViewStorageKey) ?? "{}")).toMatchObject({ assistantTypeface: "editorial", assistantSize: 17, userWeight: 600 });
    expect(screen.getByText("Size · 17px")).toBeTruthy();
  });

  it.each<[Density, number]>([
    ["compact", 0],
    ["roomy", 1],
  ])("in the %s density a click on Dock asks for it %i times", async (density, calls) => {
    const { props } = mount({ railMode: "column" }, { density });
    await openTab("appearance");
    fireEvent.click(within(screen.getByRole("radiogroup", { name: "Moving between conversations" })).getByRole("radio", { name: "Dock" }));
    expect(props.onRailModeChange).toHaveBeenCalledTimes(calls);
    expect(screen.queryByText(compactRailNote) !== null).toBe(density === "compact");
  });
});

describe("the data tab", () => {
  it("reads a temporary session from a memory store, and offers no clear without a private conversation", async () => {
    mount({}, { profile: consumerCapabilityProfile });
    await openTab("data");
    const storage = screen.getByText("Temporary session").closest("article") as HTMLElement;
    expect(within(storage).getByText("EXPORT NOW")).toBeTruthy();
    const privacy = screen.getByText("Private means temporary").closest("article") as HTMLElement;
    expect(within(privacy).getByText("READY")).toBeTruthy();
    expect(within(privacy).queryByRole("button")).toBeNull();
    expect(screen.getByText("Provider keys are not saved")).toBeTruthy();
  });

  it.each<[string, boolean, boolean]>([
    ["with a private conversation and a clear", true, true],
    ["with a private conversation but nothing to clear it with", true, false],
  ])("%s", async (_case, incognitoActive, canClear) => {
    const onClearIncognito = vi.fn();
    mount({ incognitoActive, onClearIncognito: canClear ? onClearIncognito : undefined });
    await openTab("data");
    const privacy = screen.getByText("Private means temporary").closest("article") as HTMLElement;
    expect(within(privacy).getByText("IN USE")).toBeTruthy();
    expect(screen.getByText("Protected before sending")).toBeTruthy();
    const clear = within(privacy).queryByRole("button", { name: "Clear private conversation" });
    expect(clear !== null).toBe(canClear);
    if (!clear) return;
    fireEvent.click(clear);
    expect(onClearIncognito).not.toHaveBeenCalled();
    fireEvent.click(within(privacy).getByRole("button", { name: "Clear it now?" }));
    expect(onClearIncognito).toHaveBeenCalledTimes(1);
  });

  it("exports at one press and opens the file picker only at the second press of Import", async () => {
    const { props } = mount();
    await openTab("data");
    fireEvent.click(screen.getByRole("button", { name: "Export" }));
    expect(props.onBackup).toHaveBeenCalledTimes(1);
    const input = document.querySelector<HTMLInputElement>('input[type="file"]') as HTMLInputElement;
    expect(input.accept).toBe("application/json,.json");
    const picked = vi.spyOn(input, "click").mockImplementation(() => undefined);
    fireEvent.click(screen.getByRole("button", { name: "Import" }));
    expect(picked).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Replace conversations?" }));
    expect(picked).toHaveBeenCalledTimes(1);
    const file = new File(["{}"], "backup.json", { type: "application/json" });
    fireEvent.change(input, { target: { files: [file] } });
    await settle();
    expect(props.onRestore).toHaveBeenCalledWith(file);
  });

  it("shows what each restore did in the import card until the next one", async () => {
    const applied: unknown[] = [];
    const host: BackupHost = {
      state: () => ({ items: [], workspaces: [], activeWorkspaceId: "ws-prattlewick", groupingMode: "type" }),
      apply: (restore) => applied.push(restore),
      download: () => undefined,
      alert: () => undefined,
      logError: () => undefined,
      now: () => new Date(0),
    };
    mount({ onRestore: (file) => restoreBackup(file, host) });
    await openTab("data");
    const input = document.querySelector<HTMLInputElement>('input[type="file"]') as HTMLInputElement;
    const card = screen.getByText("Import conversations").closest("article") as HTMLElement;
    const restoreText = async (text: string) => {
      // jsdom's files cannot hand over their text; the picked file here can.
      const picked = Object.assign(new File([text], "backup.json", { type: "application/json" }), { text: async () => text });
      fireEvent.change(input, { target: { files: [picked] } });
      await settle();
      await settle();
      return within(card).queryByRole("alert")?.textContent ?? within(card).queryByRole("status")?.textContent ?? null;
    };
    const backup = JSON.stringify({ version: 1, items: [], workspaces: [], activeWorkspaceId: "ws-prattlewick", groupingMode: "type" });
    expect([await restoreText("{bad"), await restoreText("{}"), await restoreText("[]"), await restoreText(backup)]).toEqual([
      restoreFailedMessage,
      nothingRestoredNotice,
      nothingRestoredNotice,
      null,
    ]);
    expect(applied).toHaveLength(1);
  });
});

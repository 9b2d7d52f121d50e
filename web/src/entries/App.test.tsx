// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { CapabilityProfile, StorePolicy } from "../records/capabilityProfiles";

type Pending = { policy: StorePolicy; resolve(items: readonly unknown[]): void; reject(error: unknown): void };
const loads = vi.hoisted(() => ({ pending: [] as Pending[] }));

vi.mock("../boards/boardModel", () => ({
  loadBoardItems: (policy: StorePolicy) =>
    new Promise((resolve, reject) => loads.pending.push({ policy, resolve, reject })),
}));
vi.mock("../workspace/WorkspaceController", () => ({
  WorkspaceController: ({ initialItems }: { initialItems: readonly { id: string }[] }) => (
    <ol aria-label="workspace">
      {initialItems.map((item) => (
        <li key={item.id}>{item.id}</li>
      ))}
    </ol>
  ),
}));

import { App } from "./App";
import { CapabilityProvider } from "../editions/CapabilityProvider";
import { consumerCapabilityProfile, desktopDoctorCapabilityProfile } from "../records/capabilityProfiles";
import { CrashBoundary } from "./CrashBoundary";
import { ExperienceProvider } from "../editions/ExperienceProvider";

function mounted(profile: CapabilityProfile): ReactNode {
  return (
    <CapabilityProvider profile={profile}>
      <ExperienceProvider edition="doctor">
        <App />
      </ExperienceProvider>
    </CapabilityProvider>
  );
}

function root(): HTMLElement {
  const element = document.querySelector<HTMLElement>("[data-experience]");
  if (!element) throw new Error("App rendered no root element.");
  return element;
}

describe("App", () => {
  beforeEach(() => {
    loads.pending = [];
    localStorage.clear();
  });
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  it("shows the empty canvas as the doctor experience while the board loads, then the workspace", async () => {
    render(mounted(desktopDoctorCapabilityProfile));
    expect(root().getAttribute("data-experience")).toBe("doctor");
    expect(root().className).toContain("bg-surface-canvas");
    expect(screen.queryByLabelText("workspace")).toBeNull();
    expect(loads.pending.map((load) => load.policy)).toEqual(["indexeddb-development"]);

    await act(async () => loads.pending[0].resolve([{ id: "widget-mood" }, { id: "note-1" }]));
    expect(screen.getByLabelText("workspace").textContent).toBe("widget-moodnote-1");
  });

  it("drops the result of a load whose store policy has since changed", async () => {
    const { rerender } = render(mounted(desktopDoctorCapabilityProfile));
    rerender(mounted(consumerCapabilityProfile));
    expect(loads.pending.map((load) => load.policy)).toEqual(["indexeddb-development", "memory-incognito"]);

    await act(async () => loads.pending[0].resolve([{ id: "stale" }]));
    expect(screen.queryByLabelText("workspace")).toBeNull();

    await act(async () => loads.pending[1].resolve([{ id: "fresh" }]));
    expect(screen.getByLabelText("workspace").textContent).toBe("fresh");
  });

  it("hands a failed board load to the crash surface instead of leaving the canvas empty", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    render(<CrashBoundary>{mounted(desktopDoctorCapabilityProfile)}</CrashBoundary>);
    await act(async () => loads.pending[0].reject(new Error("The snapshot could not be read.")));
    expect(screen.getByText("The board stopped mid-thought.")).toBeTruthy();
    expect(screen.getByText("The snapshot could not be read.")).toBeTruthy();
  });
});

// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ExperienceState } from "../editions/ExperienceProvider";
import { experienceOffers, type ExperienceMode } from "../editions/experience";
import { desktopHostId } from "../editions/hostAdapter";
import { experienceStorageKey } from "../lib/storedKeys";

const fake = vi.hoisted(() => ({ state: null as ExperienceState | null }));
vi.mock("../editions/ExperienceProvider", async (importOriginal) => {
  const original = await importOriginal<typeof import("../editions/ExperienceProvider")>();
  return { ...original, useExperience: () => fake.state ?? original.useExperience() };
});

import { ExperienceProvider } from "../editions/ExperienceProvider";
import { ModeSurface } from "./ModeSurface";

function fakeState(edition: "doctor" | "consumer", overrides: Partial<ExperienceState> = {}): ExperienceState {
  const offers = experienceOffers({ edition, hostId: desktopHostId, localEngine: "absent" });
  return {
    activeMode: offers.find((offer) => offer.active)?.mode ?? null,
    offers,
    chosenMode: edition === "doctor" ? "doctor" : null,
    choose: vi.fn<(mode: ExperienceMode) => void>(),
    checking: false,
    mismatch: null,
    engineState: "absent",
    ...overrides,
  };
}

const centre = () => screen.getByRole("radio", { checked: true });
// The old panel leaves before the next one enters.
const detail = async (title: string) => (await screen.findByRole("heading", { level: 2, name: title })).closest("div.grid") as HTMLElement;
const press = (name: string) => fireEvent.click(screen.getByRole("button", { name }));

beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  fake.state = null;
});

describe("the experience chooser", () => {
  it("opens on the doctor figure as the current experience, with the engine unavailable", async () => {
    fake.state = fakeState("doctor");
    render(<ModeSurface />);
    expect(centre().getAttribute("aria-label")).toBe("Doctor: Clinical work, deliberately protected.");
    expect(centre().tabIndex).toBe(0);
    expect(document.getElementById(centre().getAttribute("aria-describedby") ?? "")?.textContent).toBe("Current experience.");
    expect(within(await detail("Doctor")).getByText("Current experience")).toBeTruthy();
    expect(screen.getByText("Unavailable")).toBeTruthy();
    expect(screen.getByText("Doctor, 3 of 3.")).toBeTruthy();
    // Five slots: only the centre is checked and in the tab order, the outer two hidden.
    const slots = document.querySelectorAll<HTMLElement>('[role="radio"]');
    expect(slots).toHaveLength(5);
    expect([...slots].map((slot) => [slot.tabIndex, slot.getAttribute("aria-hidden")])).toEqual([
      [-1, "true"],
      [-1, null],
      [0, null],
      [-1, null],
      [-1, "true"],
    ]);
  });

  it("turns to starter without choosing it or storing anything", async () => {
    fake.state = fakeState("doctor");
    render(<ModeSurface />);
    fireEvent.keyDown(centre(), { key: "ArrowRight" });
    expect(centre().getAttribute("aria-label")).toBe("Starter: Clear, calm, ready to chat.");
    const shown = await detail("Starter");
    expect(within(shown).getByText("SEPARATE APP")).toBeTruthy();
    expect(within(shown).getByText("Starter is installed as the separate general app.")).toBeTruthy();
    expect(fake.state.choose).not.toHaveBeenCalled();
    expect(localStorage.length).toBe(0);
  });

  it("comes back to doctor three positions on after Next three times, always turning forward", () => {
    fake.state = fakeState("doctor");
    render(<ModeSurface />);
    const keys = () => [...document.querySelectorAll('[role="radio"]')].map((slot) => slot.getAttribute("data-experience-slot"));
    const first = centre();
    for (let turn = 0; turn < 3; turn += 1) press("Next experience");
    expect(centre().getAttribute("aria-label")).toMatch(/^Doctor:/);
    // A new element: the old centre slot (position 2) has moved out, position 5 is at the centre.
    expect(centre()).not.toBe(first);
    expect(first.isConnected).toBe(false);
    expect(keys()).toEqual(["starter", "developer", "doctor", "starter", "developer"]);
    expect(fake.state.choose).not.toHaveBeenCalled();
  });

  it.each([
    { key: "Home", shown: "Starter" },
    { key: "End", shown: "Doctor" },
    { key: "ArrowLeft", shown: "Developer" },
  ])("$key on the focused slot shows $shown, keeping the keyboard on the centre", ({ key, shown }) => {
    fake.state = fakeState("doctor");
    render(<ModeSurface />);
    centre().focus();
    const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
    act(() => {
      centre().dispatchEvent(event);
    });
    expect(event.defaultPrevented).toBe(true);
    expect(centre().getAttribute("aria-label")).toMatch(new RegExp(`^${shown}:`));
    expect(document.activeElement).toBe(centre());
  });

  it("chooses a reachable offer it turns to, where the edition lets the user choose", () => {
    fake.state = fakeState("consumer");
    render(<ModeSurface />);
    press("Next experience");
    expect(fake.state.choose).toHaveBeenCalledWith("developer");
  });

  it("names the stored request this copy does not run", () => {
    localStorage.setItem(experienceStorageKey, "starter");
    render(
      <ExperienceProvider edition="doctor">
        <ModeSurface />
      </ExperienceProvider>,
    );
    const notice = screen.getByText("YOU CHOSE STARTER").parentElement as HTMLElement;
    expect(within(notice).getByText("This copy is not running that way yet.")).toBeTruthy();
    expect(within(notice).getByText("Starter is installed as the separate general app.")).toBeTruthy();
    press("Previous experience");
    press("Previous experience");
    expect(localStorage.getItem(experienceStorageKey)).toBe("starter");
  });

  it("says it is getting ready while the engine starts", () => {
    fake.state = fakeState("doctor", { checking: true });
    render(<ModeSurface />);
    expect(screen.getByText("Getting ready.")).toBeTruthy();
    expect(screen.getByText("Getting ready…")).toBeTruthy();
  });
});

// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { builtInPersonas } from "../personas/persona";
import { modelById } from "../records/modelCatalog";
import type { PersonaChoice } from "./personaChoices";
import { personaMenuClosingMs, personaMenuOpeningMs, useComposerMenus, type ComposerMenusPorts } from "./useComposerMenus";

const sixChoices: PersonaChoice[] = builtInPersonas.map((persona) => ({ id: persona.id, persona, model: modelById(persona.runtime.modelId) }));

function mountMenus(overrides: Partial<ComposerMenusPorts> = {}) {
  const composer = document.body.appendChild(document.createElement("div"));
  const rail = composer.appendChild(document.createElement("div"));
  const ports: ComposerMenusPorts = {
    reduced: false,
    choices: sixChoices,
    currentIndex: 1,
    commit: vi.fn(),
    returnFocusToPersona: vi.fn(),
    returnFocusToAttach: vi.fn(),
    personaButtonBox: () => ({ x: 300, y: 40, width: 48, height: 48 }),
    anchor: { current: rail },
    stage: null,
    ...overrides,
  };
  const view = renderHook(() => useComposerMenus(ports));
  const run = (step: (menus: ReturnType<typeof useComposerMenus>) => void) => act(() => step(view.result.current));
  const passes = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
  return { ports, menus: () => view.result.current, run, passes };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  document.body.replaceChildren();
});

describe("the persona carousel's phases", () => {
  it("opens on the current persona and browses once the opening has run for 620 ms", () => {
    const { menus, run, passes } = mountMenus();
    run((menus) => menus.openPersona());
    expect(menus().selector).toEqual({ phase: "opening", openingChoiceId: "finch", previewChoiceId: "finch", direction: 0 });
    expect(menus().geometry).not.toBeNull();
    passes(personaMenuOpeningMs - 1);
    expect(menus().carouselPhase).toBe("opening");
    passes(1);
    expect(menus().carouselPhase).toBe("browsing");
  });

  it("closes through closing to closed 360 ms later, then gives the focus back; a second close meanwhile does nothing", () => {
    const { ports, menus, run, passes } = mountMenus();
    run((menus) => menus.openPersona());
    passes(personaMenuOpeningMs);
    run((menus) => menus.step(1));
    run((menus) => menus.close("outside"));
    expect(menus().selector).toMatchObject({ phase: "closing", previewChoiceId: "sage" });
    run((menus) => menus.close("escape"));
    passes(personaMenuClosingMs - 1);
    expect([menus().menu, menus().carouselPhase]).toEqual(["model", "closing"]);
    passes(1);
    expect([menus().menu, menus().carouselPhase]).toEqual(["none", "closed"]);
    expect(vi.mocked(ports.commit).mock.calls.map(([choice]) => choice.id)).toEqual(["sage"]);
    passes(20);
    expect(ports.returnFocusToPersona).toHaveBeenCalledTimes(1);
  });

  it("shows and hides at once under reduced motion", () => {
    const { menus, run } = mountMenus({ reduced: true });
    run((menus) => menus.openPersona());
    expect(menus().carouselPhase).toBe("browsing");
    expect(menus().progress.get()).toBe(1);
    run((menus) => menus.close("escape"));
    expect([menus().menu, menus().carouselPhase]).toEqual(["none", "closed"]);
  });

  it("refuses steps beyond either end, and Escape reverts to the opening persona without committing", () => {
    const { ports, menus, run, passes } = mountMenus({ currentIndex: 0 });
    run((menus) => menus.openPersona());
    run((menus) => menus.step(-1));
    expect([menus().track.index, menus().carouselPhase]).toEqual([0, "opening"]);
    run((menus) => menus.jump("last"));
    run((menus) => menus.step(1));
    expect(menus().selector).toMatchObject({ phase: "browsing", previewChoiceId: "ember", direction: 1 });
    expect(menus().track.index).toBe(5);
    run((menus) => menus.close("escape"));
    expect(menus().track.index).toBe(0);
    passes(personaMenuClosingMs);
    expect(ports.commit).not.toHaveBeenCalled();
  });

  it("does nothing at all without a persona to choose", () => {
    const { ports, menus, run } = mountMenus({ choices: [], currentIndex: -1 });
    run((menus) => menus.openPersona());
    run((menus) => menus.step(1));
    run((menus) => menus.jump("last"));
    run((menus) => menus.close("commit"));
    expect([menus().menu, menus().carouselPhase, menus().track.index]).toEqual(["none", "closed", 0]);
    expect(ports.commit).not.toHaveBeenCalled();
  });
});

describe("the attach menu", () => {
  it("has its content ready 120 ms after it opens, and gives the focus back to its button only after an Escape, once it has left", () => {
    const { ports, menus, run, passes } = mountMenus();
    run((menus) => menus.openAttach());
    passes(119);
    expect(menus().attachReady).toBe(false);
    passes(1);
    expect(menus().attachReady).toBe(true);
    for (const reason of ["toggle", "escape"] as const) {
      run((menus) => menus.close(reason));
      expect(menus().geometry).not.toBeNull();
      run((menus) => menus.attachExited());
      passes(20);
      expect(menus().geometry).toBeNull();
      expect(ports.returnFocusToAttach).toHaveBeenCalledTimes(reason === "escape" ? 1 : 0);
      if (reason === "toggle") run((menus) => menus.openAttach());
    }
  });
});

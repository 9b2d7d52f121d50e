// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { preferReducedMotion } from "../ui/testSupport";

// Reduced motion is read once for the page: every menu phase then moves at once.
preferReducedMotion();

const { ConnectionCatalogContext } = await import("../connections/connectionCatalogContext");
const { modelById } = await import("../records/modelCatalog");
const { activePersona } = await import("../personas/persona");
const { getPersonaStoreState, activatePersona } = await import("../personas/personaStore");
const { builtInPersona } = await import("../personas/persona");
const { ConversationComposer } = await import("./ConversationComposer");
type Props = import("./ConversationComposer").ComposerProps;
type Catalog = import("../connections/connectionCatalogContext").ConnectionCatalog;

const catalog = {
  offeredModels: ["seek_eu_lite", "gemini_eu", "seek_eu", "claude_eu"].map((id) => modelById(id)),
  snapshot: { reachable: true, connections: {}, runtimes: {} },
} as unknown as Catalog;

function props(overrides: Partial<Props> = {}): Props {
  return {
    visible: true,
    text: "",
    modelId: "gemini_eu",
    attachments: [],
    conversationMediaCatalog: [],
    conversationMediaMenuState: { phase: "closed", selectedId: "" },
    sending: false,
    interactionScopeId: "chat-1",
    onModelChange: vi.fn(),
    onChooseLocalFiles: vi.fn(async () => ({ imported: [], failed: [] })),
    onSend: vi.fn(),
    onStop: vi.fn(),
    onHoverChange: vi.fn(),
    onSurfaceChange: vi.fn(),
    onAttachmentPendingChange: vi.fn(),
    onSearchOpen: vi.fn(),
    onSearchExit: vi.fn(),
    onSearchSubmit: vi.fn(),
    onConversationMediaMenuStateChange: vi.fn(),
    ...overrides,
  };
}

function mount(given: Props) {
  const view = render(
    <ConnectionCatalogContext.Provider value={catalog}>
      <ConversationComposer {...given} />
    </ConnectionCatalogContext.Provider>,
  );
  const rerender = (next: Props) =>
    view.rerender(
      <ConnectionCatalogContext.Provider value={catalog}>
        <ConversationComposer {...next} />
      </ConnectionCatalogContext.Provider>,
    );
  return { rerender };
}

const surfaces = (given: Props) => vi.mocked(given.onSurfaceChange).mock.calls.map(([surface]) => `${surface.kind}/${surface.phase}`);

beforeEach(() => {
  localStorage.clear();
  act(() => activatePersona(builtInPersona("finch")!));
});
afterEach(cleanup);

describe("the persona menu of the composer", () => {
  it.each<[string, (given: Props, rerender: (next: Props) => void) => void, boolean]>([
    ["a change of conversation restores the opening persona", (given, rerender) => rerender({ ...given, interactionScopeId: "chat-2" }), false],
    ["Escape restores it", () => fireEvent.keyDown(screen.getByRole("listbox", { name: "Choose persona" }), { key: "Escape" }), false],
    ["search mode restores it", (given, rerender) => rerender({ ...given, searchMode: true }), false],
    ["a pointer outside the rail commits the previewed persona", () => fireEvent.pointerDown(document.body), true],
  ])("%s", (_case, closeIt, commits) => {
    const given = props();
    const { rerender } = mount(given);
    fireEvent.click(screen.getByRole("button", { name: "Persona: Finch, using Gemini 3.5 Flash" }));
    expect(surfaces(given)).toEqual(["model-selection/engaged"]);
    // One step right of Finch stands Sage, on DeepSeek V4 Pro.
    fireEvent.keyDown(screen.getByRole("listbox", { name: "Choose persona" }), { key: "ArrowRight" });
    expect(screen.getByRole("option", { selected: true }).textContent).toContain("Sage");

    act(() => closeIt(given, rerender));
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(surfaces(given).slice(-1)).toEqual(["closed/rest"]);
    expect(vi.mocked(given.onModelChange).mock.calls).toEqual(commits ? [["seek_eu"]] : []);
    expect(activePersona(getPersonaStoreState()).id).toBe(commits ? "sage" : "finch");
  });

  it("moves a conversation on a model no persona offers to the first persona's model", () => {
    const given = props({ modelId: "openai_chat" });
    mount(given);
    expect(given.onModelChange).toHaveBeenCalledWith("seek_eu_lite");
  });
});

describe("the send button", () => {
  it.each<[string, Partial<Props>, string, boolean, "onSend" | "onStop" | null]>([
    ["an empty draft cannot be sent", {}, "Send message", false, null],
    ["one attachment alone sends", { attachments: [{ id: "a", type: "image", url: "data:,", name: "scan.png", detail: "", origin: "local", kind: "image" }] }, "Send message", true, "onSend"],
    ["a running reply turns it into Stop, even with an empty draft", { generating: true }, "Stop current send", true, "onStop"],
    ["files still being imported hold the send", { text: "hello", externalAttachmentPending: true }, "Send message", false, null],
  ])("%s", (_case, overrides, name, enabled, called) => {
    const given = props(overrides);
    mount(given);
    const button = screen.getByRole("button", { name }) as HTMLButtonElement;
    expect(button.disabled).toBe(!enabled);
    fireEvent.click(button);
    for (const callback of ["onSend", "onStop"] as const) expect(given[callback]).toHaveBeenCalledTimes(callback === called ? 1 : 0);
  });
});

describe("files picked in the attach menu", () => {
  const scan = new File([new Uint8Array([137, 80, 78, 71])], "scan.png", { type: "image/png" });
  const pick = (input: HTMLInputElement) => fireEvent.change(input, { target: { files: [scan] } });
  const photoInput = () => document.querySelector<HTMLInputElement>('input[type=file][accept="image/*"]') as HTMLInputElement;

  it("close the menu and give the focus back to the field once the import stage has them, every time", async () => {
    const onRequestComposerFocus = vi.fn();
    const given = props({ onChooseLocalFiles: vi.fn(async () => ({ imported: ["scan.png"], failed: [] })), onRequestComposerFocus });
    mount(given);
    for (const round of [1, 2]) {
      fireEvent.click(screen.getByRole("button", { name: "Attach" }));
      expect(screen.getByRole("menu", { name: "Attachment sources" })).toBeTruthy();
      await act(async () => pick(photoInput()));
      // Cleared, so that the same file chosen again fires again.
      expect(photoInput().value).toBe("");
      await vi.waitFor(() => expect(screen.queryByRole("menu", { name: "Attachment sources" })).toBeNull());
      await vi.waitFor(() => expect(onRequestComposerFocus).toHaveBeenCalledTimes(round));
    }
    expect(vi.mocked(given.onChooseLocalFiles).mock.calls).toEqual([[[scan]], [[scan]]]);
    expect(vi.mocked(given.onAttachmentPendingChange).mock.calls).toEqual([[true], [false], [true], [false]]);
  });

  it("keep the menu open with the failure and a way to choose again", async () => {
    const given = props({ onChooseLocalFiles: vi.fn(async () => ({ imported: [], failed: ["scan.png"] })) });
    mount(given);
    fireEvent.click(screen.getByRole("button", { name: "Attach" }));
    await act(async () => pick(photoInput()));
    expect(screen.getByRole("alert").textContent).toContain("One or more objects remain at the import stage. Retry or remove them there.");
    const reopened = vi.spyOn(photoInput(), "click");
    fireEvent.click(screen.getByRole("button", { name: "Choose again" }));
    expect(reopened).toHaveBeenCalledTimes(1);
    expect(surfaces(given).at(-1)).toBe("attachment-source/failed");
  });
});

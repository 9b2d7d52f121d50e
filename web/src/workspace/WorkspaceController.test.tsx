// @vitest-environment jsdom
import "fake-indexeddb/auto";
import { act, cleanup, fireEvent, render, renderHook, screen, within } from "@testing-library/react";
import fc from "fast-check";
import { Component, type ReactNode } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { markdownRendererLoaded } from "../cards/markdownRenderer";
import type { BoardItem } from "../records/boardItem";
import type { BoardSnapshot } from "../records/boardSnapshot";

const fake = vi.hoisted(() => ({
  saves: [] as BoardSnapshot[],
  listeners: new Set<(snapshot: BoardSnapshot) => void>(),
  cached: null as BoardSnapshot | null,
  /** A scripted chat client; the real one (which fails to connect here) without it. */
  chat: null as null | ((request: unknown, options: { onDelta?: (piece: string, text: string) => void; signal?: AbortSignal }) => Promise<unknown>),
  // Renders of the controller, of each lane and of each card, by id, and of the streaming text.
  renders: new Map<string, number>(),
}));

const rendered = (key: string) => fake.renders.set(key, (fake.renders.get(key) ?? 0) + 1);

vi.mock("../connections/chatClient", async (importOriginal) => {
  const actual = await importOriginal<typeof import("../connections/chatClient")>();
  return {
    ...actual,
    requestChatReply: (request: Parameters<typeof actual.requestChatReply>[0], options: Parameters<typeof actual.requestChatReply>[1]) =>
      fake.chat ? fake.chat(request, options ?? {}) : actual.requestChatReply(request, options),
  };
});

vi.mock("./useWorkspaceController", async (importOriginal) => {
  const actual = await importOriginal<typeof import("./useWorkspaceController")>();
  return {
    ...actual,
    useWorkspaceController: (...args: Parameters<typeof actual.useWorkspaceController>) => {
      rendered("controller");
      return actual.useWorkspaceController(...args);
    },
  };
});

// Counting wrappers with the memo rules of the views they wrap: they render when those would.
vi.mock("./ConversationLane", async (importOriginal) => {
  const actual = await importOriginal<typeof import("./ConversationLane")>();
  const { createElement, memo } = await import("react");
  const Counted = memo((props: Parameters<typeof actual.ConversationLane>[0]) => {
    rendered(`lane:${props.conversation.id}`);
    return createElement(actual.ConversationLane, props);
  }, actual.conversationLanePropsEqual);
  return { ...actual, ConversationLane: Counted };
});

vi.mock("../cards/ItemCard", async (importOriginal) => {
  const actual = await importOriginal<typeof import("../cards/ItemCard")>();
  const { itemCardPropsEqual } = await import("../cards/itemCardProps");
  const { createElement, memo } = await import("react");
  const Counted = memo((props: Parameters<typeof actual.ItemCard>[0]) => {
    rendered(`card:${props.item.id}`);
    return createElement(actual.ItemCard, props);
  }, itemCardPropsEqual);
  return { ...actual, ItemCard: Counted };
});

// The streaming reply's text, counted where the card's text draws it.
vi.mock("../cards/MarkdownMessage", async (importOriginal) => {
  const actual = await importOriginal<typeof import("../cards/MarkdownMessage")>();
  const { createElement } = await import("react");
  const Counted = (props: Parameters<typeof actual.MarkdownMessage>[0]) => {
    if (props.streaming) rendered("streaming text");
    return createElement(actual.MarkdownMessage, props);
  };
  return { ...actual, MarkdownMessage: Counted };
});

vi.mock("../store/storePolicy", async (importOriginal) => {
  const actual = await importOriginal<typeof import("../store/storePolicy")>();
  return {
    ...actual,
    cachedBoardSnapshot: () => fake.cached,
    saveBoardSnapshot: async (_policy: unknown, snapshot: BoardSnapshot) => {
      fake.saves.push(structuredClone(snapshot));
      return { ok: true, version: fake.saves.length };
    },
    saveBoardSnapshotOnExit: (_policy: unknown, snapshot: BoardSnapshot) => {
      fake.saves.push(structuredClone(snapshot));
    },
    subscribeBoardSnapshot: (_policy: unknown, listener: (snapshot: BoardSnapshot) => void) => {
      fake.listeners.add(listener);
      return () => fake.listeners.delete(listener);
    },
  };
});

import { coerceBoardItem } from "../records/boardItem";
import { coerceBoardSnapshot } from "../records/boardSnapshot";
import { storedSnapshot } from "../records/storedArbitraries";
import { defaultWorkspaces } from "../records/workspace";
import { sanitizeSnapshot } from "../store/storePolicy";
import { activePersona, personaActivatedEvent } from "../personas/persona";
import { getPersonaStoreState } from "../personas/personaStore";
import { CapabilityProvider } from "../editions/CapabilityProvider";
import { desktopDoctorCapabilityProfile } from "../records/capabilityProfiles";
import { ExperienceProvider } from "../editions/ExperienceProvider";
import { ConnectionCatalogProvider } from "../connections/connectionCatalog";
import { WorkspaceController } from "./WorkspaceController";
import { useWorkspaceController } from "./useWorkspaceController";
import { activeBoardIdKey, railModeKey, sidebarTuckedKey } from "../lib/storedKeys";
import { snapshotSaveDelayMs } from "./workspaceSession";

const note: BoardItem = { id: "note-1", type: "text", workspaceId: "ws-prattlewick", content: "Blood pressure 140/90" };

const renderErrors: unknown[] = [];

class RenderErrorTrap extends Component<{ children: ReactNode }, { failed: boolean }> {
  state = { failed: false };
  static getDerivedStateFromError() {
    return { failed: true };
  }
  componentDidCatch(error: unknown) {
    renderErrors.push(error);
  }
  render() {
    return this.state.failed ? null : this.props.children;
  }
}

async function mount(items: BoardItem[] = [note]) {
  const view = render(
    <RenderErrorTrap>
      <CapabilityProvider profile={desktopDoctorCapabilityProfile}>
        <ExperienceProvider edition="doctor">
          <ConnectionCatalogProvider>
            <WorkspaceController initialItems={items} />
          </ConnectionCatalogProvider>
        </ExperienceProvider>
      </CapabilityProvider>
    </RenderErrorTrap>,
  );
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
  return view;
}

function workspaceRoot(): HTMLElement {
  const element = document.querySelector<HTMLElement>("[data-workspace-controller]");
  if (!element) throw new Error("No workspace rendered.");
  return element;
}

const advance = (ms: number) =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });

const dispatch = (type: string, detail?: unknown) =>
  act(() => {
    window.dispatchEvent(new CustomEvent(type, { detail }));
  });

// jsdom lays nothing out: every box has a desktop window's size, which never changes.
class ResizeObserverOnce {
  observe() {}
  disconnect() {}
  unobserve() {}
}
const windowBox = { x: 0, y: 0, left: 0, top: 0, width: 1400, height: 900, right: 1400, bottom: 900, toJSON: () => ({}) };

// The Markdown renderer's chunk loads once, before the first test, not inside its time limit.
beforeAll(() => markdownRendererLoaded, 60_000);

beforeEach(() => {
  vi.stubGlobal("ResizeObserver", ResizeObserverOnce);
  vi.stubGlobal("CSS", { escape: (text: string) => text });
  // The connection service is not there; the catalogue probe finds it unreachable.
  vi.stubGlobal("fetch", () => Promise.reject(new TypeError("Failed to fetch")));
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue(windowBox as DOMRect);
  renderErrors.length = 0;
  vi.useFakeTimers();
  fake.saves = [];
  fake.listeners.clear();
  fake.chat = null;
  fake.renders.clear();
  fake.cached = { items: [note], workspaces: [...defaultWorkspaces], activeWorkspaceId: "ws-default", groupingMode: "status", version: 1 };
  localStorage.clear();
  window.history.replaceState(null, "", "/");
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("WorkspaceController", () => {
  it("opens on the home conversation with its messages and saves nothing until something changes", async () => {
    await mount();
    expect(workspaceRoot().dataset.activeWorkspace).toBe("ws-prattlewick");
    expect(screen.getByRole("heading").textContent).toBe("New conversation");
    expect(screen.getByText("Blood pressure 140/90")).toBeTruthy();
    await advance(10_000);
    expect(fake.saves).toEqual([]);
  });

  it.each([
    { detail: { id: "note-1", patch: { content: "Blood pressure 128/84" } }, shown: "Blood pressure 128/84", saved: 1 },
    { detail: { id: "note-1" }, shown: "Blood pressure 140/90", saved: 0 },
    { detail: undefined, shown: "Blood pressure 140/90", saved: 0 },
  ])("takes the widget update $detail and saves $saved time(s)", async ({ detail, shown, saved }) => {
    await mount();
    await dispatch("prattlewick:widget-update", detail);
    expect(screen.getByText(shown)).toBeTruthy();
    await advance(snapshotSaveDelayMs);
    expect(fake.saves).toHaveLength(saved);
    if (saved) expect(fake.saves[0].items[0].content).toBe(shown);
  });

  it("saves at once when the page is hidden within 700 ms of a change", async () => {
    await mount();
    await dispatch("prattlewick:widget-update", { id: "note-1", patch: { content: "edited" } });
    await advance(100);
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    await act(() => {
      document.dispatchEvent(new Event("visibilitychange"));
    });
    Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
    expect(fake.saves).toHaveLength(1);
    await advance(10_000);
    expect(fake.saves).toHaveLength(1);
  });

  it.each(["pagehide", "beforeunload"])("flushes a waiting save on %s, and nothing when none waits", async (type) => {
    await mount();
    await dispatch(type);
    expect(fake.saves).toHaveLength(0);
    await dispatch("prattlewick:widget-update", { id: "note-1", patch: { content: "edited" } });
    await dispatch(type);
    expect(fake.saves).toHaveLength(1);
  });

  it("shows what another window saved and keeps its own conversation", async () => {
    await mount();
    const received: BoardSnapshot = {
      items: [{ ...note, content: "From the other window" }],
      workspaces: [...defaultWorkspaces],
      activeWorkspaceId: "ws-default",
      groupingMode: "type",
      version: 5,
    };
    await act(() => {
      for (const listener of fake.listeners) listener(received);
    });
    expect(screen.getByText("From the other window")).toBeTruthy();
    expect(workspaceRoot().dataset.activeWorkspace).toBe("ws-prattlewick");
    await advance(10_000);
    expect(fake.saves).toHaveLength(0);
  });

  it.each([
    { search: "?rail=column", stored: null, mode: "column", written: "column" },
    { search: "?rail=dock", stored: "column", mode: "dock", written: "dock" },
    { search: "?rail=sideways", stored: "column", mode: "column", written: "column" },
    { search: "", stored: "column", mode: "column", written: "column" },
    { search: "", stored: "grid", mode: "dock", written: "grid" },
  ])("opens with rail $mode for $search and stored $stored", async ({ search, stored, mode, written }) => {
    if (stored !== null) localStorage.setItem(railModeKey, stored);
    window.history.replaceState(null, "", `/${search}`);
    await mount();
    expect(workspaceRoot().dataset.railMode).toBe(mode);
    expect(localStorage.getItem(railModeKey)).toBe(written);
  });

  it("keeps a column rail asked for in the address across a load without it", async () => {
    window.history.replaceState(null, "", "/?rail=column");
    const first = await mount();
    first.unmount();
    window.history.replaceState(null, "", "/");
    await mount();
    expect(workspaceRoot().dataset.railMode).toBe("column");
  });

  it("reads the tucked list and the open board once, and writes the open board at mount", async () => {
    localStorage.setItem(sidebarTuckedKey, "1");
    await mount();
    expect(screen.queryByRole("navigation")).toBeNull();
    expect(localStorage.getItem(activeBoardIdKey)).toBe("ws-default");
  });

  it("makes an activated persona's model the model of the conversation in view", async () => {
    await mount();
    await dispatch(personaActivatedEvent, { personaId: "p", modelId: "claude_eu" });
    await dispatch(personaActivatedEvent, { personaId: "p", modelId: "" });
    expect(document.querySelector<HTMLElement>("[data-composer-group][data-model]")?.dataset.model).toBe("claude_eu");
  });

  it("keeps each conversation's unsent text when switching between conversations", async () => {
    await mount();
    const composer = () => screen.getByLabelText<HTMLTextAreaElement>("Message");
    fireEvent.change(composer(), { target: { value: "Draft for the home conversation" } });
    const list = within(screen.getByRole("complementary", { name: "Conversations" }));
    fireEvent.click(list.getByRole("button", { name: "Incognito" }));
    expect(workspaceRoot().dataset.activeWorkspace).toBe("chat-incognito");
    expect(composer().value).toBe("");
    // The toolbar's create tile comes before the home conversation's row of the same name.
    fireEvent.click(list.getAllByRole("button", { name: "New conversation" }).at(-1)!);
    expect(composer().value).toBe("Draft for the home conversation");
  });

  it("searches the chat from the composer: steps round the marked matches, goes to a clicked one and gives the composer its text back 340 ms after Escape", async () => {
    const said = (id: string, sequence: number, text: string): BoardItem => ({
      id, turnId: id, type: "text", workspaceId: "ws-prattlewick", name: "You", title: "You", sequence, blocks: [{ id: `${id}-t`, type: "text", text }],
    });
    // jsdom scrolls nothing into view.
    Element.prototype.scrollIntoView = vi.fn();
    await mount([said("bp-1", 1, "Blood pressure 140/90"), said("hr-1", 2, "Pulse 88"), said("bp-2", 3, "Pressure down to 128/84")]);
    fireEvent.change(screen.getByLabelText<HTMLTextAreaElement>("Message"), { target: { value: "Draft to keep" } });
    fireEvent.click(screen.getByRole("button", { name: "Search this chat" }));
    await advance(16);
    const field = () => screen.getByLabelText<HTMLTextAreaElement>("Search this chat");
    expect([field().value, document.activeElement]).toEqual(["", field()]);
    fireEvent.change(field(), { target: { value: "pressure" } });
    await advance(0);
    const marks = () =>
      Object.fromEntries([...document.querySelectorAll<HTMLElement>("[data-conversation-search-match]")].map((card) => [card.id, card.dataset.conversationSearchMatch]));
    expect(marks()).toEqual({ "didodaded-item-bp-1": "current", "didodaded-item-bp-2": "match" });
    expect(screen.getByRole("search", { name: "Find in this chat" }).textContent).toContain("1 of 2");
    for (const current of ["bp-2", "bp-1"]) {
      fireEvent.keyDown(field(), { key: "Enter" });
      await advance(16);
      expect(marks()[`didodaded-item-${current}`]).toBe("current");
    }
    fireEvent.keyDown(field(), { key: "Enter", shiftKey: true });
    fireEvent.keyDown(field(), { key: "Enter", shiftKey: true });
    await advance(16);
    expect(marks()["didodaded-item-bp-1"]).toBe("current");
    fireEvent.click(document.getElementById("didodaded-item-bp-2")!);
    await advance(16);
    expect(marks()["didodaded-item-bp-2"]).toBe("current");

    fireEvent.keyDown(window, { key: "Escape" });
    await advance(0);
    const scene = () => document.querySelector<HTMLElement>("[data-conversation-scene-owner]")?.dataset.conversationSceneOwner;
    expect([screen.getByLabelText<HTMLTextAreaElement>("Message").value, scene()]).toEqual(["Draft to keep", "search"]);
    await advance(339);
    expect(scene()).toBe("search");
    await advance(1);
    expect([scene(), marks()]).toEqual(["rest", {}]);
    expect(document.activeElement).toBe(screen.getByLabelText("Message"));
  });

  it("opens the search at the first press of its key while the attach menu is open, closing the menu", async () => {
    await mount([]);
    fireEvent.click(screen.getByRole("button", { name: "Attach" }));
    await advance(700);
    fireEvent.click(screen.getByRole("button", { name: "Search this chat" }));
    await advance(16);
    expect(document.activeElement).toBe(screen.getByLabelText<HTMLTextAreaElement>("Search this chat"));
  });

  it("sends from the composer into the active conversation and sweeps the turn to stored with the next save", async () => {
    const fetchMock = vi.spyOn(globalThis, "fetch").mockRejectedValue(new TypeError("Failed to fetch"));
    await mount();
    const composer = screen.getByLabelText<HTMLTextAreaElement>("Message");
    fireEvent.change(composer, { target: { value: "Any red flags in this headache?" } });
    fireEvent.keyDown(composer, { key: "Enter" });
    expect(composer.value).toBe("");
    const sent = () => document.querySelector<HTMLElement>('[data-item-id^="turn-local-"]');
    expect(sent()?.textContent).toContain("Any red flags in this headache?");
    expect(sent()?.dataset.lifecycle).toBe("queued");
    // The reply's own changes restart the debounce; the save follows 700 ms after the last one.
    await advance(5_000);
    expect(fake.saves[0].items.some((item) => item.content === "Any red flags in this headache?")).toBe(true);
    expect(sent()?.dataset.lifecycle).toBe("stored");
    expect(fetchMock).toHaveBeenCalled();
    fetchMock.mockRestore();
  });

  it("jumps to the start from a header module the scroll value woke, though the scroller moved on before its scroll event", async () => {
    await mount();
    const scroller = document.querySelector<HTMLElement>("[data-didodaded-root]");
    if (!scroller) throw new Error("No scroller rendered.");
    let offset = 0;
    Object.defineProperty(scroller, "scrollTop", { configurable: true, get: () => offset, set: (next: number) => (offset = next) });
    const scrollTo = vi.fn();
    scroller.scrollTo = scrollTo;
    offset = 12;
    act(() => {
      fireEvent.scroll(scroller);
    });
    offset = 3;
    const tools = document.querySelector<HTMLElement>('[data-header-module="toolbox"]');
    if (!tools) throw new Error("No Tools module rendered.");
    act(() => {
      fireEvent.click(tools);
    });
    expect(scrollTo).toHaveBeenCalledTimes(1);
    expect(scrollTo).toHaveBeenCalledWith(expect.objectContaining({ top: 0 }));
  });

  it("streams a reply into its text alone: the controller, the lanes and the card do not render, the text once a frame", async () => {
    const stream: { delta?: (piece: string) => void; end?: () => void } = {};
    fake.chat = (_request, options) =>
      new Promise((resolve) => {
        let text = "";
        stream.delta = (piece) => {
          text += piece;
          options.onDelta?.(piece, text);
        };
        stream.end = () => resolve({ status: "complete", text, done: { type: "done", servedModel: "", provider: "" } });
      });
    await mount();
    const composer = screen.getByLabelText<HTMLTextAreaElement>("Message");
    fireEvent.change(composer, { target: { value: "Summarise the week" } });
    fireEvent.keyDown(composer, { key: "Enter" });
    await advance(100);
    stream.delta?.("Slept ");
    // The flight, the reply's start and the snapshot save settle first.
    await advance(5_000);
    const reply = document.querySelector<HTMLElement>('[data-item-id^="turn-assistant-"]');
    const replyId = reply?.dataset.itemId ?? "";
    expect(reply?.textContent).toContain("Slept");

    fake.renders.clear();
    const frames = 12;
    for (let index = 0; index < frames; index += 1) {
      stream.delta?.(`well ${index} `);
      stream.delta?.("and ");
      await advance(16);
    }
    const counted = Object.fromEntries(fake.renders);
    const textRenders = counted["streaming text"] ?? 0;
    expect(textRenders).toBeGreaterThan(0);
    expect(textRenders).toBeLessThanOrEqual(frames);
    expect(counted).toEqual({ "streaming text": textRenders });
    expect(reply?.textContent).toContain(`well ${frames - 1} and`);

    stream.end?.();
    await advance(100);
    expect(fake.renders.get("controller")).toBeGreaterThan(0);
    const ended = document.querySelector<HTMLElement>(`[data-item-id="${replyId}"]`);
    expect(ended?.textContent).toContain(`Slept well 0 and`);
    expect(ended?.textContent).toContain(`well ${frames - 1} and`);
    expect(ended?.querySelector(".pw-md--streaming")).toBeNull();
  });

  // The notice says the message failed; the stored reason is never drawn, whatever it holds.
  it.each([
    { case: "a text", reason: "The service refused the request." },
    { case: "an object", reason: { message: "boom" } },
    { case: "a list", reason: ["boom"] },
  ])("renders a stored failed reply whose reason is $case", async ({ reason }) => {
    const stored = { ...note, id: "reply-1", authorRole: "assistant", generation: { status: "failed", startedAt: "t0", reason } };
    const reply = coerceBoardItem(stored);
    if (!reply) throw new Error("The stored reply did not read.");
    await mount([reply]);
    expect(renderErrors).toEqual([]);
    const line = document.querySelector('[data-item-id="reply-1"]');
    expect(line?.textContent).toContain("Blood pressure 140/90");
    expect(line?.textContent).toContain("Failed to send");
    expect(line?.textContent).not.toMatch(/boom|object|refused/);
  });

  // Each run mounts the whole workspace view, which a full parallel suite slows several fold.
  it("renders any stored board without a render error", async () => {
    await fc.assert(
      fc.asyncProperty(storedSnapshot, async (stored) => {
        renderErrors.length = 0;
        const read = coerceBoardSnapshot(stored);
        const snapshot = read ? sanitizeSnapshot(read) : null;
        fake.cached = snapshot;
        await mount(snapshot?.items ?? []);
        expect(renderErrors).toEqual([]);
        expect(document.querySelector("[data-workspace-controller]")).not.toBeNull();
        cleanup();
      }),
      { numRuns: 100 },
    );
  }, 120_000);

  it("keeps the composer rail's state: the model change brings a persona of that model, and the media browser stays with its conversation", async () => {
    const second = { id: "chat-2", name: "Second", kind: "conversation" as const, participants: [] };
    fake.cached = { ...(fake.cached as BoardSnapshot), workspaces: [...defaultWorkspaces, second], activeWorkspaceId: "ws-prattlewick" };
    const { result } = renderHook(() => useWorkspaceController([note]), {
      wrapper: ({ children }: { children: ReactNode }) => (
        <CapabilityProvider profile={desktopDoctorCapabilityProfile}>
          <ExperienceProvider edition="doctor">{children}</ExperienceProvider>
        </CapabilityProvider>
      ),
    });
    await advance(0);
    act(() => result.current.setConversationModel("claude_eu"));
    expect(result.current.modelFor("ws-prattlewick")).toBe("claude_eu");
    expect(activePersona(getPersonaStoreState()).runtime.modelId).toBe("claude_eu");

    act(() => result.current.setMediaMenuState("ws-prattlewick", { phase: "opening", selectedId: "m-1" }));
    act(() => result.current.switchQuietly("chat-2"));
    expect(result.current.mediaMenuStateFor("ws-prattlewick")).toEqual({ phase: "opening", selectedId: "m-1" });
    expect(result.current.mediaMenuStateFor("chat-2")).toEqual({ phase: "closed", selectedId: "" });
  });
});

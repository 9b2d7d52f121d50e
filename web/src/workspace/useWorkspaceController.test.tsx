// @vitest-environment jsdom
// The per-conversation view state as the controller keeps it, over the real on-device store.
import "fake-indexeddb/auto";
import { act, cleanup, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CapabilityProvider } from "../editions/CapabilityProvider";
import { ExperienceProvider } from "../editions/ExperienceProvider";
import { activePersona, personaActivatedEvent } from "../personas/persona";
import { getPersonaStoreState } from "../personas/personaStore";
import { desktopDoctorCapabilityProfile } from "../records/capabilityProfiles";
import type { MediaReference } from "../records/mediaReference";
import { homeConversationId, incognitoWorkspaceId } from "../records/workspace";
import { indexedDbStore } from "../store/indexedDbStore";
import { saveToLibrary } from "../store/libraryEntries";
import { storeForWorkspace } from "../store/storePolicy";
import { composerBlockHeight, composerReserve } from "./composerReserve";
import { restoreReadingPosition } from "./conversationViewState";
import { useWorkspaceController } from "./useWorkspaceController";

const scan: MediaReference = {
  id: "scan",
  url: "blob:page/scan",
  type: "image",
  name: "scan.png",
  detail: "Local image · not uploaded",
  origin: "local",
  kind: "image",
  intrinsicWidth: 1200,
  intrinsicHeight: 800,
};

function wrapper({ children }: { children?: ReactNode }) {
  return (
    <CapabilityProvider profile={desktopDoctorCapabilityProfile}>
      <ExperienceProvider edition="doctor">{children}</ExperienceProvider>
    </CapabilityProvider>
  );
}

async function mount() {
  const hook = renderHook(() => useWorkspaceController([]), { wrapper });
  await settle(0);
  return hook;
}

const settle = (ms: number) =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });

const revoked: string[] = [];

beforeEach(() => {
  // The database keeps its own real tasks, so a test's end cannot strand one of its requests.
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date"] });
  revoked.length = 0;
  URL.revokeObjectURL = (url: string) => void revoked.push(url);
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("per-conversation view state", () => {
  it("gives a conversation coming into view the active persona's model", async () => {
    const personaModel = activePersona(getPersonaStoreState()).runtime.modelId;
    const chosen = personaModel === "claude_eu" ? "seek_eu" : "claude_eu";
    const { result } = await mount();
    act(() => {
      window.dispatchEvent(new CustomEvent(personaActivatedEvent, { detail: { modelId: chosen } }));
    });
    expect(result.current.modelFor(homeConversationId)).toBe(chosen);
    act(() => result.current.switchQuietly(incognitoWorkspaceId));
    expect(result.current.modelFor(incognitoWorkspaceId)).toBe(personaModel);
    act(() => result.current.switchQuietly(homeConversationId));
    expect(result.current.modelFor(homeConversationId)).toBe(personaModel);
  });

  it("saves a draft with its attachments and reads them back on the next page", async () => {
    const first = await mount();
    act(() => {
      first.result.current.setComposerText("See the scan");
      first.result.current.setDraftAttachments([scan]);
    });
    await act(() =>
      vi.waitFor(async () => expect(await indexedDbStore.loadComposerDraft(homeConversationId)).toMatchObject({ attachments: [scan] })),
    );
    first.unmount();

    const second = await mount();
    await act(() => vi.waitFor(() => expect(second.result.current.draftAttachments).toEqual([scan])));
    expect(second.result.current.composerText).toBe("See the scan");
  });

  it("keeps the place a held conversation was left at", async () => {
    const { result } = await mount();
    const element = document.createElement("div");
    Object.defineProperty(element, "scrollHeight", { value: 3000 });
    Object.defineProperty(element, "clientHeight", { value: 800 });
    act(() => {
      result.current.laneScroll.attach(element);
      result.current.laneScroll.setLaneMaxScroll(2200);
      element.scrollTop = 900;
      element.dispatchEvent(new Event("scroll"));
    });
    expect(result.current.readingMode).toBe("held");
    act(() => result.current.switchQuietly(incognitoWorkspaceId));
    expect(result.current.readingMode).toBe("following");
    expect(restoreReadingPosition(result.current.conversationView, homeConversationId, 2200, [])).toBe(900);
  });

  it("offers a snippet saved from the conversation in its media catalogue", async () => {
    const { result } = await mount();
    const store = storeForWorkspace(desktopDoctorCapabilityProfile.store, homeConversationId);
    let savedId = "";
    act(() => {
      savedId = saveToLibrary(store, { name: "Plan", text: "Review in two weeks", sourceWorkspaceId: homeConversationId }).media.id;
    });
    expect(result.current.conversationMediaCatalog.map((media) => media.id)).toEqual([savedId]);
    act(() => result.current.switchQuietly(incognitoWorkspaceId));
    expect(result.current.conversationMediaCatalog).toEqual([]);
  });

  it("holds the lane's reserve through a send's flight and keeps the sent picture's URL", async () => {
    vi.spyOn(globalThis, "fetch").mockRejectedValue(new TypeError("Failed to fetch"));
    const { result } = await mount();
    act(() => {
      result.current.setViewport({ width: 1200, height: 800 });
      result.current.setComposerText("hello");
      result.current.setDraftAttachments([scan]);
    });
    act(() => result.current.turns.sendMessage("hello", false, { attachments: [scan] }));
    expect(result.current.composerText).toBe("");
    expect(result.current.draftAttachments).toEqual([]);
    expect(result.current.readingMode).toBe("following");
    expect(result.current.composerReserves[homeConversationId]).toBe(composerBlockHeight("hello", 1200, [scan]));

    await settle(2_000);
    expect(result.current.turns.conversationSending()).toBe(false);
    const last = result.current.activeItems.find((item) => item.authorRole === "assistant");
    expect(result.current.composerReserves[homeConversationId]).toBe(composerReserve("", 1200, [], false, last));
    await settle(10_000);
    expect(revoked).toEqual([]);
    // The failed reply finishes its store writes before the page goes.
    await act(() => vi.waitFor(() => expect(result.current.turns.state.runningReplies.size).toBe(0)));
  });

  it("makes the composer's model the conversation's and activates the persona that uses it", async () => {
    const { result } = await mount();
    act(() => result.current.setConversationModel("claude_eu"));
    expect(result.current.modelFor(homeConversationId)).toBe("claude_eu");
    expect(activePersona(getPersonaStoreState()).runtime.modelId).toBe("claude_eu");
    act(() => result.current.switchQuietly(incognitoWorkspaceId));
    expect(result.current.modelFor(incognitoWorkspaceId)).toBe("claude_eu");
  });
});

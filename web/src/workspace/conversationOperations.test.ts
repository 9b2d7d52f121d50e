import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { boardSnapshot } from "../records/testSupport";
import type { BoardItem } from "../records/boardItem";
import { homeConversationWorkspace, incognitoWorkspaceId, type Workspace } from "../records/workspace";
import { MemoryStore } from "../store/memoryStore";
import type { WorkingFolderWriteResult } from "../store/workingFolder";
import { createComposerDraftKeeper } from "../turns/composerDrafts";
import { systemClock, systemTimers } from "../turns/ports";
import { doctorConversation, incognitoConversation, scriptedChat, settle, testTurnEnvironment } from "../turns/testSupport";
import { createTurnOperations } from "../turns/turnOperations";
import { createConversationOperations, markdownMediaType, type ConversationListHooks } from "./conversationOperations";
import { createConversationViewState } from "./conversationViewState";
import { sessionWith } from "./testSupport";
import type { RecoveryAnnouncement } from "../turns/turnEnvironment";

const conversation = (id: string, name: string): Workspace => ({ id, name, kind: "conversation" });
const message = (id: string, workspaceId: string, text: string): BoardItem => ({ id, type: "text", workspaceId, turnId: id, sequence: 1, authorRole: "patient", content: text, blocks: [{ id: `${id}-t`, type: "text", text }] });

function operations(options: { workspaces?: Workspace[]; items?: BoardItem[]; reducedMotion?: boolean; folder?: () => Promise<WorkingFolderWriteResult> } = {}) {
  const workspaces = options.workspaces ?? [homeConversationWorkspace, conversation("chat-a", "Ward A"), conversation("chat-b", "Ward B")];
  const { session } = sessionWith(options.items ?? [], { cached: boardSnapshot({ workspaces }) });
  const incognito = new MemoryStore();
  const db = new MemoryStore();
  const chat = scriptedChat();
  const turns = createTurnOperations(
    testTurnEnvironment({
      items: { get: () => session.getState().items, set: (items) => session.setItems(items) },
      storeFor: (workspaceId) => (workspaceId === incognitoWorkspaceId ? incognito : db),
      incognitoStore: incognito,
      chat: { transport: () => ({ endpoint: "https://127.0.0.1:8443/api/chat" }), requestChatReply: chat.requestChatReply },
      conversation: {
        ...doctorConversation(),
        currentWorkspaceId: () => session.getState().activeWorkspaceId,
        workspace: (id) => [session.getState().incognito, ...session.getState().workspaces].find((entry) => entry.id === id) ?? null,
      },
    }),
  );
  const viewState = createConversationViewState({ timers: systemTimers, revokeObjectUrl: () => undefined });
  const drafts = createComposerDraftKeeper({
    storeFor: () => db,
    timers: systemTimers,
    port: { applyLoadedDraft: () => undefined, composerText: () => "", setComposerText: () => undefined, currentWorkspaceId: () => session.getState().activeWorkspaceId },
  });
  const announced: RecoveryAnnouncement[] = [];
  const downloads: [string, string, string][] = [];
  const clipboard: string[] = [];
  const revoked: string[] = [];
  const showDeckStart = vi.fn();
  const listHooks: ConversationListHooks = { createTileRect: () => ({ x: 20, y: 30, width: 200, height: 60, radius: 30 }) };
  const ops = createConversationOperations({
    session,
    turns,
    viewState,
    drafts,
    incognitoStore: incognito,
    timers: systemTimers,
    clock: systemClock,
    reducedMotion: () => options.reducedMotion === true,
    showDeckStart,
    openConversation: (id) => session.update({ activeWorkspaceId: id }),
    clearComposerText: () => undefined,
    announceRecovery: (recovery) => announced.push(recovery),
    listHooks,
    writeClipboard: (text) => void clipboard.push(text),
    writeToWorkingFolder: options.folder ?? (async () => ({ ok: false, reason: "unsupported" })),
    download: (...args) => void downloads.push(args),
    revokeObjectUrl: (url) => void revoked.push(url),
  });
  const names = () => session.getState().workspaces.filter((workspace) => workspace.kind === "conversation").map((workspace) => workspace.name);
  return { ops, session, turns, chat, drafts, viewState, incognito, announced, downloads, clipboard, revoked, names, showDeckStart };
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  vi.setSystemTime(new Date("2026-03-02T09:00:00.000Z"));
});
afterEach(() => vi.useRealTimers());

describe("a new conversation", () => {
  it("is made once for two quick presses, grows out of the create tile and opens at its settle time", async () => {
    const h = operations();
    h.ops.newConversation();
    h.ops.newConversation();
    const [created] = h.session.getState().workspaces;
    expect(created).toMatchObject({ id: `chat-${Date.now().toString(36)}`, name: "Conversation 4", description: "Local conversation", kind: "conversation" });
    expect(created.participants?.map((participant) => [participant.role, participant.canonicalName, participant.safeIdentifier])).toEqual([
      ["patient", "New synthetic patient", "SYNTHETIC"],
      ["clinician", "Dr. Vasko", "CARE TEAM"],
    ]);
    expect(h.drafts.loadedDrafts.has(created.id)).toBe(true);
    expect(h.ops.listMotion()).toMatchObject({ birth: { id: created.id, from: { radius: 30 } }, vacated: "create", passing: true });
    expect(h.showDeckStart).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(380);
    expect(h.ops.listMotion()).toMatchObject({ vacated: null, passing: false });
    expect(h.session.getState().activeWorkspaceId).toBe(homeConversationWorkspace.id);
    await vi.advanceTimersByTimeAsync(140);
    expect(h.session.getState().activeWorkspaceId).toBe(created.id);
    h.ops.newConversation();
    expect(h.names()).toHaveLength(5);
    await vi.advanceTimersByTimeAsync(800);
    expect(h.ops.listMotion().birth).toBeNull();
  });

  it("opens at once under reduced motion, with no birth", () => {
    const h = operations({ reducedMotion: true });
    h.ops.newConversation();
    expect(h.session.getState().activeWorkspaceId).toBe(h.session.getState().workspaces[0].id);
    expect(h.ops.listMotion()).toMatchObject({ birth: null, vacated: null, passing: false });
  });
});

describe("deleting a conversation", () => {
  it("moves to the next one, trashes its messages, and undo brings it back at its place with them", async () => {
    const items = [message("m-a", "chat-a", "Ward A's patient"), message("m-b", "chat-b", "Ward B's patient")];
    const h = operations({ items });
    h.session.update({ activeWorkspaceId: "chat-a" });
    h.ops.deleteConversation("chat-a");
    expect(h.session.getState().activeWorkspaceId).toBe("chat-b");
    expect(h.ops.listMotion().changeOrigin).toBe(1);
    await vi.advanceTimersByTimeAsync(559);
    expect(h.names()).toContain("Ward A");
    await vi.advanceTimersByTimeAsync(1);
    expect(h.names()).toEqual([homeConversationWorkspace.name, "Ward B"]);
    expect(h.session.getState().items.find((item) => item.id === "m-a")).toMatchObject({ workspaceId: "ws-deleted", previousWorkspaceId: "chat-a", deletedAt: expect.any(String) });
    expect(h.announced).toEqual([{ objectId: "conversation-chat-a", label: "Ward A", onUndo: expect.any(Function) }]);

    h.announced[0].onUndo();
    expect(h.names()).toEqual([homeConversationWorkspace.name, "Ward A", "Ward B"]);
    expect(h.session.getState().items).toEqual(items);
  });

  it.each([
    ["the home conversation", [homeConversationWorkspace, conversation("chat-a", "Ward A")], homeConversationWorkspace.id],
    ["the last one", [homeConversationWorkspace], homeConversationWorkspace.id],
    ["one not listed", [homeConversationWorkspace, conversation("chat-a", "Ward A")], "chat-gone"],
  ])("refuses %s", async (_label, workspaces, target) => {
    const h = operations({ workspaces });
    const before = h.names();
    h.ops.deleteConversation(target);
    await vi.advanceTimersByTimeAsync(1000);
    expect(h.names()).toEqual(before);
    expect(h.announced).toEqual([]);
  });
});

describe("copying and exporting", () => {
  const withMessage = { items: [message("m-a", "chat-a", "Slept well")] };

  it("copies and downloads the Markdown when no working folder takes it, once per burst", async () => {
    const h = operations(withMessage);
    h.ops.copyConversationMarkdown("chat-a");
    expect(h.clipboard[0]).toContain("# Ward A");
    await Promise.all([h.ops.exportConversationFile("chat-a"), h.ops.exportConversationFile("chat-a")]);
    expect(h.downloads).toEqual([["ward-a-2026-03-02.md", h.clipboard[0], markdownMediaType]]);
    await h.ops.exportConversationFile("chat-a");
    expect(h.downloads).toHaveLength(2);
  });

  it("writes into the working folder and downloads nothing when it answers ok", async () => {
    const h = operations({ ...withMessage, folder: async () => ({ ok: true, name: "ward-a-2026-03-02.md" }) });
    await h.ops.exportConversationFile("chat-a");
    expect(h.downloads).toEqual([]);
  });

  it("does nothing for the private conversation", async () => {
    const h = operations();
    h.ops.copyConversationMarkdown(incognitoWorkspaceId);
    await h.ops.exportConversationFile(incognitoWorkspaceId);
    expect([h.clipboard, h.downloads]).toEqual([[], []]);
  });
});

describe("clearing the private conversation", () => {
  it("ends its running reply silently and leaves it empty with a fresh record", async () => {
    const h = operations();
    h.session.update({ activeWorkspaceId: incognitoWorkspaceId, incognito: { ...incognitoConversation, name: "Renamed" } });
    h.viewState.setDraftAttachments(incognitoWorkspaceId, [{ id: "a", type: "image", url: "blob:draft", name: "scan.png" } as never]);
    h.turns.sendMessage("Private question");
    await settle();
    h.chat.replies[0].delta("Private ans");
    expect(h.turns.state.incognitoReplies.size).toBe(1);

    h.ops.clearIncognito();
    await settle();
    expect(h.session.getState().items.filter((item) => item.workspaceId === incognitoWorkspaceId)).toEqual([]);
    expect(h.session.getState().incognito.name).toBe("Incognito");
    expect(h.turns.state.runningReplies.size).toBe(0);
    expect(h.revoked).toEqual(["blob:draft"]);
    expect(h.viewState.getState().draftAttachments.get(incognitoWorkspaceId)).toEqual([]);
    expect((await h.incognito.loadWorkspace(incognitoWorkspaceId)).turns).toEqual([]);
    expect(h.turns.state.threadTips.has(incognitoWorkspaceId)).toBe(false);
  });
});

import { describe, expect, it, vi } from "vitest";
import { defaultBoardChrome, defaultBoardId, homeConversationId, incognitoWorkspaceId, type Workspace } from "../records/workspace";
import { MemoryStore } from "../store/memoryStore";
import { boardDetailsProps, conversationDetailsProps } from "./detailsSheets";

const chat = (id: string): Workspace => ({ id, name: id, kind: "conversation" });
const records = (workspace: Workspace) => ({ rect: { x: 0, y: 0, width: 800, height: 600 }, workspace, items: [], store: new MemoryStore(), storageStatus: "development" as const, onClose: vi.fn() });
const conversationPorts = (workspaces: Workspace[]) => ({
  workspaces,
  draftModelId: "gemini_eu",
  rename: vi.fn(),
  remove: vi.fn(),
  exportFile: vi.fn(),
  proposeTemplate: vi.fn(),
  openModelSettings: vi.fn(),
});
const offered = (actions: object) => Object.keys(actions).sort();

describe("details sheet actions", () => {
  it.each([
    ["a conversation among others", "chat-a", [chat(homeConversationId), chat("chat-a")], ["onDelete", "onExport", "onMakeTemplate", "onOpenModelSettings", "onRename"]],
    // Deleting the last conversation is refused, so the sheet offers no DELETE to confirm.
    ["the last remaining conversation", "chat-a", [chat("chat-a")], ["onExport", "onMakeTemplate", "onOpenModelSettings", "onRename"]],
    ["the home conversation", homeConversationId, [chat(homeConversationId), chat("chat-a")], ["onExport", "onMakeTemplate", "onOpenModelSettings", "onRename"]],
    ["the private conversation", incognitoWorkspaceId, [chat(homeConversationId), chat("chat-a")], ["onOpenModelSettings"]],
  ])("offers %s only what the controller can do", (_, id, workspaces, actions) => {
    const props = conversationDetailsProps(records({ ...chat(id), ephemeral: id === incognitoWorkspaceId }), conversationPorts(workspaces));
    expect(offered(props.actions)).toEqual(actions);
    expect(props.draftModelId).toBe("gemini_eu");
  });

  it("reads the private conversation's store as memory", () => {
    const workspace = { ...chat(incognitoWorkspaceId), ephemeral: true };
    const store = Object.assign(new MemoryStore(), { adapter: "memory-incognito" as const });
    expect(conversationDetailsProps({ ...records(workspace), store }, conversationPorts([])).storageState).toBe("memory");
  });

  it("keeps the default board and sets only known groupings and viewers", () => {
    const setChrome = vi.fn();
    const ports = { chrome: defaultBoardChrome, rename: vi.fn(), remove: vi.fn(), setChrome };
    expect(offered(boardDetailsProps(records({ id: defaultBoardId, kind: "board" }), ports).actions)).toEqual(["onGroupingChange", "onRename", "onViewerChange"]);
    const { actions } = boardDetailsProps(records({ id: "board-1", kind: "board" }), ports);
    expect(actions.onDelete).toBe(ports.remove);
    actions.onGroupingChange?.("feeling");
    actions.onGroupingChange?.("colour");
    actions.onViewerChange?.("dr");
    expect(setChrome.mock.calls).toEqual([[{ ...defaultBoardChrome, groupingMode: "feeling" }], [{ ...defaultBoardChrome, viewerMode: "dr" }]]);
  });
});

// What the details sheet is given for a conversation or a library board: where it lies, the
// records it reads and the actions the controller offers there. An action the controller cannot
// carry out for that workspace is not offered, so no control confirms and then does nothing.
import type { ConversationChartActions, ConversationChartSurfaceProps } from "../details/ConversationChartSurface";
import type { BoardItem } from "../records/boardItem";
import { coerceOneOf } from "../records/coercion";
import { defaultBoardId, groupingModes, viewerModes, type BoardChrome, type Workspace } from "../records/workspace";
import type { LocalStore, StorageStatus } from "../store/localStore";
import type { Rect } from "../ui/geometry";
import { deletable, listedConversations } from "./conversationRecords";

interface SheetRecords {
  rect: Rect;
  workspace: Workspace;
  items: readonly BoardItem[];
  store: LocalStore;
  storageStatus: StorageStatus;
  onClose: () => void;
}

function sheetProps({ rect, workspace, items, store, storageStatus, onClose }: SheetRecords, draftModelId: string | null, actions: ConversationChartActions): ConversationChartSurfaceProps {
  return {
    rect,
    workspace,
    items,
    draftModelId,
    readUsageTurns: (id) => store.readConversationUsage(id),
    listAuditEvents: (id) => store.listAuditEvents({ workspaceId: id }),
    mediaStore: store,
    storageState: store.adapter === "memory-incognito" ? "memory" : storageStatus,
    onClose,
    actions,
  };
}

export interface ConversationDetailPorts {
  workspaces: readonly Workspace[];
  draftModelId: string;
  rename(name: string): void;
  remove(): void;
  exportFile(): void;
  proposeTemplate(): void;
  openModelSettings(): void;
}

/** The private conversation is not listed: it cannot be renamed, exported, templated or deleted. */
export function conversationDetailsProps(records: SheetRecords, ports: ConversationDetailPorts): ConversationChartSurfaceProps {
  const id = records.workspace.id;
  const listed = listedConversations(ports.workspaces).some((workspace) => workspace.id === id);
  const actions: ConversationChartActions = { onOpenModelSettings: ports.openModelSettings };
  if (listed) Object.assign(actions, { onRename: ports.rename, onExport: ports.exportFile, onMakeTemplate: ports.proposeTemplate });
  // The last conversation and the home conversation stay.
  if (deletable(ports.workspaces, id)) actions.onDelete = ports.remove;
  return sheetProps(records, ports.draftModelId, actions);
}

export interface BoardDetailPorts {
  chrome: BoardChrome;
  rename(name: string): void;
  remove(): void;
  setChrome(chrome: BoardChrome): void;
}

export function boardDetailsProps(records: SheetRecords, ports: BoardDetailPorts): ConversationChartSurfaceProps {
  const actions: ConversationChartActions = {
    onRename: ports.rename,
    onGroupingChange: (mode) => {
      const groupingMode = coerceOneOf(mode, groupingModes);
      if (groupingMode) ports.setChrome({ ...ports.chrome, groupingMode });
    },
    onViewerChange: (mode) => {
      const viewerMode = coerceOneOf(mode, viewerModes);
      if (viewerMode) ports.setChrome({ ...ports.chrome, viewerMode });
    },
  };
  if (records.workspace.id !== defaultBoardId) actions.onDelete = ports.remove;
  return sheetProps(records, null, actions);
}

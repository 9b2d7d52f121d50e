// The sheets and overlays of the workspace: the frame that holds the storage banner over the
// scroller, the Settings and details sheets over the reading panel, and the bottom shade under
// the composer.
import { motion, useTransform, type MotionValue } from "motion/react";
import type { ReactNode } from "react";
import { StorageHealthBanner } from "../chrome/StorageHealthBanner";
import { incognitoWorkspaceId } from "../records/workspace";
import type { StorageStatus } from "../store/localStore";
import { DensityProvider } from "../ui/DensityProvider";
import type { Density } from "../ui/density";
import type { Rect } from "../ui/geometry";
import type { ConversationOperations } from "./conversationOperations";
import { conversationDetailsProps } from "./detailsSheets";
import type { StageFrame } from "./readingPanel";
import type { WorkspaceControllerView } from "./workspaceControllerView";
import { WorkspaceSheets } from "./WorkspaceSheets";

const bottomShadeHeight = 120;

export function WorkspaceFrame(props: {
  density: Density;
  activeId: string;
  itemCount: number;
  railMode: string;
  storageStatus: StorageStatus;
  onBackup: () => void;
  reducedMotion: boolean;
  children: ReactNode;
}) {
  return (
    <DensityProvider mode={props.density}>
      <div
        className="absolute inset-0 overflow-hidden bg-surface-canvas text-ink-primary"
        data-workspace-controller=""
        data-active-workspace={props.activeId}
        data-item-count={props.itemCount}
        data-rail-mode={props.railMode}
        data-storage-status={props.storageStatus}
      >
        <StorageHealthBanner state={props.storageStatus} onBackup={props.onBackup} reducedMotion={props.reducedMotion} />
        {props.children}
      </div>
    </DensityProvider>
  );
}

export function WorkspaceOverlays({
  controller,
  operations,
  panel,
  stage,
  overlayHold,
  deckProgress,
  reducedMotion,
  renameWorkspace,
}: {
  controller: WorkspaceControllerView;
  operations: ConversationOperations;
  panel: Rect;
  stage: StageFrame | null;
  overlayHold: boolean;
  deckProgress: MotionValue<number>;
  reducedMotion: boolean;
  renameWorkspace(workspaceId: string, name: string): void;
}) {
  // The shade belongs to the reading panel and leaves with it as the deck opens.
  const shadeOpacity = useTransform(deckProgress, (progress) => (1 - progress) * 0.5);
  const { sheet, items, storeFor } = controller;
  const W = controller.viewport.width;
  const chartWorkspace = sheet.kind === "chart" ? (controller.shownConversations.find((workspace) => workspace.id === sheet.workspaceId) ?? null) : null;
  const chartStore = chartWorkspace ? storeFor(chartWorkspace.id) : null;
  return (
    <>
      <WorkspaceSheets
        reducedMotion={reducedMotion}
        settings={
          sheet.kind === "settings" && W > 0
            ? {
                rect: panel,
                onClose: controller.closeSettings,
                railMode: controller.railMode,
                onRailModeChange: controller.setRailMode,
                onBackup: controller.exportBackup,
                onRestore: controller.restoreBackup,
                onClearIncognito: operations.clearIncognito,
                incognitoActive: items.some((item) => item.workspaceId === incognitoWorkspaceId),
              }
            : null
        }
        chart={
          chartWorkspace && chartStore && W > 0
            ? conversationDetailsProps(
                {
                  rect: panel,
                  workspace: chartWorkspace,
                  items: items.filter((item) => item.workspaceId === chartWorkspace.id),
                  store: chartStore,
                  storageStatus: controller.storageStatus,
                  onClose: controller.closeDetails,
                },
                {
                  workspaces: controller.workspaces,
                  draftModelId: controller.modelFor(chartWorkspace.id),
                  rename: (name) => renameWorkspace(chartWorkspace.id, name),
                  remove: () => {
                    controller.closeDetails();
                    operations.deleteConversation(chartWorkspace.id);
                  },
                  exportFile: () => void operations.exportConversationFile(chartWorkspace.id),
                  // The proposal lands in the conversation, which the sheet would hide.
                  proposeTemplate: () => {
                    controller.closeDetails();
                    controller.turns.proposeSkillTemplate(chartWorkspace.id);
                  },
                  openModelSettings: controller.openSettings,
                },
              )
            : null
        }
      />
      {W > 0 && !overlayHold ? (
        <motion.div
          aria-hidden="true"
          className="pointer-events-none fixed"
          style={{
            zIndex: 5000,
            height: bottomShadeHeight,
            background: "linear-gradient(to top, var(--color-shadow-ink) 0%, transparent 100%)",
            opacity: shadeOpacity,
            ...(stage
              ? { left: stage.x, width: stage.width, top: stage.y + stage.height - bottomShadeHeight, borderBottomLeftRadius: stage.radius, borderBottomRightRadius: stage.radius }
              : { left: 0, right: 0, bottom: 0 }),
          }}
        />
      ) : null}
    </>
  );
}

// Settings and the details sheet: each loads its chunk on first use, shows a status over the
// reading panel while it loads, and fades in and out over the panel.
import { AnimatePresence, motion } from "motion/react";
import { lazy, memo, Suspense, type ReactNode } from "react";
import type { ConversationChartSurfaceProps } from "../details/ConversationChartSurface";
import type { SettingsSurfaceProps } from "../settings/SettingsSurface";
import type { Rect } from "../ui/geometry";
import { surfaceRadius } from "../ui/geometry";
import { canvasEaseOut, canvasFadeDurations } from "../ui/motion";

const SettingsSurface = lazy(async () => ({ default: (await import("../settings/SettingsSurface")).SettingsSurface }));
const ConversationChartSurface = lazy(async () => ({ default: (await import("../details/ConversationChartSurface")).ConversationChartSurface }));

export const sheetZ = 9600;

function SheetLoading({ rect, label }: { rect: Rect; label: string }) {
  return (
    <div
      role="status"
      aria-label={label}
      className="fixed bg-surface-canvas"
      style={{ left: rect.x, top: rect.y, width: rect.width, height: rect.height, borderRadius: surfaceRadius, zIndex: sheetZ }}
    />
  );
}

function SheetFade({ reducedMotion, children }: { reducedMotion: boolean; children: ReactNode }) {
  return (
    <motion.div
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      exit={{ opacity: 0 }}
      transition={reducedMotion ? { duration: 0 } : { duration: canvasFadeDurations.context, ease: canvasEaseOut }}
    >
      {children}
    </motion.div>
  );
}

function WorkspaceSheetsView({
  settings,
  chart,
  reducedMotion,
}: {
  settings: SettingsSurfaceProps | null;
  chart: ConversationChartSurfaceProps | null;
  reducedMotion: boolean;
}) {
  return (
    <>
      <AnimatePresence>
        {settings ? (
          <SheetFade key="settings" reducedMotion={reducedMotion}>
            <Suspense fallback={<SheetLoading rect={settings.rect} label="Loading settings" />}>
              <SettingsSurface {...settings} />
            </Suspense>
          </SheetFade>
        ) : null}
      </AnimatePresence>
      <AnimatePresence>
        {chart ? (
          <SheetFade key={`chart-${chart.workspace.id}`} reducedMotion={reducedMotion}>
            <Suspense fallback={<SheetLoading rect={chart.rect} label={chart.workspace.kind === "board" ? "Loading board details" : "Loading conversation details"} />}>
              <ConversationChartSurface {...chart} />
            </Suspense>
          </SheetFade>
        ) : null}
      </AnimatePresence>
    </>
  );
}

// Renders again only when its props change, not with every streamed frame of the workspace.
export const WorkspaceSheets = memo(WorkspaceSheetsView);

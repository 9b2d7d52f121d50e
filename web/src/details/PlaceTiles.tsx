// Where the workspace is kept and what left the device: the store, the audit records, the AI
// connections recorded on its replies, and the working folder that exports go to.
import { useEffect, useState } from "react";
import { agentSessionsDirectory, pageWorkingFolder, type WorkingFolder, type WorkingFolderState } from "../store/workingFolder";
import { focusRingClass, monoCapsLabelClass } from "../ui/metroControls";
import { formatCount } from "./listPrices";
import { auditPhrase, egressSentence, eventTimeText, storageStateTexts, storeFooter } from "./tileTexts";
import { TileCaption, type DetailTileProps } from "./TileParts";

export const tilePillClass = `inline-flex items-center rounded-pill border border-ink-page-line px-3 py-1 ${monoCapsLabelClass} text-ink-secondary hover:bg-surface-canvas hover:text-ink-primary disabled:cursor-default disabled:text-ink-whisper ${focusRingClass}`;

export function StoreTile({ digest }: DetailTileProps) {
  const state = digest.storage.state;
  const incognito = digest.scope === "conversation" && digest.ephemeral;
  return (
    <div className="flex h-full flex-col">
      <span className="flex items-center gap-2">
        <TileCaption>Store</TileCaption>
        {incognito && <span className={`rounded-pill bg-ink-primary px-2 py-[1px] ${monoCapsLabelClass} text-ink-inverse`}>Incognito</span>}
      </span>
      <span className={`mt-1 block text-[14px] ${state === "error" ? "text-semantic-ink-danger" : ""}`}>{storageStateTexts[state]}</span>
      <span className="mt-auto block select-text truncate font-mono text-[10px] text-ink-muted" data-detail-store-footer>
        {storeFooter(state, digest.workspaceId)}
      </span>
    </div>
  );
}

export function RecordsTile({ digest }: DetailTileProps) {
  const [now] = useState(() => new Date());
  const { auditEvents, lastAction, lastEventAt } = digest.storage;
  return (
    <div className="flex h-full flex-col">
      <span className="flex items-baseline justify-between">
        <TileCaption>Records</TileCaption>
        <span className="font-mono text-[12px]">{formatCount(auditEvents)}</span>
      </span>
      {auditEvents > 0 ? (
        <>
          <span className="mt-1 block truncate text-[14px]">{auditPhrase(lastAction)}</span>
          <span className="mt-auto block truncate text-[11px] text-ink-muted">{eventTimeText(lastEventAt, now)}</span>
        </>
      ) : (
        <>
          <span className="mt-1 block text-[14px]">nothing recorded yet</span>
          <span className="mt-auto block truncate text-[11px] text-ink-muted">actions on this {digest.scope === "board" ? "board" : "conversation"} land here</span>
        </>
      )}
    </div>
  );
}

export function EgressTile({ digest }: DetailTileProps) {
  if (digest.scope !== "conversation") return null;
  const { calls, routes } = digest.egress;
  return (
    <div className="flex h-full flex-col">
      <span className="flex items-baseline justify-between gap-2">
        <TileCaption>Recorded AI connections</TileCaption>
        <span className="shrink-0 font-mono text-[12px]">
          {formatCount(calls)} {calls === 1 ? "call" : "calls"}
        </span>
      </span>
      {routes.length > 0 ? (
        <>
          <span className="mt-1 block truncate font-mono text-[15px]">{routes[0].servedModel}</span>
          <span className="mt-auto block text-[10px] leading-snug text-ink-secondary">{egressSentence(routes)}</span>
        </>
      ) : (
        <>
          <span className="mt-1 block text-[14px]">No completed AI replies recorded</span>
          <span className="mt-auto block text-[10px] text-ink-muted">This does not confirm that no request was attempted.</span>
        </>
      )}
    </div>
  );
}

/** The working folder as it stands, following later changes; unread until the first answer. */
export function useWorkingFolderState(folder: WorkingFolder): WorkingFolderState | null {
  const [state, setState] = useState<WorkingFolderState | null>(null);
  useEffect(() => {
    let live = true;
    void folder.getWorkingFolder().then((first) => live && setState(first), () => live && setState({ kind: "unsupported" }));
    const stop = folder.subscribeWorkingFolder((next) => setState(next));
    return () => {
      live = false;
      stop();
    };
  }, [folder]);
  return state;
}

export function folderTexts(state: WorkingFolderState): { line: string; detail: string; cli: boolean } {
  if (state.kind === "set") return { line: state.name, detail: state.permission === "granted" ? "exports are written here" : "access needs confirming again — choose it once more", cli: false };
  if (state.kind === "unset") return { line: "exports go to Downloads", detail: "", cli: true };
  return { line: "this browser can’t choose a folder", detail: "", cli: true };
}

export function FolderTile({ folder = pageWorkingFolder }: DetailTileProps & { folder?: WorkingFolder }) {
  // Both answers also reach the subscription; a cancelled pick leaves the state as it was.
  const current = useWorkingFolderState(folder);
  const [picking, setPicking] = useState(false);
  const pick = () => {
    setPicking(true);
    void folder
      .pickWorkingFolder()
      .catch(() => undefined)
      .finally(() => setPicking(false));
  };
  const forget = () => void folder.forgetWorkingFolder().catch(() => undefined);
  const texts = current ? folderTexts(current) : null;
  return (
    <div className="flex h-full flex-col">
      <TileCaption>Working folder</TileCaption>
      {texts && (
        <>
          <span className="mt-1 block truncate text-[14px]">{texts.line}</span>
          {texts.detail && <span className="block truncate text-[11px] text-ink-muted">{texts.detail}</span>}
          {texts.cli && <span className="block truncate font-mono text-[10px] text-ink-muted">CLI · {agentSessionsDirectory}</span>}
        </>
      )}
      {current && current.kind !== "unsupported" && (
        <span className="mt-auto flex gap-2">
          <button type="button" className={tilePillClass} onClick={pick} disabled={picking}>
            {current.kind === "set" ? "Change" : "Choose folder"}
          </button>
          {current.kind === "set" && (
            <button type="button" className={tilePillClass} onClick={forget}>
              Forget
            </button>
          )}
        </span>
      )}
    </div>
  );
}

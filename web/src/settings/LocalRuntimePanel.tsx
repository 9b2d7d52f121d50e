import type { LocalSelection, RuntimeStatus } from "../connections/catalogueProbe";
import { productDisplayName } from "../lib/productName";
import type { Upstream } from "../records/modelCatalog";
import { ExternalLinkPill } from "./ExternalLinkPill";
import { PanelHeading } from "./PanelHeading";
import { connectionCopy, localModelDetail, runtimeActionControl, runtimeBadges, type LocalRuntimeAction } from "./connectionStatus";
import { hairlineBorderClass, monoCapsLabelClass, PillButton, StatusIndicator, TwoStepConfirmButton } from "../ui/metroControls";

const missingHostDetail = "This browser preview is not attached to the authenticated desktop host that owns local runtimes.";

function RuntimeActionButton({
  upstream,
  runtime,
  running,
  onAction,
  onRefresh,
}: {
  upstream: Upstream;
  runtime: RuntimeStatus;
  running: LocalRuntimeAction | null;
  onAction: (action: LocalRuntimeAction) => void;
  onRefresh: () => void;
}) {
  const control = runtimeActionControl(upstream.id, runtime.state);
  const working = running !== null;
  if (control.kind === "check") {
    return (
      <PillButton disabled={working} onClick={onRefresh}>
        {control.label}
      </PillButton>
    );
  }
  const label = running === control.action ? control.workingLabel : control.label;
  if (control.kind === "confirm") {
    return <TwoStepConfirmButton idle={label} armed={control.armedLabel} disabled={working} onConfirm={() => onAction(control.action)} />;
  }
  return (
    <PillButton tone="accent" disabled={working} onClick={() => onAction(control.action)}>
      {label}
    </PillButton>
  );
}

export function LocalRuntimePanel({
  upstream,
  runtime,
  selection,
  running,
  actionError,
  selecting,
  onAction,
  onSelect,
  onRefresh,
  onClose,
}: {
  upstream: Upstream;
  runtime: RuntimeStatus | undefined;
  selection: LocalSelection | undefined;
  running: LocalRuntimeAction | null;
  actionError: string | null;
  /** connection + ":" + model while a selection runs, else null. */
  selecting: string | null;
  onAction: (action: LocalRuntimeAction) => void;
  onSelect: (model: string) => void;
  onRefresh: () => void;
  onClose: () => void;
}) {
  const { id, label } = upstream;
  const state = runtime?.state ?? "offline";
  const working = running !== null;
  const badge = runtime ? runtimeBadges[runtime.state] : undefined;
  const models = runtime?.models ?? [];
  return (
    <div className="flex flex-col gap-5">
      <PanelHeading kicker="ON THIS COMPUTER" title={label} label={label} onClose={onClose} />
      <div className="flex flex-wrap items-baseline gap-3">
        <StatusIndicator state={badge?.tone ?? "unknown"}>{working ? "Working" : (badge?.label ?? "Desktop host needed")}</StatusIndicator>
        <p className="text-body text-ink-secondary">{runtime?.detail || missingHostDetail}</p>
      </div>
      {runtime && state !== "unsupported" ? (
        <div className="flex flex-wrap items-center gap-3">
          <RuntimeActionButton upstream={upstream} runtime={runtime} running={running} onAction={onAction} onRefresh={onRefresh} />
          {id !== "mlx-native" ? <ExternalLinkPill href={upstream.signupUrl}>{`${label} setup guide`}</ExternalLinkPill> : null}
          {working ? <StatusIndicator state="unknown">{`${productDisplayName} will check automatically`}</StatusIndicator> : null}
        </div>
      ) : null}
      {actionError !== null ? (
        <p role="alert" className="text-body text-semantic-ink-danger">
          {actionError}
        </p>
      ) : null}
      {models.length > 0 ? (
        <section aria-label="Models found automatically" className="flex flex-col gap-3">
          <div className="flex flex-wrap items-baseline justify-between gap-2">
            <div className="flex flex-col gap-1">
              <h4 className={`${monoCapsLabelClass} text-ink-muted`}>FOUND AUTOMATICALLY</h4>
              <p className="text-small text-ink-muted">Set the fallback for local chat. A persona with its own exact model overrides this when you use it.</p>
            </div>
            <span className={`${monoCapsLabelClass} text-ink-muted`}>{`${models.length} AVAILABLE`}</span>
          </div>
          <ul className="grid gap-2 md:grid-cols-2">
            {models.map((entry) => {
              const chosen = selection?.connection === id && selection.model === entry.id;
              return (
                <li key={entry.id} className={`flex items-center justify-between gap-3 rounded-card border ${hairlineBorderClass} px-4 py-3`}>
                  <span className="flex min-w-0 flex-col gap-1">
                    <span className="truncate text-body text-ink-primary">{entry.id}</span>
                    <span className={`${monoCapsLabelClass} text-ink-muted`}>{localModelDetail(entry)}</span>
                  </span>
                  {chosen ? (
                    <StatusIndicator state="ok">Fallback</StatusIndicator>
                  ) : (
                    <PillButton tone="accent" disabled={selecting !== null} onClick={() => onSelect(entry.id)}>
                      {selecting === `${id}:${entry.id}` ? "Selecting" : "Set fallback"}
                    </PillButton>
                  )}
                </li>
              );
            })}
          </ul>
        </section>
      ) : state === "ready" || state === "empty" ? (
        <div className="flex flex-col gap-1">
          <p className="text-body font-semibold text-ink-primary">No model is available yet</p>
          <p className="text-small text-ink-muted">{`Add or load a model in ${label}; ${productDisplayName} will discover it when you check again.`}</p>
        </div>
      ) : null}
      <p className="text-small text-ink-muted">{connectionCopy[id].privacy}</p>
    </div>
  );
}

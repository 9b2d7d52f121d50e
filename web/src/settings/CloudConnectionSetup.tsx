import { KeyRound } from "lucide-react";
import type { ConnectionProbeState } from "../connections/catalogueProbe";
import type { Upstream } from "../records/modelCatalog";
import { ExternalLinkPill } from "./ExternalLinkPill";
import { cloudConnected, cloudSetupLead, connectionCopy, serviceUnreachableLead, type ConnectionTestState } from "./connectionStatus";
import { PanelHeading } from "./PanelHeading";
import { hairlineBorderClass, monoCapsLabelClass, PillButton, ProviderKeyField, StatusIndicator } from "../ui/metroControls";

export function CloudConnectionSetup({
  upstream,
  probe,
  test,
  canSupplyKey,
  heldKey,
  routedModelNames,
  onCommitKey,
  onForgetKey,
  onTest,
  onClose,
}: {
  upstream: Upstream;
  probe: ConnectionProbeState | undefined;
  test: ConnectionTestState;
  canSupplyKey: boolean;
  /** The masked key, never the key itself. */
  heldKey: string | null;
  routedModelNames: readonly string[];
  onCommitKey: (key: string) => void;
  onForgetKey: () => void;
  onTest: () => void;
  onClose: () => void;
}) {
  const { label } = upstream;
  // Without the service nothing is known to work, whatever an earlier test said.
  const unreachable = probe === "unreachable";
  const connected = !unreachable && cloudConnected(probe, test);
  const testing = test.kind === "testing";
  const connectLabel = testing ? "Testing connection" : connected ? "Test again" : "Connect";
  return (
    <div className="grid gap-6 md:grid-cols-[minmax(0,1fr)_minmax(0,16rem)]">
      <div className="flex flex-col gap-5">
        <PanelHeading kicker="CLOUD CONNECTION" title={connected ? `${label} is connected` : `Connect ${label}`} label={label} onClose={onClose} />
        <p className="text-body text-ink-secondary">{unreachable ? serviceUnreachableLead : cloudSetupLead(label, connected, canSupplyKey)}</p>
        <div className={`flex flex-col gap-3 rounded-card border ${hairlineBorderClass} p-4`}>
          {canSupplyKey ? (
            <>
              <h4 className="text-body font-semibold text-ink-primary">API key</h4>
              <p className="text-small text-ink-muted">Held only in memory for this app session. It is never written to browser storage.</p>
              <ProviderKeyField held={heldKey} label={`${label} API key`} placeholder={`Paste ${label} key`} onCommit={onCommitKey} onForget={onForgetKey} />
            </>
          ) : (
            <>
              <h4 className="text-body font-semibold text-ink-primary">Managed connection</h4>
              <p className="text-small text-ink-muted">This host owns the credential. It is never exposed to the app.</p>
              <div>
                <PillButton tone="accent" disabled={probe !== "server-keyed" || testing} onClick={onTest}>
                  {testing ? "Testing" : "Test connection"}
                </PillButton>
              </div>
            </>
          )}
        </div>
        <div className="flex flex-wrap items-center gap-3">
          <ExternalLinkPill href={upstream.signupUrl}>{heldKey !== null ? "Manage provider key" : "Get a provider key"}</ExternalLinkPill>
          {canSupplyKey && heldKey !== null ? (
            <PillButton tone="accent" disabled={testing} onClick={onTest}>
              {connectLabel}
            </PillButton>
          ) : null}
          {testing ? <StatusIndicator state="unknown">{`Contacting ${label}`}</StatusIndicator> : null}
          {connected && test.kind === "passed" ? <StatusIndicator state="ok">{`Verified with ${test.model ?? "a model"}`}</StatusIndicator> : null}
        </div>
        {test.kind === "failed" ? (
          <p role="alert" className="text-body text-semantic-ink-danger">
            {test.reason}
          </p>
        ) : null}
      </div>
      <aside className="flex flex-col gap-4">
        <h4 className={`${monoCapsLabelClass} text-ink-muted`}>WHAT THIS ENABLES</h4>
        <ul className="flex flex-wrap gap-2">
          {routedModelNames.map((name) => (
            <li key={name} className={`rounded-pill border ${hairlineBorderClass} px-3 py-1 text-small text-ink-secondary`}>
              {name}
            </li>
          ))}
        </ul>
        <p className="text-small text-ink-muted">{connectionCopy[upstream.id].privacy}</p>
        <div className={`flex gap-2 border-t ${hairlineBorderClass} pt-3 text-small text-ink-muted`}>
          <KeyRound aria-hidden="true" size={14} className="mt-0.5 shrink-0" />
          <p>A successful check proves reachability, credential acceptance, and access to one supported model now.</p>
        </div>
      </aside>
    </div>
  );
}

// The studio's model section: the offered cloud models, the local runtimes' models, the thinking
// level. Where the catalogue offers no local chat, local models are shown but cannot be chosen:
// a persona saved with one would leave every list.
import type { ConnectionCatalog } from "../../connections/connectionCatalogContext";
import type { Persona } from "../../personas/persona";
import { connectionLabel, localUpstreamIds } from "../../records/modelCatalog";
import { monoCapsLabelClass } from "../../ui/metroControls";
import { ChoiceCard, choiceCardClass, InsetRing } from "./StudioControls";
import { localCounts, localModelNote, localModelsSelectable, localPanelStatus, missingLocalModel, personaThinkingLevels, type PersonaEdit } from "./personaStudio";

export const localModelsNote = "Each persona keeps its own exact local runtime and model. Using that persona restores its target; credentials and machine paths are never stored with it.";
export const noLocalChatNote = "Local chat is not offered here, so these models cannot be chosen for a persona.";


export function ModelSection({ persona, catalog, edit }: { persona: Persona; catalog: ConnectionCatalog; edit: (change: PersonaEdit) => void }) {
  const { offeredModels, offeredModelIds, snapshot, selecting, selectionError } = catalog;
  const cloud = offeredModels.filter((model) => model.id !== "local_chat");
  const thinkingLevel = persona.runtime.thinkingLevel;
  const selectable = localModelsSelectable(offeredModelIds);
  const missing = missingLocalModel(persona, snapshot);
  const accent = persona.appearance.accent;
  return (
    <div className="flex flex-col gap-8">
      <section className="flex flex-col gap-3">
        <div className="flex flex-wrap items-baseline justify-between gap-2">
          <div>
            <p className={`${monoCapsLabelClass} text-ink-muted`}>EDEN AI</p>
            <p className="text-small text-ink-muted">The four reviewed cloud models available in Doctor.</p>
          </div>
          <p className={`${monoCapsLabelClass} text-ink-muted`}>{`${cloud.length} MODELS`}</p>
        </div>
        <div className="grid gap-3 sm:grid-cols-2">
          {cloud.map((model) => {
            const chosen = persona.runtime.modelId === model.id;
            return (
              <ChoiceCard key={model.id} chosen={chosen} accent={accent} detail={model.detail} onClick={() => edit({ runtime: { kind: "chat", modelId: model.id, thinkingLevel, localModel: undefined } })}>
                <span aria-hidden="true" className="size-4 rounded-full" style={{ background: model.accent }} />
                {model.name}
              </ChoiceCard>
            );
          })}
        </div>
      </section>
      <section className="flex flex-col gap-3">
        <div className="flex flex-wrap items-baseline justify-between gap-2">
          <div>
            <p className={`${monoCapsLabelClass} text-ink-muted`}>ON THIS COMPUTER</p>
            <p className="text-small text-ink-muted">Auto-discovered from Native MLX, Ollama, and LM Studio—even when a server is not running yet.</p>
          </div>
          <p className={`${monoCapsLabelClass} text-ink-muted`}>{localCounts(snapshot)}</p>
        </div>
        {!selectable ? <p className="text-small text-ink-muted">{noLocalChatNote}</p> : null}
        <div className="grid gap-3 lg:grid-cols-3">
          {localUpstreamIds.map((connection) => {
            const runtime = snapshot.runtimes[connection];
            const models = runtime?.models ?? [];
            const label = connectionLabel(connection);
            return (
              <section key={connection} aria-label={`${label} models`} className="flex flex-col gap-2 rounded-[24px] bg-surface-paper-soft p-4">
                <div className="flex items-baseline justify-between gap-2">
                  <h4 className="text-body text-ink-primary">{label}</h4>
                  <span className={`${monoCapsLabelClass} text-ink-muted`}>{`${models.length} MODELS`}</span>
                </div>
                <p className="text-small text-ink-muted">{localPanelStatus(runtime)}</p>
                {models.length > 0 ? (
                  <ul className="flex max-h-[330px] flex-col gap-2 overflow-y-auto">
                    {models.map((model) => {
                      const key = `${connection}:${model.id}`;
                      const chosen = persona.runtime.localModel?.connection === connection && persona.runtime.localModel.model === model.id;
                      return (
                        <li key={model.id}>
                          <button
                            type="button"
                            aria-pressed={chosen}
                            disabled={!selectable || selecting !== null}
                            className={`${choiceCardClass} w-full`}
                            onClick={() => edit({ runtime: { kind: "chat", modelId: "local_chat", thinkingLevel, localModel: { connection, model: model.id } } })}
                          >
                            {chosen ? <InsetRing color={accent} percent={44} /> : null}
                            <span className="text-body text-ink-primary">{model.id}</span>
                            <span className={`${monoCapsLabelClass} text-ink-muted`}>{selecting === key ? "Selecting…" : localModelNote(model.format, runtime?.available ?? false)}</span>
                          </button>
                        </li>
                      );
                    })}
                  </ul>
                ) : (
                  <p className="text-small text-ink-muted">Nothing installed here yet. Connections can set this runtime up for you.</p>
                )}
              </section>
            );
          })}
        </div>
        {missing ? <p role="alert" className="text-small text-semantic-ink-danger">{missing}</p> : null}
        {selectionError ? <p role="alert" className="text-small text-semantic-ink-danger">{selectionError}</p> : null}
      </section>
      <section className="flex flex-col gap-3">
        <p className={`${monoCapsLabelClass} text-ink-muted`}>THINKING LEVEL</p>
        <div className="grid gap-3 sm:grid-cols-3">
          {personaThinkingLevels.map((level) => {
            const chosen = level.value === thinkingLevel;
            return (
              <ChoiceCard key={level.value} chosen={chosen} accent={accent} detail={level.detail} onClick={() => edit({ runtime: { thinkingLevel: level.value } })}>
                {level.label}
              </ChoiceCard>
            );
          })}
        </div>
      </section>
      <p className="text-small text-ink-muted">{localModelsNote}</p>
    </div>
  );
}

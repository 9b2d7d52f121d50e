// The persona studio's state: the selection, the working copy and its saved flag, the open
// section, the appearance editor and its preview. Every write to the persona store (here, from
// another window, an activation) drops an unsaved copy and closes the editor: each of those is
// held against the store state it was made on.
import { useState } from "react";
import { useConnectionCatalog } from "../../connections/connectionCatalogContext";
import { activePersona, allPersonas, type Persona, type PersonaStoreState } from "../../personas/persona";
import { activatePersona, archivePersona, createPersona, getPersonaStoreState, restorePersona, savePersona, usePersonas } from "../../personas/personaStore";
import { applyEdit, forkOf, initialSelection, listedPersonas, localSelectionNeeded, nextActiveWhenOff, type PersonaEdit, type StudioSectionId } from "./personaStudio";

type HeldOn<T> = { value: T; state: PersonaStoreState } | null;

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function usePersonaStudio() {
  const catalog = useConnectionCatalog();
  const state = usePersonas();
  const listed = listedPersonas(state, catalog.offeredModelIds);
  const [chosenId, setChosenId] = useState(() => initialSelection(listed, state.activePersonaId));
  const [draftHeld, setDraft] = useState<HeldOn<Persona>>(null);
  const [editorHeld, setEditor] = useState<HeldOn<true>>(null);
  const [previewHeld, setPreviewHeld] = useState<HeldOn<Partial<Persona["appearance"]>>>(null);
  const [section, setSection] = useState<StudioSectionId>("model");
  const [failure, setFailure] = useState<string | null>(null);
  const current = <T,>(held: HeldOn<T>) => (held !== null && held.state === state ? held.value : null);

  const all = allPersonas(state);
  const stored = all.find((persona) => persona.id === chosenId) ?? activePersona(state);
  const draft = current(draftHeld);
  const working = draft !== null && draft.id === stored.id ? draft : stored;
  const saved = working === stored;
  const preview = current(previewHeld);
  const previewed = preview ? { ...working, appearance: { ...working.appearance, ...preview } } : working;
  const active = activePersona(state);

  // Each write runs against the store as it is now; a refusal is shown, never thrown.
  const guarded = (write: () => void) => {
    try {
      setFailure(null);
      write();
    } catch (error) {
      setFailure(errorText(error));
    }
  };

  const edit = (change: PersonaEdit) => {
    setPreviewHeld(null);
    if (working.source === "user") {
      setDraft({ value: applyEdit(working, change), state });
      return;
    }
    guarded(() => {
      const wasActive = getPersonaStoreState().activePersonaId === working.id;
      const fork = savePersona(forkOf(working, change));
      setChosenId(fork.id);
      if (wasActive) activatePersona(fork);
    });
  };

  const saveWorking = (): Persona | null => {
    if (working.source !== "user" || saved) return working;
    let result: Persona | null = null;
    guarded(() => {
      result = savePersona(working);
    });
    return result;
  };

  const use = async () => {
    if (active.id === working.id) {
      const next = nextActiveWhenOff(listed, working.id);
      if (next) guarded(() => activatePersona(next));
      return;
    }
    const persona = saveWorking();
    if (!persona) return;
    const local = localSelectionNeeded(persona, catalog.snapshot);
    // The catalogue shows a refused selection itself.
    if (local && !(await catalog.selectLocalModel(local.connection, local.model))) return;
    guarded(() => activatePersona(persona));
  };

  return {
    catalog,
    listed,
    archived: state.archived,
    working,
    previewed,
    saved,
    isActive: active.id === working.id,
    section,
    editorOpen: current(editorHeld) !== null,
    failure,
    select: (id: string) => {
      setChosenId(id);
      setFailure(null);
    },
    edit,
    preview: (appearance: Partial<Persona["appearance"]> | null) => setPreviewHeld(appearance ? { value: appearance, state } : null),
    setEditorOpen: (open: boolean) => {
      setEditor(open ? { value: true, state } : null);
      if (!open) setPreviewHeld(null);
    },
    setSection,
    save: () => void saveWorking(),
    use: () => void use(),
    create: () =>
      guarded(() => {
        setChosenId(createPersona().id);
        setSection("model");
      }),
    archive: () =>
      guarded(() => {
        archivePersona(working.id);
        setChosenId(getPersonaStoreState().activePersonaId);
      }),
    restore: (id: string) => guarded(() => restorePersona(id)),
  };
}

export type PersonaStudioState = ReturnType<typeof usePersonaStudio>;

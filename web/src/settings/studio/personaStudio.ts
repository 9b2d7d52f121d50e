// The persona studio's rules: what it lists, the fork of a built-in on its first edit, the
// section keys, and the texts of the hero line, the local panels and the review.
import type { CatalogueSnapshot, RuntimeStatus } from "../../connections/catalogueProbe";
import { allPersonas, newPersonaRecord, type Persona, type PersonaStoreState } from "../../personas/persona";
import { skillCatalog } from "../../personas/skills";
import { connectionLabel, localUpstreamIds, modelById, type ModelId, type UpstreamId } from "../../records/modelCatalog";

export type StudioSectionId = "model" | "skills" | "instructions" | "context" | "review";

export const personaStudioSections: readonly { id: StudioSectionId; label: string; icon: "cpu" | "sparkles" | "message" | "database" | "scan" }[] = [
  { id: "model", label: "Model", icon: "cpu" },
  { id: "skills", label: "Skills", icon: "sparkles" },
  { id: "instructions", label: "Instructions", icon: "message" },
  { id: "context", label: "Context", icon: "database" },
  { id: "review", label: "Review", icon: "scan" },
];

export const personaThinkingLevels = [
  { value: "quick", label: "Quick", detail: "Respond with less deliberation" },
  { value: "balanced", label: "Balanced", detail: "A practical everyday pace" },
  { value: "deep", label: "Deep", detail: "Spend more time on difficult work" },
] as const satisfies readonly { value: Persona["runtime"]["thinkingLevel"]; label: string; detail: string }[];

export const personaShapes = [
  { value: "bloom", label: "Bloom" },
  { value: "spark", label: "Spark" },
  { value: "orbit", label: "Orbit" },
  { value: "stone", label: "Stone" },
] as const satisfies readonly { value: Persona["appearance"]["silhouette"]; label: string }[];

export const personaTemperaments = [
  { value: "warm", label: "Supportive", detail: "Patient, encouraging, and human" },
  { value: "bright", label: "Energetic", detail: "Curious, lively, and fast-moving" },
  { value: "calm", label: "Measured", detail: "Steady, thoughtful, and low-pressure" },
  { value: "direct", label: "Straightforward", detail: "Concise, candid, and decisive" },
] as const satisfies readonly { value: Persona["appearance"]["temperament"]; label: string; detail: string }[];

export const personaColors = [
  { value: "#7f3843", label: "Mulberry" },
  { value: "#4d9ca3", label: "Tide" },
  { value: "#d48652", label: "Apricot" },
  { value: "#7d6fc3", label: "Iris" },
  { value: "#c96e5c", label: "Coral" },
  { value: "#4f9c7a", label: "Moss" },
  { value: "#77756d", label: "Stone" },
] as const;

/** A change from one control: the groups merge into the persona's own. */
export interface PersonaEdit {
  name?: string;
  role?: string;
  summary?: string;
  appearance?: Partial<Persona["appearance"]>;
  voice?: Partial<Persona["voice"]>;
  runtime?: Partial<Persona["runtime"]>;
  context?: Partial<Persona["context"]>;
  loadout?: Persona["loadout"];
}

const defined = <T extends object>(group: T): Partial<T> => Object.fromEntries(Object.entries(group).filter(([, value]) => value !== undefined)) as Partial<T>;

export function applyEdit(persona: Persona, edit: PersonaEdit): Persona {
  const next: Persona = { ...persona, ...defined({ name: edit.name, role: edit.role, summary: edit.summary, loadout: edit.loadout }) };
  if (edit.appearance) next.appearance = { ...persona.appearance, ...defined(edit.appearance) };
  if (edit.voice) next.voice = { ...persona.voice, ...defined(edit.voice) };
  if (edit.context) next.context = { ...persona.context, ...defined(edit.context) };
  if (edit.runtime) {
    const runtime = { ...persona.runtime, ...edit.runtime };
    // A model chosen without a local model leaves none behind.
    if ("localModel" in edit.runtime && edit.runtime.localModel === undefined) delete runtime.localModel;
    next.runtime = runtime;
  }
  return next;
}

/** The clinician's own persona that a built-in's first edit becomes, with a new id. */
export function forkOf(builtIn: Persona, edit: PersonaEdit): Persona {
  const changed = applyEdit(builtIn, edit);
  const { id: _id, source: _source, schemaVersion: _version, ...parts } = changed;
  return newPersonaRecord({ ...parts, basePersonaId: builtIn.id, name: edit.name ?? builtIn.name });
}

/** The personas the studio lists: those whose model the catalogue offers. */
export function listedPersonas(state: PersonaStoreState, offeredModelIds: readonly ModelId[]): Persona[] {
  return allPersonas(state).filter((persona) => offeredModelIds.includes(persona.runtime.modelId));
}

export function initialSelection(listed: readonly Persona[], activeId: string): string {
  return listed.find((persona) => persona.id === activeId)?.id ?? listed[0]?.id ?? activeId;
}

/** The persona a switch turned off on the active one activates: the first other listed one. */
export function nextActiveWhenOff(listed: readonly Persona[], currentId: string): Persona | null {
  return listed.find((persona) => persona.id !== currentId) ?? null;
}

/** The section a key on the section tabs opens: arrows wrap, Home and End go to the ends. */
export function sectionForKey(current: StudioSectionId, key: string): StudioSectionId | null {
  const count = personaStudioSections.length;
  const index = personaStudioSections.findIndex((section) => section.id === current);
  const target = key === "ArrowRight" ? (index + 1) % count : key === "ArrowLeft" ? (index - 1 + count) % count : key === "Home" ? 0 : key === "End" ? count - 1 : -1;
  return target < 0 ? null : personaStudioSections[target].id;
}

export function heroLine(persona: Persona, snapshot: CatalogueSnapshot): string {
  const thinking = personaThinkingLevels.find((level) => level.value === persona.runtime.thinkingLevel)?.label ?? "Balanced";
  const style = personaTemperaments.find((entry) => entry.value === persona.appearance.temperament)?.label ?? "Personal";
  return `${modelLine(persona, snapshot)} · ${thinking} thinking · ${style} style`;
}

function modelLine(persona: Persona, snapshot: CatalogueSnapshot): string {
  if (persona.runtime.modelId !== "local_chat") return modelById(persona.runtime.modelId).name;
  const local = persona.runtime.localModel ?? snapshot.localSelection;
  if (!local) return `${modelById("local_chat").name} · On this computer`;
  return `${local.model} · ${connectionLabel(local.connection)} · On this computer`;
}

/** Local models can be chosen only where the catalogue offers local chat. */
export function localModelsSelectable(offeredModelIds: readonly ModelId[]): boolean {
  return offeredModelIds.includes("local_chat");
}

export function localPanelStatus(runtime: RuntimeStatus | undefined): string {
  const models = runtime?.models ?? [];
  if (runtime?.available) return "Ready";
  if (models.length > 0) return runtime?.state === "missing-engine" ? "Install engine to run" : "Found · start to run";
  return runtime?.detail || "No models found";
}

export function localModelNote(format: string | undefined, available: boolean): string {
  const readiness = available ? "Ready now" : "Installed";
  return format ? `${format.toUpperCase()} · ${readiness}` : readiness;
}

export function localCounts(snapshot: CatalogueSnapshot): string {
  const entries = localUpstreamIds.flatMap((id) => snapshot.runtimes[id]?.models ?? []);
  const distinct = new Set(entries.map((entry) => entry.id)).size;
  return `${distinct} MODELS · ${entries.length} ROUTES`;
}

/** The alert of a persona whose own local model its runtime no longer lists, or null. */
export function missingLocalModel(persona: Persona, snapshot: CatalogueSnapshot): string | null {
  const local = persona.runtime.modelId === "local_chat" ? persona.runtime.localModel : undefined;
  if (!local) return null;
  const listed = (snapshot.runtimes[local.connection]?.models ?? []).some((entry) => entry.id === local.model);
  return listed ? null : `${local.model} is saved on this persona but was not found. Reconnect its library or choose another model.`;
}

/** Whether activating the persona must first point the service at its own local model. */
export function localSelectionNeeded(persona: Persona, snapshot: CatalogueSnapshot): { connection: UpstreamId; model: string } | null {
  const local = persona.runtime.modelId === "local_chat" ? persona.runtime.localModel : undefined;
  if (!local) return null;
  const selected = snapshot.localSelection;
  return selected?.connection === local.connection && selected.model === local.model ? null : local;
}

export function reviewRows(persona: Persona): { number: string; title: string; text: string }[] {
  const skills = persona.loadout.skills.map((reference) => skillCatalog.find((skill) => skill.id === reference.id)?.name).filter((name): name is string => name !== undefined);
  return [
    { number: "01", title: "Product policy", text: "Locked · safety and privacy rules stay above every persona." },
    { number: "02", title: `${persona.name} instructions`, text: persona.voice.systemPrompt || "No additional behavior instructions." },
    { number: "03", title: "Skills", text: skills.length > 0 ? skills.join(" · ") : "No skills selected." },
    { number: "04", title: "Context", text: "Project instructions and working-folder context are not connected in this build." },
    {
      number: "05",
      title: "Conversation",
      text: persona.context.conversationMemory === "fresh" ? "A fresh conversation and the next user turn." : "Current thread and the next user turn.",
    },
  ];
}

/** The loadout with the skill added or removed. */
export function toggledSkill(persona: Persona, skillId: string): Persona["loadout"] {
  const skill = skillCatalog.find((entry) => entry.id === skillId);
  if (!skill) return persona.loadout;
  const held = persona.loadout.skills.some((reference) => reference.id === skillId);
  return { skills: held ? persona.loadout.skills.filter((reference) => reference.id !== skillId) : [...persona.loadout.skills, { id: skill.id, revision: skill.revision, enabled: true }] };
}

import { describe, expect, it } from "vitest";
import type { CatalogueSnapshot, RuntimeStatus } from "../../connections/catalogueProbe";
import { finchPersona, newPersonaRecord } from "../../personas/persona";
import { applyEdit, forkOf, localCounts, localPanelStatus, localSelectionNeeded, missingLocalModel, reviewRows } from "./personaStudio";

const runtime = (parts: Partial<RuntimeStatus>): RuntimeStatus => ({ available: false, state: "offline", detail: "", ...parts });
const snapshot = (runtimes: CatalogueSnapshot["runtimes"], localSelection?: CatalogueSnapshot["localSelection"]): CatalogueSnapshot => ({ reachable: true, connections: {}, runtimes, localSelection });
const localPersona = newPersonaRecord({ runtime: { kind: "chat", modelId: "local_chat", thinkingLevel: "quick", localModel: { connection: "ollama", model: "llama3.2:3b" } } });

describe("a local runtime's panel in the studio", () => {
  it.each<[string, RuntimeStatus | undefined, string]>([
    ["no runtime reported", undefined, "No models found"],
    ["a runtime with its own word and no models", runtime({ detail: "Ollama is not installed." }), "Ollama is not installed."],
    ["an available runtime", runtime({ available: true, state: "ready", models: [{ id: "a" }] }), "Ready"],
    ["models without the engine", runtime({ state: "missing-engine", models: [{ id: "a" }] }), "Install engine to run"],
    ["models of a stopped runtime", runtime({ state: "offline", models: [{ id: "a" }] }), "Found · start to run"],
  ])("%s reads %s", (_case, status, expected) => {
    expect(localPanelStatus(status)).toBe(expected);
  });

  it("counts distinct models and their routes across runtimes", () => {
    expect(localCounts(snapshot({ ollama: runtime({ models: [{ id: "a" }, { id: "b" }] }), lmstudio: runtime({ models: [{ id: "a" }] }) }))).toBe("2 MODELS · 3 ROUTES");
  });

  it("warns of a persona's own local model that its runtime no longer lists, and selects it only when the service points elsewhere", () => {
    const listing = snapshot({ ollama: runtime({ models: [{ id: "llama3.2:3b" }] }) }, { connection: "ollama", model: "gpt-oss:20b" });
    expect(missingLocalModel(localPersona, listing)).toBeNull();
    expect(missingLocalModel(localPersona, snapshot({}))).toBe("llama3.2:3b is saved on this persona but was not found. Reconnect its library or choose another model.");
    expect(localSelectionNeeded(localPersona, listing)).toEqual({ connection: "ollama", model: "llama3.2:3b" });
    expect(localSelectionNeeded(localPersona, { ...listing, localSelection: { connection: "ollama", model: "llama3.2:3b" } })).toBeNull();
    expect(localSelectionNeeded(finchPersona, listing)).toBeNull();
  });
});

describe("edits in the studio", () => {
  it("merge into their group, and a cloud model drops the local one", () => {
    const edited = applyEdit(localPersona, { runtime: { kind: "chat", modelId: "claude_eu", thinkingLevel: "quick", localModel: undefined }, appearance: { accent: "#7d6fc3" } });
    expect(edited.runtime).toEqual({ kind: "chat", modelId: "claude_eu", thinkingLevel: "quick" });
    expect(edited.appearance).toEqual({ ...localPersona.appearance, accent: "#7d6fc3" });
  });

  it("fork a built-in into a new persona of the clinician's that names its base", () => {
    const fork = forkOf(finchPersona, { voice: { responseStyle: "concise" } });
    expect(fork).toMatchObject({ source: "user", basePersonaId: "finch", name: "Finch", voice: { ...finchPersona.voice, responseStyle: "concise" } });
    expect(fork.id).toMatch(/^persona-/);
  });

  it("show fallbacks in the review when a persona has no instructions or skills", () => {
    const bare = applyEdit(newPersonaRecord(), { voice: { systemPrompt: "" }, context: { conversationMemory: "fresh" } });
    expect(reviewRows(bare).map((row) => row.text).slice(1)).toEqual([
      "No additional behavior instructions.",
      "No skills selected.",
      "Project instructions and working-folder context are not connected in this build.",
      "A fresh conversation and the next user turn.",
    ]);
    expect(reviewRows(finchPersona)[2].text).toBe("Source scout");
  });
});

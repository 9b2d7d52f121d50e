// The window events the controller listens to: a hidden page saves at once, widgets patch their
// items, and an activated persona brings its model to the conversation in view.
import { useEffect } from "react";
import { isPlainObject } from "../lib/guards";
import { widgetUpdateEvent } from "../lib/windowEvents";
import { personaActivatedEvent } from "../personas/persona";
import { normalizeModelId } from "../records/modelCatalog";
import type { ConversationViewState } from "./conversationViewState";
import type { WorkspaceSession } from "./workspaceSession";

export function useWorkspaceWindowEvents(session: WorkspaceSession, viewState: ConversationViewState, activeWorkspaceId: string): void {
  useEffect(() => {
    const onVisibility = () => {
      if (document.visibilityState === "hidden") void session.flushSnapshotSave();
    };
    const onWidgetUpdate = (event: Event) => session.applyWidgetUpdate((event as CustomEvent<unknown>).detail);
    document.addEventListener("visibilitychange", onVisibility);
    window.addEventListener(widgetUpdateEvent, onWidgetUpdate);
    return () => {
      document.removeEventListener("visibilitychange", onVisibility);
      window.removeEventListener(widgetUpdateEvent, onWidgetUpdate);
    };
  }, [session]);

  useEffect(() => {
    const onActivated = (event: Event) => {
      const detail = (event as CustomEvent<unknown>).detail;
      const modelId = isPlainObject(detail) && typeof detail.modelId === "string" ? detail.modelId.trim() : "";
      if (modelId === "") return;
      viewState.setModel(activeWorkspaceId, normalizeModelId(modelId));
    };
    window.addEventListener(personaActivatedEvent, onActivated);
    return () => window.removeEventListener(personaActivatedEvent, onActivated);
  }, [activeWorkspaceId, viewState]);
}

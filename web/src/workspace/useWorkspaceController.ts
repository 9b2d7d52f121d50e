// The controller's state hook: the session of persisted state, the view state around it, the
// window events it listens to, and the turn operations wired onto it (workspaceTurns). What it
// hands the surfaces is typed in workspaceControllerView.
import { useCallback, useEffect, useMemo, useReducer, useRef, useState, useSyncExternalStore } from "react";
import { listDefaultWorkspaces } from "../boards/boardModel";
import type { BoardItem } from "../records/boardItem";
import { normalizeModelId } from "../records/modelCatalog";
import { activePersona } from "../personas/persona";
import { activatePersonaForModel } from "../personas/personaStore";
import { usePersonas } from "../personas/personaStore";
import { useCapabilityProfile } from "../editions/CapabilityProvider";
import { useExperience } from "../editions/ExperienceProvider";
import { hostAdapter } from "../editions/hostAdapter";
import { useWorkspaceMedia } from "../store/useWorkspaceMedia";
import {
  cachedBoardSnapshot,
  getStorageStatus,
  storeForWorkspace,
  subscribeStorageStatus,
} from "../store/storePolicy";
import { createComposerDraftKeeper, type ComposerDraftKeeper } from "../turns/composerDrafts";
import { systemFrames, systemTimers } from "../turns/ports";
import type { TurnOperations } from "../turns/turnOperations";
import type { Viewport } from "../ui/geometry";
import { appTabs, type ViewTabId } from "../ui/navigation";
import { primeTextMeasure } from "../ui/textMetrics";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { exportBackup as writeBackup, restoreBackup as readBackup, type BackupHost } from "./backup";
import { conversationMediaCatalog as mediaCatalogOf } from "./conversationMedia";
import { composerReserves, lastConversationItems } from "./composerReserve";
import { createConversationViewState, noDraftAttachments } from "./conversationViewState";
import { createLaneScroll } from "./laneScroll";
import { listenForPageExit } from "./pageExit";
import { downloadText, pageAlert } from "./pageHost";
import type { SendViewHooks } from "./sendViewHooks";
import { useComposerRail } from "./useComposerRail";
import { pageStorage, readActiveBoardId, readListTucked, readRailMode, writeActiveBoardId, writeListTucked, writeRailMode, type RailMode } from "./viewPreferences";
import { useListTuckMotion } from "./useListTuckMotion";
import { useWorkspaceWindowEvents } from "./useWorkspaceWindowEvents";
import type { WorkspaceControllerView } from "./workspaceControllerView";
import { boardSaveFailedLine, snapshotPortFor } from "./snapshotPort";
import { createWorkspaceSession } from "./workspaceSession";
import {
  activeParticipantId,
  closeDetails as closedDetails,
  closeSettings as closedSettings,
  effectiveProfile as profileForExperience,
  shownConversations as conversationsOf,
  toggleDetails as toggledDetails,
  toggleSettings as toggledSettings,
  type WorkspaceSheet,
} from "./workspaceState";
import { createWorkspaceTurns, type FreshWorkspaceValues } from "./workspaceTurns";

function currentSearch(): string {
  return typeof window === "undefined" ? "" : window.location.search;
}

const noCancelledTurns: ReadonlySet<string> = new Set();

export function useWorkspaceController(initialItems: readonly BoardItem[]): WorkspaceControllerView {
  const profile = useCapabilityProfile();
  const policy = profile.store;
  const { activeMode } = useExperience();
  const personaState = usePersonas();
  const [, rerender] = useReducer((count: number) => count + 1, 0);

  const turnsRef = useRef<TurnOperations | null>(null);
  const [session] = useState(() =>
    createWorkspaceSession({
      initialItems,
      cached: cachedBoardSnapshot(policy),
      port: snapshotPortFor(policy),
      timers: systemTimers,
      cancelledTurnIds: () => turnsRef.current?.state.cancelledTurnIds ?? noCancelledTurns,
      onSaveError: (error) => console.error(boardSaveFailedLine, error),
    }),
  );
  const state = useSyncExternalStore(session.subscribe, session.getState, session.getState);

  const storageStatus = useSyncExternalStore(
    useCallback((notify: () => void) => subscribeStorageStatus(policy, () => notify()), [policy]),
    () => getStorageStatus(policy),
    () => getStorageStatus(policy),
  );

  const [sheet, setSheet] = useState<WorkspaceSheet>({ kind: "none" });
  const [navTab, setNavTab] = useState<ViewTabId>("chat");
  const [railMode, setRailModeState] = useState<RailMode>(() => readRailMode(pageStorage, currentSearch()));
  const [listTucked, setListTucked] = useState(() => readListTucked(pageStorage));
  const [activeBoardId, setActiveBoardId] = useState(() => readActiveBoardId(pageStorage));
  const reducedMotion = usePrefersReducedMotion();
  const listTuck = useListTuckMotion(listTucked, railMode === "dock", reducedMotion);
  const [composerText, setComposerTextState] = useState("");
  const [viewport, setViewport] = useState<Viewport>({ width: 0, height: 0 });
  const [viewState] = useState(() =>
    createConversationViewState({ timers: systemTimers, revokeObjectUrl: (url) => URL.revokeObjectURL(url) }),
  );
  const conversationView = useSyncExternalStore(viewState.subscribe, viewState.getState, viewState.getState);
  useEffect(() => () => viewState.dispose(), [viewState]);
  // The reserve a send recorded at the start of its flight; it stands for the lane while the flight runs.
  const [flightReserve, setFlightReserve] = useState<{ workspaceId: string; height: number } | null>(null);

  const agentsAvailable = activeMode === "developer";
  const tabs = agentsAvailable ? appTabs : appTabs.slice(0, 2);
  useEffect(() => {
    if (!agentsAvailable && navTab === "agents") setNavTab("chat");
  }, [agentsAvailable, navTab]);

  useEffect(() => writeActiveBoardId(pageStorage, activeBoardId), [activeBoardId]);

  const shownConversations = useMemo(() => conversationsOf(state.workspaces, state.incognito), [state.workspaces, state.incognito]);
  const activeConversation = shownConversations.find((workspace) => workspace.id === state.activeWorkspaceId) ?? null;
  const personaModel = activePersona(personaState).runtime.modelId;
  const modelFor = useCallback(
    (workspaceId: string) => conversationView.conversationModels.get(workspaceId) ?? personaModel,
    [conversationView.conversationModels, personaModel],
  );

  // The turn operations read the freshest values through this ref, never a stale render's.
  const fresh: FreshWorkspaceValues & { reducedMotion: boolean } = { modelFor, profile: profileForExperience(profile, activeMode), activeMode, composerText, viewport, reducedMotion };
  const latest = useRef(fresh);
  latest.current = fresh;

  const storeFor = useCallback(
    (workspaceId?: string) => storeForWorkspace(policy, workspaceId, [...session.getState().workspaces, session.getState().incognito]),
    [policy, session],
  );

  const [sendViewHooks] = useState<SendViewHooks>(() => ({}));
  // The deck raises this while it is not closed; the reader's scroll is the deck's then.
  const deckShown = useRef(false);
  const [laneScroll] = useState(() =>
    createLaneScroll({
      frames: systemFrames,
      deckClosed: () => !deckShown.current,
      setReadingMode: (mode) => viewState.setReadingMode(session.getState().activeWorkspaceId, mode),
      jumpsInstead: () => latest.current.reducedMotion || turnsRef.current?.conversationSending() === true,
      onTailHoldChange: rerender,
    }),
  );

  const [turns] = useState<TurnOperations>(() =>
    createWorkspaceTurns({
      session,
      storeFor: (workspaceId) => storeFor(workspaceId),
      viewState,
      fresh: () => latest.current,
      clearComposerText: () => setComposerTextState(""),
      reserveFlight: setFlightReserve,
      sendViewHooks,
      laneScroll,
      onChange: rerender,
    }),
  );
  turnsRef.current = turns;

  const [drafts] = useState<ComposerDraftKeeper>(() =>
    createComposerDraftKeeper({
      storeFor: (workspaceId) => storeFor(workspaceId),
      timers: systemTimers,
      port: {
        applyLoadedDraft: (workspaceId, draft) => {
          viewState.setModel(workspaceId, normalizeModelId(draft.modelId));
          // Like its text, a stored list does not replace what was attached while it loaded.
          const attached = viewState.getState().draftAttachments.get(workspaceId) ?? noDraftAttachments;
          if (attached.length === 0) viewState.setDraftAttachments(workspaceId, draft.attachments);
        },
        composerText: () => latest.current.composerText,
        setComposerText: (text) => setComposerTextState(text),
        currentWorkspaceId: () => session.getState().activeWorkspaceId,
      },
      onLoaded: rerender,
    }),
  );

  useEffect(() => session.connect(), [session]);
  // Layout estimates measure text from the first pass on.
  useEffect(() => primeTextMeasure(), []);

  useEffect(() => {
    let live = true;
    void listDefaultWorkspaces(policy).then((defaults) => {
      if (live) session.mergeDefaultWorkspaces(defaults);
    });
    return () => {
      live = false;
    };
  }, [policy, session]);

  const activeWorkspaceId = state.activeWorkspaceId;
  useWorkspaceWindowEvents(session, viewState, activeWorkspaceId);

  // A conversation coming into view, or another persona, brings the persona's model.
  useEffect(() => viewState.setModel(activeWorkspaceId, personaModel), [activeWorkspaceId, personaModel, viewState]);

  // Composer drafts: read once per conversation, kept 240 ms after the last change, saved on exit.
  const conversationIds = shownConversations.map((workspace) => workspace.id).join("\n");
  useEffect(() => {
    void drafts.loadDrafts(conversationIds.split("\n"));
  }, [conversationIds, drafts]);
  const activeModel = modelFor(activeWorkspaceId);
  const draftAttachments = conversationView.draftAttachments.get(activeWorkspaceId) ?? noDraftAttachments;
  useEffect(() => {
    drafts.noteChange({ workspaceId: activeWorkspaceId, text: composerText, modelId: activeModel, attachments: [...draftAttachments] });
  }, [activeModel, activeWorkspaceId, composerText, draftAttachments, drafts, drafts.loadCounter]);
  useEffect(
    () => listenForPageExit(window, { flushDraft: () => drafts.flush(), flushSnapshot: () => session.flushSnapshotSave(true) }, hostAdapter),
    [drafts, session],
  );
  useEffect(() => () => drafts.dispose(), [drafts]);

  // Replies a closed page left pending or streaming would otherwise hold the composer for good.
  useEffect(() => {
    const stored = conversationsOf(session.getState().workspaces, session.getState().incognito)
      .filter((workspace) => workspace.ephemeral !== true)
      .map((workspace) => workspace.id);
    void turns.endInterruptedReplies(stored);
  }, [session, turns]);

  // A message queued for another conversation leaves when that conversation becomes current.
  useEffect(() => turns.drainSendQueue(), [activeWorkspaceId, turns]);
  useEffect(() => () => turns.dispose(), [turns]);

  const backupHost = useMemo<BackupHost>(
    () => ({
      state: () => session.getState(),
      apply: (restore) => session.update(restore),
      download: downloadText,
      alert: pageAlert,
      logError: (line, error) => console.error(line, error),
      now: () => new Date(),
    }),
    [session],
  );

  // The composer rail's state: the media browser per conversation and the search of the one in view.
  const composerRail = useComposerRail();

  const activeItems = useMemo(
    () => state.items.filter((item) => item.workspaceId === activeWorkspaceId && item.isTemplate !== true),
    [activeWorkspaceId, state.items],
  );

  const workspaceMedia = useWorkspaceMedia(state.items, activeWorkspaceId, storeFor(activeWorkspaceId));
  const mediaCatalog = useMemo(() => mediaCatalogOf(workspaceMedia.available), [workspaceMedia.available]);

  const lastItems = useMemo(() => lastConversationItems(state.items, conversationIds.split("\n")), [conversationIds, state.items]);
  const heldReserve = turns.conversationSending() && flightReserve?.workspaceId === activeWorkspaceId ? flightReserve.height : null;
  const estimatedReserves = composerReserves({
    conversationIds: conversationIds.split("\n"),
    activeWorkspaceId,
    viewportWidth: viewport.width,
    composerText,
    composerExpanded: composerText !== "" || draftAttachments.length > 0,
    draftTexts: drafts.draftTexts,
    draftAttachments: conversationView.draftAttachments,
    lastItems,
    sendQueue: turns.state.sendQueue,
    flightReserve: heldReserve,
  });
  // The same values keep the same object, so the layout's memo holds across keystrokes elsewhere.
  const reserveKey = Object.entries(estimatedReserves).join(";");
  const reserves = useMemo(() => estimatedReserves, [reserveKey]);

  return {
    ...state,
    session,
    turns,
    viewState, drafts,
    storageStatus,
    sheet,
    navTab,
    tabs,
    railMode,
    listTucked,
    ...listTuck,
    activeBoardId,
    shownConversations,
    activeConversation,
    activeParticipantId: activeParticipantId(activeConversation),
    activeItems,
    viewport,
    conversationView,
    modelFor,
    setConversationModel: (modelId) => {
      const model = normalizeModelId(modelId);
      viewState.setModel(activeWorkspaceId, model);
      activatePersonaForModel(model);
    },
    draftAttachments,
    setDraftAttachments: (attachments) => viewState.setDraftAttachments(activeWorkspaceId, attachments),
    conversationMediaCatalog: mediaCatalog,
    deliveredMedia: workspaceMedia.delivered,
    readingMode: conversationView.readingModes.get(activeWorkspaceId) ?? "following",
    setReadingMode: (mode) => viewState.setReadingMode(activeWorkspaceId, mode),
    storeFor,
    sendViewHooks,
    composerReserves: reserves,
    laneScroll,
    deckShown,
    tailHold: laneScroll.tailHold(viewport.height),
    setViewport,
    composerText,
    setComposerText: setComposerTextState,
    setNavTab,
    setRailMode: (mode) => {
      setRailModeState(mode);
      writeRailMode(pageStorage, mode);
    },
    toggleListTucked: () => {
      const next = !listTucked;
      setListTucked(next);
      writeListTucked(pageStorage, next);
    },
    setActiveBoardId,
    switchQuietly: (workspaceId, leftAt) => {
      const leaving = session.getState().activeWorkspaceId;
      session.update({ activeWorkspaceId: workspaceId });
      const arrived = session.getState().activeWorkspaceId;
      if (arrived === leaving) return;
      viewState.rememberReadingPlace(leaving, {
        mode: conversationView.readingModes.get(leaving) ?? "following",
        position: leftAt?.position ?? laneScroll.offset(),
        anchor: leftAt?.anchor ?? null,
      });
      // Each conversation keeps its own unsent text: the one left is saved at once.
      const leavingAttachments = [...(conversationView.draftAttachments.get(leaving) ?? noDraftAttachments)];
      drafts.saveNow({ workspaceId: leaving, text: composerText, modelId: modelFor(leaving), attachments: leavingAttachments });
      setComposerTextState(drafts.draftTexts.get(arrived) ?? "");
    },
    openSettings: () => setSheet({ kind: "settings" }),
    closeSettings: () => setSheet(closedSettings),
    toggleSettings: () => setSheet(toggledSettings),
    closeDetails: () => setSheet(closedDetails),
    toggleDetails: (workspaceId) => setSheet((current) => toggledDetails(current, workspaceId)),
    exportBackup: () => writeBackup(backupHost),
    restoreBackup: (file) => readBackup(file, backupHost),
    ...composerRail,
  };
}

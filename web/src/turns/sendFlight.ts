// The flight of a sent message from the composer into the thread, and of its attachments.
import type { Timers } from "./ports";

export interface SendPromotion<Item> {
  id: string;
  item: Item;
  workspaceId: string;
  phase: "moving" | "settling";
}

export interface MediaPromotion {
  turnId: string;
  nativeItemId: string;
  index: number;
  workspaceId: string;
}

export interface FlightTiming {
  transferTiming(reducedMotion: boolean): { moveCapMs: number; settleMs: number };
  staggerSettleMs(reducedMotion: boolean, lastIndex: number): number;
}

export interface SendFlightOptions {
  timers: Timers;
  timing: FlightTiming;
  reducedMotion(): boolean;
  /** Called after every change of the promotion state. */
  onChange(): void;
  /** Called when a send promotion ends, for the conversation it flew into. */
  onSendPromotionEnd?(workspaceId: string): void;
}

export interface SendFlight<Item> {
  readonly sendPromotion: SendPromotion<Item> | null;
  readonly mediaPromotions: readonly MediaPromotion[];
  /** A send promotion exists or media promotions are flying. */
  isFlying(): boolean;
  startSendPromotion(id: string, item: Item, workspaceId: string): void;
  startMediaPromotions(promotions: MediaPromotion[]): void;
  settleSendPromotion(id: string): void;
  /** Settles the promotion of that id at once (Stop). */
  settleNow(id: string): void;
  clearSettleTimer(): void;
  abandonSendFlight(): void;
  /** A switch to another conversation drops the flights of the others. */
  keepOnlyWorkspace(workspaceId: string): void;
  dispose(): void;
}

export function createSendFlight<Item>(options: SendFlightOptions): SendFlight<Item> {
  const { timers, timing } = options;
  let sendPromotion: SendPromotion<Item> | null = null;
  let mediaPromotions: MediaPromotion[] = [];
  let moveTimer: unknown = null;
  let settleTimer: { id: string; handle: unknown } | null = null;
  let mediaTimer: unknown = null;

  const clearMoveTimer = () => {
    if (moveTimer !== null) timers.clearTimeout(moveTimer);
    moveTimer = null;
  };
  const clearSettleTimer = () => {
    if (settleTimer) timers.clearTimeout(settleTimer.handle);
    settleTimer = null;
  };
  const clearMediaTimer = () => {
    if (mediaTimer !== null) timers.clearTimeout(mediaTimer);
    mediaTimer = null;
  };

  const endSendPromotion = () => {
    const ended = sendPromotion;
    if (!ended) return;
    sendPromotion = null;
    clearMoveTimer();
    clearSettleTimer();
    options.onSendPromotionEnd?.(ended.workspaceId);
  };

  const startSettleTimer = (id: string) => {
    if (settleTimer && settleTimer.id === id) return;
    clearSettleTimer();
    const { settleMs } = timing.transferTiming(options.reducedMotion());
    const handle = timers.setTimeout(() => {
      settleTimer = null;
      if (sendPromotion && sendPromotion.id === id) {
        endSendPromotion();
        options.onChange();
      }
    }, settleMs);
    settleTimer = { id, handle };
  };

  const settle = (id: string) => {
    if (!sendPromotion || sendPromotion.id !== id) return;
    if (sendPromotion.phase === "moving") {
      clearMoveTimer();
      sendPromotion = { ...sendPromotion, phase: "settling" };
      options.onChange();
    }
    startSettleTimer(id);
  };

  return {
    get sendPromotion() {
      return sendPromotion;
    },
    get mediaPromotions() {
      return mediaPromotions;
    },
    isFlying: () => sendPromotion !== null || mediaPromotions.length > 0,
    startSendPromotion(id, item, workspaceId) {
      clearMoveTimer();
      sendPromotion = { id, item, workspaceId, phase: "moving" };
      const { moveCapMs } = timing.transferTiming(options.reducedMotion());
      moveTimer = timers.setTimeout(() => {
        moveTimer = null;
        settle(id);
      }, moveCapMs);
      options.onChange();
    },
    startMediaPromotions(promotions) {
      clearMediaTimer();
      mediaPromotions = promotions;
      if (promotions.length > 0) {
        const delay = timing.staggerSettleMs(options.reducedMotion(), promotions.length - 1);
        mediaTimer = timers.setTimeout(() => {
          mediaTimer = null;
          mediaPromotions = [];
          options.onChange();
        }, delay);
      }
      options.onChange();
    },
    settleSendPromotion(id) {
      if (sendPromotion && sendPromotion.id === id && sendPromotion.phase === "moving") settle(id);
    },
    settleNow(id) {
      settle(id);
    },
    clearSettleTimer,
    abandonSendFlight() {
      const had = sendPromotion !== null || mediaPromotions.length > 0;
      clearSettleTimer();
      clearMediaTimer();
      mediaPromotions = [];
      endSendPromotion();
      if (had) options.onChange();
    },
    keepOnlyWorkspace(workspaceId) {
      let changed = false;
      if (sendPromotion && sendPromotion.workspaceId !== workspaceId) {
        endSendPromotion();
        changed = true;
      }
      const kept = mediaPromotions.filter((entry) => entry.workspaceId === workspaceId);
      if (kept.length !== mediaPromotions.length) {
        mediaPromotions = kept;
        if (kept.length === 0) clearMediaTimer();
        changed = true;
      }
      if (changed) options.onChange();
    },
    dispose() {
      clearMoveTimer();
      clearSettleTimer();
      clearMediaTimer();
    },
  };
}

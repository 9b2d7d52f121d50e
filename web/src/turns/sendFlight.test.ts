import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { staggerSettleMs, transferTiming } from "../ui/motion";
import { systemTimers } from "./ports";
import { createSendFlight } from "./sendFlight";

function flight(reducedMotion = false) {
  const ended: string[] = [];
  const changes = vi.fn();
  const value = createSendFlight<string>({
    timers: systemTimers,
    timing: { transferTiming, staggerSettleMs },
    reducedMotion: () => reducedMotion,
    onChange: changes,
    onSendPromotionEnd: (workspaceId) => ended.push(workspaceId),
  });
  return { value, ended, changes };
}

describe("send flight", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("moves for 700 ms, then settles for 90 ms", () => {
    const { value, ended } = flight();
    value.startSendPromotion("t1", "item", "chat-a");
    expect(value.sendPromotion?.phase).toBe("moving");
    vi.advanceTimersByTime(699);
    expect(value.sendPromotion?.phase).toBe("moving");
    vi.advanceTimersByTime(1);
    expect(value.sendPromotion?.phase).toBe("settling");
    vi.advanceTimersByTime(89);
    expect(value.isFlying()).toBe(true);
    vi.advanceTimersByTime(1);
    expect(value.isFlying()).toBe(false);
    expect(ended).toEqual(["chat-a"]);
  });

  it("ends as soon as the timers run under reduced motion", () => {
    const { value } = flight(true);
    value.startSendPromotion("t1", "item", "chat-a");
    value.startMediaPromotions([{ turnId: "t1", nativeItemId: "m", index: 0, workspaceId: "chat-a" }]);
    vi.advanceTimersByTime(1);
    expect(value.sendPromotion).toBeNull();
    vi.advanceTimersByTime(19);
    expect(value.isFlying()).toBe(false);
  });

  it("clears media flights after the stagger of their count", () => {
    const { value } = flight();
    const media = (index: number) => ({ turnId: "t1", nativeItemId: `t1::media::${index}`, index, workspaceId: "chat-a" });
    value.startMediaPromotions([media(0), media(1), media(2)]);
    vi.advanceTimersByTime(460 + 70 - 1);
    expect(value.mediaPromotions).toHaveLength(3);
    vi.advanceTimersByTime(1);
    expect(value.isFlying()).toBe(false);
  });

  it("settles at once on Stop and is dropped by a switch or an abandon", () => {
    const { value, ended } = flight();
    value.startSendPromotion("t1", "item", "chat-a");
    value.settleNow("t1");
    expect(value.sendPromotion?.phase).toBe("settling");
    vi.advanceTimersByTime(90);
    expect(value.sendPromotion).toBeNull();

    value.startSendPromotion("t2", "item", "chat-a");
    value.keepOnlyWorkspace("chat-a");
    expect(value.sendPromotion?.id).toBe("t2");
    value.keepOnlyWorkspace("chat-b");
    expect(value.sendPromotion).toBeNull();

    value.startSendPromotion("t3", "item", "chat-a");
    value.startMediaPromotions([{ turnId: "t3", nativeItemId: "m", index: 0, workspaceId: "chat-a" }]);
    value.abandonSendFlight();
    expect(value.isFlying()).toBe(false);
    expect(ended).toEqual(["chat-a", "chat-a", "chat-a"]);
    vi.runAllTimers();
    expect(value.isFlying()).toBe(false);
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { BoardItem } from "../records/boardItem";
import { MemoryStore } from "../store/memoryStore";
import type { ToolApproval, ToolRun } from "./reply/toolApproval";
import { homeConversation, settle, turnHarness } from "./testSupport";
import { syntheticToolResult, toolRunCompletionMs } from "./toolRunDecision";

const home = homeConversation.id;
const run: ToolRun = {
  id: "run-1",
  workspaceId: home,
  toolId: "visit-brief",
  status: "approval-required",
  purpose: "Prepare a visit brief",
  sanitizedArguments: {},
  argumentHash: "hash-1",
  approvalId: "approval-1",
};
const approval: ToolApproval = {
  id: "approval-1",
  toolRunId: "run-1",
  actionHash: "hash-1",
  targetLabel: "Visit brief",
  reversible: true,
  expiresAt: "2026-03-02T10:00:00.000Z",
  state: "pending",
};
const turn = (fields: Partial<BoardItem> = {}): BoardItem => ({
  id: "a1",
  turnId: "a1",
  type: "text",
  workspaceId: home,
  name: "Veyra",
  toolRun: { ...run },
  approval: { ...approval },
  ...fields,
});

const statusOf = (h: ReturnType<typeof turnHarness>) => (h.item("a1")?.toolRun as ToolRun | undefined)?.status;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  vi.setSystemTime(new Date("2026-03-02T09:00:00.000Z"));
});
afterEach(() => vi.useRealTimers());

describe("deciding a tool run from its card", () => {
  it("approves: the run is running, the store keeps it and notes the decision, and it completes 480 ms later", async () => {
    const db = new MemoryStore();
    const stored = vi.spyOn(db, "storeToolRun");
    const h = turnHarness({ db, items: [turn()] });
    h.ops.decideToolRun("a1", "approve");
    expect(statusOf(h)).toBe("running");
    expect((h.item("a1")?.approval as unknown as ToolApproval).state).toBe("approved");
    expect(stored).toHaveBeenCalledWith(expect.objectContaining({ id: "run-1", status: "running" }));
    await settle();
    expect(await db.listAuditEvents({ workspaceId: home })).toEqual([
      expect.objectContaining({ action: "approval-decided", targetId: "a1", actorId: "local-development-user", details: { decision: "approve" } }),
    ]);

    vi.advanceTimersByTime(toolRunCompletionMs - 1);
    expect(statusOf(h)).toBe("running");
    vi.advanceTimersByTime(1);
    expect(h.item("a1")?.toolRun).toMatchObject({ status: "complete", resultSummary: syntheticToolResult });
  });

  it.each([
    ["cancelling ends the run cancelled", turn(), "cancel", "cancelled", "cancelled"],
    ["an expired approval starts nothing", turn({ approval: { ...approval, expiresAt: "2026-03-02T08:00:00.000Z" } }), "approve", "approval-required", "expired"],
  ] as const)("%s, and nothing completes it later", (_name, item, decision, status, approvalState) => {
    const h = turnHarness({ items: [item] });
    h.ops.decideToolRun("a1", decision);
    vi.advanceTimersByTime(toolRunCompletionMs);
    expect([statusOf(h), (h.item("a1")?.approval as unknown as ToolApproval).state]).toEqual([status, approvalState]);
  });

  it("does nothing for an item without a tool run and an approval", () => {
    const plain = turn({ toolRun: undefined, approval: undefined });
    const h = turnHarness({ items: [plain] });
    h.ops.decideToolRun("a1", "approve");
    expect(h.itemWrites).toBe(0);
  });

  it("completes at once under reduced motion, and not at all once the operations are disposed", () => {
    const reduced = turnHarness({ items: [turn()], view: { reducedMotion: () => true } });
    reduced.ops.decideToolRun("a1", "approve");
    expect(statusOf(reduced)).toBe("complete");

    const h = turnHarness({ items: [turn()] });
    h.ops.decideToolRun("a1", "approve");
    h.ops.dispose();
    vi.advanceTimersByTime(toolRunCompletionMs);
    expect(statusOf(h)).toBe("running");
  });
});

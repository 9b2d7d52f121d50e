// Approving or cancelling a tool run from its card: the approval gate decides, every item of the
// turn takes the result, the store keeps the run and notes the decision. An approved run has no
// agent behind it yet, so it completes locally a moment later with a fixed summary.
import type { BoardItem } from "../records/boardItem";
import { turnIdOf } from "../records/conversationItem";
import { localUserId } from "./replyRecords";
import { decideToolApproval, type ToolApproval, type ToolApprovalDecision, type ToolRun } from "./reply/toolApproval";
import { items, nowIso, type TurnContext } from "./turnContext";

export const toolRunCompletionMs = 480;
export const syntheticToolResult = "Synthetic visit brief prepared locally.";

export interface ToolRunDecisions {
  decideToolRun(id: string, decision: ToolApprovalDecision): void;
  dispose(): void;
}

const matches = (item: BoardItem, id: string) => item.id === id || turnIdOf(item) === id;

export function createToolRunDecisions(context: TurnContext): ToolRunDecisions {
  const { env } = context;
  const pending = new Set<unknown>();

  const complete = (id: string) => {
    env.items.set(
      items(context).map((item) => {
        const run = item.toolRun as ToolRun | undefined;
        if (!matches(item, id) || run?.status !== "running") return item;
        return { ...item, toolRun: { ...run, status: "complete", resultSummary: syntheticToolResult } };
      }),
    );
    context.notify();
  };

  const decideToolRun = (id: string, decision: ToolApprovalDecision) => {
    const named = items(context).find((item) => matches(item, id));
    if (!named?.toolRun || !named.approval) return;
    const { run, approval } = decideToolApproval(named.toolRun as unknown as ToolRun, named.approval as unknown as ToolApproval, decision, env.clock.now());
    env.items.set(items(context).map((item) => (matches(item, id) ? { ...item, toolRun: { ...run }, approval: { ...approval } } : item)));
    const workspaceId = env.conversation.currentWorkspaceId();
    const store = env.storeFor(workspaceId);
    store.storeToolRun(run).catch(() => undefined);
    store
      .recordAuditEvent({
        id: env.randomUUID(),
        workspaceId,
        actorId: localUserId,
        action: "approval-decided",
        targetId: id,
        timestamp: nowIso(context),
        details: { decision },
      })
      .catch(() => undefined);
    context.notify();
    if (decision !== "approve") return;
    if (context.view.reducedMotion?.() === true) {
      complete(id);
      return;
    }
    const handle = env.timers.setTimeout(() => {
      pending.delete(handle);
      complete(id);
    }, toolRunCompletionMs);
    pending.add(handle);
  };

  return {
    decideToolRun,
    dispose: () => {
      for (const handle of pending) env.timers.clearTimeout(handle);
      pending.clear();
    },
  };
}

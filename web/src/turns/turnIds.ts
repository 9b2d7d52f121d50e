// Identifiers of turns and requests. Times are milliseconds, written in base 36.

/** Page-wide counter of user turns; starts at 0 when the page loads. */
export interface UserTurnCounter {
  next(): number;
}

export function createUserTurnCounter(start = 0): UserTurnCounter {
  let value = start;
  return {
    next() {
      const current = value;
      value += 1;
      return current;
    },
  };
}

export function userTurnId(nowMs: number, counter: UserTurnCounter): string {
  return `turn-local-${nowMs.toString(36)}-${counter.next()}`;
}

export function assistantTurnId(nowMs: number): string {
  return `turn-assistant-${nowMs.toString(36)}`;
}

export function replyRequestId(nowMs: number): string {
  return `req-${nowMs.toString(36)}`;
}

export function inquiryAnswerTurnId(nowMs: number): string {
  return `turn-inquiry-answer-${nowMs.toString(36)}`;
}

export function assistantAuditEventId(turnId: string): string {
  return `audit-${turnId}`;
}

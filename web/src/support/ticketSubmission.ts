// What one submission of the support form files: the ticket for the page's list and the board
// item, with its workspace, for the support board.
import type { BoardItem, PriorityKey } from "../records/boardItem";
import { supportWorkspace, type Workspace } from "../records/workspace";
import type { SupportCategoryId, SupportLinkEntry } from "./supportData";
import type { SupportTicket } from "./supportTickets";

export const supportWorkspaceRecord: Workspace = {
  id: supportWorkspace,
  name: "Support",
  description: "Submissions from support links",
  color: "#64748b",
};

export const maxTicketTitleLength = 80;

export interface TicketDraft {
  id: string;
  description: string;
  category: SupportCategoryId | null;
  hearts: number;
  notes: string;
  attachmentCount: number;
}

export function ticketIdAt(timeMs: number): string {
  return `ticket-${timeMs}`;
}

/** The id of the next ticket: the time now, moved on past the previous one when the clock has not. */
export function nextTicketId(previousId: string, now: number): string {
  const previous = Number(previousId.slice("ticket-".length));
  return ticketIdAt(Number.isSafeInteger(previous) && previous >= now ? previous + 1 : now);
}

export function priorityForHearts(hearts: number): PriorityKey {
  if (hearts >= 5) return "urgent";
  if (hearts === 4) return "pressing";
  if (hearts === 3) return "notable";
  return "gentle";
}

/** Pressing heart k sets k hearts, or none when k is already the value. */
export function pressHeart(current: number, pressed: number): number {
  return current === pressed ? 0 : pressed;
}

export function buildSupportTicket(draft: TicketDraft, createdAt: string): SupportTicket {
  return {
    id: draft.id,
    description: draft.description,
    category: draft.category,
    priority: draft.hearts,
    notes: draft.notes,
    attachmentCount: draft.attachmentCount,
    createdAt,
  };
}

export function supportBoardItem(ticket: SupportTicket, link: Pick<SupportLinkEntry, "name">): BoardItem {
  const title = ticket.description === "" ? "Untitled" : ticket.description.slice(0, maxTicketTitleLength);
  const body = ticket.description === "" ? "(no description)" : ticket.description;
  return {
    id: ticket.id,
    type: "text",
    workspaceId: supportWorkspace,
    name: title,
    title,
    content: body,
    description: body,
    tags: ticket.category ? [ticket.category] : [],
    status: "noted",
    priority: priorityForHearts(ticket.priority),
    source: "support-link",
    reportedBy: link.name,
    notes: ticket.notes,
    assignedTo: null,
    createdAt: ticket.createdAt,
  };
}

// The tickets filed through one support link: the record with its reader, the list kept in local
// storage under the link's key, the age shown on a card and the link a card copies.
import { pageStorage, readStoredText, writeStoredText } from "../lib/browserStorage";
import { isPlainObject } from "../lib/guards";
import { supportTicketsKeyPrefix } from "../lib/storedKeys";
import { coerceBody, coerceNumber, coerceText, textLimits } from "../records/coercion";
import { isSupportCategoryId, type SupportCategoryId } from "./supportData";

export interface SupportTicket {
  id: string;
  description: string;
  category: SupportCategoryId | null;
  priority: number;
  notes: string;
  attachmentCount: number;
  createdAt: string;
}

/** A link's stored list, newest first. */
export type SupportTicketList = SupportTicket[];

export const maxHearts = 5;

export function supportTicketsKey(linkId: string): string {
  return supportTicketsKeyPrefix + linkId;
}

/** Where a list that could not be read is kept, so that the next write does not lose it. */
export function damagedTicketsKey(linkId: string, at: Date): string {
  return `${supportTicketsKey(linkId)}-damaged-${at.toISOString()}`;
}

const wholeCount = (value: unknown, high: number): number => {
  const number = coerceNumber(value);
  return number === undefined ? 0 : Math.min(high, Math.max(0, Math.round(number)));
};

/** One stored ticket, or null when it is no record or has no text id. */
export function coerceSupportTicket(value: unknown): SupportTicket | null {
  if (!isPlainObject(value)) return null;
  const id = coerceText(value.id, textLimits.id);
  if (!id) return null;
  return {
    id,
    description: coerceBody(value.description) ?? "",
    category: isSupportCategoryId(value.category) ? value.category : null,
    priority: wholeCount(value.priority, maxHearts),
    notes: coerceBody(value.notes) ?? "",
    attachmentCount: wholeCount(value.attachmentCount, Number.MAX_SAFE_INTEGER),
    createdAt: coerceText(value.createdAt, textLimits.label) ?? "",
  };
}

type TicketStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

/**
 * The stored list of the link, newest first. A value that is no JSON list is kept under the dated
 * damaged key before anything can write over it, and reads as empty; unreadable entries are left out.
 */
export function readSupportTickets(linkId: string, now: Date = new Date(), store: TicketStorage | null = pageStorage()): SupportTicketList {
  const raw = readStoredText(supportTicketsKey(linkId), store);
  if (raw === null) return [];
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    parsed = undefined;
  }
  if (!Array.isArray(parsed)) {
    writeStoredText(damagedTicketsKey(linkId, now), raw, store);
    return [];
  }
  return parsed.map(coerceSupportTicket).filter((ticket): ticket is SupportTicket => ticket !== null);
}

/** Stores the list; a refusing storage leaves the page's list as it is. */
export function writeSupportTickets(linkId: string, list: readonly SupportTicket[], store: TicketStorage | null = pageStorage()): void {
  writeStoredText(supportTicketsKey(linkId), JSON.stringify(list), store);
}

export function forgetSupportTickets(linkId: string, store: TicketStorage | null = pageStorage()): void {
  writeStoredText(supportTicketsKey(linkId), null, store);
}

/** How long ago a ticket was filed, in English in every locale; null when its time cannot be read. */
export function ticketAge(createdAt: string, now: number = Date.now()): string | null {
  const created = Date.parse(createdAt);
  if (Number.isNaN(created)) return null;
  const minutes = Math.floor((now - created) / 60_000);
  if (minutes < 1) return "just now";
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  return `${Math.floor(hours / 24)}d ago`;
}

export function ticketLink(origin: string, linkId: string, ticketId: string): string {
  return `${origin}/support/${linkId}#${ticketId}`;
}

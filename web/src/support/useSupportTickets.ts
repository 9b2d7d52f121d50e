// The page's ticket list: kept in local storage under the link's key when the store policy is
// persistent, in memory only otherwise (and then the key is removed).
import { useCallback, useEffect, useState } from "react";
import type { StorePolicy } from "../records/capabilityProfiles";
import { resolveStoreKind } from "../store/storePolicy";
import { forgetSupportTickets, readSupportTickets, writeSupportTickets, type SupportTicket } from "./supportTickets";

export function keepsTicketList(policy: StorePolicy): boolean {
  return resolveStoreKind(policy) === "persistent";
}

export function useSupportTickets(linkId: string, policy: StorePolicy) {
  const persistent = keepsTicketList(policy);
  const [tickets, setTickets] = useState<SupportTicket[]>(() => (persistent ? readSupportTickets(linkId) : []));

  useEffect(() => {
    if (persistent) writeSupportTickets(linkId, tickets);
    else forgetSupportTickets(linkId);
  }, [linkId, persistent, tickets]);

  const add = useCallback((ticket: SupportTicket) => setTickets((list) => [ticket, ...list.filter((entry) => entry.id !== ticket.id)]), []);
  const remove = useCallback((id: string) => setTickets((list) => list.filter((entry) => entry.id !== id)), []);
  return { tickets, add, remove };
}

// The tickets filed through this link, newest first, each with its category, age, and the copy
// and delete buttons that show on hover and on focus within the card.
import { Clock, Link2, Trash2 } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { categoryLabel, supportCategory } from "./supportData";
import type { SupportStrings } from "./supportStrings";
import { ticketAge, type SupportTicket } from "./supportTickets";

const cardSpring = { type: "spring", stiffness: 180, damping: 22, mass: 0.8 } as const;
const cardButton =
  "flex cursor-pointer items-center rounded-pill p-1 text-ink-muted opacity-0 transition-opacity hover:text-ink-primary group-hover:opacity-100 group-focus-within:opacity-100 focus-visible:opacity-100";

export function TicketList(props: {
  tickets: readonly SupportTicket[];
  strings: SupportStrings;
  still: boolean;
  copyLink(ticket: SupportTicket): void;
  remove(ticket: SupportTicket): void;
}) {
  const { tickets, strings, still, copyLink, remove } = props;
  if (tickets.length === 0) return null;
  const now = Date.now();
  return (
    <ul className="mt-10 flex flex-col gap-2.5" aria-label="Tickets">
      <AnimatePresence initial={false}>
        {tickets.map((ticket) => {
          const category = ticket.category ? supportCategory(ticket.category) : null;
          const age = ticketAge(ticket.createdAt, now);
          return (
            <motion.li
              key={ticket.id}
              layout={!still}
              data-ticket-id={ticket.id}
              className="group rounded-card bg-surface-paper px-4 py-3 shadow-resting"
              initial={still ? false : { opacity: 0, y: -20, scale: 0.95 }}
              animate={{ opacity: 1, y: 0, x: 0, scale: 1 }}
              exit={still ? { opacity: 0, transition: { duration: 0 } } : { opacity: 0, x: 60, scale: 0.9 }}
              transition={still ? { duration: 0 } : cardSpring}
            >
              <div className="flex items-center gap-2">
                {category ? (
                  <span
                    className="rounded-pill px-2 py-0.5 text-caption font-medium text-ink-primary"
                    style={{ backgroundColor: `color-mix(in srgb, ${category.color} 22%, transparent)` }}
                  >
                    {categoryLabel(category, strings)}
                  </span>
                ) : (
                  <span className="text-caption text-ink-muted">--</span>
                )}
                <span className="ms-auto flex items-center gap-1 text-caption text-ink-muted" dir="ltr">
                  {age !== null && (
                    <>
                      <Clock size={12} aria-hidden="true" />
                      {age}
                    </>
                  )}
                </span>
                <button type="button" title="Copy link" aria-label="Copy link" onClick={() => copyLink(ticket)} className={cardButton}>
                  <Link2 size={14} aria-hidden="true" />
                </button>
                <button type="button" title="Delete" aria-label="Delete" onClick={() => remove(ticket)} className={cardButton}>
                  <Trash2 size={14} aria-hidden="true" />
                </button>
              </div>
              <p dir="auto" className="mt-1.5 line-clamp-2 text-body text-ink-secondary">{ticket.description || "(no description)"}</p>
            </motion.li>
          );
        })}
      </AnimatePresence>
    </ul>
  );
}

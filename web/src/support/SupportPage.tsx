// The page of one support link: backdrop, locale switcher, and a column with the title block, the
// form's card, the link's ticket list and the footer, in the locale's writing direction.
import { useCallback, useRef, useState } from "react";
import { useStorePolicy } from "../editions/CapabilityProvider";
import type { BoardItem } from "../records/boardItem";
import type { Workspace } from "../records/workspace";
import { appendToLocalStore } from "../store/storePolicy";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { FormCard } from "./FormCard";
import { LocaleSwitcher } from "./LocaleSwitcher";
import { SupportBackdrop } from "./SupportBackdrop";
import type { SupportLinkEntry } from "./supportData";
import { isRightToLeft, localeLanguageTags, supportStrings, type SupportLocale } from "./supportStrings";
import { ticketLink, type SupportTicket } from "./supportTickets";
import { TicketList } from "./TicketList";
import { TitleBlock } from "./TitleBlock";
import { useSupportForm } from "./useSupportForm";
import { useSupportTickets } from "./useSupportTickets";

/** The page's own origin; a custom scheme may report "null", so it is built from its parts then. */
export function pageOrigin(location: Pick<Location, "origin" | "protocol" | "host">): string {
  return location.origin !== "null" ? location.origin : `${location.protocol}//${location.host}`;
}

export function SupportPage({ linkId, link }: { linkId: string; link: SupportLinkEntry }) {
  const policy = useStorePolicy();
  const still = usePrefersReducedMotion();
  const [locale, setLocale] = useState<SupportLocale>("en");
  const strings = supportStrings[locale];
  const rightToLeft = isRightToLeft(locale);
  const { tickets, add, remove } = useSupportTickets(linkId, policy);
  const scroller = useRef<HTMLElement>(null);

  const append = useCallback((item: BoardItem, workspace: Workspace) => appendToLocalStore(policy, item, workspace), [policy]);
  const scrollToEnd = useCallback(() => {
    const element = scroller.current;
    element?.scrollTo({ top: element.scrollHeight, behavior: still ? "auto" : "smooth" });
  }, [still]);
  const form = useSupportForm({ link, append, onFiled: add, scrollToEnd });

  const copyLink = useCallback(
    (ticket: SupportTicket) => {
      const text = ticketLink(pageOrigin(window.location), linkId, ticket.id);
      // A refused clipboard is not shown.
      navigator.clipboard?.writeText(text).catch(() => undefined);
    },
    [linkId],
  );

  return (
    <main
      ref={scroller}
      dir={rightToLeft ? "rtl" : "ltr"}
      lang={localeLanguageTags[locale]}
      data-support-link={linkId}
      className="fixed inset-0 overflow-y-auto bg-surface-canvas font-sans text-ink-primary"
    >
      <SupportBackdrop still={still} />
      <LocaleSwitcher locale={locale} change={setLocale} still={still} />
      <div
        className="relative mx-auto max-w-[540px] px-6 pb-20"
        style={{ paddingTop: tickets.length > 0 ? 60 : "max(0px, calc(50vh - 260px))" }}
      >
        <TitleBlock step={form.state.step} success={form.state.success} strings={strings} link={link} rightToLeft={rightToLeft} still={still} onSuccessShown={form.successShown} />
        <div className="mt-6">
          <FormCard form={form} strings={strings} color={link.color} rightToLeft={rightToLeft} still={still} />
        </div>
        <TicketList tickets={tickets} strings={strings} still={still} copyLink={copyLink} remove={(ticket) => remove(ticket.id)} />
        <footer className="mt-12 text-center text-caption text-ink-muted">{strings.poweredBy(link.org)}</footer>
      </div>
    </main>
  );
}

// The board's manage panel: every entry by section, to open, copy, delete or move to another board.
// Pseudo entries (documents, conversation media) can be opened and copied only.
import { AnimatePresence, motion } from "motion/react";
import { useEffect, useMemo, useRef, useState } from "react";
import type { BoardItem } from "../records/boardItem";
import { keepTabInside } from "../ui/focusTrap";
import { motionDurations, motionEasings, motionSprings } from "../ui/motion";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { boardEntryKind } from "./boardEntries";
import { manageCopyText, manageEntryLabel, manageSections } from "./manageEntries";

export interface ManagePanelProps {
  open: boolean;
  onClose: () => void;
  items: readonly BoardItem[];
  boardName?: string;
  boardId?: string;
  onLeaveBoard?: () => void;
  onDeleteItems?: (ids: string[]) => void;
  onMoveItems?: (ids: string[], boardId: string) => void;
  boards?: readonly { id: string; name: string }[];
  onOpenItem?: (id: string) => void;
}

const copiedMs = 1400;
const pill = "rounded-pill px-3 py-1 text-caption font-semibold outline-none";

function EntryRow({ entry, selected, copied, onToggle, onCopy, onOpen, onDelete }: {
  entry: BoardItem; selected: boolean; copied: boolean; onToggle: () => void; onCopy: () => void; onOpen?: () => void; onDelete?: () => void;
}) {
  const kind = boardEntryKind(entry.id);
  const label = manageEntryLabel(entry);
  return (
    <li className="flex items-center gap-3 rounded-small px-2 py-1.5 hover:bg-surface-select">
      {kind === "card" ? (
        <input type="checkbox" aria-label={`Select ${label}`} checked={selected} onChange={onToggle} className="size-4 shrink-0 accent-[var(--color-ink-primary)]" />
      ) : (
        <span aria-hidden className="size-4 shrink-0" />
      )}
      <span className="flex min-w-0 flex-1 flex-col">
        <button type="button" disabled={!onOpen} onClick={onOpen} className="truncate rounded-small text-left text-body text-ink-primary outline-none disabled:cursor-default">
          {label}
        </button>
        {kind !== "card" && <span className="text-caption text-ink-muted">{kind === "document" ? "library document" : "from a conversation"}</span>}
      </span>
      <button type="button" onClick={onCopy} className={`${pill} text-ink-secondary hover:bg-surface-canvas`}>
        {copied ? "Copied" : "Copy"}
      </button>
      {kind === "card" && onDelete && (
        <button type="button" onClick={onDelete} className={`${pill} text-semantic-ink-danger hover:bg-surface-canvas`}>
          Delete
        </button>
      )}
    </li>
  );
}

function PanelSheet(props: ManagePanelProps) {
  const { items, boardId, boards = [], onDeleteItems, onMoveItems, onOpenItem, onClose } = props;
  const reduced = usePrefersReducedMotion();
  const sheet = useRef<HTMLDivElement>(null);
  const done = useRef<HTMLButtonElement>(null);
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [copiedId, setCopiedId] = useState<string | null>(null);
  const [menuOpen, setMenuOpen] = useState(false);
  const copyTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const close = useRef(onClose);
  close.current = onClose;

  useEffect(() => {
    const returnTo = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    done.current?.focus({ preventScroll: true });
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      event.preventDefault();
      close.current();
    };
    window.addEventListener("keydown", onKey, true);
    return () => {
      window.removeEventListener("keydown", onKey, true);
      clearTimeout(copyTimer.current);
      if (returnTo?.isConnected) returnTo.focus({ preventScroll: true });
    };
  }, []);

  const sections = useMemo(() => manageSections(items), [items]);
  const chosen = items.filter((item) => selected.has(item.id) && boardEntryKind(item.id) === "card").map((item) => item.id);
  const otherBoards = boards.filter((board) => board.id !== boardId);

  const toggle = (id: string) =>
    setSelected((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const copy = (entry: BoardItem) => {
    const text = manageCopyText(entry);
    if (!text) return;
    navigator.clipboard?.writeText(text).then(
      () => {
        clearTimeout(copyTimer.current);
        setCopiedId(entry.id);
        copyTimer.current = setTimeout(() => setCopiedId(null), copiedMs);
      },
      () => undefined,
    );
  };
  const clearSelection = () => {
    setSelected(new Set());
    setMenuOpen(false);
  };

  return (
    <motion.div
      className="absolute inset-0 z-[1200]"
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      exit={{ opacity: 0 }}
      transition={{ duration: reduced ? 0 : motionDurations.quick, ease: motionEasings.out }}
    >
      <button
        type="button"
        aria-label="Close manage panel"
        tabIndex={-1}
        className="absolute inset-0 size-full cursor-default bg-[color-mix(in_srgb,var(--color-surface-board)_38%,transparent)] backdrop-blur-[2px]"
        onClick={onClose}
      />
      <motion.div
        ref={sheet}
        role="dialog"
        aria-modal="true"
        aria-label={`Manage ${props.boardName ?? "this board"}`}
        onKeyDown={(event) => keepTabInside(sheet.current, event)}
        className="absolute inset-y-3 left-3 flex w-[min(430px,calc(100%-24px))] flex-col overflow-hidden rounded-surface bg-surface-paper text-ink-primary shadow-floating"
        initial={reduced ? false : { x: -26, scale: 0.985 }}
        animate={{ x: 0, scale: 1 }}
        transition={reduced ? { duration: 0 } : motionSprings.default}
      >
        <header className="flex items-start justify-between gap-4 px-6 pt-6 pb-3">
          <div className="min-w-0">
            <p className="font-mono text-[10px] uppercase tracking-[0.16em] text-ink-muted">Manage</p>
            <h2 className="truncate text-headline">{props.boardName ?? "This board"}</h2>
          </div>
          <button ref={done} type="button" onClick={onClose} className={`${pill} bg-surface-canvas text-ink-primary`}>
            Done
          </button>
        </header>
        <button
          type="button"
          onClick={() => {
            onClose();
            props.onLeaveBoard?.();
          }}
          className="mx-4 flex items-center justify-between rounded-card bg-surface-canvas px-4 py-3 text-left outline-none"
        >
          <span className="text-body font-semibold">All spaces</span>
          <span className="text-caption text-ink-muted">Leave board</span>
        </button>
        <div className="min-h-0 flex-1 overflow-y-auto px-4 py-3">
          {items.length === 0 ? (
            <p className="px-2 py-6 text-body text-ink-muted">This board is empty.</p>
          ) : (
            sections.map((section) => (
              <section key={section.name} aria-label={section.name} className="mb-4">
                <h3 className="px-2 pb-1 font-mono text-[10px] uppercase tracking-[0.16em] text-ink-muted">
                  {section.name.toUpperCase()} <span>{section.entries.length}</span>
                </h3>
                <ul>
                  {section.entries.map((entry) => (
                    <EntryRow
                      key={entry.id}
                      entry={entry}
                      selected={selected.has(entry.id)}
                      copied={copiedId === entry.id}
                      onToggle={() => toggle(entry.id)}
                      onCopy={() => copy(entry)}
                      onOpen={onOpenItem ? () => onOpenItem(entry.id) : undefined}
                      onDelete={onDeleteItems ? () => onDeleteItems([entry.id]) : undefined}
                    />
                  ))}
                </ul>
              </section>
            ))
          )}
        </div>
        <AnimatePresence>
          {chosen.length > 0 && (
            <motion.footer
              className="relative flex items-center gap-2 border-t border-ink-page-line px-6 py-3"
              initial={reduced ? { opacity: 0 } : { y: 16, opacity: 0 }}
              animate={{ y: 0, opacity: 1 }}
              exit={reduced ? { opacity: 0 } : { y: 16, opacity: 0 }}
              transition={reduced ? { duration: 0 } : motionSprings.default}
            >
              <span className="flex-1 text-caption text-ink-secondary">{`${chosen.length} selected`}</span>
              {onMoveItems && otherBoards.length > 0 && (
                <div className="relative">
                  <button type="button" aria-expanded={menuOpen} onClick={() => setMenuOpen((open) => !open)} className={`${pill} bg-surface-canvas text-ink-primary`}>
                    Move to
                  </button>
                  {menuOpen && (
                    <ul aria-label="Move to" className="absolute bottom-full right-0 mb-2 min-w-40 rounded-card bg-surface-paper p-1 shadow-floating">
                      {otherBoards.map((board) => (
                        <li key={board.id}>
                          <button
                            type="button"
                            onClick={() => {
                              onMoveItems(chosen, board.id);
                              clearSelection();
                            }}
                            className="w-full rounded-small px-3 py-2 text-left text-body outline-none hover:bg-surface-select"
                          >
                            {board.name}
                          </button>
                        </li>
                      ))}
                    </ul>
                  )}
                </div>
              )}
              {onDeleteItems && (
                <button
                  type="button"
                  onClick={() => {
                    onDeleteItems(chosen);
                    clearSelection();
                  }}
                  className={`${pill} bg-semantic-ink-danger text-ink-inverse`}
                >
                  Delete
                </button>
              )}
            </motion.footer>
          )}
        </AnimatePresence>
      </motion.div>
    </motion.div>
  );
}

export function ManagePanel(props: ManagePanelProps) {
  // Closing unmounts the sheet, which clears its selection, menu and timer.
  return <AnimatePresence>{props.open && <PanelSheet key="manage" {...props} />}</AnimatePresence>;
}

// The support form's life: its state, the chosen files' preview URLs (revoked when a chip goes,
// the form resets or the page leaves), and a submission that counts only once its board item
// is written.
import { useCallback, useEffect, useReducer, useRef } from "react";
import type { BoardItem } from "../records/boardItem";
import type { Workspace } from "../records/workspace";
import { supportFormReducer, initialSupportForm, ticketDraft, type ChosenFile, type SupportFormAction, type SupportFormState } from "./supportForm";
import type { SupportLinkEntry } from "./supportData";
import type { SupportTicket } from "./supportTickets";
import { buildSupportTicket, nextTicketId, supportBoardItem, supportWorkspaceRecord } from "./ticketSubmission";

export const supportTimings = { descriptionFocusMs: 700, successAfterAppendMs: 500, scrollAfterSuccessMs: 200, resetAfterSuccessMs: 1_600 } as const;

export type AppendBoardItem = (item: BoardItem, workspace: Workspace) => Promise<void>;

export interface SupportFormOptions {
  link: SupportLinkEntry;
  append: AppendBoardItem;
  onFiled(ticket: SupportTicket): void;
  scrollToEnd(): void;
}

export interface SupportForm {
  state: SupportFormState;
  dispatch(action: SupportFormAction): void;
  addFiles(files: readonly File[]): void;
  removeFile(key: number): void;
  submitTicket(): Promise<void>;
  /** The success view has come in: the reset is counted from here. */
  successShown(): void;
}

export function useSupportForm({ link, append, onFiled, scrollToEnd }: SupportFormOptions): SupportForm {
  const [state, dispatch] = useReducer(supportFormReducer, undefined, () => initialSupportForm(Date.now()));
  const current = useRef(state);
  current.current = state;
  const running = useRef(false);
  const live = useRef(new Map<number, string>());
  const nextKey = useRef(0);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  const mounted = useRef(true);
  // The title's success view comes in only once the last step's line has left, on the window's
  // frames: a window that draws none for a while would reset the form before it ever showed.
  const resetPending = useRef(false);

  const later = useCallback((ms: number, run: () => void) => {
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      run();
    }, ms);
    timers.current.add(timer);
  }, []);

  const revokeAll = useCallback(() => {
    for (const url of live.current.values()) URL.revokeObjectURL(url);
    live.current.clear();
  }, []);

  useEffect(() => {
    mounted.current = true;
    const pending = timers.current;
    return () => {
      mounted.current = false;
      for (const timer of pending) clearTimeout(timer);
      pending.clear();
      revokeAll();
    };
  }, [revokeAll]);

  const addFiles = useCallback(
    (files: readonly File[]) => {
      const chosen: ChosenFile[] = files.map((file) => {
        const key = nextKey.current++;
        const preview = file.type.startsWith("image/") ? URL.createObjectURL(file) : null;
        if (preview) live.current.set(key, preview);
        return { key, name: file.name, preview };
      });
      if (chosen.length > 0) dispatch({ type: "addFiles", files: chosen });
    },
    [],
  );

  const removeFile = useCallback(
    (key: number) => {
      const url = live.current.get(key);
      if (url !== undefined) {
        URL.revokeObjectURL(url);
        live.current.delete(key);
      }
      dispatch({ type: "removeFile", key });
    },
    [],
  );

  const submitTicket = useCallback(async () => {
    if (running.current) return;
    running.current = true;
    const form = current.current;
    const ticket = buildSupportTicket(ticketDraft(form), new Date().toISOString());
    dispatch({ type: "submitting" });
    try {
      await append(supportBoardItem(ticket, link), supportWorkspaceRecord);
    } catch {
      running.current = false;
      if (mounted.current) dispatch({ type: "failed" });
      return;
    }
    if (!mounted.current) return;
    later(supportTimings.successAfterAppendMs, () => {
      onFiled(ticket);
      resetPending.current = true;
      dispatch({ type: "succeeded", nextTicketId: nextTicketId(form.ticketId, Date.now()) });
      later(supportTimings.scrollAfterSuccessMs, scrollToEnd);
    });
  }, [append, later, link, onFiled, scrollToEnd]);

  const successShown = useCallback(() => {
    if (!resetPending.current) return;
    resetPending.current = false;
    later(supportTimings.resetAfterSuccessMs, () => {
      revokeAll();
      dispatch({ type: "reset" });
      running.current = false;
    });
  }, [later, revokeAll]);

  return { state, dispatch, addFiles, removeFile, submitTicket, successShown };
}

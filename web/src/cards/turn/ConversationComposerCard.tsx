// The conversation's composer card: the message field with its mention list, and the composer
// rail, which the workspace hands in as a slot bound to what this card owns.
import { AnimatePresence, motion } from "motion/react";
import { useEffect, useId, useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { createPortal } from "react-dom";
import type { MediaReference } from "../../records/mediaReference";
import { mediaOf } from "../../records/mediaReference";
import { participantDisplayName } from "../../records/participantNames";
import type { Participant } from "../../records/workspace";
import { useIsCompact } from "../../ui/DensityProvider";
import { isComposingKey } from "../../ui/composingKey";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import type { ItemCardProps } from "../itemCardProps";
import {
  composerFieldMaxHeight,
  composerFieldMinHeight,
  composerFieldWidth,
  conversionOffer,
  convertToMention,
  insertMention,
  mentionChoices,
  roleText,
} from "./composerMentions";

/** What the composer card lends the rail it hosts; the workspace adds the rest. */
export interface ComposerRailBinding {
  visible: boolean;
  text: string;
  attachments: MediaReference[];
  disabled: boolean;
  focused: boolean;
  interactionScopeId: string;
  mediaMenuState: unknown;
  onSend: () => void;
  onAttachmentPendingChange: (pending: boolean) => void;
  onRequestComposerFocus: () => void;
}

export type ComposerRailSlot = (binding: ComposerRailBinding) => ReactNode;

const searchNavigatorId = "conversation-search-navigator";
const listCloseDelayMs = 200;
const refocusDelayMs = 150;
const mentionListLayer = 10020;
const buttonLikeSelector = "button, input, textarea, a, [role='button']";

type MentionState = { kind: "choices"; people: Participant[]; chosen: number } | { kind: "offer"; person: Participant } | null;

function attachmentsOf(props: ItemCardProps): MediaReference[] {
  if (props.conversationAttachments && props.conversationAttachments.length > 0) return props.conversationAttachments;
  return mediaOf(props.item).map((media) => ({
    ...media,
    id: media.id || `${props.item.id}-attachment`,
    detail: media.detail || "Attached locally",
    origin: media.origin || "local",
  }));
}

function focusAtEnd(field: HTMLTextAreaElement | null, caret?: number): void {
  if (!field) return;
  field.focus({ preventScroll: true });
  const at = caret ?? field.value.length;
  field.setSelectionRange(at, at);
}

function MentionList({ state, field, listId, onChoose, onConvert }: {
  state: NonNullable<MentionState>;
  field: HTMLTextAreaElement | null;
  listId: string;
  onChoose: (person: Participant) => void;
  onConvert: (person: Participant) => void;
}) {
  const box = field?.getBoundingClientRect();
  const option = (key: string, selected: boolean, onPick: () => void, main: ReactNode, detail: ReactNode, tag: string) => (
    <div
      key={key}
      id={key}
      role="option"
      aria-selected={selected}
      className="flex cursor-pointer items-center gap-2 rounded-[12px] px-3 py-2 text-[13px] text-ink-primary"
      style={{ background: selected ? "#f1f5f9" : undefined, color: selected ? "#0f172a" : undefined }}
      onClick={onPick}
    >
      <span className="min-w-0 flex-1">
        <span className="font-semibold">{main}</span>
        <span className="ml-2 text-[11.5px] opacity-75">{detail}</span>
      </span>
      <span className="shrink-0 rounded-full border border-current px-1.5 text-[10px] uppercase tracking-[0.06em] opacity-75">{tag}</span>
    </div>
  );
  return createPortal(
    <div
      id={listId}
      role="listbox"
      aria-label="People in this patient workspace"
      className="fixed flex flex-col gap-0.5 rounded-[16px] border border-ink-page-line bg-surface-paper p-1.5 shadow-floating"
      style={{ left: box?.left ?? 0, bottom: window.innerHeight - (box?.top ?? 0) + 14, minWidth: 280, maxWidth: 360, zIndex: mentionListLayer }}
      // Choosing someone keeps the focus in the field.
      onPointerDown={(event) => event.preventDefault()}
      onMouseDown={(event) => event.preventDefault()}
    >
      {state.kind === "choices"
        ? state.people.map((person, index) =>
            option(
              `${listId}-${person.id}`,
              index === state.chosen,
              () => onChoose(person),
              `@${participantDisplayName(person)}`,
              `${person.canonicalName} · ${roleText(person.role)}`,
              "this workspace",
            ),
          )
        : option(`${listId}-convert`, true, () => onConvert(state.person), `Use @${participantDisplayName(state.person)} for ${state.person.canonicalName}?`, "", "Convert")}
    </div>,
    document.body,
  );
}

export function ConversationComposerCard(props: ItemCardProps) {
  const reducedMotion = usePrefersReducedMotion();
  const compact = useIsCompact();
  const field = useRef<HTMLTextAreaElement>(null);
  const listId = useId();
  const [text, setText] = useState(props.composerText ?? props.item.content ?? "");
  const [scrolled, setScrolled] = useState(false);
  const [attachmentPending, setAttachmentPending] = useState(false);
  const [mention, setMention] = useState<MentionState>(null);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const refocusTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const frame = useRef(0);
  const participants = props.participants ?? [];
  const search = props.isSearchMode ?? false;
  const focused = props.isFocused ?? false;
  const disabled = (props.interactionDisabled ?? false) || !(props.showActionButtons ?? true);

  // The owner's text is taken while rendering: an effect would queue a second, slower update per
  // keystroke, and fast typing would pile them up until React gives up on the updates.
  const [ownerText, setOwnerText] = useState(props.composerText);
  if (props.composerText !== ownerText) {
    setOwnerText(props.composerText);
    if (props.composerText !== undefined) setText(props.composerText);
  }

  useEffect(
    () => () => {
      clearTimeout(closeTimer.current);
      clearTimeout(refocusTimer.current);
      cancelAnimationFrame(frame.current);
    },
    [],
  );

  const onNextFrame = (run: () => void) => {
    cancelAnimationFrame(frame.current);
    frame.current = requestAnimationFrame(run);
  };

  // A composer that mounts as the focused card takes the keyboard too: the workspace opens ready to type.
  const wasFocused = useRef(false);
  useEffect(() => {
    if (focused && !wasFocused.current) {
      setText(props.item.content ?? "");
      onNextFrame(() => focusAtEnd(field.current));
      clearTimeout(refocusTimer.current);
      refocusTimer.current = setTimeout(() => focusAtEnd(field.current), refocusDelayMs);
    }
    if (!focused && wasFocused.current) setMention(null);
    wasFocused.current = focused;
  }, [focused, props.item.content]);

  // The field grows with its text up to ten lines, then scrolls.
  useLayoutEffect(() => {
    const element = field.current;
    if (!element) return;
    element.style.height = "auto";
    element.style.height = `${Math.min(composerFieldMaxHeight, Math.max(composerFieldMinHeight, element.scrollHeight))}px`;
  }, [text]);

  const attachments = attachmentsOf(props);
  const send = () => props.onSubmit?.(text, false, { modelId: props.conversationModelId, attachments });
  const change = (next: string, caret: number) => {
    setText(next);
    props.onTextChange?.(next);
    const people = mentionChoices(participants, next.slice(0, caret));
    if (people !== null) {
      setMention({ kind: "choices", people, chosen: 0 });
      return;
    }
    const person = conversionOffer(participants, next);
    setMention(person ? { kind: "offer", person } : null);
  };
  const choose = (person: Participant) => {
    const caret = field.current?.selectionStart ?? text.length;
    const written = insertMention(text, caret, person);
    setText(written.text);
    props.onTextChange?.(written.text);
    setMention(null);
    onNextFrame(() => focusAtEnd(field.current, written.caret));
  };
  const convert = (person: Participant) => {
    const next = convertToMention(text, person);
    setText(next);
    props.onTextChange?.(next);
    setMention(null);
    onNextFrame(() => focusAtEnd(field.current));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === "Enter" && isComposingKey(event.nativeEvent)) return;
    if (search) {
      if (event.key === "Escape") {
        event.preventDefault();
        props.onConversationSearchExit?.();
      } else if (event.key === "Enter") {
        event.preventDefault();
        props.onConversationSearchSubmit?.(event.shiftKey ? -1 : 1);
      }
      return;
    }
    if (mention?.kind === "choices" && mention.people.length > 0) {
      const last = mention.people.length - 1;
      if (event.key === "ArrowDown" || event.key === "ArrowUp") {
        event.preventDefault();
        const step = event.key === "ArrowDown" ? 1 : -1;
        setMention({ ...mention, chosen: Math.min(last, Math.max(0, mention.chosen + step)) });
        return;
      }
      if (event.key === "Enter" || event.key === "Tab") {
        event.preventDefault();
        choose(mention.people[mention.chosen]);
        return;
      }
    }
    if (mention && event.key === "Escape") {
      event.preventDefault();
      setMention(null);
      return;
    }
    if (event.key === "Enter" && !event.shiftKey) {
      event.preventDefault();
      if (!attachmentPending && !props.conversationAttachmentPending) send();
    }
  };

  const width = composerFieldWidth(props.animate.width ?? 0, compact);
  const placeholder = search ? "Search this chat…" : "Say something…";
  const listOpen = mention !== null && (mention.kind === "offer" || mention.people.length > 0);
  const activeOption =
    mention?.kind === "choices" && mention.people[mention.chosen] ? `${listId}-${mention.people[mention.chosen].id}` : mention?.kind === "offer" ? `${listId}-convert` : undefined;

  return (
    <div
      data-conversation-composer=""
      className="relative h-full w-full"
      onMouseDown={(event) => {
        if ((event.target as Element).closest(buttonLikeSelector)) return;
        event.preventDefault();
        focusAtEnd(field.current);
      }}
    >
      <div className="absolute left-0 top-1/2 -translate-y-1/2" style={{ width }}>
        <AnimatePresence>
          {text === "" && (
            <motion.span
              key={placeholder}
              aria-hidden
              className="pointer-events-none absolute top-0 text-ink-muted"
              style={{ left: search ? 76 : 14, lineHeight: `${composerFieldMinHeight}px`, fontSize: 15 }}
              initial={{ opacity: 0 }}
              animate={{ opacity: 1 }}
              exit={{ opacity: 0 }}
              transition={{ duration: reducedMotion ? 0 : 0.28 }}
            >
              {placeholder}
            </motion.span>
          )}
        </AnimatePresence>
        <textarea
          ref={field}
          data-conversation-composer-input=""
          rows={1}
          aria-label={search ? "Search this chat" : "Message"}
          role={search ? "searchbox" : undefined}
          aria-controls={search ? searchNavigatorId : listOpen ? listId : undefined}
          aria-activedescendant={listOpen ? activeOption : undefined}
          disabled={props.interactionDisabled}
          className={`block w-full resize-none bg-transparent pr-2 text-ink-primary outline-none ${scrolled ? "composer-field--scrolled" : ""}`}
          style={{
            minHeight: composerFieldMinHeight,
            maxHeight: composerFieldMaxHeight,
            lineHeight: `${composerFieldMinHeight}px`,
            fontSize: 15,
            paddingLeft: search ? 76 : 14,
            transition: reducedMotion ? undefined : "padding-left 0.45s",
          }}
          value={text}
          onChange={(event) => change(event.target.value, event.target.selectionStart)}
          onScroll={(event) => setScrolled(event.currentTarget.scrollTop > 1)}
          onKeyDown={onKeyDown}
          onFocus={() => {
            clearTimeout(closeTimer.current);
            props.onComposerFocusChange?.(true);
          }}
          onBlur={() => {
            props.onComposerFocusChange?.(false);
            clearTimeout(closeTimer.current);
            closeTimer.current = setTimeout(() => setMention(null), listCloseDelayMs);
          }}
        />
      </div>
      {props.renderComposerRail?.({
        visible: props.showActionButtons ?? true,
        text,
        attachments,
        disabled,
        focused,
        interactionScopeId: props.item.workspaceId,
        mediaMenuState: props.conversationMediaMenuState ?? { phase: "closed", selectedId: props.conversationMediaCatalog?.[0]?.id ?? "" },
        onSend: send,
        onAttachmentPendingChange: setAttachmentPending,
        onRequestComposerFocus: () => onNextFrame(() => focusAtEnd(field.current)),
      })}
      {listOpen && mention && <MentionList state={mention} field={field.current} listId={listId} onChoose={choose} onConvert={convert} />}
    </div>
  );
}

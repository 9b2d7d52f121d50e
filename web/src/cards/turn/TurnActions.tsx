// The keys beside a bubble (copy, save, edit or regenerate, move to recovery) and the editor
// that corrects a sent message over its bubble.
import { BookmarkPlus, Check, Copy, Pencil, RefreshCw, Trash2 } from "lucide-react";
import { motion } from "motion/react";
import { memo, useEffect, useRef, useState, type ReactNode } from "react";
import { motionDurations } from "../../ui/motion";
import { ownPress } from "../ownPress";
import { useTwoPressConfirm } from "../useTwoPressConfirm";
import { isComposingKey } from "../../ui/composingKey";
import { recoveryConfirmMs, turnActionFlashMs } from "./turnDerivations";

type Flash = "copied" | "saved" | null;

export interface TurnActionsProps {
  canCopy: boolean;
  changeKey: "edit" | "regenerate" | null;
  editing: boolean;
  canRegenerate: boolean;
  canSave: boolean;
  canDelete: boolean;
  /** The message's copy text, read when it is copied. */
  readCopyText: () => string;
  onToggleEdit: () => void;
  onSendEdit: () => void;
  onRegenerate: () => void;
  onSave: () => void;
  onDelete: () => void;
}

function ActionKey({ label, title, danger = false, pop = false, onPress, children }: {
  label: string;
  title: string;
  danger?: boolean;
  pop?: boolean;
  onPress: () => void;
  children: ReactNode;
}) {
  return (
    <motion.button
      type="button"
      aria-label={label}
      title={title}
      className={`inline-flex h-[34px] w-[34px] shrink-0 items-center justify-center rounded-full border focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-brand-accent ${
        danger ? "border-semantic-ink-danger bg-semantic-ink-danger text-ink-inverse" : "border-ink-page-line bg-surface-paper text-ink-secondary"
      }`}
      animate={{ scale: pop ? 1.12 : danger ? 1.08 : 1 }}
      {...ownPress(onPress)}
    >
      {children}
    </motion.button>
  );
}

export function useFlash(): [Flash, (flash: Exclude<Flash, null>) => void] {
  const [flash, setFlash] = useState<Flash>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  return [
    flash,
    (next) => {
      clearTimeout(timer.current);
      setFlash(next);
      timer.current = setTimeout(() => setFlash(null), turnActionFlashMs);
    },
  ];
}

// Memoised with stable callbacks: a streaming reply's card renders every frame, its keys do not.
export const TurnActions = memo(function TurnActions(props: TurnActionsProps) {
  const [flash, showFlash] = useFlash();
  const recovery = useTwoPressConfirm(recoveryConfirmMs);
  const copy = () => {
    navigator.clipboard?.writeText(props.readCopyText()).then(
      () => showFlash("copied"),
      // A refused clipboard write shows nothing.
      () => undefined,
    );
  };
  const copied = flash === "copied";
  const saved = flash === "saved";
  return (
    <>
      {props.canCopy && (
        <ActionKey label={copied ? "Copied" : "Copy this message"} title={copied ? "Copied" : "Copy"} pop={copied} onPress={copy}>
          {copied ? <Check size={15} aria-hidden /> : <Copy size={15} aria-hidden />}
        </ActionKey>
      )}
      {props.canCopy && props.canSave && (
        <ActionKey
          label={saved ? "Saved to library" : "Save this message to the library"}
          title={saved ? "Saved" : "Save to library"}
          pop={saved}
          onPress={() => {
            props.onSave();
            showFlash("saved");
          }}
        >
          {saved ? <Check size={15} aria-hidden /> : <BookmarkPlus size={15} aria-hidden />}
        </ActionKey>
      )}
      {props.changeKey === "edit" &&
        (props.editing ? (
          <ActionKey label="Send this correction" title="Send the correction" onPress={props.onSendEdit}>
            <Check size={15} aria-hidden />
          </ActionKey>
        ) : (
          <ActionKey label="Edit this message and send it again" title="Edit and resend" onPress={props.onToggleEdit}>
            <Pencil size={15} aria-hidden />
          </ActionKey>
        ))}
      {props.changeKey === "regenerate" && props.canRegenerate && (
        <ActionKey label="Regenerate this response" title="Regenerate" onPress={props.onRegenerate}>
          <RefreshCw size={15} aria-hidden />
        </ActionKey>
      )}
      {props.canDelete && (
        <ActionKey
          label={recovery.armed ? "Confirm moving this message to recovery" : "Move this message to recovery"}
          title={recovery.armed ? "Press again to move this message to recovery" : "Move this message to recovery"}
          danger={recovery.armed}
          onPress={() => {
            if (recovery.press()) props.onDelete();
          }}
        >
          <Trash2 size={recovery.armed ? 19 : 15} aria-hidden />
        </ActionKey>
      )}
    </>
  );
});

export interface MessageEditorProps {
  text: string;
  /** The copy text before editing: leaving the field unchanged closes the editor. */
  initialText: string;
  onTextChange: (text: string) => void;
  onClose: () => void;
  onSend: () => void;
}

export function MessageEditor({ text, initialText, onTextChange, onClose, onSend }: MessageEditorProps) {
  const field = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    const element = field.current;
    if (!element) return;
    element.focus();
    element.setSelectionRange(element.value.length, element.value.length);
  }, []);
  return (
    <motion.div
      className="absolute inset-0 z-10 rounded-[inherit] bg-surface-paper-soft"
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      transition={{ duration: motionDurations.quick }}
    >
      <textarea
        ref={field}
        aria-label="Edit this message. Press Enter to send it again, Escape to leave it as it was."
        className="h-full w-full resize-none rounded-[inherit] bg-transparent px-3.5 py-2 text-ink-primary outline-none focus-visible:outline-2 focus-visible:outline-brand-accent"
        value={text}
        onChange={(event) => onTextChange(event.target.value)}
        onPointerDown={(event) => event.stopPropagation()}
        onBlur={() => {
          if (text.trim() === initialText) onClose();
        }}
        onKeyDown={(event) => {
          if (event.key === "Escape") {
            event.preventDefault();
            event.stopPropagation();
            onClose();
            return;
          }
          // Enter that confirms an input-method composition must not send a half-composed correction.
          if (event.key !== "Enter" || event.shiftKey || isComposingKey(event.nativeEvent)) return;
          event.preventDefault();
          onSend();
        }}
      />
    </motion.div>
  );
}

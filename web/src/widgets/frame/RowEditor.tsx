// The text field a list row turns into while it is edited: Enter or leaving commits, Escape cancels.
import { useState } from "react";
import { isolatedPressProps } from "./pressIsolation";

export function RowEditor({ initial, focusRing, onDone }: { initial: string; focusRing: string; onDone: (text: string | null) => void }) {
  const [text, setText] = useState(initial);
  const [finished, setFinished] = useState(false);
  // Enter commits and the field then blurs as it leaves: only the first ending counts.
  const finish = (value: string | null) => {
    if (finished) return;
    setFinished(true);
    onDone(value);
  };
  return (
    <input
      aria-label="edit row"
      autoFocus
      value={text}
      onChange={(event) => setText(event.target.value)}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === "Enter") finish(text);
        if (event.key === "Escape") finish(null);
      }}
      onBlur={() => finish(text)}
      {...isolatedPressProps({})}
      className={`w-full min-w-0 flex-1 rounded bg-transparent text-[13px] font-semibold text-[#0f172a] outline-none ring-2 ${focusRing}`}
    />
  );
}

// A face that opens its sheet on a tap is a button, so it is reached and opened by keyboard too.
import type { ReactNode, Ref } from "react";
import { isolatedPressProps } from "./pressIsolation";

export function WidgetTapFace({ label, onOpen, buttonRef, className = "", children }: { label?: string; onOpen: () => void; buttonRef?: Ref<HTMLButtonElement>; className?: string; children: ReactNode }) {
  return (
    <button
      type="button"
      ref={buttonRef}
      aria-label={label}
      {...isolatedPressProps({ onClick: onOpen })}
      className={`flex h-full w-full flex-col bg-transparent text-left focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-[-4px] ${className}`}
    >
      {children}
    </button>
  );
}

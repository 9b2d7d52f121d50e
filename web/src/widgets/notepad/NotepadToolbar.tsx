// The notepad's toolbar: the current tool as a dot until it is opened, then tools, colours and "clear".
import { motion } from "motion/react";
import { useState } from "react";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { isolatedPressProps } from "../frame/pressIsolation";
import { notepadPalette } from "./notepadRules";

export type NotepadTool = "pen" | "text" | "eraser";
type Props = { tool: NotepadTool; color: string; expanded: boolean; onTool: (tool: NotepadTool) => void; onColor: (color: string) => void; onClear: () => void };

const tools: [NotepadTool, string][] = [
  ["pen", "pen"],
  ["text", "text"],
  ["eraser", "erase"],
];

function ToolDot({ tool, color }: { tool: NotepadTool; color: string }) {
  if (tool === "eraser") return <span aria-hidden className="block h-3 w-3 rounded-full bg-white ring-1 ring-[#94a3b8]" />;
  return <span aria-hidden className={`block h-2.5 w-2.5 ${tool === "text" ? "rounded-[3px]" : "rounded-full"}`} style={{ background: color }} />;
}

export function NotepadToolbar({ tool, color, expanded, onTool, onColor, onClear }: Props) {
  const reduced = usePrefersReducedMotion();
  const [hovered, setHovered] = useState(false);
  const [focused, setFocused] = useState(false);
  const open = expanded || hovered || focused;
  const size = expanded ? 30 : 22;
  const swatch = expanded ? 20 : 16;
  return (
    <motion.div
      role="toolbar"
      aria-label="notepad tools"
      data-notepad-toolbar
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      onFocus={() => setFocused(true)}
      onBlur={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setFocused(false);
      }}
      layout={!reduced}
      transition={reduced ? { duration: 0 } : { type: "spring", stiffness: 500, damping: 34 }}
      className="absolute bottom-3 left-1/2 z-[6] flex -translate-x-1/2 items-center gap-1 rounded-pill bg-white/95 px-2 shadow"
      style={{ height: expanded ? 38 : 30 }}
    >
      {!open && (
        <button type="button" aria-label={`tool: ${tool}`} {...isolatedPressProps({ onClick: () => setFocused(true) })} className="flex h-5 w-5 items-center justify-center">
          <ToolDot tool={tool} color={color} />
        </button>
      )}
      {open && (
        <>
          {tools.map(([name, label]) => (
            <button
              key={name}
              type="button"
              aria-pressed={tool === name}
              {...isolatedPressProps({ onClick: () => onTool(name) })}
              className={`rounded-pill px-1.5 text-[10px] font-bold ${tool === name ? "bg-[#0f172a] text-white" : "text-[#334155]"}`}
              style={{ height: size }}
            >
              {label}
            </button>
          ))}
          <span aria-hidden className="mx-0.5 h-4 w-px bg-[#e2e8f0]" />
          {notepadPalette.map((swatchColor) => (
            <button
              key={swatchColor}
              type="button"
              aria-label={`colour ${swatchColor}`}
              aria-pressed={tool !== "eraser" && color === swatchColor}
              {...isolatedPressProps({ onClick: () => onColor(swatchColor) })}
              className={`rounded-full ${tool !== "eraser" && color === swatchColor ? "ring-2 ring-[#0f172a] ring-offset-1" : ""}`}
              style={{ width: swatch, height: swatch, background: swatchColor }}
            />
          ))}
          <span aria-hidden className="mx-0.5 h-4 w-px bg-[#e2e8f0]" />
          <button type="button" {...isolatedPressProps({ onClick: onClear })} className="px-1.5 text-[10px] font-bold text-[#334155]" style={{ height: size }}>
            clear
          </button>
        </>
      )}
    </motion.div>
  );
}

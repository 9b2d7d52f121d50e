// "notepad": pen strokes, an eraser and short labels on a fixed 240 × 180 canvas.
import { Maximize2, Minimize2 } from "lucide-react";
import { useEffect, useRef, useState, type PointerEvent } from "react";
import type { BoardItem } from "../../records/boardItem";
import { isolatedPressProps } from "../frame/pressIsolation";
import { WidgetPaper, widgetMonoFont } from "../frame/widgetSurfaces";
import { NotepadToolbar, type NotepadTool } from "./NotepadToolbar";
import {
  canvasHeight,
  canvasWidth,
  drawablePath,
  eraseAlong,
  eraserWidth,
  leftTexts,
  newId,
  notepadPalette,
  pathOf,
  penWidth,
  toCanvas,
  toolbarToggleAllowed,
  typedTexts,
  type Point,
} from "./notepadRules";
import type { NotepadStroke, NotepadText } from "./state";

type Props = { item: BoardItem; onUpdate: (patch: Partial<BoardItem>) => void };
type Live = { id: string; color: string; width: number; points: Point[] };

const finite = (value: unknown, fallback: number) => (typeof value === "number" && Number.isFinite(value) ? value : fallback);
const sans = "system-ui, sans-serif";

export function NotepadWidget({ item, onUpdate }: Props) {
  const [tool, setTool] = useState<NotepadTool>("pen");
  const [color, setColor] = useState<string>(notepadPalette[0]);
  const [expanded, setExpanded] = useState(false);
  const [live, setLive] = useState<Live | null>(null);
  const [typing, setTyping] = useState<string | null>(null);
  const boxRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const strokeEnded = useRef(-Infinity);
  const strokes = (item.notepadStrokes ?? []) as unknown[];
  const texts = (item.notepadTexts ?? []) as unknown[];
  const writeStrokes = (next: unknown[]) => onUpdate({ notepadStrokes: next as NotepadStroke[] });
  const writeTexts = (next: unknown[]) => onUpdate({ notepadTexts: next as NotepadText[] });

  useEffect(() => {
    if (!typing) return;
    const frame = requestAnimationFrame(() => {
      inputRef.current?.focus();
      inputRef.current?.select();
    });
    return () => cancelAnimationFrame(frame);
  }, [typing]);

  const pointAt = (event: PointerEvent) => {
    const rect = boxRef.current?.getBoundingClientRect();
    return rect ? toCanvas(event.clientX, event.clientY, rect) : { x: 0, y: 0 };
  };
  const press = isolatedPressProps<HTMLDivElement>({
    onPointerDownCapture: (event: PointerEvent<HTMLDivElement>) => {
      if ((event.target as Element).closest("input")) return;
      const point = pointAt(event);
      if (tool === "text") {
        const id = newId("t", Date.now());
        writeTexts([...leftTexts(texts, typing ?? ""), { id, x: point.x, y: point.y, color, size: 12, content: "" }]);
        setTyping(id);
        return;
      }
      event.currentTarget.setPointerCapture(event.pointerId);
      setLive({ id: newId("s", Date.now()), color: tool === "eraser" ? "#ffffff" : color, width: tool === "eraser" ? eraserWidth : penWidth, points: [point] });
    },
  });
  const move = (event: PointerEvent<HTMLDivElement>) => {
    if (!live) return;
    const point = pointAt(event);
    setLive({ ...live, points: [...live.points, point] });
  };
  const finish = () => {
    if (!live) return;
    setLive(null);
    strokeEnded.current = Date.now();
    // The eraser's pass removes the strokes it crossed, in one write; it paints nothing.
    if (tool === "eraser") writeStrokes(eraseAlong(strokes, live.points));
    else writeStrokes([...strokes, { id: live.id, color: live.color, width: live.width, d: pathOf(live.points) }]);
  };
  const toggleToolbar = () => setExpanded((open) => !open);
  const chooseColor = (next: string) => {
    setColor(next);
    if (tool === "eraser") setTool("pen");
  };
  const open = texts.find((text) => (text as NotepadText | null)?.id === typing) as NotepadText | undefined;
  const count = strokes.length + texts.length > 0 ? `${strokes.length} · ${texts.length}` : "scribble";

  return (
    <WidgetPaper className="relative">
      <div className="absolute inset-x-4 top-3 z-[5] flex items-center justify-between">
        <span className="text-[10px] font-bold uppercase tracking-[0.2em] text-ink-secondary">notepad</span>
        <span className="flex items-center gap-2">
          <span className="text-[9px] font-bold text-ink-secondary" style={{ fontFamily: widgetMonoFont }}>
            {count}
          </span>
          <button type="button" aria-label={expanded ? "collapse notepad" : "expand notepad"} {...isolatedPressProps({ onClick: toggleToolbar })} className="flex h-[18px] w-[18px] items-center justify-center rounded-full text-ink-secondary">
            {expanded ? <Minimize2 size={11} aria-hidden /> : <Maximize2 size={11} aria-hidden />}
          </button>
        </span>
      </div>
      <div
        ref={boxRef}
        data-notepad-canvas
        {...press}
        onPointerMove={move}
        onPointerUp={finish}
        onPointerCancel={finish}
        onDoubleClick={(event) => {
          event.stopPropagation();
          if (toolbarToggleAllowed(Date.now(), strokeEnded.current)) toggleToolbar();
        }}
        className="absolute inset-0 touch-none select-none"
        style={{ cursor: tool === "text" ? "text" : "crosshair" }}
      >
        <svg viewBox={`0 0 ${canvasWidth} ${canvasHeight}`} preserveAspectRatio="none" className="h-full w-full" aria-hidden>
          <defs>
            <pattern id={`grid-${item.id}`} width={14} height={14} patternUnits="userSpaceOnUse">
              <path d="M 14 0 L 0 0 0 14" fill="none" stroke="currentColor" className="text-ink-page-line" strokeWidth={1} opacity={0.65} />
            </pattern>
          </defs>
          <rect width={canvasWidth} height={canvasHeight} fill={`url(#grid-${item.id})`} />
          {strokes.map((stroke, i) => {
            const record = stroke as Partial<NotepadStroke> | null;
            return <path key={record?.id ?? i} d={drawablePath(record?.d)} stroke={record?.color ?? notepadPalette[0]} strokeWidth={finite(record?.width, penWidth)} fill="none" strokeLinecap="round" strokeLinejoin="round" />;
          })}
          {live && <path d={pathOf(live.points)} stroke={live.color} strokeWidth={live.width} fill="none" strokeLinecap="round" strokeLinejoin="round" opacity={tool === "eraser" ? 0.5 : 1} />}
          {texts.map((text, i) => {
            const record = text as Partial<NotepadText> | null;
            if (record?.id === typing) return null;
            return (
              <text key={record?.id ?? i} x={finite(record?.x, 0)} y={finite(record?.y, 0)} fill={record?.color ?? notepadPalette[0]} fontSize={finite(record?.size, 12)} fontWeight={700} fontFamily={sans}>
                {typeof record?.content === "string" ? record.content : ""}
              </text>
            );
          })}
        </svg>
        {open && (
          <input
            ref={inputRef}
            aria-label="label"
            placeholder="type…"
            value={open.content ?? ""}
            onChange={(event) => writeTexts(typedTexts(texts, open.id, event.target.value))}
            onBlur={() => {
              writeTexts(leftTexts(texts, open.id));
              setTyping(null);
            }}
            onKeyDown={(event) => {
              event.stopPropagation();
              if (event.key === "Enter" || event.key === "Escape") event.currentTarget.blur();
            }}
            className="absolute min-w-[80px] max-w-[80%] rounded bg-white/85 px-1 text-[14px] font-bold"
            style={{ left: `${(finite(open.x, 0) / canvasWidth) * 100}%`, top: `calc(${(finite(open.y, 0) / canvasHeight) * 100}% - 18px)`, color: open.color, fontFamily: sans }}
          />
        )}
      </div>
      <NotepadToolbar tool={tool} color={color} expanded={expanded} onTool={setTool} onColor={chooseColor} onClear={() => onUpdate({ notepadStrokes: [], notepadTexts: [] })} />
    </WidgetPaper>
  );
}

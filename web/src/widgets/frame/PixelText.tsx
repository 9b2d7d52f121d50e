// Text drawn as blocks: written small on a scratch canvas and scaled up without smoothing, so
// every scratch pixel becomes a `cell`-sized square.
import { useEffect, useRef } from "react";
import { toneTextProps } from "../widgetTone";

export type PixelTextProps = { text: string; width: number; height: number; color?: string; cell?: number; fontWeight?: number; fontFamily?: string };

const defaultFamily = "ui-monospace, SFMono-Regular, Menlo, monospace";

export function PixelText({ text, width, height, color = "#0f172a", cell = 5, fontWeight = 800, fontFamily = defaultFamily }: PixelTextProps) {
  const ref = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const canvas = ref.current;
    const context = canvas?.getContext("2d");
    if (!canvas || !context) return;
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    const scratch = document.createElement("canvas");
    scratch.width = Math.max(1, Math.round(width / cell));
    scratch.height = Math.max(1, Math.round(height / cell));
    const small = scratch.getContext("2d");
    if (!small) return;
    // The tone class deepens or lifts the colour for the theme's paper; the canvas paints what it resolves to.
    small.fillStyle = getComputedStyle(canvas).color || color;
    small.font = `${fontWeight} ${Math.max(4, Math.floor(0.85 * scratch.height))}px ${fontFamily}`;
    small.textAlign = "center";
    small.textBaseline = "middle";
    small.fillText(text, scratch.width / 2, scratch.height / 2 + 0.5);
    context.imageSmoothingEnabled = false;
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.drawImage(scratch, 0, 0, canvas.width, canvas.height);
  }, [text, width, height, color, cell, fontWeight, fontFamily]);
  const tone = toneTextProps(color);
  return <canvas ref={ref} role="img" aria-label={text} data-pixel-text={text} className={tone.className} style={{ ...tone.style, width, height }} />;
}

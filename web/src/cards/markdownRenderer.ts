// The Markdown renderer arrives in its own chunk: its parsers are most of the page's script, and
// the first screen's composer need not wait for them. The load starts with the cards, beside the
// board load; a message drawn before it ends keeps its place and shows once the renderer is in.
import { useSyncExternalStore } from "react";
import type { MarkdownBlock } from "./MarkdownBlock";

type Renderer = typeof MarkdownBlock;

let renderer: Renderer | null = null;
const listeners = new Set<() => void>();

export const markdownRendererLoaded: Promise<void> = import("./MarkdownBlock").then((module) => {
  renderer = module.MarkdownBlock;
  for (const listener of listeners) listener();
});

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

function current(): Renderer | null {
  return renderer;
}

/** The Markdown block renderer, or null until its chunk has loaded. */
export function useMarkdownBlock(): Renderer | null {
  return useSyncExternalStore(subscribe, current, current);
}

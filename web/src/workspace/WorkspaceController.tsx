// Stand-in until the workspace controller lands: the empty canvas.
export function WorkspaceController({ initialItems }: { initialItems: readonly unknown[] }) {
  return <div className="absolute inset-0 bg-surface-canvas" data-item-count={initialItems.length} />;
}

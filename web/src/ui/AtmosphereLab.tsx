// Stand-in until the UI laboratory page lands.
export function AtmosphereLab() {
  return <main className="min-h-screen bg-surface-canvas text-ink-primary font-sans" />;
}

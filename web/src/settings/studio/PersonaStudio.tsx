// The personas tab: the clinician's companions in a row of tiles, and the studio card of the
// selected one, where it is shaped, saved, archived and put to use.
import { Archive, Check, Cpu, Database, MessageSquareText, Pencil, Plus, RotateCcw, ScanText, Sparkles, type LucideIcon } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import type { KeyboardEvent } from "react";
import { personaLimits } from "../../personas/persona";
import { focusRingClass, monoCapsLabelClass, PillButton } from "../../ui/metroControls";
import { usePrefersReducedMotion } from "../../ui/usePrefersReducedMotion";
import { AppearanceEditor } from "./AppearanceEditor";
import { ModelSection } from "./ModelSection";
import { PersonaGlyph } from "./PersonaGlyph";
import { InsetRing } from "./StudioControls";
import { ContextSection, InstructionsSection, ReviewSection, SkillsSection } from "./StudioSections";
import { heroLine, personaStudioSections, sectionForKey, type StudioSectionId } from "./personaStudio";
import { usePersonaStudio, type PersonaStudioState } from "./usePersonaStudio";

const sectionIcons: Record<(typeof personaStudioSections)[number]["icon"], LucideIcon> = { cpu: Cpu, sparkles: Sparkles, message: MessageSquareText, database: Database, scan: ScanText };
const sectionTabId = (id: StudioSectionId) => `persona-studio-tab-${id}`;

function PersonaTiles({ studio }: { studio: PersonaStudioState }) {
  return (
    <section aria-label="Your personas" className="-mx-2 overflow-x-auto px-2 py-2 [scrollbar-width:none] [&::-webkit-scrollbar]:hidden">
      <div className="flex w-max gap-3">
        <button type="button" onClick={studio.create} className={`${focusRingClass} flex min-w-[138px] cursor-pointer flex-col items-start gap-3 rounded-[26px] bg-surface-paper-soft p-4 text-left`}>
          <span aria-hidden="true" className="flex size-12 items-center justify-center rounded-full border border-ink-page-line text-ink-secondary">
            <Plus size={20} />
          </span>
          <span className="text-body text-ink-primary">New persona</span>
          <span className={`${monoCapsLabelClass} text-ink-muted`}>MAKE YOURS</span>
        </button>
        {studio.listed.map((persona) => {
          const selected = persona.id === studio.working.id;
          return (
            <button
              key={persona.id}
              type="button"
              aria-pressed={selected}
              onClick={() => studio.select(persona.id)}
              className={`${focusRingClass} relative flex min-w-[138px] cursor-pointer flex-col items-start gap-3 rounded-[26px] p-4 text-left ${selected ? "bg-surface-paper shadow-resting" : "bg-surface-paper-soft"}`}
            >
              {selected ? <InsetRing color={persona.appearance.accent} percent={42} /> : null}
              <PersonaGlyph persona={persona} size={48} />
              <span className="text-body text-ink-primary">{persona.name}</span>
              <span className={`${monoCapsLabelClass} text-ink-muted`}>{persona.source === "built-in" ? "ORIGINAL" : "YOURS"}</span>
            </button>
          );
        })}
      </div>
    </section>
  );
}

function UseSwitch({ name, on, accent, reducedMotion, onToggle }: { name: string; on: boolean; accent: string; reducedMotion: boolean; onToggle: () => void }) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={on}
      aria-label={`Use ${name}`}
      onClick={onToggle}
      className={`${focusRingClass} relative h-7 w-12 shrink-0 cursor-pointer rounded-pill transition-colors ${on ? "" : "bg-ink-page-line"}`}
      style={on ? { background: accent } : undefined}
    >
      <motion.span
        aria-hidden="true"
        className="absolute top-1 left-1 size-5 rounded-full bg-surface-paper shadow-resting"
        initial={false}
        animate={{ x: on ? 20 : 0 }}
        transition={reducedMotion ? { duration: 0 } : { type: "spring", stiffness: 420, damping: 30 }}
      />
    </button>
  );
}

function SectionTabs({ studio, reducedMotion }: { studio: PersonaStudioState; reducedMotion: boolean }) {
  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    const next = sectionForKey(studio.section, event.key);
    if (next === null) return;
    event.preventDefault();
    studio.setSection(next);
    requestAnimationFrame(() => document.getElementById(sectionTabId(next))?.focus());
  };
  return (
    <div className="overflow-x-auto [scrollbar-width:none] [&::-webkit-scrollbar]:hidden">
      <div role="tablist" aria-label="Persona studio sections" className="grid min-w-[520px] grid-cols-5 gap-1 rounded-pill bg-surface-paper-soft p-1">
        {personaStudioSections.map((section) => {
          const open = section.id === studio.section;
          const Icon = sectionIcons[section.icon];
          return (
            <button
              key={section.id}
              id={sectionTabId(section.id)}
              type="button"
              role="tab"
              aria-selected={open}
              aria-controls="persona-studio-panel"
              tabIndex={open ? 0 : -1}
              onClick={() => studio.setSection(section.id)}
              onKeyDown={onKeyDown}
              className={`${focusRingClass} relative flex cursor-pointer items-center justify-center gap-2 rounded-pill px-3 py-2 text-body ${open ? "text-ink-primary" : "text-ink-muted hover:text-ink-primary"}`}
            >
              {open ? (
                <motion.span
                  aria-hidden="true"
                  layoutId="persona-studio-section-highlight"
                  className="absolute inset-0 rounded-pill bg-surface-paper shadow-resting"
                  transition={reducedMotion ? { duration: 0 } : { type: "spring", stiffness: 380, damping: 34 }}
                />
              ) : null}
              <Icon aria-hidden="true" size={16} className="relative" />
              <span className="relative">{section.label}</span>
            </button>
          );
        })}
      </div>
    </div>
  );
}

function SectionPanel({ studio }: { studio: PersonaStudioState }) {
  const { working: persona, edit } = studio;
  return (
    <div id="persona-studio-panel" role="tabpanel" aria-labelledby={sectionTabId(studio.section)} className="pt-6">
      {studio.section === "model" ? <ModelSection persona={persona} catalog={studio.catalog} edit={edit} /> : null}
      {studio.section === "skills" ? <SkillsSection persona={persona} edit={edit} /> : null}
      {studio.section === "instructions" ? <InstructionsSection persona={persona} edit={edit} /> : null}
      {studio.section === "context" ? <ContextSection persona={persona} edit={edit} /> : null}
      {studio.section === "review" ? <ReviewSection persona={persona} /> : null}
    </div>
  );
}

export function PersonaStudio() {
  const studio = usePersonaStudio();
  const reduced = usePrefersReducedMotion();
  const { working: persona, previewed } = studio;
  const own = persona.source === "user";
  const light = `radial-gradient(70% 100% at 2% 0%, color-mix(in oklab, ${previewed.appearance.accent} 9%, transparent), transparent 62%)`;
  return (
    <div className="flex flex-col gap-6">
      <PersonaTiles studio={studio} />
      <section aria-label={`${persona.name} studio`} className="rounded-[34px] bg-surface-paper p-6 shadow-resting sm:p-8" style={{ backgroundImage: light }}>
        <div className="flex flex-wrap items-start gap-6">
          <button
            type="button"
            aria-label={`Change ${persona.name} appearance`}
            aria-expanded={studio.editorOpen}
            onClick={() => studio.setEditorOpen(!studio.editorOpen)}
            className={`${focusRingClass} relative shrink-0 cursor-pointer rounded-full`}
          >
            <PersonaGlyph persona={previewed} size={150} hero />
            <span aria-hidden="true" className="absolute right-3 bottom-3 flex size-8 items-center justify-center rounded-full bg-surface-paper text-ink-secondary shadow-resting">
              <Pencil size={14} />
            </span>
          </button>
          <div className="flex min-w-[220px] flex-1 flex-col gap-2">
            <input
              aria-label="Persona name"
              maxLength={personaLimits.name}
              value={persona.name}
              onChange={(event) => studio.edit({ name: event.target.value })}
              className={`${focusRingClass} w-full rounded-md bg-transparent font-display text-[36px] leading-tight text-ink-primary`}
            />
            <input
              aria-label="Persona subtitle"
              maxLength={personaLimits.role}
              value={persona.role}
              onChange={(event) => studio.edit({ role: event.target.value })}
              className={`${focusRingClass} w-full rounded-md bg-transparent text-body-lg text-ink-secondary`}
            />
            <p className="text-small text-ink-muted">{heroLine(persona, studio.catalog.snapshot)}</p>
          </div>
          <div className="flex items-center gap-3">
            <UseSwitch name={persona.name} on={studio.isActive} accent={persona.appearance.accent} reducedMotion={reduced} onToggle={studio.use} />
            {own ? (
              <PillButton tone={studio.saved ? "default" : "accent"} onClick={studio.save}>
                {studio.saved ? (
                  <>
                    <Check aria-hidden="true" size={14} />
                    Saved
                  </>
                ) : (
                  "Save changes"
                )}
              </PillButton>
            ) : null}
          </div>
        </div>
        <AnimatePresence initial={false}>
          {studio.editorOpen ? (
            <AppearanceEditor key="editor" persona={persona} reducedMotion={reduced} edit={studio.edit} preview={studio.preview} onClose={() => studio.setEditorOpen(false)} />
          ) : null}
        </AnimatePresence>
        {studio.failure ? (
          <p role="alert" className="mt-4 text-small text-semantic-ink-danger">
            {studio.failure}
          </p>
        ) : null}
        <div className="mt-8">
          <SectionTabs studio={studio} reducedMotion={reduced} />
          <SectionPanel studio={studio} />
        </div>
        {own ? (
          <footer className="mt-8 flex flex-wrap items-center justify-between gap-3 border-t border-ink-page-line pt-6">
            <p role="status" className="text-small text-ink-muted">
              {studio.saved ? "All changes saved." : "You have unsaved changes."}
            </p>
            <PillButton tone="danger" onClick={studio.archive}>
              <Archive aria-hidden="true" size={14} />
              Archive persona
            </PillButton>
          </footer>
        ) : null}
      </section>
      {studio.archived.length > 0 ? (
        <section aria-label="Archived personas" className="flex max-w-[900px] flex-col gap-3">
          <p className={`${monoCapsLabelClass} text-ink-muted`}>ARCHIVE · RESTORABLE</p>
          <ul className="flex flex-col gap-2">
            {studio.archived.map((archived) => (
              <li key={archived.id} className="flex items-center justify-between gap-3 rounded-[20px] bg-surface-paper-soft px-4 py-3">
                <span className="text-body text-ink-primary">{archived.name}</span>
                <PillButton onClick={() => studio.restore(archived.id)}>
                  <RotateCcw aria-hidden="true" size={14} />
                  Restore
                </PillButton>
              </li>
            ))}
          </ul>
        </section>
      ) : null}
    </div>
  );
}

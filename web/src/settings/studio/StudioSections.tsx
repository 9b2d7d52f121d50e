// The studio's skills, instructions, context and review sections.
import type { Persona } from "../../personas/persona";
import { responseStyles } from "../../personas/persona";
import { skillCatalog } from "../../personas/skills";
import { focusRingClass, hairlineBorderClass, monoCapsLabelClass } from "../../ui/metroControls";
import { ChoiceCard, ChoiceChips, StudioField } from "./StudioControls";
import { reviewRows, toggledSkill, type PersonaEdit } from "./personaStudio";

type SectionProps = { persona: Persona; edit: (change: PersonaEdit) => void };

const fieldClass = `${focusRingClass} w-full rounded-[20px] border ${hairlineBorderClass} bg-surface-paper px-4 py-3 text-body text-ink-primary`;

export function SkillsSection({ persona, edit }: SectionProps) {
  return (
    <div className="flex flex-col gap-4">
      <div className="grid gap-3 sm:grid-cols-2">
        {skillCatalog.map((skill) => {
          const chosen = persona.loadout.skills.some((reference) => reference.id === skill.id);
          return (
            <ChoiceCard key={skill.id} chosen={chosen} accent={persona.appearance.accent} detail={skill.summary} onClick={() => edit({ loadout: toggledSkill(persona, skill.id) })}>
              {skill.name}
              <span className={`${monoCapsLabelClass} text-ink-muted`}>{`V${skill.revision}`}</span>
            </ChoiceCard>
          );
        })}
      </div>
      <p className="text-small text-ink-muted">Persona skills are version-pinned instruction modules. They are separate from saved conversation routines.</p>
    </div>
  );
}

export function InstructionsSection({ persona, edit }: SectionProps) {
  return (
    <div className="flex flex-col gap-8">
      <StudioField label="DESCRIPTION" help="A short explanation of what this persona is best at.">
        <textarea aria-label="Description" rows={3} value={persona.summary} onChange={(event) => edit({ summary: event.target.value })} className={fieldClass} />
      </StudioField>
      <StudioField label="PERSONA INSTRUCTIONS" help="Applied to every reply from this persona. Product safety and clinical policy remain above this layer.">
        <textarea aria-label="Persona instructions" rows={9} value={persona.voice.systemPrompt} onChange={(event) => edit({ voice: { systemPrompt: event.target.value } })} className={fieldClass} />
      </StudioField>
      <StudioField label="RESPONSE RHYTHM">
        <ChoiceChips label="Response rhythm" value={persona.voice.responseStyle} options={responseStyles} accent={persona.appearance.accent} onChange={(responseStyle) => edit({ voice: { responseStyle } })} />
      </StudioField>
    </div>
  );
}

export function ContextSection({ persona, edit }: SectionProps) {
  return (
    <div className="flex flex-col gap-8">
      <StudioField label="CONVERSATION MEMORY" help="Continue with the current thread, or let this persona start fresh each time it is selected.">
        <ChoiceChips
          label="Conversation memory"
          value={persona.context.conversationMemory}
          options={["thread", "fresh"] as const}
          accent={persona.appearance.accent}
          onChange={(conversationMemory) => edit({ context: { conversationMemory } })}
        />
      </StudioField>
      <StudioField label="PROJECT INSTRUCTIONS" help="Project-aware hosts are not connected in this build yet, so this preference is shown but cannot be changed here.">
        <ChoiceChips label="Project instructions" value={persona.context.projectInstructions} options={["include", "exclude"] as const} accent={persona.appearance.accent} disabled onChange={() => undefined} />
      </StudioField>
      <div className="rounded-[24px] bg-surface-paper-soft p-4">
        <p className={`${monoCapsLabelClass} text-ink-muted`}>WORKING FOLDER</p>
        <p className="mt-1 text-small text-ink-muted">No working folder is shared with chat in this build.</p>
      </div>
    </div>
  );
}

export function ReviewSection({ persona }: { persona: Persona }) {
  return (
    <ol className="flex flex-col gap-4">
      {reviewRows(persona).map((row) => (
        <li key={row.number} className="flex gap-4">
          <span className="font-mono text-body" style={{ color: `color-mix(in oklab, ${persona.appearance.accent} 62%, var(--color-ink-primary))` }}>
            {row.number}
          </span>
          <span className="flex flex-col gap-1">
            <span className="text-body text-ink-primary">{row.title}</span>
            <span className="text-small whitespace-pre-wrap text-ink-muted">{row.text}</span>
          </span>
        </li>
      ))}
    </ol>
  );
}

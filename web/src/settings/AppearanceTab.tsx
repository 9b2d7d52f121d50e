// The appearance tab: light or dark, the type of the two voices with a live preview, and dock or
// column for moving between conversations. Every change is saved as it is made.
import { Columns3, Monitor, Moon, Rows3, Sun, type LucideIcon } from "lucide-react";
import { useId, type ReactNode } from "react";
import { useIsCompact } from "../ui/DensityProvider";
import { monoCapsLabelClass } from "../ui/metroControls";
import { messageSizeRange, messageTextStyle, type ConversationViewPreferences } from "../ui/theme/conversationView";
import { useConversationView } from "../ui/theme/useConversationView";
import { useResolvedTheme, useThemePreference } from "../ui/theme/useThemePreference";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import {
  compactRailNote,
  motionFooter,
  railModeChoice,
  railModeOptions,
  themeOptions,
  themeStatusLine,
  typefaceChoices,
  voiceFields,
  weightChoices,
  withViewField,
  type RailMode,
  type Voice,
} from "./appearanceOptions";
import { TextRadioGroup } from "./TextRadioGroup";

const themeIcons: Record<(typeof themeOptions)[number]["icon"], LucideIcon> = { monitor: Monitor, sun: Sun, moon: Moon };
const railIcons: Record<(typeof railModeOptions)[number]["icon"], LucideIcon> = { columns: Columns3, rows: Rows3 };
const sectionClass = "grid gap-8 border-t border-ink-page-line py-10 first:border-t-0 first:pt-2 lg:grid-cols-[minmax(0,1fr)_auto]";
const headingClass = "font-display text-[36px] leading-tight text-ink-primary";

function SectionLead({ badge, label, heading, help }: { badge: ReactNode; label: string; heading: string; help: string }) {
  return (
    <div className="flex items-start gap-6">
      {badge}
      <div className="flex flex-col gap-2">
        <p className={`${monoCapsLabelClass} text-ink-muted`}>{label}</p>
        <h3 className={headingClass}>{heading}</h3>
        <p className="max-w-[460px] text-body text-ink-muted">{help}</p>
      </div>
    </div>
  );
}

function VoiceControls({ voice, view, save, reduced }: { voice: Voice; view: ConversationViewPreferences; save: (next: ConversationViewPreferences) => void; reduced: boolean }) {
  const fields = voiceFields[voice];
  const sliderId = useId();
  const size = view[fields.size];
  return (
    <fieldset className="flex flex-col gap-4">
      <legend className={`${monoCapsLabelClass} mb-3 text-ink-muted`}>{fields.title}</legend>
      <p className="text-small text-ink-muted">Typeface</p>
      <TextRadioGroup label={`${fields.title} typeface`} value={view[fields.typeface]} options={typefaceChoices} onChange={(value) => save(withViewField(view, fields.typeface, value))} reducedMotion={reduced} />
      <label htmlFor={sliderId} className="text-small text-ink-muted">{`Size · ${size}px`}</label>
      <input
        id={sliderId}
        type="range"
        min={messageSizeRange.min}
        max={messageSizeRange.max}
        step={1}
        value={size}
        onChange={(event) => save(withViewField(view, fields.size, Number(event.target.value)))}
        className="w-full max-w-[280px] accent-[var(--color-brand-accent)]"
      />
      <p className="text-small text-ink-muted">Weight</p>
      <TextRadioGroup label={`${fields.title} weight`} value={view[fields.weight]} options={weightChoices} onChange={(value) => save(withViewField(view, fields.weight, value))} reducedMotion={reduced} />
    </fieldset>
  );
}

function LivePreview({ view }: { view: ConversationViewPreferences }) {
  return (
    <section aria-label="Live conversation preview" className="flex flex-col gap-4 rounded-card-lg bg-surface-paper-soft p-6">
      <p className={`${monoCapsLabelClass} text-ink-muted`}>LIVE PREVIEW</p>
      <p className="text-ink-primary" style={messageTextStyle(view, true)}>The response keeps the full reading width, with the voice you choose.</p>
      <p className="ml-auto max-w-[88%] bg-surface-paper px-4 py-3 text-ink-primary" style={{ ...messageTextStyle(view, false), borderRadius: "26px 26px 18px 26px" }}>
        My messages stay compact and right aligned.
      </p>
      <div className="rounded-card bg-surface-paper p-4">
        <div className="flex items-center justify-between gap-3">
          <p className="text-body text-ink-primary">Completed artifact</p>
          <p className={`${monoCapsLabelClass} text-brand-accent`}>COMPLETE</p>
        </div>
        <p className="mt-1 text-small text-ink-muted">Uses the available response width instead of collapsing into a cramped card.</p>
      </div>
    </section>
  );
}

export function AppearanceTab({ railMode, onRailModeChange }: { railMode: RailMode; onRailModeChange: (mode: RailMode) => void }) {
  const [preference, setPreference] = useThemePreference();
  const resolved = useResolvedTheme();
  const [view, saveView] = useConversationView();
  const compact = useIsCompact();
  const reduced = usePrefersReducedMotion();
  const theme = themeOptions.find((option) => option.value === preference) ?? themeOptions[0];
  const rail = railModeOptions.find((option) => option.value === railMode) ?? railModeOptions[0];
  const ThemeIcon = themeIcons[theme.icon];
  const RailIcon = railIcons[rail.icon];
  return (
    <div className="px-[clamp(20px,4vw,48px)] pt-2 pb-16">
      <section className={sectionClass}>
        <SectionLead
          badge={
            <span aria-hidden="true" className="flex size-24 shrink-0 items-center justify-center rounded-full shadow-resting" style={{ background: theme.disc, color: theme.ink }}>
              <ThemeIcon size={34} strokeWidth={1.35} />
            </span>
          }
          label="LIGHT"
          heading={theme.label}
          help={theme.help}
        />
        <div className="flex flex-col gap-3">
          <TextRadioGroup label="Light or dark" value={preference} options={themeOptions} onChange={setPreference} reducedMotion={reduced} />
          <p className={`${monoCapsLabelClass} text-ink-muted`}>{themeStatusLine(preference, resolved)}</p>
        </div>
      </section>
      <section className="flex flex-col gap-8 border-t border-ink-page-line py-10">
        <div className="flex flex-col gap-2">
          <p className={`${monoCapsLabelClass} text-ink-muted`}>CONVERSATION TYPE</p>
          <h3 className={headingClass}>Two voices, your way.</h3>
          <p className="max-w-[560px] text-body text-ink-muted">Tune the assistant and your own messages separately. Changes apply to the open conversation immediately.</p>
        </div>
        <div className="grid gap-10 xl:grid-cols-[minmax(0,1fr)_minmax(0,1fr)]">
          <div className="flex flex-col gap-8">
            <div className="grid gap-8 sm:grid-cols-2">
              <VoiceControls voice="assistant" view={view} save={saveView} reduced={reduced} />
              <VoiceControls voice="user" view={view} save={saveView} reduced={reduced} />
            </div>
            <label className="flex items-center gap-3 text-body text-ink-secondary">
              <input type="checkbox" checked={view.relaxedLineHeight} onChange={(event) => saveView(withViewField(view, "relaxedLineHeight", event.target.checked))} className="size-4 accent-[var(--color-brand-accent)]" />
              Relaxed reading rhythm
            </label>
            <label className="flex items-center gap-3 text-body text-ink-secondary">
              <input type="checkbox" checked={view.wideArtifacts} onChange={(event) => saveView(withViewField(view, "wideArtifacts", event.target.checked))} className="size-4 accent-[var(--color-brand-accent)]" />
              Let completed artifacts use the conversation width
            </label>
          </div>
          <LivePreview view={view} />
        </div>
      </section>
      <section className={sectionClass}>
        <SectionLead
          badge={
            <span aria-hidden="true" className="flex size-24 shrink-0 items-center justify-center rounded-[30px] bg-surface-paper text-ink-secondary shadow-resting">
              <RailIcon size={36} strokeWidth={1.35} />
            </span>
          }
          label="CONVERSATIONS"
          heading={rail.label}
          help={rail.help}
        />
        <div className="flex flex-col gap-3">
          <TextRadioGroup
            label="Moving between conversations"
            value={railMode}
            options={railModeOptions}
            disabled={compact}
            onChange={(mode) => {
              const next = railModeChoice(mode, compact);
              if (next !== null) onRailModeChange(next);
            }}
            reducedMotion={reduced}
          />
          {compact ? <p className="max-w-[360px] text-small text-ink-muted">{compactRailNote}</p> : null}
        </div>
      </section>
      <p className="border-t border-ink-page-line pt-8 text-small text-ink-muted">{motionFooter(reduced)}</p>
    </div>
  );
}

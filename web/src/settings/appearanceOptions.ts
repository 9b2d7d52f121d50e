// What the appearance tab offers and the lines it derives: the theme and rail choices, the type
// controls of the two voices, and the theme's status line.
import type { ConversationViewPreferences, MessageTypeface, MessageWeight } from "../ui/theme/conversationView";
import type { ResolvedTheme, ThemePreference } from "../ui/theme/themePreference";

export type RailMode = "dock" | "column";

export const themeOptions: readonly { value: ThemePreference; label: string; icon: "monitor" | "sun" | "moon"; help: string; disc: string; ink: string }[] = [
  {
    value: "system",
    label: "System",
    icon: "monitor",
    help: "Follows this computer, including its automatic light and dark changes.",
    disc: "linear-gradient(135deg, #ffffff 0 49%, #171717 51% 100%)",
    ink: "#7f3843",
  },
  { value: "light", label: "Light", icon: "sun", help: "Keeps the room light, whatever the computer is doing.", disc: "#ffffff", ink: "#171717" },
  { value: "dark", label: "Dark", icon: "moon", help: "Keeps the room dark for low-light work and focused reading.", disc: "#171717", ink: "#f2f2f2" },
];

export const railModeOptions: readonly { value: RailMode; label: string; icon: "columns" | "rows"; help: string }[] = [
  { value: "dock", label: "Dock", icon: "columns", help: "Keep other conversations visible beside the one you are reading." },
  { value: "column", label: "Column", icon: "rows", help: "Give the current conversation the full width of the room." },
];

export const compactRailNote = "The window is compact, so conversations use a column for now. Your Dock choice returns when there is room.";

export function themeStatusLine(preference: ThemePreference, resolved: ResolvedTheme): string {
  return preference === "system" ? `SYSTEM IS ${resolved.toUpperCase()}` : `${preference.toUpperCase()} UNTIL CHANGED`;
}

/** The rail mode a click asks for, or null when the compact window holds the column. */
export function railModeChoice(chosen: RailMode, compact: boolean): RailMode | null {
  return compact ? null : chosen;
}

export const typefaceChoices: readonly { value: MessageTypeface; label: string }[] = [
  { value: "sans", label: "Inter" },
  { value: "editorial", label: "Fraunces" },
  { value: "mono", label: "JetBrains Mono" },
];

export const weightChoices: readonly { value: MessageWeight; label: string }[] = [
  { value: 400, label: "Regular" },
  { value: 500, label: "Medium" },
  { value: 600, label: "Semibold" },
];

export type Voice = "assistant" | "user";

export const voiceFields = {
  assistant: { title: "AGENT", typeface: "assistantTypeface", size: "assistantSize", weight: "assistantWeight" },
  user: { title: "ME", typeface: "userTypeface", size: "userSize", weight: "userWeight" },
} as const;

/** The whole record with one field changed, as the store saves it. */
export function withViewField<K extends keyof ConversationViewPreferences>(view: ConversationViewPreferences, field: K, value: ConversationViewPreferences[K]): ConversationViewPreferences {
  return { ...view, [field]: value };
}

export function motionFooter(reduced: boolean): string {
  return `Motion follows your system: ${reduced ? "reduced motion is on." : "full motion is on."}`;
}

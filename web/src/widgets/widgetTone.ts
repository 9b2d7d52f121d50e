// The widgets' palette is pale; text drawn in a tone is deepened (light paper) or lifted (dark
// paper) until it reads at 4.5:1 or better, so the hue stays and the words stay legible in both themes.

const channels = (hex: string) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
const toHex = (rgb: number[]) => `#${rgb.map((c) => Math.round(c).toString(16).padStart(2, "0")).join("")}`;

function luminance(rgb: number[]): number {
  const [r, g, b] = rgb.map((c) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

export function contrast(a: string, b: string): number {
  const [la, lb] = [luminance(channels(a)), luminance(channels(b))].sort((x, y) => y - x);
  return (la + 0.05) / (lb + 0.05);
}

const lightPaper = "#ffffff";
const darkPaper = "#212121";
// Above the 4.5:1 floor, so the words still read on the faint tints drawn behind them.
const readableRatio = 5.5;

/** The tone mixed towards `toward` in small steps until it reads on `paper`. */
function readableOn(tone: string, paper: string, toward: number): string {
  const base = channels(tone);
  for (let step = 0; step <= 20; step += 1) {
    const mixed = toHex(base.map((c) => c + (toward - c) * (step / 20)));
    if (contrast(mixed, paper) >= readableRatio) return mixed;
  }
  return toward === 0 ? "#000000" : "#ffffff";
}

export function toneText(tone: string): { light: string; dark: string } {
  if (!/^#[0-9a-f]{6}$/i.test(tone)) return { light: tone, dark: tone };
  return { light: readableOn(tone, lightPaper, 0), dark: readableOn(tone, darkPaper, 255) };
}

export const widgetToneStyleId = "prattlewick-widget-tone";
export const widgetToneStyle = `.widget-tone { color: var(--tone-on-light); }
:root[data-theme=dark] .widget-tone { color: var(--tone-on-dark); }
@media (prefers-color-scheme: dark) { :root:not([data-theme=light]) .widget-tone { color: var(--tone-on-dark); } }`;

/** Class and style that colour text in a tone, readable in either theme. */
export function toneTextProps(tone: string) {
  const { light, dark } = toneText(tone);
  return { className: "widget-tone", style: { "--tone-on-light": light, "--tone-on-dark": dark } as Record<string, string> };
}

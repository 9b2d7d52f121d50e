// The slow drift of the composer's two coloured fields, as one style element of the page. The
// two share their anchor positions and differ only in period, so two fields never beat together.
import { injectStyleOnce } from "../ui/injectStyle";

export const fieldPositions = "50% 100%, 18% 100%, 82% 100%";
export const fieldSizes = "150% 150%, 175% 165%, 165% 160%";
export const composerFieldStylesId = "composer-field-styles";

const driftKeys: Record<string, readonly [string, string, string]> = {
  "composer-field-drift": ["62% 92%, 32% 104%, 68% 96%", "38% 104%, 8% 94%, 92% 104%", "56% 96%, 28% 100%, 74% 92%"],
  "model-field-drift": ["60% 94%, 30% 104%, 70% 96%", "40% 104%, 10% 96%, 90% 104%", "56% 96%, 26% 100%, 76% 94%"],
};
const periods: Record<string, number> = { "composer-field-drift": 21, "model-field-drift": 27 };

export const composerFieldCss = [
  ...Object.entries(driftKeys).map(
    ([name, [quarter, half, threeQuarters]]) =>
      `@keyframes ${name}{0%,100%{background-position:${fieldPositions}}25%{background-position:${quarter}}50%{background-position:${half}}75%{background-position:${threeQuarters}}}` +
      `.${name}{animation:${name} ${periods[name]}s ease-in-out infinite;background-repeat:no-repeat}`,
  ),
  `@media (prefers-reduced-motion: reduce){${Object.keys(driftKeys)
    .map((name) => `.${name}`)
    .join(",")}{animation:none}}`,
].join("\n");

/** Adds the drift's style element to the page once. */
export function composerFieldStyles(): void {
  injectStyleOnce(composerFieldStylesId, composerFieldCss, "data-composer-field");
}

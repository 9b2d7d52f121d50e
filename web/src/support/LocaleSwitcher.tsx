// The pill of the four locales in the page's top right corner; the current one is drawn inverted.
import { motion } from "motion/react";
import { motionSprings } from "../ui/motion";
import { localeButtonLabels, localeLanguageTags, supportLocales, type SupportLocale } from "./supportStrings";

export const switcherSpring = { ...motionSprings.pillowy, mass: 1.2 };

export function LocaleSwitcher({ locale, change, still }: { locale: SupportLocale; change(locale: SupportLocale): void; still: boolean }) {
  return (
    <motion.div
      role="group"
      aria-label="Language"
      dir="ltr"
      className="fixed right-6 top-6 z-50 flex gap-1 rounded-pill bg-surface-paper p-1 shadow-raised"
      initial={still ? false : { opacity: 0, y: -20, scale: 0.9 }}
      animate={{ opacity: 1, y: 0, scale: 1 }}
      transition={{ ...switcherSpring, delay: 0.6 }}
    >
      {supportLocales.map((id) => {
        const current = id === locale;
        return (
          <button
            key={id}
            type="button"
            lang={localeLanguageTags[id]}
            aria-pressed={current}
            onClick={() => change(id)}
            className={`cursor-pointer rounded-pill px-3 py-1 text-small font-medium transition-colors ${
              current ? "bg-ink-primary text-ink-inverse" : "text-ink-secondary hover:bg-surface-canvas"
            }`}
          >
            {localeButtonLabels[id]}
          </button>
        );
      })}
    </motion.div>
  );
}

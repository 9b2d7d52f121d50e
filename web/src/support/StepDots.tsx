// Where the visitor is among the form's three steps.
import { motion } from "motion/react";
import { supportSteps, type SupportStep } from "./supportForm";

export function StepDots({ step, color, still }: { step: SupportStep; color: string; still: boolean }) {
  return (
    <div className="flex justify-center gap-1.5" aria-hidden="true">
      {supportSteps.map((name, index) => (
        <motion.span
          key={name}
          className="block h-1.5 rounded-pill"
          initial={false}
          animate={{ width: index === step ? 18 : 6, backgroundColor: index <= step ? color : "var(--color-ink-whisper)" }}
          transition={still ? { duration: 0 } : { type: "spring", stiffness: 300, damping: 28 }}
        />
      ))}
    </div>
  );
}

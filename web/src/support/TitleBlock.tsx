// The title block above the card: the organisation, the step's main line and its sub line, or,
// after a submission, the burst with the success texts.
import { AnimatePresence, motion } from "motion/react";
import { useEffect } from "react";
import { subLineKey, titleLineKey, type SupportStep } from "./supportForm";
import type { SupportLinkEntry } from "./supportData";
import { SubmitBurst } from "./SubmitBurst";
import type { SupportStrings } from "./supportStrings";

const enter = { opacity: 0, y: 25, scale: 0.95, filter: "blur(6px)" };
const shown = { opacity: 1, y: 0, scale: 1, filter: "blur(0px)" };
const leave = { opacity: 0, y: -20 };
const ease = [0.22, 1, 0.36, 1] as const;

function mainLine(step: SupportStep, strings: SupportStrings, link: SupportLinkEntry): string {
  const key = titleLineKey(step);
  return key === "hello" ? strings.hello(link.name) : strings[key];
}

/** The greeting's letters come in one by one. */
function Letters({ text }: { text: string }) {
  return (
    <>
      {[...text].map((letter, index) => (
        <motion.span
          key={index}
          aria-hidden="true"
          className="inline-block whitespace-pre"
          initial={{ opacity: 0, y: 20, scale: 0.8 }}
          animate={{ opacity: 1, y: 0, scale: 1 }}
          transition={{ delay: 0.4 + 0.03 * index, duration: 0.4, ease }}
        >
          {letter}
        </motion.span>
      ))}
    </>
  );
}

/** Tells, once, that the success view is in the document. */
function ShownSignal({ onShown }: { onShown(): void }) {
  useEffect(() => onShown(), [onShown]);
  return null;
}

export function TitleBlock(props: {
  step: SupportStep;
  success: boolean;
  strings: SupportStrings;
  link: SupportLinkEntry;
  rightToLeft: boolean;
  still: boolean;
  onSuccessShown(): void;
}) {
  const { step, success, strings, link, rightToLeft, still, onSuccessShown } = props;
  const line = mainLine(step, strings, link);
  const lettered = step === 0 && !rightToLeft && !still;
  const view = success ? "success" : `step-${step}-${line}`;
  return (
    <header className="relative min-h-[120px] text-center">
      <p className="mb-2 text-caption font-medium uppercase tracking-[0.14em] text-ink-muted">{link.org}</p>
      <AnimatePresence mode="wait" initial={!still}>
        <motion.div
          key={view}
          initial={still ? false : enter}
          animate={shown}
          exit={still ? undefined : { ...leave, transition: { duration: 0.2, ease } }}
          transition={{ duration: still ? 0 : 0.45, ease }}
        >
          {success ? (
            <>
              <ShownSignal onShown={onSuccessShown} />
              <SubmitBurst color={link.color} still={still} />
              <h1 className="font-serif italic text-[40px] leading-tight">{strings.submitted}</h1>
              <p className="mt-1 text-body text-ink-muted">{strings.ticketAdded}</p>
            </>
          ) : (
            <>
              <h1 className="font-serif italic text-[40px] leading-tight" aria-label={lettered ? line : undefined}>
                {lettered ? <Letters text={line} /> : line}
              </h1>
              <motion.p
                className="mt-1 text-body text-ink-muted"
                initial={still ? false : { opacity: 0, y: 6 }}
                animate={{ opacity: 1, y: 0 }}
                transition={{ delay: still ? 0 : step === 0 ? 0.9 : 0.3, duration: still ? 0 : 0.4, ease }}
              >
                {strings[subLineKey(step)]}
              </motion.p>
            </>
          )}
        </motion.div>
      </AnimatePresence>
    </header>
  );
}

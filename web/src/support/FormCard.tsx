// The form's card: the step in view sliding between its neighbours, the step dots, the round back
// and next buttons outside the card (swapped right to left), and the success and failure lines.
import { Check, ChevronLeft, ChevronRight } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { AttachStep, CategoriseStep, DescribeStep, type StepProps } from "./FormSteps";
import { StepDots } from "./StepDots";
import { inkOnLinkColor } from "./supportData";
import { lastSupportStep } from "./supportForm";
import type { SupportStrings } from "./supportStrings";
import type { SupportForm } from "./useSupportForm";

const stepBodies = [DescribeStep, AttachStep, CategoriseStep] as const;
const buttonGap = 40;
const roundSize = 44;
const submitWidth = 110;
const roundButton =
  "absolute top-1/2 flex h-11 -translate-y-1/2 cursor-pointer items-center justify-center gap-1.5 rounded-pill bg-surface-paper text-ink-secondary shadow-raised transition-[width,left,right,background-color,color] motion-reduce:transition-none";

export function FormCard(props: { form: SupportForm; strings: SupportStrings; color: string; rightToLeft: boolean; still: boolean }) {
  const { form, strings, color, rightToLeft, still } = props;
  const { step, success, submitting, failed } = form.state;
  const onLast = step === lastSupportStep;
  const next = () => {
    if (onLast) void form.submitTicket();
    else form.dispatch({ type: "next" });
  };
  const Body = stepBodies[step];
  const stepProps: StepProps = { form, strings, color, rightToLeft, next };
  // Forward slides in from the far side of reading: the right in left-to-right pages.
  const side = rightToLeft ? -1 : 1;
  // Physical sides: in right-to-left pages back sits on the right and next on the left, each
  // 40 px outside the card whatever its width.
  const backSide = { [rightToLeft ? "right" : "left"]: -(buttonGap + roundSize) };
  const nextSide = { [rightToLeft ? "left" : "right"]: -(buttonGap + (onLast ? submitWidth : roundSize)) };
  const BackIcon = rightToLeft ? ChevronRight : ChevronLeft;
  const NextIcon = rightToLeft ? ChevronLeft : ChevronRight;
  return (
    <section className="relative">
      <div className="overflow-hidden rounded-card-lg bg-surface-paper shadow-floating">
        {success ? (
          <div className="flex h-[120px] items-center justify-center gap-2 text-body text-ink-secondary">
            <Check size={18} color={color} strokeWidth={2.6} aria-hidden="true" />
            <span>{strings.ticketAdded}</span>
          </div>
        ) : (
          <>
            <div className="relative h-[260px] p-7">
              <AnimatePresence mode="wait" initial={false} custom={side}>
                <motion.div
                  key={step}
                  className="h-full"
                  initial={still ? false : { opacity: 0, x: 30 * side }}
                  animate={{ opacity: 1, x: 0 }}
                  exit={still ? undefined : { opacity: 0, x: -30 * side }}
                  transition={{ duration: still ? 0 : 0.26, ease: [0.22, 1, 0.36, 1] }}
                >
                  <Body {...stepProps} />
                </motion.div>
              </AnimatePresence>
            </div>
            <div className="pb-5">
              <StepDots step={step} color={color} still={still} />
            </div>
          </>
        )}
      </div>
      {failed && (
        <p role="alert" className="mt-3 text-center text-small text-semantic-ink-danger">
          {strings.notSaved}
        </p>
      )}
      {!success && step > 0 && (
        <button
          type="button"
          aria-label={strings.back}
          data-support-button="back"
          onClick={() => form.dispatch({ type: "back" })}
          disabled={submitting}
          className={`${roundButton} w-11`}
          style={backSide}
        >
          <BackIcon size={20} aria-hidden="true" />
        </button>
      )}
      {!success && (
        <button
          type="button"
          aria-label={onLast ? strings.submit : strings.next}
          data-support-button="next"
          onClick={next}
          disabled={submitting}
          className={`${roundButton} ${onLast ? "w-[110px]" : "w-11"}`}
          style={onLast ? { ...nextSide, backgroundColor: color, color: inkOnLinkColor(color) } : nextSide}
        >
          {onLast ? (
            <>
              <Check size={18} strokeWidth={2.6} aria-hidden="true" />
              <span className="text-body font-medium">{strings.submit}</span>
            </>
          ) : (
            <NextIcon size={20} aria-hidden="true" />
          )}
        </button>
      )}
    </section>
  );
}

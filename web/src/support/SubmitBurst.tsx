// Eight dots in the link colour flying out around a disc with a check, once a ticket is filed.
import { Check } from "lucide-react";
import { motion } from "motion/react";
import { inkOnLinkColor } from "./supportData";

const dots = Array.from({ length: 8 }, (_, index) => {
  const angle = (index / 8) * Math.PI * 2;
  const reach = index % 2 === 0 ? 40 : 30;
  return { x: Math.cos(angle) * reach, y: Math.sin(angle) * reach };
});

export function SubmitBurst({ color, still }: { color: string; still: boolean }) {
  return (
    <div aria-hidden="true" className="relative mx-auto mb-3 flex h-12 w-12 items-center justify-center">
      {dots.map((dot, index) => (
        <motion.span
          key={index}
          className="absolute h-1.5 w-1.5 rounded-full"
          style={{ backgroundColor: color }}
          initial={still ? false : { x: 0, y: 0, opacity: 1, scale: 1 }}
          animate={still ? { x: dot.x, y: dot.y, opacity: 0 } : { x: dot.x, y: dot.y, opacity: 0, scale: 0.4 }}
          transition={{ duration: still ? 0 : 0.7, ease: [0.22, 1, 0.36, 1] }}
        />
      ))}
      <motion.span
        className="flex h-10 w-10 items-center justify-center rounded-full"
        style={{ backgroundColor: color, color: inkOnLinkColor(color) }}
        initial={still ? false : { scale: 0.4, opacity: 0 }}
        animate={{ scale: 1, opacity: 1 }}
        transition={still ? { duration: 0 } : { type: "spring", stiffness: 340, damping: 17 }}
      >
        <Check size={20} strokeWidth={2.6} />
      </motion.span>
    </div>
  );
}

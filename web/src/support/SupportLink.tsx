// The support-link page of "/support/:linkId": a link that names no entry shows only the not-found view.
import { motion } from "motion/react";
import { useParams } from "react-router";
import { usePrefersReducedMotion } from "../ui/usePrefersReducedMotion";
import { findSupportLink } from "./supportData";
import { SupportPage } from "./SupportPage";
import { supportStrings } from "./supportStrings";

export function SupportLink() {
  const { linkId = "" } = useParams();
  const link = findSupportLink(linkId);
  // A new link is a new page: its own list, form and locale.
  return link ? <SupportPage key={linkId} linkId={linkId} link={link} /> : <SupportNotFound />;
}

function SupportNotFound() {
  const still = usePrefersReducedMotion();
  const strings = supportStrings.en;
  return (
    <main lang="en" dir="ltr" className="fixed inset-0 flex items-center justify-center bg-surface-canvas text-ink-primary font-sans">
      <motion.div
        className="text-center"
        initial={still ? false : { opacity: 0, y: 20, filter: "blur(4px)" }}
        animate={{ opacity: 1, y: 0, filter: "blur(0px)" }}
        transition={{ duration: 0.6, ease: [0.22, 1, 0.36, 1] }}
      >
        <h1 className="font-serif italic text-[72px] leading-none">{strings.notFound}</h1>
        <p className="mt-4 text-body-lg text-ink-muted">{strings.notFoundSub}</p>
      </motion.div>
    </main>
  );
}

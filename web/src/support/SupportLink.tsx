// Stand-in until the support-link page lands.
import { useParams } from "react-router";

export function SupportLink() {
  const { linkId } = useParams();
  return <main className="min-h-screen bg-surface-canvas text-ink-primary font-sans" data-support-link={linkId ?? ""} />;
}

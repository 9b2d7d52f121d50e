import { useEffect, useState } from "react";
import { loadBoardItems } from "../boards/boardModel";
import { WorkspaceController } from "../workspace/WorkspaceController";
import type { StorePolicy } from "../records/capabilityProfiles";
import { useStorePolicy } from "../editions/CapabilityProvider";
import { useExperience } from "../editions/ExperienceProvider";

type BoardItems = Awaited<ReturnType<typeof loadBoardItems>>;

// The workspace mounts only after the first board load of the current store,
// so it never starts from an empty list that a later load would overwrite.
export function App() {
  const policy = useStorePolicy();
  const { activeMode } = useExperience();
  const [loaded, setLoaded] = useState<{ store: StorePolicy; items: BoardItems } | null>(null);
  const [failure, setFailure] = useState<{ store: StorePolicy; error: unknown } | null>(null);

  useEffect(() => {
    let current = true;
    loadBoardItems(policy).then(
      (items) => {
        if (current) setLoaded({ store: policy, items });
      },
      (error: unknown) => {
        // Without this the canvas would stay empty for good; the crash surface offers a way back.
        if (current) setFailure({ store: policy, error });
      },
    );
    return () => {
      current = false;
    };
  }, [policy]);

  if (failure && failure.store === policy) throw failure.error;

  return (
    <div
      data-experience={activeMode ?? "unresolved"}
      className="w-full h-screen bg-surface-canvas text-ink-primary font-sans selection:bg-brand-accent-soft overflow-hidden relative"
    >
      {loaded && loaded.store === policy ? <WorkspaceController initialItems={loaded.items} /> : null}
    </div>
  );
}

// The data tab: export and import of the whole library, the storage state, the private
// conversation and how provider keys are treated. A restore's outcome stays in the import card
// until the next import: the page's own alert shows nothing in the desktop window.
import { Download, FileUp, HardDrive, KeyRound, Shield } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useStorePolicy } from "../editions/CapabilityProvider";
import { useExperience } from "../editions/ExperienceProvider";
import { getStorageStatus, subscribeStorageStatus } from "../store/storePolicy";
import { monoCapsLabelClass, PillButton, TwoStepConfirmButton } from "../ui/metroControls";
import { keyCard, privateCard, restoreNotice, storageCard, type RestoreAnswer } from "./dataCards";
import { SettingsCard } from "./SettingsCard";

export function DataTab({
  onBackup,
  onRestore,
  onClearIncognito,
  incognitoActive,
}: {
  onBackup: () => void;
  onRestore: (file: File) => Promise<RestoreAnswer>;
  onClearIncognito?: () => void;
  incognitoActive: boolean;
}) {
  const policy = useStorePolicy();
  const { activeMode } = useExperience();
  const [status, setStatus] = useState(() => getStorageStatus(policy));
  useEffect(() => subscribeStorageStatus(policy, setStatus), [policy]);
  const [notice, setNotice] = useState<ReturnType<typeof restoreNotice>>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const restore = async (input: HTMLInputElement) => {
    const file = input.files?.[0];
    // Cleared at once, so the same file can be chosen again.
    input.value = "";
    if (!file) return;
    setNotice(null);
    const answer = await onRestore(file);
    if (mounted.current) setNotice(restoreNotice(answer));
  };

  const storage = storageCard(status);
  const privacy = privateCard(incognitoActive, onClearIncognito !== undefined);
  const keys = keyCard(activeMode);
  return (
    <div className="grid gap-10 xl:grid-cols-[0.9fr_1.1fr]">
      <section aria-labelledby="library-transfer-title" className="flex flex-col gap-4">
        <h3 id="library-transfer-title" className={`${monoCapsLabelClass} text-ink-muted`}>
          YOUR LIBRARY
        </h3>
        <SettingsCard
          icon={Download}
          title="Export conversations"
          badge="PORTABLE COPY"
          text="Download one Veyra backup with your conversations and preferences."
          action={
            <PillButton tone="accent" onClick={onBackup}>
              Export
            </PillButton>
          }
        />
        <SettingsCard
          icon={FileUp}
          title="Import conversations"
          badge="FROM BACKUP"
          text="Restore a Veyra backup. This replaces the conversations currently on this device."
          action={
            <>
              <TwoStepConfirmButton idle="Import" armed="Replace conversations?" onConfirm={() => fileInput.current?.click()} />
              <input ref={fileInput} type="file" accept="application/json,.json" hidden tabIndex={-1} aria-hidden="true" onChange={(event) => void restore(event.currentTarget)} />
              {notice ? (
                <p role={notice.tone === "error" ? "alert" : "status"} className={`text-small ${notice.tone === "error" ? "text-semantic-ink-danger" : "text-ink-muted"}`}>
                  {notice.text}
                </p>
              ) : null}
            </>
          }
        />
      </section>
      <section aria-labelledby="privacy-title" className="flex flex-col gap-4">
        <h3 id="privacy-title" className={`${monoCapsLabelClass} text-ink-muted`}>
          PRIVACY, BY DEFAULT
        </h3>
        <SettingsCard icon={HardDrive} title={storage.title} badge={storage.badge} text={storage.text} />
        <div className="grid gap-4 sm:grid-cols-2">
          <SettingsCard
            icon={Shield}
            title={privacy.title}
            badge={privacy.badge}
            text={privacy.text}
            action={privacy.offersClear && onClearIncognito ? <TwoStepConfirmButton idle="Clear private conversation" armed="Clear it now?" onConfirm={onClearIncognito} /> : undefined}
          />
          <SettingsCard icon={KeyRound} title={keys.title} badge={keys.badge} text={keys.text} />
        </div>
      </section>
    </div>
  );
}

import { lazy, StrictMode, Suspense, type ComponentType, type ReactNode } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter, Route, Routes } from "react-router";
import { ConnectionCatalogProvider } from "../connections/connectionCatalog";
import { App } from "./App";
import { CapabilityProvider } from "../editions/CapabilityProvider";
import type { CapabilityProfile } from "../records/capabilityProfiles";
import { CrashBoundary } from "./CrashBoundary";
import { ExperienceProvider } from "../editions/ExperienceProvider";
import { hostAdapter, type HostAdapter } from "../editions/hostAdapter";

function lazyNamed<K extends string>(load: () => Promise<Record<K, ComponentType>>, name: K) {
  return lazy(async () => ({ default: (await load())[name] }));
}

const SupportLink = lazyNamed(() => import("../support/SupportLink"), "SupportLink");
const ModeSurface = lazyNamed(() => import("./ModeSurface"), "ModeSurface");
const AtmosphereLab = lazyNamed(() => import("../ui/AtmosphereLab"), "AtmosphereLab");

function RoutePlaceholder() {
  return <div className="min-h-screen bg-surface-canvas" />;
}

function onDemand(element: ReactNode) {
  return <Suspense fallback={<RoutePlaceholder />}>{element}</Suspense>;
}

// No catch-all route: an unknown path renders nothing below the providers.
export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<App />} />
      <Route path="/support/:linkId" element={onDemand(<SupportLink />)} />
      <Route path="/mode" element={onDemand(<ModeSurface />)} />
      <Route path="/ui-lab" element={onDemand(<AtmosphereLab />)} />
    </Routes>
  );
}

export function AppTree({ profile }: { profile: CapabilityProfile }) {
  return (
    <StrictMode>
      <CrashBoundary>
        <CapabilityProvider profile={profile}>
          <ExperienceProvider edition={profile.edition}>
            <ConnectionCatalogProvider>
              <BrowserRouter>
                <AppRoutes />
              </BrowserRouter>
            </ConnectionCatalogProvider>
          </ExperienceProvider>
        </CapabilityProvider>
      </CrashBoundary>
    </StrictMode>
  );
}

export function describeInitFailure(error: unknown): string {
  return "platform init failed: " + (error instanceof Error ? error.message : String(error));
}

export function startHost(adapter: HostAdapter = hostAdapter): void {
  if (!adapter.init) return;
  // Not awaited: a slow or failing host must never hold up the first paint.
  let pending: Promise<unknown>;
  try {
    pending = Promise.resolve(adapter.init());
  } catch (error) {
    pending = Promise.reject(error);
  }
  pending.catch((error: unknown) => {
    console.error("[veyra] platform init failed", error);
    adapter.reportError?.(describeInitFailure(error));
  });
}

export function bootApp(profile: CapabilityProfile): void {
  startHost();
  const mount = document.getElementById("root");
  if (!mount) {
    console.error("[prattlewick] The page has no #root element to mount on.");
    return;
  }
  createRoot(mount).render(<AppTree profile={profile} />);
}

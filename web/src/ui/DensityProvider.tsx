import { createContext, useContext, type ReactNode } from "react";
import type { Density } from "./density";

const DensityContext = createContext<Density>("roomy");

export function DensityProvider({ mode, children }: { mode: Density; children?: ReactNode }) {
  return <DensityContext.Provider value={mode}>{children}</DensityContext.Provider>;
}

export function useDensity(): Density {
  return useContext(DensityContext);
}

export function useIsCompact(): boolean {
  return useDensity() === "compact";
}

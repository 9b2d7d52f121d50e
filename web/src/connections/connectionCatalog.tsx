// Stand-in until the connection catalogue lands: it only passes its children through.
import type { ReactNode } from "react";

export function ConnectionCatalogProvider({ children }: { children?: ReactNode }) {
  return <>{children}</>;
}

// The live persona store for components.
import { useSyncExternalStore } from "react";
import { getPersonaStoreState, subscribePersonaStore, type PersonaStoreState } from "./personas";

export function usePersonas(): PersonaStoreState {
  return useSyncExternalStore(subscribePersonaStore, getPersonaStoreState, getPersonaStoreState);
}

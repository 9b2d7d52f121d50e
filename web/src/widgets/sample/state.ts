// Whether an item's histories are generated rather than the patient's own: the seed sets it on
// the histories it fills, and the back faces say so on the card.
import { booleanField, type FieldReader } from "../../records/coercion";

export interface SampleMarkState {
  /** Set by the seed: the item's histories are sample data, not logged by anyone. */
  historyIsSample?: boolean;
}

export const sampleMarkFields = {
  historyIsSample: booleanField,
} satisfies Record<keyof SampleMarkState, FieldReader>;

// The numbers behind the atmosphere components: the particle field's fixed scatter and the
// progress bar's shown value.

export type AtmosphereParticle = {
  readonly delaySeconds: number;
  readonly leftPercent: number;
  readonly sizePx: number;
  readonly topPercent: number;
};

export type ParticleDensity = "sparse" | "regular" | "dense";

export const particleCounts: Readonly<Record<ParticleDensity, number>> = { sparse: 18, regular: 32, dense: 48 };

// Integer steps spread the particles evenly without a random source, so every field looks alike.
export const atmosphereParticles: readonly AtmosphereParticle[] = Array.from({ length: 48 }, (_, i) => ({
  delaySeconds: ((37 * i) % 19) / 3,
  leftPercent: (47 * i + 11) % 97,
  sizePx: 1 + ((17 * i) % 4),
  topPercent: (71 * i + 19) % 93,
}));

/** The whole per cent a progress bar shows; a value that is no number shows as 0. */
export function progressPercent(value: number): number {
  if (!Number.isFinite(value)) return 0;
  return Math.min(100, Math.max(0, Math.round(value)));
}

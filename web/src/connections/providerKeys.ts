// Provider keys typed in by the clinician: held in page memory only, sent as request headers.

export const providerKeyHeaderPrefix = "x-veyra-key-";

// Never persisted and never logged; the page's end is the keys' end.
const heldKeys = new Map<string, string>();

// Header values travel as bytes; anything beyond visible ASCII (a pasted mask dot, a stray
// line break) would make the request fail with an error that may quote the value.
const sendableKey = /^[\x21-\x7e](?:[\x20-\x7e]*[\x21-\x7e])?$/;

export function setProviderKey(upstreamId: string, value: unknown): void {
  const key = typeof value === "string" ? value.trim() : "";
  if (key === "") heldKeys.delete(upstreamId);
  else heldKeys.set(upstreamId, key);
}

export function hasProviderKey(upstreamId: string): boolean {
  return heldKeys.has(upstreamId);
}

export function maskedProviderKey(upstreamId: string): string | null {
  const key = heldKeys.get(upstreamId);
  if (key === undefined) return null;
  const chars = Array.from(key);
  if (chars.length <= 8) return "•".repeat(chars.length);
  return `${chars.slice(0, 3).join("")}…${chars.slice(-4).join("")} (${chars.length} chars)`;
}

export function providerKeyHeaders(routes: readonly { upstream: string }[]): Record<string, string> {
  const headers: Record<string, string> = {};
  for (const route of routes) {
    const key = heldKeys.get(route.upstream);
    if (key === undefined) continue;
    if (!sendableKey.test(key)) {
      console.warn(`[prattlewick] The key held for ${route.upstream} contains characters that cannot be sent, so it was left out.`);
      continue;
    }
    headers[providerKeyHeaderPrefix + route.upstream] = key;
  }
  return headers;
}

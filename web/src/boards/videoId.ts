// Takes the video id out of whatever the clinician pasted: a bare id, a watch, short, embed or share link.
export const videoMainHost = "youtube.com";
export const videoShortHost = "youtu.be";

const idPattern = /^[A-Za-z0-9_-]{11}$/;
const idAfterPathSegment = /\/(?:embed|shorts|live|v)\/([A-Za-z0-9_-]{11})/;
const idAnywhere = new RegExp(
  `(?:v=|${videoShortHost.replace(/\./g, "\\.")}\\/|\\/(?:embed|shorts|live)\\/)([A-Za-z0-9_-]{11})`,
);

function readUrl(text: string): URL | null {
  try {
    return new URL(text);
  } catch {
    return null;
  }
}

type HostAnswer = { done: true; id: string | null } | { done: false };

function fromUrl(url: URL): HostAnswer {
  const host = url.hostname.toLowerCase().replace(/^www\./, "");
  if (host === videoShortHost) {
    const candidate = url.pathname.slice(1, 12);
    return { done: true, id: idPattern.test(candidate) ? candidate : null };
  }
  if (host === videoMainHost || host === `m.${videoMainHost}` || host === `music.${videoMainHost}`) {
    const v = url.searchParams.get("v");
    if (v !== null && idPattern.test(v)) return { done: true, id: v };
    const match = idAfterPathSegment.exec(url.pathname);
    if (match) return { done: true, id: match[1] };
  }
  return { done: false };
}

export function parseVideoId(text: string | null | undefined): string | null {
  if (typeof text !== "string" || text === "") return null;
  const trimmed = text.trim();
  if (trimmed === "") return null;
  if (idPattern.test(trimmed)) return trimmed;
  const url = readUrl(trimmed);
  if (url) {
    const answer = fromUrl(url);
    if (answer.done) return answer.id;
  }
  const match = idAnywhere.exec(trimmed);
  return match ? match[1] : null;
}

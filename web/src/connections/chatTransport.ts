// How the page reaches the connection service: the service origin and the transports built on it.

export type FetchLike = (input: string | URL | Request, init?: RequestInit) => Promise<Response>;

export interface InprocContext {
  env: Record<string, unknown>;
  fetchImpl?: FetchLike;
}

export type InprocHandler = (request: Request, context: InprocContext) => Promise<Response> | Response;

export type EngineConnection =
  | { kind: "remote"; origin: string }
  | { kind: "loopback"; port: number; bearerToken: string }
  | { kind: "inproc"; handler: InprocHandler; env: Record<string, unknown>; upstreamFetch?: FetchLike };

export interface ChatTransport {
  endpoint: string;
  headers?: Record<string, string>;
  fetchImpl?: FetchLike;
}

export const experienceHeaderName = "x-veyra-experience";
export const defaultServiceOrigin = "https://127.0.0.1:8443";

const chatPath = "/api/chat";
// Relative in-process URLs need an origin to become a Request; ".invalid" can never resolve.
const inprocPlaceholderOrigin = "https://inproc.veyra.invalid";

export function normalizeServiceOrigin(raw: unknown): string {
  const text = typeof raw === "string" ? raw.trim().replace(/\/+$/, "") : "";
  return text === "" ? defaultServiceOrigin : text;
}

export const serviceOrigin: string = normalizeServiceOrigin(
  typeof __VEYRA_SERVICE_ORIGIN__ === "string" ? __VEYRA_SERVICE_ORIGIN__ : undefined,
);

export function remoteConnection(origin: string): EngineConnection {
  return { kind: "remote", origin };
}

export function absolutizeRequestUrl(url: string | URL | Request): string | URL {
  if (typeof url === "string") return url.startsWith("/") ? inprocPlaceholderOrigin + url : url;
  if (url instanceof URL) return url;
  return url.url;
}

export function resolveChatTransport(connection: EngineConnection): ChatTransport {
  switch (connection.kind) {
    case "remote":
      return { endpoint: (connection.origin ?? "") + chatPath };
    case "loopback":
      return {
        endpoint: `http://127.0.0.1:${connection.port}${chatPath}`,
        headers: { authorization: `Bearer ${connection.bearerToken}` },
      };
    case "inproc": {
      const { handler, env, upstreamFetch } = connection;
      const fetchImpl: FetchLike = async (input, init) => {
        const request = new Request(absolutizeRequestUrl(input), init);
        const context: InprocContext = upstreamFetch ? { env, fetchImpl: upstreamFetch } : { env };
        return handler(request, context);
      };
      return { endpoint: chatPath, fetchImpl };
    }
  }
}

export const chatTransport: ChatTransport = Object.freeze(resolveChatTransport(remoteConnection(serviceOrigin)));

function derivedTransport(endpoint: string): ChatTransport {
  const transport: ChatTransport = { endpoint };
  if (chatTransport.headers) transport.headers = { ...chatTransport.headers };
  if (chatTransport.fetchImpl) transport.fetchImpl = chatTransport.fetchImpl;
  return transport;
}

function replaceChatPath(endpoint: string, path: string): string {
  return endpoint.endsWith(chatPath) ? endpoint.slice(0, -chatPath.length) + path : endpoint;
}

export function catalogProbeTransport(): ChatTransport {
  return derivedTransport(`${chatTransport.endpoint}?probe=1`);
}

export function localModelSelectTransport(): ChatTransport {
  return derivedTransport(replaceChatPath(chatTransport.endpoint, "/api/local-models/select"));
}

export function runtimeSetupTransport(): ChatTransport {
  return derivedTransport(replaceChatPath(chatTransport.endpoint, "/api/local-runtimes/setup"));
}

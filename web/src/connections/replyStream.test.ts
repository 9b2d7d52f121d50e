import { afterEach, describe, expect, it, vi } from "vitest";
import { requestChatReply, type ChatOutcome } from "./chatClient";
import type { ChatRequest } from "../records/chatTypes";
import type { FetchLike } from "./chatTransport";
import { upstreamOrder } from "../records/modelCatalog";
import { setProviderKey } from "./providerKeys";
import { decodeReplyEvent, readReplyEventBlock, replyEventParser, streamChat, type ReplyEvent } from "./replyStream";

const request: ChatRequest = {
  messages: [{ role: "user", content: "Summarise the visit.", turnId: "turn-local-1" }],
  modelId: "seek_eu_lite",
  requestId: "req-test",
};

const encoder = new TextEncoder();

interface ServedBody {
  fetchImpl: FetchLike;
  /** How many chunks the page has pulled from the body so far. */
  pulled: () => number;
  cancelled: () => boolean;
  calls: { url: string; init: RequestInit }[];
}

// A response whose body hands out the given chunks one read at a time.
function serve(chunks: (string | Uint8Array)[], init: ResponseInit = { status: 200 }): ServedBody {
  let index = 0;
  let cancelled = false;
  const calls: { url: string; init: RequestInit }[] = [];
  const fetchImpl: FetchLike = async (url, requestInit) => {
    calls.push({ url: String(url), init: requestInit ?? {} });
    const body = new ReadableStream<Uint8Array>(
      {
        pull(controller) {
          if (index >= chunks.length) {
            controller.close();
            return;
          }
          const chunk = chunks[index++];
          controller.enqueue(typeof chunk === "string" ? encoder.encode(chunk) : chunk);
        },
        cancel() {
          cancelled = true;
        },
      },
      { highWaterMark: 0 },
    );
    return new Response(body, init);
  };
  return { fetchImpl, pulled: () => index, cancelled: () => cancelled, calls };
}

const hello = ['event: delta\ndata: {"text":"Hel"}\n\n', 'event: delta\ndata: {"text":"lo"}\n\n', "event: done\ndata: {}\n\n"];
const crlf = (chunks: string[]) => chunks.map((chunk) => chunk.replace(/\n/g, "\r\n"));

function everyByte(text: string): string[] {
  return Array.from(text);
}

describe("decoding one event block", () => {
  it.each<[string, string, ReplyEvent | null]>([
    ["no blank after data:", 'event: delta\ndata:{"text":"x"}', { type: "delta", text: "x" }],
    ["one blank after data:", 'event: delta\ndata: {"text":"x"}', { type: "delta", text: "x" }],
    ["data over two lines", 'event: delta\ndata: {"text":\ndata: "a\\nb"}', { type: "delta", text: "a\nb" }],
    ["comments and blank-only lines", ': keep-alive\n   \nevent: delta\nid: 7\ndata: {"text":"y"}', { type: "delta", text: "y" }],
    ["the last event line wins", 'event: error\nevent:  delta \ndata: {"text":"z"}', { type: "delta", text: "z" }],
    ["no event line", 'data: {"text":"x"}', null],
    ["an unlisted name", 'event: ping\ndata: {"text":"x"}', null],
    ["a delta whose text is a number", 'event: delta\ndata: {"text":5}', null],
    ["invalid JSON", "event: delta\ndata: {text:", null],
    ["a payload that is null", "event: done\ndata: null", null],
    ["a payload that is a list", "event: done\ndata: []", null],
    ["no data lines", "event: done", null],
    ["an empty done", "event: done\ndata: {}", { type: "done", servedModel: "", provider: "" }],
    [
      "a full done",
      'event: done\ndata: {"servedModel":" deepseek-chat ","provider":"deepseek","requestId":"req-1","credentialSource":"caller-supplied","usage":{"inputTokens":12,"outputTokens":40,"costUsd":0.0031}}',
      {
        type: "done",
        servedModel: "deepseek-chat",
        provider: "deepseek",
        requestId: "req-1",
        credentialSource: "caller-supplied",
        usage: { inputTokens: 12, outputTokens: 40, costUsd: 0.0031 },
      },
    ],
    [
      "usage with a text cost and an unknown source",
      'event: done\ndata: {"servedModel":7,"credentialSource":"stolen","usage":{"inputTokens":12,"costUsd":"0.01"}}',
      { type: "done", servedModel: "", provider: "", usage: { inputTokens: 12 } },
    ],
    ["usage with nothing usable", 'event: done\ndata: {"usage":{"inputTokens":null,"outputTokens":"NaN"}}', { type: "done", servedModel: "", provider: "" }],
    ["a refusal", 'event: error\ndata: {"kind":"refused","reason":"Not allowed."}', { type: "error", kind: "refused", reason: "Not allowed." }],
    ["an unlisted error kind", 'event: error\ndata: {"kind":"exploded","reason":"Upstream fell over."}', { type: "error", kind: "failed", reason: "Upstream fell over." }],
    ["an error without reason", 'event: error\ndata: {"kind":"rate-limited"}', { type: "error", kind: "rate-limited", reason: "Unspecified error" }],
    ["a key answer with its marker", 'event: error\ndata: {"kind":"refused","reason":"Add a key.","code":"server-key-needed"}', { type: "error", kind: "refused", reason: "Add a key.", code: "server-key-needed" }],
    ["an unknown marker", 'event: error\ndata: {"kind":"refused","reason":"Add a key.","code":"key-lost"}', { type: "error", kind: "refused", reason: "Add a key." }],
    // Only the page itself knows that it could not reach the service.
    ["the client's own marker from the service", 'event: error\ndata: {"kind":"failed","reason":"x","code":"service-unreachable"}', { type: "error", kind: "failed", reason: "x" }],
    ["an error with a blank reason", 'event: error\ndata: {"kind":"bad-request","reason":"  "}', { type: "error", kind: "bad-request", reason: "Unspecified error" }],
  ])("%s", (_name, block, expected) => {
    expect(decodeReplyEvent(block)).toEqual(expected);
  });

  it.each([
    ["data:x", "x"],
    ["data: x", "x"],
    ["data:  x", " x"],
    ["data:\ndata: y", "\ny"],
  ])("reads %j as the data %j", (block, data) => {
    expect(readReplyEventBlock(`event: delta\n${block}`)).toEqual({ name: "delta", data });
  });
});

describe("the event parser", () => {
  it.each([
    ["whole events", hello],
    ["one byte at a time", everyByte(hello.join(""))],
    ["CR LF endings", crlf(hello)],
    ["CR LF split between pieces", everyByte(crlf(hello).join(""))],
    ["CR and LF in separate pieces", ['event: delta\r\ndata: {"text":"Hel"}\r', '\n\r', '\nevent: delta\r\ndata: {"text":"lo"}\r\n\r\nevent: done\r\ndata: {}\r\n\r\n']],
  ])("finds the same events in %s", (_name, pieces) => {
    const parser = replyEventParser();
    const events = pieces.flatMap((piece) => parser.push(piece));
    expect(events).toEqual([
      { type: "delta", text: "Hel" },
      { type: "delta", text: "lo" },
      { type: "done", servedModel: "", provider: "" },
    ]);
  });

  it("holds an unterminated event back", () => {
    const parser = replyEventParser();
    expect(parser.push('event: delta\ndata: {"text":"a"}\n')).toEqual([]);
    expect(parser.push("\nevent: done\ndata: {}")).toEqual([{ type: "delta", text: "a" }]);
    expect(parser.push("\n\n")).toEqual([{ type: "done", servedModel: "", provider: "" }]);
  });
});

describe("requesting a reply", () => {
  afterEach(() => {
    for (const id of upstreamOrder) setProviderKey(id, null);
    vi.restoreAllMocks();
  });

  const failing = (response: () => Response): FetchLike => async () => response();

  it.each<[string, FetchLike, Partial<ChatOutcome>]>([
    ["the Hel/lo stream", serve(hello).fetchImpl, { status: "complete", text: "Hello", done: { type: "done", servedModel: "", provider: "" } }],
    ["the Hel/lo stream in CR LF bytes", serve(everyByte(crlf(hello).join(""))).fetchImpl, { status: "complete", text: "Hello" }],
    [
      "skipped blocks between deltas",
      serve(['data: {"text":"x"}\n\nevent: ping\ndata: {}\n\nevent: delta\ndata: {"text":1}\n\nevent: delta\ndata: nope\n\n', ...hello]).fetchImpl,
      { status: "complete", text: "Hello" },
    ],
    ["an unterminated final event", serve(['event: delta\ndata: {"text":"Hi"}\n\n', "event: done\ndata: {}\n"]).fetchImpl, { status: "failed", text: "Hi", reason: "Stream ended before completion" }],
    ["an empty 2xx body", serve([]).fetchImpl, { status: "failed", text: "", reason: "Stream ended before completion" }],
    ["a refusal", serve(['event: delta\ndata: {"text":"I "}\n\nevent: error\ndata: {"kind":"refused","reason":"Declined by policy."}\n\n']).fetchImpl, { status: "refused", text: "I ", reason: "Declined by policy." }],
    [
      "a refusal about the key",
      serve(['event: error\ndata: {"kind":"refused","reason":"Add your Eden AI key.","code":"key-needed"}\n\n']).fetchImpl,
      { status: "refused", reason: "Add your Eden AI key.", faultCode: "key-needed" },
    ],
    ["a rate-limit event", serve(['event: error\ndata: {"kind":"rate-limited","reason":"Slow down."}\n\n']).fetchImpl, { status: "failed", reason: "Slow down." }],
    ["an unlisted error kind", serve(['event: error\ndata: {"kind":"odd","reason":"Odd failure."}\n\n']).fetchImpl, { status: "failed", reason: "Odd failure." }],
    ["HTTP 429", serve([], { status: 429, statusText: "Too Many Requests" }).fetchImpl, { status: "failed", text: "", reason: "HTTP 429 Too Many Requests" }],
    ["HTTP 400", serve([], { status: 400, statusText: "Bad Request" }).fetchImpl, { status: "failed", reason: "HTTP 400 Bad Request" }],
    ["HTTP 503", serve(hello, { status: 503, statusText: "Service Unavailable" }).fetchImpl, { status: "failed", text: "", reason: "HTTP 503 Service Unavailable" }],
    ["HTTP 502 without status text", serve([], { status: 502, statusText: "" }).fetchImpl, { status: "failed", reason: "HTTP 502" }],
    ["a 2xx without a body", failing(() => new Response(null, { status: 204, statusText: "No Content" })), { status: "failed", reason: "HTTP 204 No Content" }],
    ["a request that fails", async () => Promise.reject(new TypeError("Failed to fetch")), { status: "failed", text: "", reason: "Failed to fetch", faultCode: "service-unreachable" }],
    ["a request that fails with a text", async () => Promise.reject("socket hang up"), { status: "failed", reason: "socket hang up", faultCode: "service-unreachable" }],
    ["a request that fails with a value without a text form", async () => Promise.reject(Object.create(null)), { status: "failed", text: "", reason: "The request failed without a message.", faultCode: "service-unreachable" }],
    [
      "a request that fails with an error whose message is not text",
      async () => Promise.reject(Object.assign(new Error("x"), { message: 42 })),
      { status: "failed", reason: "The request failed without a message.", faultCode: "service-unreachable" },
    ],
    [
      "a body that breaks off with a value without a text form",
      async () =>
        new Response(
          new ReadableStream<Uint8Array>({
            start(controller) {
              controller.enqueue(encoder.encode('event: delta\ndata: {"text":"Hi"}\n\n'));
              controller.error(Object.create(null));
            },
          }),
        ),
      { status: "failed", reason: "The request failed without a message." },
    ],
  ])("ends %s", async (_name, fetchImpl, expected) => {
    const outcome = await requestChatReply(request, { fetchImpl });
    expect(outcome).toMatchObject(expected);
    expect(outcome.status === "complete" ? outcome.reason : outcome.done).toBeUndefined();
    // A marker only where the service sent one or no service answered.
    if (!("faultCode" in expected)) expect(outcome.faultCode).toBeUndefined();
  });

  it("hands every piece and the text so far to onDelta", async () => {
    const seen: [string, string][] = [];
    await requestChatReply(request, { fetchImpl: serve(everyByte(hello.join(""))).fetchImpl, onDelta: (piece, text) => seen.push([piece, text]) });
    expect(seen).toEqual([
      ["Hel", "Hel"],
      ["lo", "Hello"],
    ]);
  });

  it("decodes characters split between chunks", async () => {
    const bytes = encoder.encode('event: delta\ndata: {"text":"Schmerz über 🫀"}\n\nevent: done\ndata: {}\n\n');
    const chunks = Array.from(bytes, (byte) => Uint8Array.of(byte));
    const outcome = await requestChatReply(request, { fetchImpl: serve(chunks).fetchImpl });
    expect(outcome).toMatchObject({ status: "complete", text: "Schmerz über 🫀" });
  });

  it("stops reading at the first done and cancels the body", async () => {
    const body = serve([...hello, 'event: delta\ndata: {"text":"late"}\n\n', "event: done\ndata: {}\n\n"]);
    const events: ReplyEvent[] = [];
    for await (const event of streamChat(request, { fetchImpl: body.fetchImpl })) events.push(event);
    expect(events.map((event) => event.type)).toEqual(["delta", "delta", "done"]);
    expect(body.pulled()).toBe(3);
    expect(body.cancelled()).toBe(true);
  });

  it("posts the request with its headers in order", async () => {
    setProviderKey("eden", "k-eden");
    setProviderKey("openai", "k-openai");
    const body = serve(hello);
    await requestChatReply(request, {
      fetchImpl: body.fetchImpl,
      endpoint: "https://svc.example/api/chat",
      headers: { "X-Veyra-Experience": "doctor", Accept: "application/x-ndjson" },
    });
    const [{ url, init }] = body.calls;
    expect(url).toBe("https://svc.example/api/chat");
    expect(init.method).toBe("POST");
    expect(JSON.parse(String(init.body))).toEqual(request);
    expect(init.headers).toEqual({
      "content-type": "application/json",
      accept: "application/x-ndjson",
      "x-veyra-key-eden": "k-eden",
      "x-veyra-experience": "doctor",
    });
  });

  it("defaults to the relative chat path", async () => {
    const body = serve(hello);
    await requestChatReply(request, { fetchImpl: body.fetchImpl });
    expect(body.calls[0].url).toBe("/api/chat");
  });
});

describe("stopping a reply", () => {
  // A fetch that answers only when told to, and rejects on abort when it honours the signal.
  function heldFetch(honoursSignal: boolean) {
    let answer: (response: Response) => void = () => undefined;
    const fetchImpl: FetchLike = (_url, init) =>
      new Promise<Response>((resolve, reject) => {
        answer = resolve;
        if (honoursSignal) init?.signal?.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError")));
      });
    return { fetchImpl, answer: (response: Response) => answer(response) };
  }

  it.each([true, false])("before the response (fetch honours the signal: %s)", async (honoursSignal) => {
    const held = heldFetch(honoursSignal);
    const controller = new AbortController();
    const pending = requestChatReply(request, { fetchImpl: held.fetchImpl, signal: controller.signal });
    controller.abort();
    expect(await pending).toEqual({ status: "stopped", text: "", reason: "Stopped by user" });
    held.answer(new Response("late"));
  });

  it.each([true, false])("mid-stream (body errors on abort: %s)", async (bodyErrors) => {
    const controller = new AbortController();
    let cancelled = false;
    const fetchImpl: FetchLike = async () => {
      const body = new ReadableStream<Uint8Array>({
        start(streamController) {
          streamController.enqueue(encoder.encode('event: delta\ndata: {"text":"Partial "}\n\n'));
          if (bodyErrors) controller.signal.addEventListener("abort", () => streamController.error(new DOMException("aborted", "AbortError")));
        },
        cancel() {
          cancelled = true;
        },
      });
      return new Response(body);
    };
    const outcome = await requestChatReply(request, {
      fetchImpl,
      signal: controller.signal,
      onDelta: () => controller.abort(),
    });
    expect(outcome).toEqual({ status: "stopped", text: "Partial ", reason: "Stopped by user" });
    expect(cancelled || bodyErrors).toBe(true);
  });

  it("an already aborted signal never waits", async () => {
    const controller = new AbortController();
    controller.abort();
    const outcome = await requestChatReply(request, { fetchImpl: heldFetch(false).fetchImpl, signal: controller.signal });
    expect(outcome.status).toBe("stopped");
  });
});

// @vitest-environment jsdom
import { act, render, renderHook } from "@testing-library/react";
import { Component, type ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";
import { onDemandModule, useOnDemandModule } from "./onDemandModule";

type Chunk = { label: string };

function deferredFetch() {
  const calls: { resolve(chunk: Chunk): void; reject(error: Error): void }[] = [];
  const fetch = vi.fn(() => new Promise<Chunk>((resolve, reject) => calls.push({ resolve, reject })));
  return { fetch, calls };
}

class Boundary extends Component<{ children: ReactNode }, { failure: string | null }> {
  state = { failure: null as string | null };
  static getDerivedStateFromError(error: Error) {
    return { failure: error.message };
  }
  render() {
    return this.state.failure ?? this.props.children;
  }
}

function Shown({ source, wanted }: { source: ReturnType<typeof onDemandModule<Chunk>>; wanted: boolean }) {
  return <>{useOnDemandModule(source, wanted)?.label ?? "placeholder"}</>;
}

describe("a module fetched on demand", () => {
  it("fetches only once wanted, once however often asked, and renders when it is in", async () => {
    const { fetch, calls } = deferredFetch();
    const source = onDemandModule(fetch);
    const { result, rerender } = renderHook(({ wanted }) => useOnDemandModule(source, wanted), { initialProps: { wanted: false } });
    expect(fetch).not.toHaveBeenCalled();

    rerender({ wanted: true });
    rerender({ wanted: true });
    void source.load();
    expect(fetch).toHaveBeenCalledTimes(1);
    expect(result.current).toBeNull();

    await act(async () => calls[0].resolve({ label: "deck" }));
    expect(result.current).toEqual({ label: "deck" });
  });

  it("draws a module fetched ahead in the first pass that wants it, with no placeholder pass", async () => {
    const { fetch, calls } = deferredFetch();
    const source = onDemandModule(fetch);
    const loaded = source.load();
    calls[0].resolve({ label: "deck" });
    await loaded;

    const passes: (string | null)[] = [];
    renderHook(() => passes.push(useOnDemandModule(source, true)?.label ?? null));
    expect(passes).toEqual(["deck"]);
  });

  it("shows a failed fetch to the error boundary once, and a later mount fetches again", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const { fetch, calls } = deferredFetch();
    const source = onDemandModule(fetch);
    const first = render(
      <Boundary>
        <Shown source={source} wanted />
      </Boundary>,
    );
    await act(async () => calls[0].reject(new Error("chunk missing")));
    expect(first.container.textContent).toBe("chunk missing");
    first.unmount();

    const second = render(
      <Boundary>
        <Shown source={source} wanted />
      </Boundary>,
    );
    expect(second.container.textContent).toBe("placeholder");
    expect(fetch).toHaveBeenCalledTimes(2);
    await act(async () => calls[1].resolve({ label: "deck" }));
    expect(second.container.textContent).toBe("deck");
    vi.restoreAllMocks();
  });
});

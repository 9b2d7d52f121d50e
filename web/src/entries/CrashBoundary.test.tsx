// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useEffect, type ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const guard = vi.hoisted(() => ({
  clearSnapshotLoadAttempts: vi.fn(),
  noteRenderErrorCaught: vi.fn(),
  quarantineSnapshot: vi.fn<(reason: string) => Promise<string | null>>(),
  healthyLoadDelayMs: 4_000,
}));
const page = vi.hoisted(() => ({ reloadPage: vi.fn() }));

vi.mock("../store/crashLoopGuard", () => guard);
vi.mock("./pageReload", () => page);

import { CrashBoundary } from "./CrashBoundary";

// A child that throws while `failing.now` is set, and counts its mounts.
const failing = { now: false, error: new Error("Cannot read properties of undefined (reading 'items')") };
let mounts = 0;

function Fragile() {
  useEffect(() => {
    mounts += 1;
  }, []);
  if (failing.now) throw failing.error;
  return <p>board</p>;
}

function ThrowingError({ error }: { error: unknown }): null {
  throw error;
}

function crash(rerender: (ui: ReactNode) => void) {
  failing.now = true;
  rerender(
    <CrashBoundary>
      <Fragile />
    </CrashBoundary>,
  );
}

describe("CrashBoundary", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(console, "error").mockImplementation(() => {});
    guard.clearSnapshotLoadAttempts.mockReset();
    guard.noteRenderErrorCaught.mockReset();
    guard.quarantineSnapshot.mockReset().mockResolvedValue("quarantine-2026-12-15T20:00:00.000Z");
    page.reloadPage.mockReset();
    failing.now = false;
    mounts = 0;
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it("confirms a healthy start 4,000 ms after it mounts, once", () => {
    render(
      <CrashBoundary>
        <Fragile />
      </CrashBoundary>,
    );
    act(() => vi.advanceTimersByTime(3_999));
    expect(guard.clearSnapshotLoadAttempts).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(guard.clearSnapshotLoadAttempts).toHaveBeenCalledTimes(1);
    act(() => vi.advanceTimersByTime(60_000));
    expect(guard.clearSnapshotLoadAttempts).toHaveBeenCalledTimes(1);
  });

  it.each([
    { at: 1_000, cleared: 0 },
    { at: 5_000, cleared: 1 },
  ])("a render error at $at ms shows the surface and leaves the counter cleared $cleared times", ({ at, cleared }) => {
    const { rerender } = render(
      <CrashBoundary>
        <Fragile />
      </CrashBoundary>,
    );
    act(() => vi.advanceTimersByTime(at));
    crash(rerender);
    act(() => vi.advanceTimersByTime(60_000));

    expect(screen.getByText("The board stopped mid-thought.")).toBeTruthy();
    expect(screen.getByText("Cannot read properties of undefined (reading 'items')")).toBeTruthy();
    expect(guard.clearSnapshotLoadAttempts).toHaveBeenCalledTimes(cleared);
    expect(guard.noteRenderErrorCaught).toHaveBeenCalled();
    expect(console.error).toHaveBeenCalledWith("[prattlewick] Render crashed", failing.error, expect.any(String));
  });

  it.each([
    { thrown: new Error(""), shown: "An unnamed render error." },
    { thrown: "plain text", shown: "An unnamed render error." },
    { thrown: null, shown: "An unnamed render error." },
    { thrown: { message: "from an object" }, shown: "from an object" },
  ])("shows $shown for a thrown $thrown", ({ thrown, shown }) => {
    render(
      <CrashBoundary>
        <ThrowingError error={thrown} />
      </CrashBoundary>,
    );
    expect(screen.getByText("What broke")).toBeTruthy();
    expect(screen.getByText(shown)).toBeTruthy();
  });

  it("remounts the whole tree on Try again and restarts the healthy timer", () => {
    const { rerender } = render(
      <CrashBoundary>
        <Fragile />
      </CrashBoundary>,
    );
    act(() => vi.advanceTimersByTime(1_000));
    crash(rerender);
    expect(mounts).toBe(1);

    failing.now = false;
    act(() => vi.advanceTimersByTime(10_000));
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(screen.getByText("board")).toBeTruthy();
    expect(mounts).toBe(2);

    act(() => vi.advanceTimersByTime(3_999));
    expect(guard.clearSnapshotLoadAttempts).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(guard.clearSnapshotLoadAttempts).toHaveBeenCalledTimes(1);
  });

  it("comes back at once when the error recurs after Try again", () => {
    const { rerender } = render(
      <CrashBoundary>
        <Fragile />
      </CrashBoundary>,
    );
    crash(rerender);
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(screen.getByText("The board stopped mid-thought.")).toBeTruthy();
    act(() => vi.advanceTimersByTime(60_000));
    expect(guard.clearSnapshotLoadAttempts).not.toHaveBeenCalled();
  });

  it("sets the board aside and reloads only on the second press of the reset", async () => {
    render(
      <CrashBoundary>
        <ThrowingError error={new Error("boom")} />
      </CrashBoundary>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Reset local view state" }));
    act(() => vi.advanceTimersByTime(600_000));
    const armed = screen.getByRole("button", { name: "Confirm — set aside and reload" });
    expect(guard.quarantineSnapshot).not.toHaveBeenCalled();

    let finish: (key: string | null) => void = () => {};
    guard.quarantineSnapshot.mockReturnValue(new Promise((resolve) => (finish = resolve)));
    fireEvent.click(armed);
    const busy = screen.getByRole("button", { name: "Setting aside…" }) as HTMLButtonElement;
    expect(busy.disabled).toBe(true);
    expect(guard.quarantineSnapshot).toHaveBeenCalledWith("reset requested from the crash surface");
    expect(page.reloadPage).not.toHaveBeenCalled();

    await act(async () => finish("quarantine-2026-12-15T20:00:00.000Z"));
    expect(page.reloadPage).toHaveBeenCalledTimes(1);
    expect(guard.quarantineSnapshot).toHaveBeenCalledTimes(1);
  });

  it("disarms the reset on Try again", () => {
    const { rerender } = render(
      <CrashBoundary>
        <Fragile />
      </CrashBoundary>,
    );
    crash(rerender);
    fireEvent.click(screen.getByRole("button", { name: "Reset local view state" }));
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(screen.getByText("The board stopped mid-thought.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Reset local view state" })).toBeTruthy();
  });

  it("still reloads when setting the board aside fails", async () => {
    guard.quarantineSnapshot.mockRejectedValue(new Error("database closed"));
    render(
      <CrashBoundary>
        <ThrowingError error={new Error("boom")} />
      </CrashBoundary>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Reset local view state" }));
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Confirm — set aside and reload" }));
    });
    expect(page.reloadPage).toHaveBeenCalledTimes(1);
  });

  it("cancels its timer when it unmounts", () => {
    const { unmount } = render(
      <CrashBoundary>
        <Fragile />
      </CrashBoundary>,
    );
    unmount();
    act(() => vi.advanceTimersByTime(10_000));
    expect(guard.clearSnapshotLoadAttempts).not.toHaveBeenCalled();
  });
});

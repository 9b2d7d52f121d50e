// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CapabilityProvider } from "../editions/CapabilityProvider";
import { consumerCapabilityProfile, desktopDoctorCapabilityProfile, type CapabilityProfile } from "../records/capabilityProfiles";
import type { BoardItem } from "../records/boardItem";
import { appendToLocalStore } from "../store/storePolicy";
import { preferReducedMotion } from "../ui/testSupport";
import { SupportLink } from "./SupportLink";

vi.mock("../store/storePolicy", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../store/storePolicy")>()),
  appendToLocalStore: vi.fn(),
}));

const append = vi.mocked(appendToLocalStore);
const created: string[] = [];
const revoked: string[] = [];

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  append.mockReset();
  append.mockResolvedValue(undefined);
  created.length = 0;
  revoked.length = 0;
  // Reduced motion: steps and views change at once, so only the page's own timers are measured.
  preferReducedMotion();
  Element.prototype.scrollTo = vi.fn();
  URL.createObjectURL = (file: Blob | MediaSource) => {
    const url = `blob:preview-${created.length}-${(file as File).name}`;
    created.push(url);
    return url;
  };
  URL.revokeObjectURL = (url: string) => {
    revoked.push(url);
  };
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function renderPage(path = "/support/orrin", profile: CapabilityProfile = desktopDoctorCapabilityProfile) {
  return render(
    <CapabilityProvider profile={profile}>
      <MemoryRouter initialEntries={[path]}>
        <Routes>
          <Route path="/support/:linkId" element={<SupportLink />} />
        </Routes>
      </MemoryRouter>
    </CapabilityProvider>,
  );
}

const heading = () => screen.getByRole("heading", { level: 1 }).textContent;
const description = () => screen.getByRole("textbox", { name: /^What's going on\?/ });
const notes = () => screen.getByRole("textbox", { name: "extra notes, steps to reproduce..." });
const press = (name: string) => fireEvent.click(screen.getByRole("button", { name }));
const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const settle = () => act(async () => undefined);
const filedItem = (call = 0) => append.mock.calls[call]?.[1] as BoardItem;

async function submitFromNotes() {
  fireEvent.keyDown(notes(), { key: "Enter" });
  await settle();
}

function toLastStep() {
  press("Next");
  press("Next");
}

// A whole page renders in each test; a loaded machine may take a while.
describe("the page of a link", { timeout: 20_000 }, () => {
  it("greets the link's name and follows the chosen locale's direction", () => {
    const { container } = renderPage();
    const page = container.querySelector("main") as HTMLElement;
    expect(heading()).toBe("Hello Orrin!");
    expect([page.dir, page.lang]).toEqual(["ltr", "en"]);
    expect(screen.getByRole("button", { name: "EN" }).getAttribute("aria-pressed")).toBe("true");
    press("حلبي");
    expect(heading()).toBe("هلا والله يا Orrin!");
    expect(page.dir).toBe("rtl");
    expect(screen.getByRole("button", { name: "حلبي" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.getByRole("button", { name: "EN" }).getAttribute("aria-pressed")).toBe("false");
  });

  it.each(["constructor", "toString", "__proto__", "general"])("shows the not-found view for %s", (linkId) => {
    renderPage(`/support/${linkId}`);
    expect(heading()).toBe("404");
    expect(screen.getByText("This support link doesn't exist.")).toBeTruthy();
    expect(screen.queryByRole("textbox")).toBeNull();
  });

  it("shows the French pills", () => {
    renderPage();
    press("FR");
    press("Suivant");
    press("Suivant");
    const pills = ["Mood", "Energy", "Sleep", "Question", "Autre"];
    for (const pill of pills) expect(screen.getByRole("button", { name: pill })).toBeTruthy();
  });

  it("focuses the description 700 ms after the first step shows", () => {
    renderPage();
    advance(699);
    expect(document.activeElement).not.toBe(description());
    advance(1);
    expect(document.activeElement).toBe(description());
  });
});

describe("keys in the text fields", { timeout: 20_000 }, () => {
  it("moves on with Enter and keeps Shift+Enter for a new line", async () => {
    renderPage();
    expect(fireEvent.keyDown(description(), { key: "Enter", shiftKey: true })).toBe(true);
    expect(heading()).toBe("Hello Orrin!");
    expect(fireEvent.keyDown(description(), { key: "Enter" })).toBe(false);
    expect(heading()).toBe("add visuals");
    press("Next");
    expect(fireEvent.keyDown(notes(), { key: "Enter", shiftKey: true })).toBe(true);
    expect(append).not.toHaveBeenCalled();
    await submitFromNotes();
    expect(append).toHaveBeenCalledTimes(1);
  });
});

describe("a submission", { timeout: 20_000 }, () => {
  it("shows success 500 ms after the append, scrolls 200 ms later and resets at 2,100 ms", async () => {
    let finish: () => void = () => undefined;
    append.mockReturnValue(new Promise<void>((resolve) => (finish = resolve)));
    renderPage();
    fireEvent.change(description(), { target: { value: "The chart froze" } });
    toLastStep();
    press("3 of 5");
    press("Mood");
    await submitFromNotes();
    advance(2_000);
    expect(screen.queryByText("Submitted!")).toBeNull();
    await act(async () => finish());
    advance(499);
    expect(screen.queryByText("Submitted!")).toBeNull();
    advance(1);
    expect(screen.getByText("Submitted!")).toBeTruthy();
    expect(screen.getByRole("list", { name: "Tickets" }).textContent).toContain("The chart froze");
    advance(199);
    expect(Element.prototype.scrollTo).not.toHaveBeenCalled();
    advance(1);
    expect(Element.prototype.scrollTo).toHaveBeenCalledTimes(1);
    advance(1_399);
    expect(screen.getByText("Submitted!")).toBeTruthy();
    advance(1);
    expect(heading()).toBe("Hello Orrin!");
    expect(description()).toHaveProperty("value", "");
    expect(filedItem()).toMatchObject({ title: "The chart froze", priority: "notable", tags: ["mood"], reportedBy: "Orrin" });
    expect(append.mock.calls[0]?.[0]).toBe("indexeddb-development");
    expect(append.mock.calls[0]?.[2]).toMatchObject({ id: "ws-support", name: "Support" });
  });

  it("keeps the form and its step when the board item could not be written", async () => {
    append.mockRejectedValueOnce(new Error("Local development save failed."));
    renderPage();
    toLastStep();
    fireEvent.change(notes(), { target: { value: "kept" } });
    await submitFromNotes();
    advance(3_000);
    expect(screen.queryByText("Submitted!")).toBeNull();
    expect(screen.getByRole("alert").textContent).toBe("Your ticket was not saved on this device. Please try again.");
    expect(heading()).toBe("one last thing");
    expect(notes()).toHaveProperty("value", "kept");
    expect(screen.queryByRole("list", { name: "Tickets" })).toBeNull();
    expect(localStorage.getItem("prattlewick-support-orrin")).toBe("[]");
    await submitFromNotes();
    advance(500);
    expect(screen.getByText("Submitted!")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("submits once while a submission runs and gives the next ticket its own id", async () => {
    renderPage();
    toLastStep();
    press("Submit");
    press("Submit");
    await settle();
    expect(append).toHaveBeenCalledTimes(1);
    // The success view comes in on the first advance; the reset is counted from it.
    advance(500);
    advance(1_600);
    toLastStep();
    await submitFromNotes();
    advance(500);
    expect(append).toHaveBeenCalledTimes(2);
    const [first, second] = [filedItem(0).id, filedItem(1).id];
    expect(first).toMatch(/^ticket-\d+$/);
    expect(second).toMatch(/^ticket-\d+$/);
    expect(second).not.toBe(first);
    expect(JSON.parse(localStorage.getItem("prattlewick-support-orrin") ?? "").map((t: { id: string }) => t.id)).toEqual([second, first]);
  });

  it("counts the files left after a removal and revokes every preview", async () => {
    const { container } = renderPage();
    press("Next");
    const picker = container.querySelector("input[type=file]") as HTMLInputElement;
    const files = [new File(["a"], "a.png", { type: "image/png" }), new File(["b"], "b.jpg", { type: "image/jpeg" }), new File(["c"], "c.pdf", { type: "application/pdf" })];
    fireEvent.change(picker, { target: { files } });
    expect(created).toEqual(["blob:preview-0-a.png", "blob:preview-1-b.jpg"]);
    press("Remove a.png");
    expect(revoked).toEqual(["blob:preview-0-a.png"]);
    press("Next");
    await submitFromNotes();
    expect(filedItem().id).toMatch(/^ticket-/);
    advance(500);
    const [stored] = JSON.parse(localStorage.getItem("prattlewick-support-orrin") ?? "[]");
    expect(stored.attachmentCount).toBe(2);
    expect(JSON.stringify(stored)).not.toContain("b.jpg");
    advance(1_600);
    expect(revoked.sort()).toEqual([...created].sort());
  });

  it("revokes the previews of a page that leaves", () => {
    const { container, unmount } = renderPage();
    press("Next");
    fireEvent.change(container.querySelector("input[type=file]") as HTMLInputElement, { target: { files: [new File(["a"], "a.png", { type: "image/png" })] } });
    unmount();
    expect(revoked).toEqual(created);
    expect(created).toHaveLength(1);
  });
});

describe("the ticket list", { timeout: 20_000 }, () => {
  const ticket = (id: string) => ({ id, description: `about ${id}`, category: null, priority: 2, notes: "", attachmentCount: 0, createdAt: new Date().toISOString() });

  it("keeps the list of a persistent store and deletes from it", () => {
    localStorage.setItem("prattlewick-support-orrin", JSON.stringify([ticket("t2"), ticket("t1")]));
    localStorage.setItem("prattlewick-support-public", JSON.stringify([ticket("p1")]));
    renderPage();
    const list = screen.getByRole("list", { name: "Tickets" });
    expect(list.textContent).toContain("about t2");
    expect(list.textContent).not.toContain("about p1");
    fireEvent.click(screen.getAllByRole("button", { name: "Delete" })[0]);
    expect(JSON.parse(localStorage.getItem("prattlewick-support-orrin") ?? "").map((t: { id: string }) => t.id)).toEqual(["t1"]);
  });

  it("removes the stored list under a memory store policy", () => {
    localStorage.setItem("prattlewick-support-orrin", JSON.stringify([ticket("t1")]));
    renderPage("/support/orrin", consumerCapabilityProfile);
    expect(screen.queryByRole("list", { name: "Tickets" })).toBeNull();
    expect(localStorage.getItem("prattlewick-support-orrin")).toBeNull();
  });

  it("sets a damaged list aside before writing the page's list", () => {
    vi.setSystemTime(new Date("2026-03-01T10:00:00.000Z"));
    localStorage.setItem("prattlewick-support-orrin", "{bad");
    renderPage();
    expect(localStorage.getItem("prattlewick-support-orrin-damaged-2026-03-01T10:00:00.000Z")).toBe("{bad");
    expect(localStorage.getItem("prattlewick-support-orrin")).toBe("[]");
  });

  it("shows no age for a ticket whose time cannot be read", () => {
    localStorage.setItem("prattlewick-support-orrin", JSON.stringify([{ ...ticket("t1"), createdAt: "soon" }, null]));
    renderPage();
    const list = screen.getByRole("list", { name: "Tickets" });
    expect(list.querySelectorAll("li")).toHaveLength(1);
    expect(list.textContent).not.toMatch(/NaN|ago|just now/);
  });

  it("copies the ticket's link", async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    localStorage.setItem("prattlewick-support-orrin", JSON.stringify([ticket("t1")]));
    renderPage();
    press("Copy link");
    expect(writeText).toHaveBeenCalledWith(`${window.location.origin}/support/orrin#t1`);
  });
});

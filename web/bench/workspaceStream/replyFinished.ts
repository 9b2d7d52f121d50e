// Runs in the page, from its source text: whether the reply, the second message shown, has finished.
// A reply is stored before it has finished streaming, so the check also waits for it to stop saying
// it is still being written.
export function replyFinished(messagesSelector: string): boolean {
  const shown = [...document.querySelectorAll(messagesSelector)];
  const reply = shown[1];
  if (shown.length !== 2 || reply.getAttribute("data-lifecycle") !== "stored" || !reply.textContent) return false;
  const statuses = [...reply.querySelectorAll('[role="status"]')];
  return !statuses.some((status) => (status.getAttribute("aria-label") ?? status.textContent) === "Still writing the reply");
}

// The page's side of a file export and of the one blocking alert the workspace asks for.

/** Hands a text to the browser as a downloaded file; the address is given up once the click has run. */
export function downloadText(fileName: string, text: string, mediaType: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: mediaType }));
  try {
    const link = document.createElement("a");
    link.href = url;
    link.download = fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
  } finally {
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }
}

/** Gives the keyboard to an item's card without scrolling; a card that takes no focus gives it to its first control. */
export function focusItemCard(itemId: string): void {
  const card = document.getElementById(`didodaded-item-${itemId}`);
  if (!card) return;
  card.focus({ preventScroll: true });
  if (document.activeElement !== card) card.querySelector<HTMLElement>("button, [tabindex]")?.focus({ preventScroll: true });
}

/** The desktop shell refuses the page's message boxes, so this may show nothing and return at once. */
export function pageAlert(message: string): void {
  try {
    window.alert(message);
  } catch {
    // No alert here; the caller reports the failure another way.
  }
}

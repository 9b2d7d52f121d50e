/** The text a code block's copy button writes: one trailing line ending dropped. */
export function codeCopyText(text: string): string {
  return text.endsWith("\n") ? text.slice(0, -1) : text;
}

export const codeCopiedResetMs = 1400;

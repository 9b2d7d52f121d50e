// Card geometry of the conversation canvas in its three worlds: the rail,
// the dock and the collapsed dock just beyond the left edge.

export type Viewport = { width: number; height: number };

export type Rect = { x: number; y: number; width: number; height: number };

/** The conversation stage in viewport pixels, with its corner radius. */
export type StageFrame = Rect & { radius: number };

export type CardMetrics = {
  cardWidth: number;
  cardHeight: number;
  /** Vertical distance between the tops of neighbouring cards. */
  stride: number;
  radius: number;
  /** Scale against the rail. */
  k: number;
  /** x of the card column's centre. */
  centerX: number;
};

export type CanvasWorld = {
  rail: CardMetrics;
  dock: CardMetrics;
  collapsed: CardMetrics;
  dockWidth: number;
  dockSliver: number;
  panelLeft: number;
  panelWidth: number;
  peekTopPad: number;
};

export const railCardGap = 28;
/** Width over height of rail, dock, deck and library-board cards. */
export const cardAspect = 1.5;
export const panelInset = 10;
export const dockPadding = 10;
/** Gap right of the dock panel. */
export const dockTrailingGap = 10;
export const surfaceRadius = 34;
export const dockCardRadius = 26;
export const tuckedListInset = 14 + panelInset;

export const workspaceDockZoom = 0.46;
export const workspaceCollapseZoom = 0.55;

function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

export function railCardMetrics(viewport: Viewport): CardMetrics {
  const side = Math.max(248, Math.floor(Math.min(560, viewport.width - 48, viewport.height - 160)));
  const cardWidth = Math.max(220, Math.round(0.76 * side));
  const cardHeight = cardWidth / cardAspect;
  return {
    cardWidth,
    cardHeight,
    stride: cardHeight + railCardGap,
    radius: clamp(Math.round(cardWidth * 0.09), 28, 52),
    k: 1,
    centerX: viewport.width / 2,
  };
}

export function scaleCardMetrics(rail: CardMetrics, k: number, centerX: number): CardMetrics {
  return {
    cardWidth: rail.cardWidth * k,
    cardHeight: (rail.cardWidth * k) / cardAspect,
    stride: rail.stride * k,
    radius: rail.radius * k,
    k,
    centerX,
  };
}

export function deckCardMetrics(viewport: Viewport, stride: number): CardMetrics {
  const cardHeight = clamp(Math.round(0.3 * viewport.height), 160, 320);
  const k = cardHeight / Math.max(1, viewport.height);
  return {
    cardWidth: viewport.width * k,
    cardHeight,
    stride: k * stride,
    radius: clamp(Math.round(cardHeight * 0.11), 28, 52),
    k,
    centerX: viewport.width / 2,
  };
}

export function dockCardWidth(viewport: Viewport, dockZoom: number): number {
  return Math.max(88, Math.round(railCardMetrics(viewport).cardWidth * dockZoom));
}

export function canvasWorld(options: {
  viewport: Viewport;
  dockZoom: number;
  collapseZoom: number;
  headerPad: number;
}): CanvasWorld {
  const { viewport, dockZoom, collapseZoom, headerPad } = options;
  const rail = railCardMetrics(viewport);
  const dockWidthPx = Math.max(88, Math.round(rail.cardWidth * dockZoom));
  const dockK = dockWidthPx / rail.cardWidth;
  const panelLeft = panelInset;
  const panelWidth = dockWidthPx + 2 * dockPadding;
  const dockWidth = panelLeft + panelWidth + dockTrailingGap;
  const collapsedK = Math.round(dockWidthPx * collapseZoom) / rail.cardWidth;
  return {
    rail: scaleCardMetrics(rail, 1, viewport.width / 2),
    dock: scaleCardMetrics(rail, dockK, panelLeft + panelWidth / 2),
    collapsed: scaleCardMetrics(rail, collapsedK, -(rail.cardWidth * collapsedK) / 2),
    dockWidth,
    dockSliver: Math.max(28, Math.round(dockWidth * 0.1)),
    panelLeft,
    panelWidth,
    peekTopPad: panelInset + headerPad,
  };
}

/** The reading panel right of the dock. */
export function panelRect(viewport: Viewport, left: number): Rect {
  return {
    x: left,
    y: panelInset,
    width: Math.max(0, viewport.width - left - panelInset),
    height: Math.max(0, viewport.height - 2 * panelInset),
  };
}

/** Slides the dock panel out, leaving its right edge 14 px inside the viewport. */
export function tuckedPanelShift(panelWidth: number): number {
  return -(panelWidth + panelInset - 14);
}

export function splitPaneRects(options: { viewport: Viewport; count: number; gutter?: number }): Rect[] {
  const { viewport, gutter = 24 } = options;
  const n = clamp(Math.round(Number.isFinite(options.count) ? options.count : 2), 2, 4);
  const { width, height } = viewport;
  const columns: Array<[number, number]> = [
    [gutter, width / 2 - gutter / 2],
    [width / 2 + gutter / 2, width - gutter],
  ];
  const rows: Array<[number, number]> =
    n === 2
      ? [[gutter, height - gutter]]
      : [
          [gutter, height / 2 - gutter / 2],
          [height / 2 + gutter / 2, height - gutter],
        ];
  const cells: Rect[] = [];
  for (const [top, bottom] of rows) {
    for (const [left, right] of columns) {
      const x = Math.round(left);
      const y = Math.round(top);
      cells.push({ x, y, width: Math.round(right) - x, height: Math.round(bottom) - y });
    }
  }
  return cells.slice(0, n);
}

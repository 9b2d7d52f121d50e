// Runs in the page before it loads, from its source text: a stand-in for React's developer-tools
// hook that sorts the components each commit rendered by where they draw. A component drawing a
// single card counts for that card (by its item id), one inside a lane's panel for that lane, one
// drawing the workspace's root element for the controller, anything else for the chrome.
export type CommitCensus = {
  /** Commits are counted only while this is set: while the reply streams. */
  open: boolean;
  commits: number;
  /** Commits that rendered the controller, the chrome, or a lane other than the reply's. */
  controllerCommits: number;
  chromeCommits: number;
  laneCommits: Record<string, number>;
  /** Renders of each card, by item id, and the commits that rendered it. */
  cardCommits: Record<string, number>;
};

export function installCommitCensus(): void {
  type Fiber = {
    tag: number;
    flags: number;
    child: Fiber | null;
    sibling: Fiber | null;
    return: Fiber | null;
    alternate: Fiber | null;
    stateNode: unknown;
  };
  const census: CommitCensus = { open: false, commits: 0, controllerCommits: 0, chromeCommits: 0, laneCommits: {}, cardCommits: {} };
  const hostTags = new Set([5, 26, 27]);
  const portalTag = 4;
  const compositeTags = new Set([0, 1, 11, 14, 15]);
  const performedWork = 1;

  // The topmost elements a component draws, at most two: one card is drawn by one element.
  const topHosts = (fiber: Fiber): Element[] => {
    const found: Element[] = [];
    const visit = (node: Fiber | null) => {
      for (let current = node; current && found.length < 2; current = current.sibling) {
        if (hostTags.has(current.tag)) found.push(current.stateNode as Element);
        else if (current.tag !== portalTag && current.tag !== 6) visit(current.child);
      }
    };
    visit(fiber.child);
    return found;
  };
  const hostAbove = (fiber: Fiber): Element | null => {
    for (let current = fiber.return; current; current = current.return) {
      if (hostTags.has(current.tag)) return current.stateNode as Element;
      if (current.tag === portalTag) return (current.stateNode as { containerInfo: Element }).containerInfo;
    }
    return null;
  };
  const placeOf = (fiber: Fiber): string => {
    const above = hostAbove(fiber);
    const card = above?.closest("[data-item-id]");
    if (card) return `card:${card.getAttribute("data-item-id")}`;
    const hosts = topHosts(fiber);
    if (hosts.length === 1 && hosts[0].hasAttribute("data-item-id")) return `card:${hosts[0].getAttribute("data-item-id")}`;
    if (hosts.length >= 1 && hosts[0].hasAttribute("data-workspace-controller")) return "controller";
    const lane = above?.closest('[role="tabpanel"]');
    if (lane) return `lane:${lane.id}`;
    return "chrome";
  };
  // A subtree whose children are the very fibers of the last commit was not rendered again.
  const rendered = (root: Fiber): Set<string> => {
    const places = new Set<string>();
    const visit = (fiber: Fiber) => {
      if (compositeTags.has(fiber.tag) && (fiber.alternate === null || (fiber.flags & performedWork) !== 0)) places.add(placeOf(fiber));
      if (fiber.alternate !== null && fiber.child === fiber.alternate.child) return;
      for (let child = fiber.child; child; child = child.sibling) visit(child);
    };
    visit(root);
    return places;
  };
  const noop = () => undefined;
  Object.assign(window, {
    commitCensus: census,
    __REACT_DEVTOOLS_GLOBAL_HOOK__: {
      supportsFiber: true,
      renderers: new Map(),
      inject: () => 1,
      onCommitFiberRoot: (_renderer: number, root: { current: Fiber }) => {
        if (!census.open) return;
        census.commits += 1;
        let controller = false;
        let chrome = false;
        for (const place of rendered(root.current)) {
          if (place === "controller") controller = true;
          else if (place === "chrome") chrome = true;
          else if (place.startsWith("lane:")) census.laneCommits[place.slice(5)] = (census.laneCommits[place.slice(5)] ?? 0) + 1;
          else census.cardCommits[place.slice(5)] = (census.cardCommits[place.slice(5)] ?? 0) + 1;
        }
        if (controller) census.controllerCommits += 1;
        if (chrome) census.chromeCommits += 1;
      },
      onCommitFiberUnmount: noop,
      onPostCommitFiberRoot: noop,
      checkDCE: noop,
    },
  });
}

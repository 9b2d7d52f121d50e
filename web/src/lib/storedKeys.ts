// Every name under which this program keeps data in the browser. Stored data on clinicians'
// devices relies on these texts: renaming one loses what was kept under it.

// Local storage keys.
export const themeStorageKey = "prattlewick:theme";
export const conversationViewStorageKey = "prattlewick:conversation-view";
export const railModeKey = "prattlewick:railMode";
export const sidebarTuckedKey = "prattlewick:sidebar-tucked";
export const activeBoardIdKey = "prattlewick:activeBoardId";
export const experienceStorageKey = "prattlewick:experience";
export const legacyAppModeStorageKey = "prattlewick:appMode";
export const snapshotLoadAttemptsKey = "prattlewick:snapshot-load-attempts";
export const personaStoreKey = "veyra:personas:v1";
export const activePersonaKey = "veyra:active-persona:v1";

// The on-device database and the key of the board snapshot in its snapshots store.
export const databaseName = "prattlewick-clinical-development";
export const activeBoardKey = "active-board";
// A board written as its window closed, under this prefix and the page's own suffix, until the
// next start completes the save.
export const closingBoardKeyPrefix = "closing-board-";

// The ticket list of one support link: this prefix and the link id.
export const supportTicketsKeyPrefix = "prattlewick-support-";

// What the details surface may ask of the controller; a tile offers an action only when given.
export interface ConversationChartActions {
  onRename?: (name: string) => void;
  onDelete?: () => void;
  onGroupingChange?: (mode: string) => void;
  onViewerChange?: (mode: string) => void;
  onExport?: () => void;
  onMakeTemplate?: () => void;
  onOpenModelSettings?: () => void;
}

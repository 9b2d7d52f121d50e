// The view of each tile kind of the catalogue.
import type { ComponentType } from "react";
import { ActionsTile } from "./ActionsTile";
import { CompositionTile, MediaTile, TagsTile } from "./ContentTiles";
import { EgressTile, FolderTile, RecordsTile, StoreTile } from "./PlaceTiles";
import type { DetailTileKind } from "./tileGrid";
import type { DetailTileProps } from "./TileParts";
import { ModelTile, SpendTile, UsageTile, VitalsTile } from "./VitalsTiles";

export const detailTileViews: Readonly<Record<DetailTileKind, ComponentType<DetailTileProps>>> = {
  vitals: VitalsTile,
  spend: SpendTile,
  composition: CompositionTile,
  tags: TagsTile,
  model: ModelTile,
  usage: UsageTile,
  media: MediaTile,
  store: StoreTile,
  records: RecordsTile,
  egress: EgressTile,
  folder: FolderTile,
  actions: ActionsTile,
};

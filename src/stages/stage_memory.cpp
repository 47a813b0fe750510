// One call for every stage's kept values.
#include "stages/stage_memory.h"

#include "stages/backdrop_stage.h"
#include "stages/blob_surface_stage.h"
#include "stages/credits_stage.h"
#include "stages/disc_ring_stage.h"
#include "stages/flash_stage.h"
#include "stages/picture_scene_stage.h"
#include "stages/polyhedron_stage.h"
#include "stages/ripple_grid_stage.h"
#include "stages/text_scroll_stage.h"
#include "stages/wave_lines_stage.h"

// Calls each stage file's reset in turn. A stage that keeps a run-long value needs its reset here.
// Otherwise a later stage tree starts from leftovers, such as a scroll jumping by the old local
// time.
void ResetStageMemory() {
  ResetBackdropStageMemory();
  ResetBlobSurfaceStageMemory();
  ResetCreditsStageMemory();
  ResetDiscRingStageMemory();
  ResetFlashStageMemory();
  ResetPictureSceneStageMemory();
  ResetPolyhedronStageMemory();
  ResetRippleGridStageMemory();
  ResetTextScrollStageMemory();
  ResetWaveLinesStageMemory();
}

// The values some stages keep across frames for the whole run, outside any one
// stage (a previous local time, a slide origin, a running flash), put back as
// they stand at program start.
#pragma once

// Forgets every such value: a stage tree built after this runs as in a fresh
// process.
void ResetStageMemory();

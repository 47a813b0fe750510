// The tune: composed note by note (music_tune.cpp) over synthesised instruments
// (music_synth.cpp), written as an XM module and packed as "filter.pfarc".
#pragma once

#include "data_set.h"
#include "writers/xm_writer.h"

// The whole module: 56 orders of 64 rows, speed 3 at 164 BPM, played once.
XmModule ComposeTune();

// Adds "filter.pfarc" to the data set.
void MakeMusic(DataSet& data);

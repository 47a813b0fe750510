// MakeMusic: the composed module, encoded as XM and packed as a PFARC1 container.
#include "music.h"

#include "writers/pfarc_writer.h"

void MakeMusic(DataSet& data) { data.AddFile("filter.pfarc", EncodePfarc(EncodeXm(ComposeTune()))); }

// The four 3D Studio scenes of the show, written with the .3ds writer in the
// file's own Z-up axes and sized for the scale each stage draws them at.
#pragma once

#include "data_set.h"

// 3d/makai.3ds: a camera "Camera01" flying down an endless corridor of gates;
// the meshes named with a '5' at index 4 wear makai1.jpg, the others makai2.jpg.
void MakeCorridorScene(DataSet& data);
// 3d/6scian2.3ds: a breathing cube of six pictures and an orbit of three tiles,
// a hierarchy of dummies and meshes; the map names carry the picture's digit at index 5.
void MakeGalleryScene(DataSet& data);
// 3d/space_construct.3ds: a station of nested turning parts circled by "Camera01",
// with one part hidden in the keyframer.
void MakeStationScene(DataSet& data);
// 3d/styar.3ds: "Hedra01", a star polyhedron that turns twice in 100 frames.
void MakeStarScene(DataSet& data);

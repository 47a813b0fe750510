// The picture families of the data set. Each adds its JPEG files (and, where a
// stage takes its transparency from a separate picture, the one-component alpha
// pictures) to the data set under the names the stages open.
#pragma once

#include "data_set.h"

// back/tlo2_t.jpg, back/tex2_128.jpg, back/tex1_256.jpg, back/pas_128.jpg,
// back/lg_pic01.jpg with back/lg_pic01_a.jpg.
void MakeBackdropPictures(DataSet& data);
// vnt_logo.jpg, circle.jpg with circle_a.jpg, vnt2_t.jpg, darkdisc.jpg.
void MakeEmblemPictures(DataSet& data);
// env1.jpg, makai1.jpg, makai2.jpg, styar.jpg, space.jpg (grey: its grey is its alpha).
void MakeSurfacePictures(DataSet& data);
// p/pict01_t.jpg .. p/pict03_t.jpg (scene textures) and p/pict01_s.jpg .. p/pict03_s.jpg
// (the same paintings full screen).
void MakeGalleryPictures(DataSet& data);
// back/greets_t.jpg, g/1.jpg .. g/3.jpg, auth/credit0.jpg .. auth/credit4.jpg with
// their "-a" alpha pictures.
void MakeTextPictures(DataSet& data);

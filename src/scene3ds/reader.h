// The 3D Studio file reader's public pieces beyond Scene3DS::Load: the lens table
// that turns a camera's lens into a field of view.
#pragma once

// Field of view in degrees of a lens in millimetres: the stock lenses (15, 20,
// 24, 28, 35, 50, 85, 135, 200) by table, any other by 15 / lens * 160.
float LensToFov(float lens);

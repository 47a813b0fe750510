// MultiplyScreen: the darkening pass that the picture stages share for their
// fades. It scales everything drawn so far by one factor.
#pragma once

// With blending already enabled and texturing off: sets the blend function to
// colour x destination and the colour to (factor, factor, factor), then draws
// one quad that covers the whole view. A factor below 0 is passed on as it is:
// GL clamps the colour to 0 before blending, so the picture turns black.
void MultiplyScreen(float factor);

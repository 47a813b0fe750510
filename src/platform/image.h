// A view of an RGBA picture held by someone else (artwork for dialogs and icons).
#pragma once

namespace platform {

struct ImageView {
  int width = 0;
  int height = 0;
  const unsigned char* rgba = nullptr;  // width x height x 4 bytes, top row first
};

}  // namespace platform

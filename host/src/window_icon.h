// The default window icon: raw 32 x 32 RGBA pixels, decoded from host/icons/32x32.png at build
// time.
#pragma once

#include <span>

namespace sai {

struct WindowIcon {
  int width;
  int height;
  std::span<const unsigned char> rgba;
};

WindowIcon default_window_icon();

}  // namespace sai

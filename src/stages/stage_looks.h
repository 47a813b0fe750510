// Drawing one of a stage's looks ahead of time: a stage's Render reads its
// fields (its frame, its phase, its fog) and changes none of them, so setting
// them as they will be, drawing, and putting them back shows the driver that
// look and leaves the stage as it was.
#pragma once

#include <tuple>
#include <type_traits>

// Calls `render` with `fields` holding `values` for the while.
template <typename... T, typename Render>
void RenderWith(std::tuple<T&...> fields, std::type_identity_t<std::tuple<T...>> values, Render render) {
  const std::tuple<T...> saved = fields;
  fields = values;
  render();
  fields = saved;
}

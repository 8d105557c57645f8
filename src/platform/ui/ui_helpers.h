#pragma once
// Small helpers of the UI toolkit.

#include <string>
#include <string_view>

namespace platform {

class Engine;
class RectTransform;
class ScrollRect;
class SceneObject;
class Transform;

// Moves a scroll view's content vertically so that one row lies inside the viewport, with
// `padding` layout units to spare. Heights are those of the scroll view's layout units, y up;
// the row's anchored y is taken as its top edge in the content (rows of a top-anchored list):
//   top = -content.y - padding
//   if row.top > top:                               content.y += top - row.top
//   else if row.top - row.height < limit:           content.y += limit - (row.top - row.height)
//     with limit = -content.y - viewport.height + padding
// A row already inside leaves the content where it is. No content: nothing happens.
void SnapChildIntoView(ScrollRect& scrollRect, RectTransform& child, float padding);

// A vertical list in a scroll view, for a panel that may shrink to a short window: the view
// fills its parent (inset by `inset` units on every side), a clear Viewport child clips with a
// RectMask2D, and its Content child, stretched across the width and anchored to the top, stacks
// its rows with `spacing` between them (a VerticalLayoutGroup that sets their widths) and grows
// to their height (a ContentSizeFitter). Rows go under `content`; they keep their own heights.
struct ScrollList {
  ScrollRect* scroll = nullptr;
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
};
ScrollList MakeScrollList(Engine& engine, Transform& parent, std::string name, float spacing, float inset = 0);

// The descendant at a path of child names separated by '/' ("Viewport/Content"), or nullptr.
// An empty path names the object itself.
Transform* FindByPath(Transform& from, std::string_view path);

}  // namespace platform

#include <algorithm>
#include <cmath>

#include "toolkit/ui.h"

namespace Platform {

void RecyclingColumn::AddFixed(GameObject& object, int beforeRow) {
  fixed_.push_back(Fixed{&object, beforeRow});
  std::stable_sort(fixed_.begin(), fixed_.end(),
                   [](const Fixed& a, const Fixed& b) { return a.beforeRow < b.beforeRow; });
  // Anchored as it will stay, so its own layout starts from its width.
  PlaceFixed(object, 0, -1);
}

float RecyclingColumn::HeightOf(const GameObject& object) {
  const auto* rt = object.GetComponent<RectTransform>();
  return rt ? rt->LayoutRect().height : 0;
}

float RecyclingColumn::FixedAbove(int index) const {
  float above = 0;
  for (const Fixed& f : fixed_) {
    if (FixedLine(f.beforeRow) > LineOf(index)) break;
    above += HeightOf(*f.object) + spacing;
  }
  return above;
}

float RecyclingColumn::RowTop(int index) const {
  return padding.top + static_cast<float>(LineOf(index)) * (rowHeight + spacing) +
         FixedAbove(index);
}

int RecyclingColumn::ColumnsFor(float width) const {
  if (!(minColumnWidth > 0)) return 1;
  const float inner = width - padding.left - padding.right;
  return std::max(1, static_cast<int>(std::floor((inner + spacing) / (minColumnWidth + spacing))));
}

float RecyclingColumn::ContentHeight() const {
  const int rows = LineCount();
  float items = static_cast<float>(rows) * rowHeight;
  int gaps = rows;
  for (const Fixed& f : fixed_) {
    items += HeightOf(*f.object);
    ++gaps;
  }
  return padding.top + items + static_cast<float>(std::max(0, gaps - 1)) * spacing + padding.bottom;
}

GameObject* RecyclingColumn::RowObject(int index) const {
  auto it = bound_.find(index);
  return it == bound_.end() ? nullptr : it->second;
}

void RecyclingColumn::PlaceRow(GameObject& row, float top, float height) const {
  auto* rt = row.GetComponent<RectTransform>();
  if (!rt) return;
  if (height < 0) height = rt->LayoutRect().height;
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {-(padding.left + padding.right), height};
  rt->anchoredPosition = {(padding.left - padding.right) / 2, -top};
}

void RecyclingColumn::PlaceFixed(GameObject& object, float top, float height) const {
  PlaceRow(object, top, height);
  auto* rt = object.GetComponent<RectTransform>();
  const float inner = contentWidth_ - padding.left - padding.right;
  if (!rt || !(fixedMaxWidth > 0) || inner <= fixedMaxWidth) return;
  // Narrowed by the same amount on both sides: it stays centred in the padding.
  rt->sizeDelta.x -= inner - fixedMaxWidth;
}

void RecyclingColumn::PlaceCell(GameObject& row, int index, float top) const {
  if (columns_ <= 1) {
    PlaceRow(row, top, rowHeight);
    return;
  }
  auto* rt = row.GetComponent<RectTransform>();
  if (!rt) return;
  const float inner = contentWidth_ - padding.left - padding.right;
  const float width = (inner - spacing * static_cast<float>(columns_ - 1)) / columns_;
  const int column = index % columns_;
  rt->anchorMin = {0, 1};
  rt->anchorMax = {0, 1};
  rt->pivot = {0, 1};
  rt->sizeDelta = {width, rowHeight};
  rt->anchoredPosition = {padding.left + static_cast<float>(column) * (width + spacing), -top};
}

void RecyclingColumn::Refresh() {
  RectTransform* content = scroll ? scroll->content : nullptr;
  RectTransform* view =
      scroll ? (scroll->viewport ? scroll->viewport : scroll->GetComponent<RectTransform>())
             : nullptr;
  if (!content || !view || !makeRow || !bindRow) return;

  // The grid's columns follow the content's width.
  contentWidth_ = content->LayoutRect().width;
  columns_ = ColumnsFor(contentWidth_);
  // The content spans the column: anchored to the top, as tall as all rows.
  const float height = ContentHeight();
  if (content->sizeDelta.y != height || content->anchorMin.y != content->anchorMax.y) {
    content->anchorMin.y = content->anchorMax.y = 1;
    content->pivot.y = 1;
    content->sizeDelta.y = height;
  }
  for (const Fixed& f : fixed_) {
    const float h = HeightOf(*f.object);
    // Before the first row of its line.
    const int firstOfLine = FixedLine(f.beforeRow) * columns_;
    PlaceFixed(*f.object, RowTop(firstOfLine) - h - spacing, h);
  }

  // The rows that reach the viewport, with one more either side, so a row
  // is bound before its edge scrolls in.
  const UiRect c = content->LayoutRect();
  const UiRect v = view->LayoutRect();
  const float from = c.yMax() - v.yMax();  // viewport top below the content top
  const float to = from + v.height;
  const float pitch = rowHeight + spacing;
  int first = 0, last = -1;
  const int lines = LineCount();
  if (count > 0 && pitch > 0) {
    // In lines of the grid (a line is one row in a column). Fixed items only
    // push lines down, so a first guess from the pitch alone is at or after
    // the answer; walk back while the line above still shows.
    const auto lineTop = [&](int line) { return RowTop(line * columns_); };
    int firstLine =
        std::clamp(static_cast<int>(std::floor((from - padding.top) / pitch)), 0, lines - 1);
    while (firstLine > 0 && lineTop(firstLine) > from) --firstLine;
    while (firstLine < lines - 1 && lineTop(firstLine) + rowHeight < from) ++firstLine;
    int lastLine = firstLine;
    while (lastLine < lines - 1 && lineTop(lastLine + 1) < to) ++lastLine;
    firstLine = std::max(0, firstLine - 1);
    lastLine = std::min(lines - 1, lastLine + 1);
    first = firstLine * columns_;
    last = std::min(count - 1, (lastLine + 1) * columns_ - 1);
  }

  if (pinned_ >= count) pinned_ = -1;
  const auto wanted = [&](int index) {
    return (index >= first && index <= last) || index == pinned_;
  };
  // Rows scrolled out are handed over to rows scrolled in before any is made.
  std::vector<GameObject*> free;
  for (auto it = bound_.begin(); it != bound_.end();) {
    if (!wanted(it->first)) {
      free.push_back(it->second);
      it = bound_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<int> shown;
  for (int index = first; index <= last; ++index) shown.push_back(index);
  if (pinned_ >= 0 && !(pinned_ >= first && pinned_ <= last)) shown.push_back(pinned_);
  for (int index : shown) {
    GameObject*& row = bound_[index];
    if (!row) {
      if (!free.empty()) {
        row = free.back();
        free.pop_back();
      } else if (!spare_.empty()) {
        row = spare_.back();
        spare_.pop_back();
      } else {
        row = &makeRow(content->gameObject());
      }
      bindRow(*row, index);
    }
    PlaceCell(*row, index, RowTop(index));
    if (!row->activeSelf()) row->SetActive(true);
  }
  for (GameObject* row : free) {
    row->SetActive(false);
    spare_.push_back(row);
  }
}

GameObject* RecyclingColumn::Reveal(int index) {
  if (index < 0 || index >= count) return nullptr;
  pinned_ = index;
  Refresh();
  return RowObject(index);
}

int RecyclingColumn::IndexOf(const GameObject& object) const {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const auto& [index, row] : bound_) {
      if (row == o) return index;
    }
  }
  return -1;
}

}  // namespace Platform

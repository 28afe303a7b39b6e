#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "engine/game_object.h"
#include "toolkit/layout.h"

namespace Platform {

// A column of many rows of one height in a scroll view's content that keeps
// objects only for the rows in view (and one either side): a row scrolled
// out is handed over to one scrolled in and bound to it anew. It sizes the
// content to hold every row. Objects of their own (not recycled) can sit
// between rows. Rows are placed top-down and stretched across, inside the
// padding; the layout pass binds and places them every frame, so a row is
// drawn, laid out and hit-tested only while it can be seen.
class RecyclingColumn : public Component {
 public:
  ScrollRect* scroll = nullptr;  // the view whose content holds the rows
  Padding padding;
  float spacing = 0;
  float rowHeight = 100;
  int count = 0;
  // When set, rows are cells of a grid: as many columns of at least this
  // width as the content holds, filled left to right, line by line; a
  // fixed object then takes a line of its own before the line of its row.
  float minColumnWidth = 0;
  // Fixed objects are at most this wide (0: the whole width), centred.
  float fixedMaxWidth = 0;
  // Makes a new row object under the content (as more rows are needed).
  std::function<GameObject&(GameObject& content)> makeRow;
  // Shows row index in a row object (a new one or one handed over).
  std::function<void(GameObject& row, int index)> bindRow;

  // Places an object of the content before row beforeRow (count: after the
  // last row) at the height it has (its own size fitter may change it); it
  // is never recycled or hidden.
  void AddFixed(GameObject& object, int beforeRow);
  // Distance from the content's top to the top of a row.
  float RowTop(int index) const;
  // Columns of the grid as of the latest Refresh (1 without minColumnWidth).
  int Columns() const { return columns_; }
  float ContentHeight() const;
  // The row object showing index, or null when that row is not in view.
  GameObject* RowObject(int index) const;
  // Binds and places the rows in view now.
  void Refresh();
  // Binds and places the row showing index now, in view or not, and keeps it
  // bound until another row is revealed: the keyboard's focus moves to rows
  // not in view this way, and the row it is on is never handed over.
  GameObject* Reveal(int index);
  // The index of the bound row that object is (or is inside), or -1.
  int IndexOf(const GameObject& object) const;

 private:
  struct Fixed {
    GameObject* object;
    int beforeRow;
  };
  static float HeightOf(const GameObject& object);
  float FixedAbove(int index) const;
  int LineOf(int index) const { return index / columns_; }
  // The line a fixed object placed before row beforeRow comes before.
  int FixedLine(int beforeRow) const { return (beforeRow + columns_ - 1) / columns_; }
  int LineCount() const { return (std::max(0, count) + columns_ - 1) / columns_; }
  int ColumnsFor(float width) const;
  // Puts an object at top, stretched across inside the padding (a fixed one
  // at most fixedMaxWidth wide), or in its cell of the grid; a height below
  // zero keeps the one it has.
  void PlaceRow(GameObject& row, float top, float height) const;
  void PlaceCell(GameObject& row, int index, float top) const;
  void PlaceFixed(GameObject& object, float top, float height) const;
  std::vector<Fixed> fixed_;  // by beforeRow
  std::map<int, GameObject*> bound_;
  std::vector<GameObject*> spare_;  // inactive, ready for a row
  int pinned_ = -1;                 // the revealed row, bound even out of view
  int columns_ = 1;
  float contentWidth_ = 0;
};

}  // namespace Platform

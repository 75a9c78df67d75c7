// The command bar's row of items from the left: image buttons, separators and the menu's titles,
// then the adornments at the right end; where each lies, which one a point is on, and what a
// tap on a check button does to it and its group. Pure: the window keeps one and draws it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ce::commctrl {

struct BarItem {
  enum class Kind { Button, Separator, Menu, Ok, Close };
  Kind kind = Kind::Button;
  int image = 0;       // buttons: the image's index
  int command = 0;     // the WM_COMMAND id (menu titles: their position in the menu)
  uint8_t state = 0;   // TBSTATE_*
  uint8_t style = 0;   // TBSTYLE_*
  uintptr_t data = 0;
  intptr_t string = 0;
  std::u16string text;  // menu titles and the ok adornment
  int width = 0;        // set by the layout
};

class BarModel {
 public:
  // Inserts before `index` (the end when out of range); the adornments stay last.
  void insert(size_t index, BarItem item);
  bool remove(size_t index);
  size_t count() const { return items_.size(); }
  BarItem* at(size_t index) { return index < items_.size() ? &items_[index] : nullptr; }
  const BarItem* at(size_t index) const { return index < items_.size() ? &items_[index] : nullptr; }
  // The first button, separator or menu title with that command, not the adornments.
  std::optional<size_t> find_command(int command) const;
  bool has(BarItem::Kind kind) const;

  // Widths: image buttons `button`, separators `separator`, text items their own width (set by
  // the caller). Hidden items take no room; the adornments are laid at the right end of
  // `bar_width`. Returns each item's left edge (-1 for a hidden one).
  std::vector<int> layout(int bar_width, int button, int separator) const;
  // The item at x, or none (a gap, a separator, a hidden or disabled item).
  std::optional<size_t> hit(int x, int bar_width, int button, int separator) const;

  // A tap on a check button: it toggles; in a group (TBSTYLE_GROUP neighbours) it becomes the
  // checked one and the others are unchecked.
  void tap_check(size_t index);

 private:
  int width_of(const BarItem& item, int button, int separator) const;
  std::vector<BarItem> items_;
};

}  // namespace ce::commctrl

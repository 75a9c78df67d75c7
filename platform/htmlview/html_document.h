// A document of the HTML control: its source as it arrives, the engine's parse and layout of
// it at the control's width, drawing at a scroll offset, anchors and taps on links.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "htmlview/gdi_container.h"

namespace ce::htmlview {

class HtmlDocument {
 public:
  explicit HtmlDocument(GdiContainer::Host host);

  // Appends to the source: HTML as it stands, or plain text shown as it is (its markup
  // characters escaped, its line breaks kept).
  void add(std::string_view utf8, bool plain);
  // Drops the source, the parse and the images.
  void clear();
  bool empty() const { return source_.empty(); }

  // Parses the source if it changed and lays it out at `width` if that changed (or `force`).
  // Returns the height of the laid-out document.
  int layout(int width, bool force = false);
  int height() const { return height_; }

  // Draws the part of the document from `top` down on `dc`, whose origin is the viewport's
  // top left corner, within `width` by `height`.
  void draw(HDC dc, int top, int width, int height);

  // The top of the anchor named `name` (an <a name> or an element's id), in document pixels.
  std::optional<int> anchor_top(const std::string& name) const;
  // A tap at (x, y) of the viewport with the document scrolled to `top`: the href of the
  // link tapped, if any.
  std::optional<std::string> tap(int x, int y, int top);

  GdiContainer& container() { return container_; }
  const std::string& title() const { return title_; }

 private:
  litehtml::context context_;
  GdiContainer container_;
  std::string source_;
  bool parsed_ = false;
  std::shared_ptr<litehtml::document> doc_;
  int width_ = -1;
  int height_ = 0;
  std::string title_;
  std::optional<std::string> clicked_;
};

}  // namespace ce::htmlview

/*
 * Collects HTML source in pieces and has litehtml parse the whole of it when a layout is next
 * asked for. Adding text only marks the parse stale, so drawing, anchor lookups and taps keep
 * using the last laid-out document until then. Positions are document pixels, shifted by the
 * scroll offset for drawing and taps. The engine reports titles and clicked links through
 * callbacks that store them in members here.
 */
#include "htmlview/html_document.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "htmlview/default_style.h"

namespace ce::htmlview {
namespace {

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // Quotes pass unchanged, which suits text between tags but not attribute values.
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += c; break;
    }
  }
  return out;
}

bool names(const litehtml::element::ptr& el, const std::string& name) {
  const char* id = el->get_attr("id");
  if (id && name == id) return true;
  const char* tag = el->get_tagName();
  const char* a_name = el->get_attr("name");
  return tag && a_name && std::string_view(tag) == "a" && name == a_name;
}

void in_order(const litehtml::element::ptr& el, std::vector<litehtml::element::ptr>& out) {
  if (!el) return;
  out.push_back(el);
  for (size_t i = 0; i < el->get_children_count(); ++i) in_order(el->get_child(int(i)), out);
}

}  // namespace

HtmlDocument::HtmlDocument(GdiContainer::Host host)
    : container_([&] {
        auto title = host.title;
        // Needs the copy in `title`, since this assignment replaces the caller's callback. Both
        // lambdas capture this, and the members they write are constructed after container_, so
        // they must not run during its construction.
        host.title = [this, title](const std::string& t) {
          title_ = t;
          if (title) title(t);
        };
        host.anchor_click = [this](const std::string& href) { clicked_ = href; };
        return host;
      }()) {
  context_.load_master_stylesheet(kDefaultStyle);
}

void HtmlDocument::add(std::string_view utf8, bool plain) {
  if (plain)
    source_ += "<pre style=\"white-space: pre-wrap; font-family: inherit\">" + escaped(utf8) + "</pre>";
  else
    source_.append(utf8);
  parsed_ = false;
}

void HtmlDocument::clear() {
  source_.clear();
  doc_.reset();
  container_.clear_images();
  title_.clear();
  // Nothing is left to parse, so the next layout() finds no document and returns 0.
  parsed_ = true;
  width_ = -1;
  height_ = 0;
}

int HtmlDocument::layout(int width, bool force) {
  if (!parsed_) {
    doc_.reset();
    title_.clear();
    // The engine tolerates any markup; what it cannot make sense of it shows as text or drops.
    try {
      doc_ = litehtml::document::createFromUTF8(source_.c_str(), &container_, &context_);
    } catch (const std::exception&) {
      doc_.reset();
    }
    // Set after a failed parse too, so a bad source is not parsed again until add() changes it.
    parsed_ = true;
    // A new document has not been rendered yet, even if the width is unchanged.
    force = true;
  }
  if (!doc_) {
    height_ = 0;
    return 0;
  }
  if (force || width != width_) {
    width_ = width;
    doc_->render(std::max(width, 1));
    height_ = doc_->height();
  }
  return height_;
}

void HtmlDocument::draw(HDC dc, int top, int width, int height) {
  if (!doc_) return;
  container_.begin_draw(dc);
  litehtml::position clip(0, 0, width, height);
  doc_->draw(reinterpret_cast<litehtml::uint_ptr>(dc), 0, -top, &clip);
  container_.end_draw();
}

std::optional<int> HtmlDocument::anchor_top(const std::string& name) const {
  if (!doc_ || name.empty()) return std::nullopt;
  // An inline anchor has no box of its own (its text has), and an empty one none at all: the
  // anchor is where the first box from it on in document order is.
  std::vector<litehtml::element::ptr> all;
  in_order(doc_->root(), all);
  auto at = std::find_if(all.begin(), all.end(), [&](const auto& el) { return names(el, name); });
  if (at == all.end()) return std::nullopt;
  for (auto it = at; it != all.end(); ++it)
    if ((*it)->get_position().height > 0) return (*it)->get_placement().y;
  return (*at)->get_placement().y;
}

std::optional<std::string> HtmlDocument::tap(int x, int y, int top) {
  if (!doc_) return std::nullopt;
  clicked_.reset();
  litehtml::position::vector boxes;
  // The engine takes document and viewport coordinates: with top 100, a tap at y 8 is at 108 in
  // the document.
  doc_->on_lbutton_down(x, y + top, x, y, boxes);
  doc_->on_lbutton_up(x, y + top, x, y, boxes);
  // Emptied on return, so one click is not reported twice.
  return std::exchange(clicked_, std::nullopt);
}

}  // namespace ce::htmlview

// menu ITEM-TEXT: picks an item by its text, as a user taps it: in the menu open on the screen,
// or else in the menu of a soft key, which is opened first. The text is the item's as shown:
// without its '&' marks and without the shortcut after a tab.
#include "cectl.h"
#include "device/transport/remote.h"

namespace cectl {

using namespace ce::device;
using ce::StateValue;

namespace {

constexpr uint64_t kMenuTimeoutMs = 5000;

std::string shown_text(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t') break;
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

const StateValue* field(const StateValue& v, const char* name) { return v.kind() == StateValue::Kind::Object ? v.find(name) : nullptr; }

bool flag(const StateValue& v, const char* name) {
  const StateValue* f = field(v, name);
  return f && f->boolean();
}

std::string text_of(const StateValue& v) {
  const StateValue* t = field(v, "text");
  return t ? t->text() : std::string();
}

struct Centre {
  int x, y;
};
Centre centre_of(const StateValue& rect) {
  const auto& r = rect.items();
  return {int((r.at(0).number() + r.at(2).number()) / 2), int((r.at(1).number() + r.at(3).number()) / 2)};
}

std::vector<WindowNode> shown(Session& s, const std::string& cls) {
  std::vector<WindowNode> out;
  for (WindowNode& n : transport::call<wire::Method::WindowTrees>(s.client()))
    if (n.class_name == cls && n.visible) out.push_back(std::move(n));
  return out;
}

// The item of an open menu with that text; the innermost menu is searched first.
std::optional<StateValue> open_item(Session& s, const std::string& want) {
  std::vector<WindowNode> menus = shown(s, "PopupMenu");
  for (auto m = menus.rbegin(); m != menus.rend(); ++m) {
    const StateValue* items = field(m->state, "items");
    if (!items) continue;
    for (const StateValue& item : items->items())
      if (!flag(item, "separator") && shown_text(text_of(item)) == want) return item;
  }
  return std::nullopt;
}

int pick(Session& s, const StateValue& item, const std::string& opened) {
  std::string text = shown_text(text_of(item));
  if (flag(item, "grayed")) throw refusal("the menu item " + quoted(text) + " is grayed");
  const StateValue* rect = field(item, "rect");
  if (!rect) throw refusal("the menu item " + quoted(text) + " has no place on the screen");
  Centre c = centre_of(*rect);
  tap_at(s, c.x, c.y);
  Json doc = Json::object().set("item", text);
  if (!opened.empty()) doc.set("soft_key", opened);
  s.print(doc, (opened.empty() ? "" : "opened the soft key " + quoted(opened) + ", ") + "picked " + quoted(text));
  return 0;
}

}  // namespace

int cmd_menu(Session& s, Args& a) {
  expect_count(a, 1, 1, "menu ITEM-TEXT");
  require_utf8(a[0], "ITEM-TEXT");
  const std::string want = a[0];
  if (auto item = open_item(s, want)) return pick(s, *item, "");
  // No open menu has it: a soft key whose menu holds it, or a soft key of that name.
  for (const WindowNode& bar : shown(s, "SoftKeyBar")) {
    const StateValue* keys = field(bar.state, "soft_keys");
    if (!keys) continue;
    for (const StateValue& key : keys->items()) {
      const StateValue* menu = field(key, "menu");
      const StateValue* rect = field(key, "rect");
      std::string name = shown_text(text_of(key));
      bool holds = false;
      if (menu)
        for (const StateValue& t : menu->items()) holds |= shown_text(t.text()) == want;
      if (!rect || (!holds && !(name == want && !menu))) continue;
      if (!flag(key, "enabled")) throw refusal("the soft key " + quoted(name) + " is disabled");
      Centre c = centre_of(*rect);
      tap_at(s, c.x, c.y);
      if (!menu) {
        s.print(Json::object().set("soft_key", name), "pressed the soft key " + quoted(name));
        return 0;
      }
      auto [met, nodes] = transport::call<wire::Method::WaitWindow>(s.client(), bar.pid, std::optional<std::string>("PopupMenu"),
                                                                    std::optional<std::string>(), false, kMenuTimeoutMs);
      if (!met) throw refusal("the soft key " + quoted(name) + " was pressed but its menu did not open");
      if (auto item = open_item(s, want)) return pick(s, *item, name);
      throw refusal("the soft key " + quoted(name) + "'s menu opened without " + quoted(want));
    }
  }
  throw refusal("no menu item " + quoted(want) + ": not in an open menu nor in a soft key's menu");
}

}  // namespace cectl

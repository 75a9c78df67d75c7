/*
 * Runs an SDL window that shows the composed screen inside a drawn handset, with an optional panel
 * at its right, and turns mouse and keyboard events into router input or panel actions. open()
 * must succeed before step() is called. step() handles the events that are waiting, refreshes the
 * compositor, and calls present() when something set the dirty flag or a newer composition exists.
 * present() also computes the layout and its placement in the window, and the mouse handlers map
 * points back through these, so a click is judged against the picture last shown.
 */
#include "desktop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bar_font.h"
#include "base/utf.h"

namespace ce::frontend {
namespace {

using ce::screen::Frame;
using ce::screen::Rect;
using ce::screen::StylusAction;

// Colours are 0xRRGGBB, which matches the RGB888 textures made by upload().
constexpr uint32_t kHelpBack = 0x202327, kHelpEdge = 0x8A9099, kHelpText = 0xFFFFFF, kTipBack = 0xFFFFE1,
                   kTipText = 0x000000;

// Folds variants of a key into one code before searching the table: keypad plus and Shift with =
// both become '+', and '?' or Shift with / becomes F12. Null means the key has no shortcut.
const PanelShortcut* shortcut(const SDL_Keysym& k) {
  SDL_Keycode sym = k.sym;
  if (sym == SDLK_KP_PLUS || (sym == SDLK_EQUALS && (k.mod & KMOD_SHIFT))) sym = '+';
  if (sym == SDLK_KP_MINUS) sym = '-';
  if (sym == SDLK_QUESTION || (sym == SDLK_SLASH && (k.mod & KMOD_SHIFT))) sym = SDLK_F12;
  for (const PanelShortcut& s : panel_shortcuts())
    if (s.key_code == sym) return &s;
  return nullptr;
}

// Reuses the texture while the frame keeps its size and replaces it otherwise. The caller must
// store the result over its old pointer, which may have been destroyed; the result is null when
// SDL cannot create a texture.
SDL_Texture* upload(SDL_Renderer* renderer, SDL_Texture* texture, const Frame& f) {
  int w = 0, h = 0;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  if (!texture || w != f.width || h != f.height) {
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, f.width, f.height);
  }
  if (texture) SDL_UpdateTexture(texture, nullptr, f.pixels.data(), f.width * 4);
  return texture;
}

}  // namespace

// A scale outside 1 to 2 is clamped, so 5 gives 2 and a first zoom of 2x. zoom_ reads scale_,
// which is declared before it and so is already set.
Desktop::Desktop(ce::screen::Compositor& compositor, ce::screen::InputRouter& router, DevicePanel* panel, int scale,
                 std::function<std::string()> screenshot)
    : compositor_(compositor), router_(router), panel_(panel), scale_(std::clamp(scale, 1, 2)),
      screenshot_(std::move(screenshot)), zoom_(scale_ == 2 ? Zoom::Two : Zoom::One) {}

// Textures go before the renderer that owns them, and the renderer before its window. The checks
// let this also clean up after an open() that failed halfway.
Desktop::~Desktop() {
  for (SDL_Texture* t : {device_texture_, panel_texture_, help_texture_})
    if (t) SDL_DestroyTexture(t);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Desktop::open(std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  };
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour: whole pixels at every zoom
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");     // the emulator handles its own signals
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
  video_started_ = true;
  // When the named display cannot be reached, SDL carries on with a driver that shows nothing;
  // the handset then runs without a window, and says so, unless that driver was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(asked && std::strstr(asked, driver))) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (error) *error = std::string("no display: ") + (x && *x ? x : wayland && *wayland ? wayland : "the display") + " cannot be reached";
    return false;
  }
  // An exception from either constructor becomes a reason and a false result, so the caller sees
  // one kind of failure.
  try {
    font_ = std::make_unique<ce::screen::BarFont>(11 * scale_, false);
    if (panel_) view_ = std::make_unique<PanelView>(scale_);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  Frame f = compositor_.frame();
  layout_ = frame_.layout(f.width, f.height, frame_unit(compositor_.scene().dpi));
  int z = zoom_ == Zoom::Two ? 2 : 1;
  asked_w_ = layout_.width * z + (view_ ? view_->width() : 0);
  asked_h_ = std::max(layout_.height * z, view_ ? view_->height() : 0);
  window_ = SDL_CreateWindow("Handset", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, asked_w_, asked_h_,
                             SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!window_) return fail("cannot open the window");
  // Drawing a few hundred thousand pixels scaled by whole factors needs no graphics card; the
  // software renderer also spares a program its driver's start (seconds with a software GL).
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) return fail("cannot draw in the window");
  // The window was created at this size already, but fit_window() also records it as given, so a
  // report of it is not taken for a resize by the user.
  fit_window();
  return true;
}

// The width left of the panel, which is also the panel's x position; at least 1 even when the
// window is narrower than the panel.
int Desktop::area_width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return std::max(1, w - (view_ ? view_->width() : 0));
}

// At 1x and 2x the window takes the handset's size at that zoom beside the panel.
void Desktop::fit_window() {
  // In Fit the window keeps its size and the handset is scaled to it instead.
  if (zoom_ == Zoom::Fit) return;
  int z = zoom_ == Zoom::Two ? 2 : 1;
  asked_w_ = layout_.width * z + (view_ ? view_->width() : 0);
  asked_h_ = std::max(layout_.height * z, view_ ? view_->height() : 0);
  SDL_SetWindowSize(window_, asked_w_, asked_h_);
  // handle() looks the reported size up here to tell this change from one made by the user.
  pending_sizes_.emplace_back(asked_w_, asked_h_);
  // The minimum width is capped at the size just asked for, so a small handset is not forced
  // wider.
  SDL_SetWindowMinimumSize(window_, std::min(asked_w_, 160 + (view_ ? view_->width() : 0)),
                           view_ ? view_->height() : 120);
  dirty_ = true;
}

void Desktop::set_zoom(Zoom zoom) {
  zoom_ = zoom;
  fit_window();
  // fit_window() returns early for Fit, so the redraw is requested here as well.
  dirty_ = true;
}

// Converts both edges and subtracts, so neighbouring boxes meet without gaps at a fractional
// scale. At 1.5, device columns 1 to 2 become 1 to 3, a width of 2, where scaling the width alone
// would give 1.
SDL_Rect Desktop::to_window(const Rect& r) const {
  auto x = [&](int v) { return placement_.x + int(v * placement_.scale); };
  auto y = [&](int v) { return placement_.y + int(v * placement_.scale); };
  return SDL_Rect{x(r.left), y(r.top), x(r.right) - x(r.left), y(r.bottom) - y(r.top)};
}

// The panel is not affected by the zoom, so its boxes are only shifted by the handset area's
// width. Without a panel the result is an empty rectangle.
SDL_Rect Desktop::button_rect(PanelAction action) const {
  if (!view_) return SDL_Rect{};
  Rect b = view_->box(action);
  return SDL_Rect{area_width() + b.left, b.top, b.width(), b.height()};
}

SDL_Rect Desktop::key_rect(HardwareButton button) const { return to_window(frame_.button_box(layout_, button)); }
SDL_Rect Desktop::screen_rect() const { return to_window(layout_.screen); }

// For a point over the panel dx and dy are left untouched; beside the handset they are filled in,
// but lie outside the layout.
bool Desktop::in_device(int x, int y, int& dx, int& dy) const {
  if (x >= area_width()) return false;
  placement_.to_device(x, y, dx, dy);
  return dx >= 0 && dy >= 0 && dx < layout_.width && dy < layout_.height;
}

void Desktop::draw_help(Frame& out) {
  std::vector<std::pair<std::string, std::string>> lines;
  for (const ButtonInfo& b : hardware_buttons()) lines.emplace_back(b.key_name, b.name);
  for (const PanelShortcut& s : panel_shortcuts()) lines.emplace_back(s.key, s.what);
  const int u = scale_, line = 15 * u, pad = 8 * u;
  // The widest key name and the widest description set the two columns, so all lines are measured
  // before the frame is made.
  int key_w = 0, text_w = 0;
  for (auto& [k, t] : lines) {
    key_w = std::max(key_w, font_->width(ce::to_utf16(k)));
    text_w = std::max(text_w, font_->width(ce::to_utf16(t)));
  }
  out = Frame(pad * 3 + key_w + text_w, pad * 2 + line * int(lines.size()), kHelpEdge);
  // The frame begins in the edge colour; filling all but u pixels at each side leaves that as the
  // border.
  Rect inner{u, u, out.width - u, out.height - u};
  out.fill(inner, kHelpBack);
  int y = pad;
  for (auto& [k, t] : lines) {
    // Centres the font's height in the row: with a row of 15, an ascent of 10 and a descent of 3,
    // the baseline is 11 below the row's top, leaving 1 pixel above and 1 below.
    int baseline = y + (line + font_->ascent() - font_->descent()) / 2;
    font_->draw(out, pad, baseline, ce::to_utf16(k), kHelpText, inner);
    font_->draw(out, pad * 2 + key_w, baseline, ce::to_utf16(t), kHelpText, inner);
    y += line;
  }
}

void Desktop::present() {
  // shown_ receives the number of this composition, which step() compares to see whether a newer
  // one exists.
  Frame screen = compositor_.frame(&shown_);
  FrameLayout l = frame_.layout(screen.width, screen.height, frame_unit(compositor_.scene().dpi));
  if (l.width != layout_.width || l.height != layout_.height) {
    // Stored before the call, because fit_window() computes the window's size from layout_.
    layout_ = l;
    fit_window();  // a turned screen turns the handset
  }
  layout_ = l;
  int win_w = 0, win_h = 0;
  // Read after a possible fit_window(), and used in place of the asked size, since the window may
  // have been given another one.
  SDL_GetWindowSize(window_, &win_w, &win_h);
  placement_ = place(zoom_, layout_.width, layout_.height, area_width(), win_h);

  Frame canvas;
  // While a key is held the hover highlight is left out, as the tooltip is below.
  frame_.draw(canvas, layout_, screen, pressed_, pressed_ ? std::nullopt : hover_);
  device_texture_ = upload(renderer_, device_texture_, canvas);
  SDL_SetRenderDrawColor(renderer_, HandsetFrame::kBackdrop >> 16, HandsetFrame::kBackdrop >> 8 & 0xFF,
                         HandsetFrame::kBackdrop & 0xFF, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect device{placement_.x, placement_.y, placement_.width, placement_.height};
  SDL_RenderCopy(renderer_, device_texture_, nullptr, &device);

  if (view_ && panel_) {
    Frame p;
    view_->draw(p, panel_->state(), panel_->battery_words(), panel_->backpack_words(), message_, zoom_);
    panel_texture_ = upload(renderer_, panel_texture_, p);
    SDL_Rect column{area_width(), 0, p.width, win_h};  // the panel's colour down to the window's foot
    SDL_SetRenderDrawColor(renderer_, p.at(0, 0) >> 16, p.at(0, 0) >> 8 & 0xFF, p.at(0, 0) & 0xFF, 255);
    SDL_RenderFillRect(renderer_, &column);
    SDL_Rect at{area_width(), 0, p.width, p.height};
    SDL_RenderCopy(renderer_, panel_texture_, nullptr, &at);
  }
  // The help and the tooltip share one texture, which works because at most one of them is drawn
  // in a pass; upload() replaces it when the size differs.
  if (help_) {
    Frame h;
    draw_help(h);
    help_texture_ = upload(renderer_, help_texture_, h);
    SDL_Rect at{std::max(0, (win_w - h.width) / 2), std::max(0, (win_h - h.height) / 2), h.width, h.height};
    SDL_RenderCopy(renderer_, help_texture_, nullptr, &at);
  } else if (hover_ && !pressed_) {
    // The key's tooltip: its name and its key on the keyboard, under the key.
    const ButtonInfo& b = button_info(*hover_);
    std::u16string text = ce::to_utf16(std::string(b.name) + " (" + b.key_name + ")");
    int u = scale_;
    Frame tip(font_->width(text) + 8 * u, 16 * u, kTipText);
    Rect inner{1, 1, tip.width - 1, tip.height - 1};
    tip.fill(inner, kTipBack);
    font_->draw(tip, 4 * u, (tip.height + font_->ascent() - font_->descent()) / 2, text, kTipText, inner);
    help_texture_ = upload(renderer_, help_texture_, tip);
    SDL_Rect key = key_rect(*hover_);
    // Centred under the key but kept inside the handset's area: a key centred at 10 with a tip 60
    // wide would start at -20 and is moved to 0.
    int x = std::clamp(key.x + key.w / 2 - tip.width / 2, 0, std::max(0, area_width() - tip.width));
    // Moves the tip up, over the key if need be, when it would pass the window's foot.
    int y = std::min(key.y + key.h + 2 * u, win_h - tip.height);
    SDL_Rect at{x, y, tip.width, tip.height};
    SDL_RenderCopy(renderer_, help_texture_, nullptr, &at);
  }
  SDL_RenderPresent(renderer_);
  // Cleared last, which also covers the flag that fit_window() may have set during this pass.
  dirty_ = false;
}

// Actions on the window itself are carried out here; the rest go to the panel, whose reply becomes
// the message.
void Desktop::act(PanelAction action, int value) {
  switch (action) {
    case PanelAction::Screenshot: message_ = screenshot_ ? screenshot_() : ""; break;
    case PanelAction::ZoomOne: set_zoom(Zoom::One); break;
    case PanelAction::ZoomTwo: set_zoom(Zoom::Two); break;
    case PanelAction::ZoomFit: set_zoom(Zoom::Fit); break;
    case PanelAction::Help: help_ = !help_; break;
    case PanelAction::Typing:
      // While typing, text goes to the handset as its input panel would send it, and the letter
      // keys no longer work the panel.
      typing_ = !typing_;
      if (typing_) SDL_StartTextInput();
      else SDL_StopTextInput();
      message_ = typing_ ? "typing into the handset (F3: the panel's keys again)" : "keys work the panel";
      break;
    default:
      if (panel_) message_ = panel_->apply(action, value);
  }
  dirty_ = true;
}

void Desktop::key(const SDL_KeyboardEvent& k, bool down) {
  // Hardware keys are looked up first, so they keep working while typing is on.
  if (auto b = button_for_key(k.keysym.sym)) {
    if (k.repeat && !button_info(*b).vk) return;  // ok, Today and power act once a press
    std::string why = press_button(router_, *b, down);
    if (!why.empty()) message_ = why, dirty_ = true;
    return;
  }
  if (!down) return;
  // Backspace brings no text input event, so it is sent as a character here. This stands before
  // the repeat check so that holding the key keeps deleting.
  if (typing_ && k.keysym.sym == SDLK_BACKSPACE) {
    type(u"\b");
    return;
  }
  if (k.repeat) return;
  // The typed characters arrive as text input events; only F3 gets through, as the way out of
  // typing.
  if (typing_ && k.keysym.sym != SDLK_F3) return;
  if (const PanelShortcut* s = shortcut(k.keysym)) {
    // Without a panel only Help and the actions from Screenshot onward in the enum are let
    // through.
    if (panel_ || s->action == PanelAction::Help || s->action >= PanelAction::Screenshot) act(s->action);
  }
}

void Desktop::type(const std::u16string& text) {
  std::string why = router_.type(text);
  if (!why.empty()) message_ = why, dirty_ = true;
}

// A press on the screen starts a stylus stroke in screen coordinates, one on a frame key presses
// that key, and one right of the handset area goes to the panel.
void Desktop::mouse_down(int x, int y) {
  int dx = 0, dy = 0;
  if (in_device(x, y, dx, dy)) {
    if (layout_.screen.contains(dx, dy)) {
      pressing_ = true;
      router_.stylus(StylusAction::Down, dx - layout_.screen.left, dy - layout_.screen.top);
    } else if (auto b = frame_.hit(layout_, dx, dy)) {
      // Remembered so that mouse_up() releases this same key even if the pointer has left it.
      pressed_ = b;
      std::string why = press_button(router_, *b, true);
      if (!why.empty()) message_ = why;
      dirty_ = true;
    }
    return;
  }
  if (!view_ || x < area_width()) return;
  if (auto h = view_->hit(x - area_width(), y)) {
    // Only the two level sliders follow the mouse after the press; other controls act once.
    if (h->action == PanelAction::BatteryLevel || h->action == PanelAction::BackpackLevel) {
      dragging_ = h->action, drag_value_ = h->value;
    }
    act(h->action, h->value);
  }
}

void Desktop::mouse_move(int x, int y) {
  int dx = 0, dy = 0;
  bool inside = in_device(x, y, dx, dy);
  if (pressing_) {
    // Mapped again because in_device() leaves dx and dy at 0 over the panel, and a stroke goes on
    // after leaving the screen.
    placement_.to_device(x, y, dx, dy);
    router_.stylus(StylusAction::Move, dx - layout_.screen.left, dy - layout_.screen.top);
  }
  if (dragging_) {
    int v = view_->slider_value(*dragging_, x - area_width());
    // Acts only when the slider's value changes, not for each pixel of movement.
    if (v != drag_value_) drag_value_ = v, act(*dragging_, v);
  }
  std::optional<HardwareButton> hover = inside ? frame_.hit(layout_, dx, dy) : std::nullopt;
  if (hover != hover_) hover_ = hover, dirty_ = true;
}

// Ends whatever the press began, wherever the pointer is now, so a stroke or key started on the
// handset still gets its release.
void Desktop::mouse_up(int x, int y) {
  if (pressing_) {
    pressing_ = false;
    int dx = 0, dy = 0;
    placement_.to_device(x, y, dx, dy);
    router_.stylus(StylusAction::Up, dx - layout_.screen.left, dy - layout_.screen.top);
  }
  if (pressed_) {
    press_button(router_, *pressed_, false);
    pressed_.reset();
    dirty_ = true;
  }
  dragging_.reset();
}

void Desktop::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) dirty_ = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // A size the window was not given is the user's: the handset fits it from now on.
        auto given = std::find(pending_sizes_.begin(), pending_sizes_.end(), std::pair{e.window.data1, e.window.data2});
        // Entries before the match are dropped too, since SDL may report only the later of several
        // changes. With A, B and C pending, a report of B leaves C.
        if (given != pending_sizes_.end()) pending_sizes_.erase(pending_sizes_.begin(), given + 1);
        else zoom_ = Zoom::Fit, pending_sizes_.clear();
        dirty_ = true;
      }
      // No motion arrives from outside the window, so without this the highlight and tooltip would
      // stay.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE && hover_) hover_.reset(), dirty_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) mouse_down(e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      mouse_move(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) mouse_up(e.button.x, e.button.y);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key, e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      if (typing_) type(ce::to_utf16(e.text.text));
      break;
  }
}

bool Desktop::step(int timeout_ms) {
  SDL_Event e;
  // Waits for the first event only, then drains the queue, so a burst of mouse moves costs one
  // redraw.
  if (SDL_WaitEventTimeout(&e, std::max(0, timeout_ms))) {
    handle(e);
    while (SDL_PollEvent(&e)) handle(e);
  }
  if (closed_) return false;
  // Input refreshes the compositor too: a frame it composed is new here all the same.
  compositor_.refresh();
  if (panel_) {  // the device's state may change from elsewhere (cectl, the battery model)
    std::string seen = panel_->battery_words() + "\n" + panel_->backpack_words();
    // Compared as text, so a change too small to alter the words causes no redraw.
    if (seen != panel_seen_) panel_seen_ = seen, dirty_ = true;
  }
  if (dirty_ || compositor_.compositions() != shown_) present();
  return true;
}

}  // namespace ce::frontend

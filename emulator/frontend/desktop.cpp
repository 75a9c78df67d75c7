#include "desktop.h"

#include <algorithm>

#include "bar_font.h"
#include "device/core/utf.h"

namespace ce::frontend {
namespace {

using ce::screen::Frame;
using ce::screen::Rect;
using ce::screen::StylusAction;

constexpr int kRowHeight = 24;     // a row of panel buttons, at 1:1
constexpr int kStatusHeight = 18;  // a status line under them: the device's state, then what was done
constexpr int kButtonsPerRow = 4;
constexpr uint32_t kPanelBack = 0x303030, kButtonFace = 0x5A5A5A, kButtonEdge = 0x8A8A8A, kPanelText = 0xFFFFFF;

uint32_t hardware_key(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LEFT: return ce::screen::kKeyLeft;
    case SDLK_RIGHT: return ce::screen::kKeyRight;
    case SDLK_UP: return ce::screen::kKeyUp;
    case SDLK_DOWN: return ce::screen::kKeyDown;
    case SDLK_RETURN: case SDLK_KP_ENTER: return ce::screen::kKeyAction;
    case SDLK_ESCAPE: return ce::screen::kKeyEscape;
    case SDLK_TAB: return ce::screen::kKeyTab;
    default: return 0;
  }
}

const PanelButton* shortcut(SDL_Keycode sym) {
  char c = sym == SDLK_EQUALS || sym == SDLK_KP_PLUS ? '+' : sym == SDLK_KP_MINUS ? '-' : sym < 128 ? char(sym) : 0;
  for (const PanelButton& b : panel_buttons())
    if (c && b.key_code == c) return &b;
  return nullptr;
}

}  // namespace

Desktop::Desktop(ce::screen::Compositor& compositor, ce::screen::InputRouter& router, DevicePanel* panel, int scale,
                 std::function<std::string()> screenshot)
    : compositor_(compositor), router_(router), panel_(panel), scale_(std::clamp(scale, 1, 2)),
      screenshot_(std::move(screenshot)) {}

Desktop::~Desktop() {
  if (screen_texture_) SDL_DestroyTexture(screen_texture_);
  if (panel_texture_) SDL_DestroyTexture(panel_texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Desktop::open(std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  };
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // whole pixels at 2:1
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");     // the emulator handles its own signals
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no display");
  video_started_ = true;
  try {
    font_ = std::make_unique<ce::screen::BarFont>(11, false);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  Frame f = compositor_.frame();
  frame_width_ = f.width, frame_height_ = f.height;
  panel_height_ = panel_ ? 2 * kRowHeight + 2 * kStatusHeight : 0;
  window_ = SDL_CreateWindow("Handset", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, frame_width_ * scale_,
                             frame_height_ * scale_ + panel_height_, SDL_WINDOW_SHOWN);
  if (!window_) return fail("cannot open the window");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return fail("cannot draw in the window");
  layout();
  return true;
}

void Desktop::layout() {
  if (screen_texture_) SDL_DestroyTexture(screen_texture_);
  if (panel_texture_) SDL_DestroyTexture(panel_texture_);
  screen_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame_width_, frame_height_);
  panel_texture_ = panel_height_ ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                                     frame_width_ * scale_, panel_height_)
                                 : nullptr;
  SDL_SetWindowSize(window_, frame_width_ * scale_, frame_height_ * scale_ + panel_height_);
  dirty_ = true;
}

SDL_Rect Desktop::button_rect(PanelAction action) const {
  const auto& buttons = panel_buttons();
  int index = int(std::find_if(buttons.begin(), buttons.end(), [&](const PanelButton& b) { return b.action == action; }) -
                  buttons.begin());
  int width = frame_width_ * scale_ / kButtonsPerRow;
  return SDL_Rect{(index % kButtonsPerRow) * width, frame_height_ * scale_ + (index / kButtonsPerRow) * kRowHeight, width,
                  kRowHeight};
}

void Desktop::draw_panel() {
  if (!panel_texture_) return;
  Frame p(frame_width_ * scale_, panel_height_, kPanelBack);
  for (const PanelButton& b : panel_buttons()) {
    SDL_Rect r = button_rect(b.action);
    Rect box{r.x + 2, r.y - frame_height_ * scale_ + 2, r.x + r.w - 2, r.y - frame_height_ * scale_ + r.h - 2};
    p.fill(box, kButtonEdge);
    p.fill(Rect{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, kButtonFace);
    std::u16string label = ce::to_utf16(std::string(b.label) + " (" + b.key + ")");
    int x = box.left + (box.width() - font_->width(label)) / 2;
    int baseline = box.top + (box.height() + font_->ascent() - font_->descent()) / 2;
    font_->draw(p, x, baseline, label, kPanelText, box);
  }
  // The state on one line and what the last button did on the next, so that neither is cut
  // on a narrow window.
  const std::string lines[] = {panel_->status(), message_};
  for (int i = 0; i < 2; ++i) {
    Rect status{4, 2 * kRowHeight + i * kStatusHeight, p.width - 4, 2 * kRowHeight + (i + 1) * kStatusHeight};
    font_->draw(p, 4, status.top + (kStatusHeight + font_->ascent() - font_->descent()) / 2, ce::to_utf16(lines[i]),
                kPanelText, status);
  }
  SDL_UpdateTexture(panel_texture_, nullptr, p.pixels.data(), p.width * 4);
}

void Desktop::present() {
  Frame f = compositor_.frame(&shown_);
  if (f.width != frame_width_ || f.height != frame_height_) {
    frame_width_ = f.width, frame_height_ = f.height;
    layout();
  }
  SDL_UpdateTexture(screen_texture_, nullptr, f.pixels.data(), f.width * 4);
  draw_panel();
  SDL_RenderClear(renderer_);
  SDL_Rect screen{0, 0, frame_width_ * scale_, frame_height_ * scale_};
  SDL_RenderCopy(renderer_, screen_texture_, nullptr, &screen);
  if (panel_texture_) {
    SDL_Rect panel{0, frame_height_ * scale_, frame_width_ * scale_, panel_height_};
    SDL_RenderCopy(renderer_, panel_texture_, nullptr, &panel);
  }
  SDL_RenderPresent(renderer_);
  dirty_ = false;
}

void Desktop::act(PanelAction action) {
  if (action == PanelAction::Screenshot) message_ = screenshot_ ? screenshot_() : "";
  else if (panel_) message_ = panel_->apply(action);
  dirty_ = true;
}

void Desktop::key(const SDL_KeyboardEvent& k, bool down) {
  if (uint32_t vk = hardware_key(k.keysym.sym)) {
    router_.key(vk, down);
    return;
  }
  if (!down || k.repeat) return;
  if (const PanelButton* b = shortcut(k.keysym.sym)) act(b->action);
}

void Desktop::handle(const SDL_Event& e) {
  const int screen_bottom = frame_height_ * scale_;
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) dirty_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      if (e.button.y < screen_bottom) {
        pressing_ = true;
        router_.stylus(StylusAction::Down, e.button.x / scale_, e.button.y / scale_);
      } else {
        for (const PanelButton& b : panel_buttons()) {
          SDL_Rect r = button_rect(b.action);
          SDL_Point p{e.button.x, e.button.y};
          if (panel_ && SDL_PointInRect(&p, &r)) act(b.action);
        }
      }
      break;
    case SDL_MOUSEMOTION:
      if (pressing_) router_.stylus(StylusAction::Move, e.motion.x / scale_, e.motion.y / scale_);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && pressing_) {
        pressing_ = false;
        router_.stylus(StylusAction::Up, e.button.x / scale_, e.button.y / scale_);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key, e.type == SDL_KEYDOWN);
      break;
  }
}

bool Desktop::step(int timeout_ms) {
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, std::max(0, timeout_ms))) {
    handle(e);
    while (SDL_PollEvent(&e)) handle(e);
  }
  if (closed_) return false;
  // Input refreshes the compositor too: a frame it composed is new here all the same.
  compositor_.refresh();
  if (dirty_ || compositor_.compositions() != shown_) present();
  return true;
}

}  // namespace ce::frontend

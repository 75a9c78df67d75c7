// The desktop window: the handset (its frame with the screen and the hardware keys) scaled by
// the zoom, and the device panel at its right. The mouse is the stylus on the screen and presses
// the keys on the frame; the keyboard has a shortcut for every key and every panel action; F12
// or '?' shows the keys over the handset.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compositor.h"
#include "handset_frame.h"
#include "input_router.h"
#include "panel.h"
#include "panel_view.h"
#include "zoom.h"

namespace ce::frontend {

class Desktop {
 public:
  // `panel` may be null (no device panel). `scale` (1 or 2) is the first zoom and the panel's
  // scale. `screenshot` writes a screenshot and returns a line saying where (or why not).
  Desktop(ce::screen::Compositor& compositor, ce::screen::InputRouter& router, DevicePanel* panel, int scale,
          std::function<std::string()> screenshot);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Starts SDL's video and opens the window; false with the reason.
  bool open(std::string* error);
  // Handles the events that arrive within timeout_ms and shows the frame when it changed.
  // False once the window has been closed.
  bool step(int timeout_ms);
  // What the panel or a key said last.
  const std::string& message() const { return message_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  Zoom zoom() const { return zoom_; }
  bool help_shown() const { return help_; }
  // Whether the computer's keyboard types into the handset (F3) rather than working the panel.
  bool typing() const { return typing_; }
  // Where things are, in window pixels: a panel control, a key on the frame, the screen.
  SDL_Rect button_rect(PanelAction action) const;
  SDL_Rect key_rect(HardwareButton button) const;
  SDL_Rect screen_rect() const;

 private:
  void handle(const SDL_Event& e);
  void mouse_down(int x, int y);
  void mouse_move(int x, int y);
  void mouse_up(int x, int y);
  void key(const SDL_KeyboardEvent& k, bool down);
  void type(const std::u16string& text);  // to the handset, as its input panel types
  void act(PanelAction action, int value = 0);
  void set_zoom(Zoom zoom);
  void fit_window();
  void present();
  void draw_help(ce::screen::Frame& out);
  SDL_Rect to_window(const ce::screen::Rect& device) const;
  bool in_device(int x, int y, int& dx, int& dy) const;
  int area_width() const;

  ce::screen::Compositor& compositor_;
  ce::screen::InputRouter& router_;
  DevicePanel* panel_;
  int scale_;
  std::function<std::string()> screenshot_;
  HandsetFrame frame_;
  std::unique_ptr<PanelView> view_;
  std::unique_ptr<ce::screen::BarFont> font_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* device_texture_ = nullptr;
  SDL_Texture* panel_texture_ = nullptr;
  SDL_Texture* help_texture_ = nullptr;
  bool video_started_ = false;
  Zoom zoom_;
  FrameLayout layout_;
  Placement placement_;
  int texture_w_ = 0, texture_h_ = 0;
  int asked_w_ = 0, asked_h_ = 0;  // the size the window was last given
  // Sizes given to the window whose change has not been reported yet: a change to any other
  // size is the user's.
  std::vector<std::pair<int, int>> pending_sizes_;
  bool pressing_ = false;          // a stylus stroke on the screen
  std::optional<HardwareButton> pressed_, hover_;
  std::optional<PanelAction> dragging_;  // a slider held
  int drag_value_ = -1;
  bool help_ = false;
  bool typing_ = false;
  bool dirty_ = true;
  uint64_t shown_ = 0;  // the composition the window shows
  bool closed_ = false;
  std::string message_;
  std::string panel_seen_;  // the panel's state in words when last drawn
};

}  // namespace ce::frontend

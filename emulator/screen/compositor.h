// The compositor: makes the frame the user sees from the scene (the navigation bar at the top,
// the foreground process's surface below it, with the windows of other processes showing around
// a smaller window in front, the wait indicator over the middle while that
// process waits, all black while the screen is off), and makes it again only when the scene
// changed: a surface was damaged, the foreground or the title changed, the minute moved on, the
// wait indicator turned, the screen went off or on.
//
// Thread-safe: a front end refreshes from its loop while the control socket asks for frames.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "frame.h"
#include "mapped_surface.h"
#include "nav_bar.h"
#include "scene.h"
#include "wait_indicator.h"

namespace ce::screen {

inline constexpr uint32_t kNoSurfaceColour = 0xFFFFFF;  // what shows where no process paints

class Compositor {
 public:
  // Throws std::runtime_error when the navigation bar's font cannot be opened or the wait
  // indicator's artwork is malformed.
  explicit Compositor(SceneSource& source);

  // Looks at the scene and composes when it changed; true when it did. Every input and every
  // viewer refreshes, so a viewer tells a new frame by its composition count, not by this.
  bool refresh();
  // The last frame composed (refreshing first), and the scene it shows; `composition`, when
  // given, receives the count of that frame's composition.
  Frame frame(uint64_t* composition = nullptr);
  Scene scene();
  // How many times a frame was composed.
  uint64_t compositions() const;
  // The process whose window a stylus at a screen point reaches (SceneSource::process_at).
  uint32_t process_at(int x, int y) { return source_.process_at(x, y); }
  // Which part of the navigation bar a point of the last frame falls on.
  NavBarPart hit_nav_bar(int x, int y);
  // Writes the current frame as PNG; false with the reason.
  bool screenshot(const std::string& path, std::string* error);
  // The reason the foreground surface could not be shown in the last frame ("" when it was).
  std::string surface_problem() const;

 private:
  void compose_locked();
  // Copies rectangle `r` of a process's surface into the frame; a surface that cannot be shown is
  // the frame's problem when it is the foreground process's.
  void copy_locked(const SurfaceRef& surface, Rect r, bool foreground);
  NavBar& nav_bar_locked(int dpi);
  const WaitIndicator& wait_indicator_locked(int dpi);

  SceneSource& source_;
  mutable std::mutex mutex_;
  bool composed_ = false;
  Scene scene_;
  Frame frame_;
  uint64_t compositions_ = 0;
  std::unique_ptr<NavBar> bar_;
  std::unique_ptr<WaitIndicator> wait_;
  std::map<std::string, MappedSurface> mapped_;  // by shared-memory name
  std::string surface_problem_;
};

}  // namespace ce::screen

// The rendering engine's view of the handset: fonts, text, colours, borders, backgrounds,
// images and clipping, all drawn through the handset's own GDI. The engine works in UTF-8;
// the GDI calls get UTF-16.
#pragma once

// The engine's headers first: they pick their string types from the platform macros, which the
// runtime is built without (it uses UTF-8 and pointer-sized handles, as it was built).
#include <litehtml.h>

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ce::htmlview {

static_assert(std::is_same_v<litehtml::tchar_t, char>, "the engine is used with UTF-8 text");

// The side of the frame drawn for an image without a bitmap or a size of its own.
inline constexpr int kPlaceholderSize = 16;

// A bitmap the control was given for an image, and whether it is the control's to delete.
struct Image {
  HBITMAP bitmap = nullptr;
  bool owned = false;
  int width = 0, height = 0;
};

class GdiContainer : public litehtml::document_container {
 public:
  // What the container asks of the window around it.
  struct Host {
    std::function<RECT()> client;                              // the viewport
    std::function<void(const std::string& src)> need_image;    // first sight of an image's src
    std::function<void(const std::string& href)> anchor_click; // a link was tapped
    std::function<void(const std::string& title)> title;       // the document's <title>
  };

  explicit GdiContainer(Host host);
  ~GdiContainer();
  GdiContainer(const GdiContainer&) = delete;
  GdiContainer& operator=(const GdiContainer&) = delete;

  // The images known by src: filled by the control when the parent answers.
  const Image* image(const std::string& src) const;
  void set_image(const std::string& src, Image image);
  void clear_images();

  // The DC the engine draws on during a draw call, and the clip stack reset for it.
  void begin_draw(HDC dc);
  void end_draw();

  // document_container
  litehtml::uint_ptr create_font(const char* face, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr font) override;
  int text_width(const char* text, litehtml::uint_ptr font) override;
  void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font, litehtml::web_color color,
                 const litehtml::position& pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override;
  const char* get_default_font_name() const override;
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const char* src, const char* baseurl, bool redraw_on_ready) override;
  void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                    bool root) override;
  void set_caption(const char* caption) override;
  void set_base_url(const char* base_url) override;
  void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
  void on_anchor_click(const char* url, const litehtml::element::ptr& el) override;
  void set_cursor(const char* cursor) override;
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool valid_x,
                bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const char* tag_name, const litehtml::string_map& attributes,
                                                    const std::shared_ptr<litehtml::document>& doc) override;
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
  void split_text(const char* text, const std::function<void(const char*)>& on_word,
                  const std::function<void(const char*)>& on_space) override;

 private:
  HFONT font_of(litehtml::uint_ptr handle) const;
  void apply_clip();

  Host host_;
  HDC measure_dc_ = nullptr;  // a memory DC for measuring text outside drawing
  std::map<litehtml::uint_ptr, HFONT> fonts_;
  litehtml::uint_ptr next_font_ = 1;
  std::map<std::string, Image> images_;
  HDC draw_dc_ = nullptr;
  std::vector<litehtml::position> clips_;
};

// A web colour as a COLORREF.
inline COLORREF colorref(const litehtml::web_color& c) { return RGB(c.red, c.green, c.blue); }

}  // namespace ce::htmlview

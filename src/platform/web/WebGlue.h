// The page's side of the web back end: functions korvella.js defines, on the elements it keeps
// by handle. Strings cross as UTF-8; one returned by the page is malloc'ed and freed here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" {
int kv_create(int kind, const char* name, int parent);
void kv_destroy(int handle);
void kv_place(int handle, int left, int top, int width, int height);
void kv_focus(int handle);
void kv_set_text(int handle, const char* text);
char* kv_get_text(int handle);
void kv_set_attr(int handle, const char* name, const char* value);
void kv_set_title(const char* title);
void kv_set_font(int handle, const char* family, int pixels);
void kv_set_colour(int handle, const char* cssColour);
void kv_set_face_colour(int handle, const char* cssColour);
// The colour, 0xRRGGBB, of what the element stands on.
int kv_page_rgb(int handle);
void kv_label_for(int handle, int target);
double kv_text_width(int handle);
// The element's text's length in UTF-16 units, and where each unit starts from the text's
// left edge (rounded to whole pixels), then its width: `count` is the length plus one.
std::size_t kv_text_length(int handle);
void kv_text_edges(int handle, int* edges, int count);
void kv_scroll(int handle, int offset);
// Draws the element's text narrowed to `factor` of its width (1: as it is).
void kv_stretch(int handle, double factor);
// The width of `text`, and of one code point, in the element's face.
double kv_measure(int handle, const char* text);
double kv_measure_code_point(int handle, int codePoint);
void kv_set_tab(int pageControl, int index);
void kv_draw(int handle, const std::uint32_t* pixels, int width, int height, int deviceWidth,
             int deviceHeight);
// The same from a PNG file the page carries, by its name, which the browser decodes apart
// from the page's start.
void kv_draw_in_page(int handle, const char* name, int deviceWidth, int deviceHeight);
double kv_device_ratio();
void kv_post(int id);
// The same once the next frame is on the screen.
void kv_post_after_frame(int id);
int kv_has_focus();
void kv_append(int parent, int child);
void kv_announce(const char* text);
void kv_ready();
}

namespace korvella::platform::web {

// A string the page returned, taken over and freed.
[[nodiscard]] std::string Adopt(char* text);

}  // namespace korvella::platform::web

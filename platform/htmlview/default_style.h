// The styles every document starts from: which elements are blocks, the sizes of headings,
// margins of paragraphs and lists, links in blue and underlined, tables as tables.
#pragma once

namespace ce::htmlview {

extern const char kDefaultStyle[];

}  // namespace ce::htmlview

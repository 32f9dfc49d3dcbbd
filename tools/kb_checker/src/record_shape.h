// The member layout of each record kind of the knowledge base: which fields it
// has, in which stored order, which are required and which are localised.
#pragma once

#include <string_view>
#include <vector>

namespace kb {

enum class FieldKind { Text, Boolean, TextList, Items };

struct FieldSpec {
  std::string_view name;
  FieldKind kind;
  bool required;
  bool localised;
};

struct RecordShape {
  std::string_view what;                   // for messages: "error-code row"
  std::vector<FieldSpec> fields;           // the Spanish (base) fields in stored order
  std::vector<std::string_view> trailing;  // optional members after the translations
};

// How a record stores its translations (the _en and _pt members).
enum class Layout { Block, Interleaved, Broken };

const RecordShape& error_row_shape();
const RecordShape& alert_row_shape();
const RecordShape& led_row_shape();
const RecordShape& beep_row_shape();
const RecordShape& scenario_row_shape();
const RecordShape& indication_shape();
const RecordShape& lcd_icon_shape();
const RecordShape& note_shape();
const RecordShape& guide_step_shape();
const RecordShape& guide_item_shape();        // the trilingual object item
const RecordShape& guide_item_plain_shape();  // the per-language object item

}  // namespace kb

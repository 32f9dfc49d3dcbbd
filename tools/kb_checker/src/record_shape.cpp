/*
 * Builds the RecordShape tables that check_record validates records against. Three helpers fill
 * FieldSpec defaults: text is localised and required unless told otherwise, list is a required,
 * localised list of strings, and flag is a required boolean that is never translated. The order of
 * fields within each shape is the stored order that the order check enforces. The last member of
 * each shape lists optional members that must come after all other members. Each accessor returns
 * a function-local static, so a shape is built on first use and the same object is returned
 * afterwards.
 */
#include "record_shape.h"

namespace kb {
namespace {

// With the defaults, text("titulo") expects titulo, titulo_en and titulo_pt, while text("cod",
// false) expects only cod.
constexpr FieldSpec text(std::string_view n, bool localised = true, bool required = true) {
  return {n, FieldKind::Text, required, localised};
}
// A required, localised list: list("causas") also expects causas_en and causas_pt of the same
// length.
constexpr FieldSpec list(std::string_view n) { return {n, FieldKind::TextList, true, true}; }
constexpr FieldSpec flag(std::string_view n) { return {n, FieldKind::Boolean, true, false}; }

}  // namespace

const RecordShape& error_row_shape() {
  static const RecordShape s{
      "error-code row",
      {text("cod", false), text("titulo"), text("criticidad", false), flag("servicio"),
       text("desc"), list("causas"), list("soluciones"), text("nota", true, false)},
      {}};
  return s;
}

const RecordShape& alert_row_shape() {
  static const RecordShape s{"alert-code row",
                             {text("cod", false),
                              text("titulo"),
                              text("criticidad", false),
                              flag("servicio"),
                              {"iconos", FieldKind::TextList, true, false},
                              text("pitido"),
                              text("desc"),
                              list("causas"),
                              list("soluciones")},
                             {"imagen_ref"}};
  return s;
}

const RecordShape& led_row_shape() {
  static const RecordShape s{"LED-pattern row",
                             {text("id", false), text("titulo"), text("led_verde", false),
                              text("led_amarillo", false, false), text("led_rojo", false),
                              text("alarma"), text("significado"), text("criticidad", false),
                              flag("servicio"), text("desc"), list("causas"), list("soluciones")},
                             {}};
  return s;
}

const RecordShape& beep_row_shape() {
  static const RecordShape s{"beep-pattern row",
                             {text("id", false), text("titulo"), text("desc_corta", false),
                              text("significado"), text("criticidad", false), flag("servicio"),
                              text("desc"), list("causas"), list("soluciones")},
                             {"cadencia"}};
  return s;
}

const RecordShape& scenario_row_shape() {
  static const RecordShape s{"scenario row",
                             {text("id", false), text("titulo"), text("criticidad", false),
                              flag("servicio"), text("desc"), list("causas"), list("soluciones")},
                             {}};
  return s;
}

const RecordShape& indication_shape() {
  static const RecordShape s{"LCD indication", {text("cod", false), text("desc")}, {}};
  return s;
}

const RecordShape& lcd_icon_shape() {
  static const RecordShape s{
      "LCD icon",
      {text("label", false), text("nombre"), text("desc"), text("intermitente", true, false)},
      {}};
  return s;
}

const RecordShape& note_shape() {
  static const RecordShape s{
      "installer note", {text("icono", false), text("titulo"), text("texto")}, {"imagen_ref"}};
  return s;
}

const RecordShape& guide_step_shape() {
  static const RecordShape s{
      "guide step", {text("titulo"), {"items", FieldKind::Items, true, true}}, {}};
  return s;
}

const RecordShape& guide_item_shape() {
  static const RecordShape s{"guide item", {text("texto"), list("sub")}, {}};
  return s;
}

const RecordShape& guide_item_plain_shape() {
  // This item already sits in a per-language list, so neither texto nor sub is translated.
  static const RecordShape s{
      "guide item", {text("texto", false), {"sub", FieldKind::TextList, true, false}}, {}};
  return s;
}

}  // namespace kb

// The matcher over the catalogue built from the shipped knowledge base: model recognition
// without guessing, flags in words, rows with their severity, and reports without a row said in
// words instead of dropped.
#include "unit_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sai::nut {
namespace {

// Every test reads the one catalogue the binary carries, so their expectations follow its
// contents.
const Catalogue& kb() { return Catalogue::embedded(); }

// Keeps only the row references, in the order diagnose returned them, so whole lists can be
// compared at once.
std::vector<std::string> refs(const UnitDiagnosis& d) {
  std::vector<std::string> out;
  for (const auto& r : d.rows) out.push_back(r.ref);
  return out;
}

// An exact reference matches as it is. Case, a missing or moved dot, a missing OV- prefix and a
// space in place of a dot are all forgiven. An incomplete or foreign name and the empty string get
// no model.
TEST(UnitMatcher, RecognisesModelsExactlyThenNormalisedButNeverGuesses) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"OV-VF-1K-LCD-V.10", "OV-VF-1K-LCD-V.10"}, {"ov-vf-1k-lcd-v10", "OV-VF-1K-LCD-V.10"},
      {"VF-1K-LCD-V.10", "OV-VF-1K-LCD-V.10"},    {"OV-VF33-30K-V 10", "OV-VF33-30K-V.10"},
      {"VF-3K-SH-V.09", "OV-VF-3K-SH-V0.9"},      {"OV-VF-1K", std::nullopt},
      {"Smart-UPS 1500", std::nullopt},           {"", std::nullopt},
  };
  for (const auto& [reported, expected] : cases)
    EXPECT_EQ(kb().recognise(reported), expected) << reported;

  // The two references differ only by a dot. The exact one still matches, but a normalised input
  // fits both, and recognise answers nullopt rather than pick one.
  const auto twins = Catalogue::parse(R"({"modelos": [{"ref": "OV-AB-1.0", "familia": "F"},
      {"ref": "OV-AB-10", "familia": "F"}], "familias": {}, "textos": {}})");
  ASSERT_TRUE(twins);
  EXPECT_EQ(twins->recognise("OV-AB-1.0"), "OV-AB-1.0");
  EXPECT_EQ(twins->recognise("ab-10 "), std::nullopt);
}

TEST(UnitMatcher, AnOverloadedThreePhaseUnitGetsItsOverloadRowInEachLanguage) {
  const Variables vars = {
      {"ups.model", "OV-VF3113-20K-V.10"}, {"ups.status", "OL OVER"}, {"ups.load", "130"}};
  const std::vector<std::pair<std::string, std::string>> titles = {
      {"es", "sobrecarga"}, {"en", "overload"}, {"pt", "sobrecarga"}};
  for (const auto& [lang, word] : titles) {
    const UnitDiagnosis d = diagnose(kb(), vars, lang);
    ASSERT_EQ(d.model, "OV-VF3113-20K-V.10");
    ASSERT_EQ(refs(d), std::vector<std::string>{"codigos_alerta/09"}) << lang;
    EXPECT_EQ(d.rows[0].severity, Severity::kWarn);
    EXPECT_EQ(d.rows[0].because, word) << lang;
    // Status flags are separated by spaces. OVER is the second flag here, so its word sits at
    // index 1 of flag_words.
    EXPECT_EQ(d.flag_words.at(1), word) << lang;
    EXPECT_TRUE(d.unmatched.empty());
    EXPECT_EQ(d.worst, Severity::kWarn);
  }
  // The row title comes from the chosen language's texts, so the Spanish and English titles
  // differ.
  EXPECT_NE(diagnose(kb(), vars, "es").rows[0].title, diagnose(kb(), vars, "en").rows[0].title);
}

TEST(UnitMatcher, FlagsAlarmsAndReadingsMapToTheFamilysRows) {
  struct Case {
    Variables vars;
    std::vector<std::string> rows;
    Severity worst;
    std::size_t unmatched;
  };
  // Some reports have no row, such as an unknown alarm text or NOCOMM. The cases expect each of
  // these to add one unmatched line and to raise the worst severity to at least kWarn. A load of
  // 100 and a passed test add nothing.
  const std::vector<Case> cases = {
      {{{"ups.model", "OV-VF-2K-LCD-V.10"}, {"ups.status", "OB DISCHRG LB"}},
       {"patrones_pitido/p-bat", "codigos_alerta/BL"},
       Severity::kGrave,
       0},
      {{{"ups.model", "OV-VF-2K-LCD-V.10"}, {"ups.status", "OL CHRG"}}, {}, Severity::kOk, 0},
      {{{"ups.model", "OV-VF-2K-LCD-V.10"},
        {"ups.status", "OL ALARM"},
        {"ups.alarm", "Replace battery! Fan failure!"}},
       {"codigos_alerta/BR", "codigos_error/49"},
       Severity::kCritical,
       0},
      {{{"ups.model", "OV-VF-2K-LCD-V.10"}, {"ups.status", "OL ALARM"}, {"ups.alarm", "Gremlins!"}},
       {},
       Severity::kWarn,
       1},
      {{{"ups.model", "OV-VF-2K-LCD-V.10"}, {"ups.status", "OL"}, {"ambient.temperature", "45.5"}},
       {"codigos_alerta/TP"},
       Severity::kWarn,
       0},
      {{{"ups.model", "OV-VF-2K-LCD-V.10"}, {"ups.status", "OL"}, {"ups.load", "100"}},
       {},
       Severity::kOk,
       0},
      // This family has no low-battery row: the flag is said, not dropped.
      {{{"ups.model", "OV-MRV-650"}, {"ups.status", "OB LB"}},
       {"patrones_led/led-bat"},
       Severity::kWarn,
       1},
      {{{"ups.model", "OV-MRV-650"}, {"ups.status", "OL NOCOMM"}}, {}, Severity::kWarn, 1},
      // A battery test: failed as the drivers word it, or passed.
      {{{"ups.model", "OV-VF3113-20K-V.10"},
        {"ups.status", "OL"},
        {"ups.test.result", "Done and error"}},
       {"codigos_alerta/0B"},
       Severity::kGrave,
       0},
      {{{"ups.model", "OV-MRV-650"}, {"ups.status", "OL"}, {"ups.test.result", "Failed"}},
       {"escenarios_combinados/s-short-runtime"},
       Severity::kWarn,
       0},
      {{{"ups.model", "OV-VF-2K-LCD-V.10"},
        {"ups.status", "OL"},
        {"ups.test.result", "Done and passed"}},
       {},
       Severity::kOk,
       0},
  };
  for (const Case& c : cases) {
    const UnitDiagnosis d = diagnose(kb(), c.vars, "en");
    // at throws std::out_of_range if a case lacks either key, so every case must give both.
    const std::string label = c.vars.at("ups.model") + " " + c.vars.at("ups.status");
    EXPECT_EQ(refs(d), c.rows) << label;
    EXPECT_EQ(d.worst, c.worst) << label;
    // ASSERT stops the test on a count mismatch before the unmatched lines are read. With language
    // en, each line must carry the English phrase.
    ASSERT_EQ(d.unmatched.size(), c.unmatched) << label;
    for (const auto& u : d.unmatched)
      EXPECT_NE(u.find("reported, no diagnosis in the knowledge base"), std::string::npos) << u;
  }
}

// Without a recognised model, the flags are still put into words in the chosen language, but no
// row is matched. Passing a model as the last argument yields that family's rows.
TEST(UnitMatcher, AnUnknownModelGetsWordsButNoRowsUntilTheUserChoosesOne) {
  const Variables vars = {{"ups.model", "Mystery 3000"}, {"ups.status", "OB LB"}};
  const UnitDiagnosis unknown = diagnose(kb(), vars, "pt");
  EXPECT_FALSE(unknown.model);
  EXPECT_EQ(unknown.reported_model, "Mystery 3000");
  EXPECT_EQ(unknown.flag_words, (std::vector<std::string>{"em bateria", "bateria baixa"}));
  EXPECT_TRUE(unknown.rows.empty());

  const UnitDiagnosis chosen = diagnose(kb(), vars, "pt", std::string("OV-TNS-1100-LCD-V.09"));
  EXPECT_EQ(chosen.model, "OV-TNS-1100-LCD-V.09");
  EXPECT_EQ(refs(chosen), (std::vector<std::string>{"patrones_pitido/p-bat", "codigos_alerta/BL"}));
}

}  // namespace
}  // namespace sai::nut

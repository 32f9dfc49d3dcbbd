/*
 * Runs one pass over a parsed document. Once the root proves to be an object, it builds a shared
 * context and calls each area's check in turn, so the later budget checks can read the tallies
 * filled while the families were walked.
 */
#include "checker.h"

#include "budgets.h"
#include "cadence_wording.h"
#include "catalogue.h"
#include "content.h"
#include "house_form.h"
#include "nut_map.h"
#include "pictures.h"
#include "qualified_staff.h"
#include "shared_levels.h"
#include "terminology.h"
#include "text_format.h"
#include "title_length.h"

namespace kb {

void run_checks(const Json& doc, const Json& inventory, const Options& options, Report& report) {
  if (!report.expect(doc.is_object(), "$", "a JSON object at the root")) return;
  // The last two members start empty: the tallies and the first-seen error titles.
  Context ctx{doc, inventory, options, report, {}, {}};
  check_texts(ctx, doc, "$");
  check_root(ctx);
  check_technologies(ctx);
  check_models(ctx);
  check_families(ctx);
  check_media(ctx);
  check_pictures(ctx);
  check_telling_rows(ctx);
  check_budgets(ctx);
  check_terminology(ctx);
  check_cadence_wording(ctx);
  check_shared_levels(ctx);
  check_house_forms(ctx);
  check_qualified_staff(ctx);
  check_title_length(ctx);
  check_nut_maps(ctx);
}

}  // namespace kb

#include "checker.h"

#include "budgets.h"
#include "catalogue.h"
#include "content.h"
#include "nut_map.h"
#include "pictures.h"
#include "terminology.h"
#include "text_format.h"

namespace kb {

void run_checks(const Json& doc, const Json& inventory, const Options& options, Report& report) {
  if (!report.expect(doc.is_object(), "$", "a JSON object at the root")) return;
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
  check_nut_maps(ctx);
}

}  // namespace kb

#include "plugin/db/paper_date.h"

namespace folio {

// Filled by the database work: until then the paper date stays unset.
void LoadPaperDate() {}

}  // namespace folio

// The transfer queue: the rows that tell the sender which pages go to which centres.
#ifndef FOLIOSET_PLUGIN_PAGES_TRANSFER_QUEUE_H_
#define FOLIOSET_PLUGIN_PAGES_TRANSFER_QUEUE_H_

#include <string>
#include <vector>

#include "plugin/pages/transfer_statements.h"

namespace folio {

// One row per centre, with consecutive queue numbers after the highest, all or none. Workstations
// queueing at once (on one server or on the nodes of a cluster) each get numbers of their own.
bool QueuePage(const std::vector<std::string>& centres, transfer_sql::QueueRow row);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_TRANSFER_QUEUE_H_

// The ad flow's mark in pagerelease: when the ads were flowed onto the page today.
#ifndef FOLIOSET_PLUGIN_ADS_AD_FLOW_STAMP_H_
#define FOLIOSET_PLUGIN_ADS_AD_FLOW_STAMP_H_

#include <cstdint>
#include <string>

#include "plugin/base/state.h"

namespace folio::ad_flow_stamp {

// Today's row of the page when its news dummy was flowed after the page was taken.
std::string NewsFlowedText(const DbDialect& dialect, const PaperDate& date, uint32_t edition,
                           uint32_t logicalPage);
// Writes the time into today's row of the page.
std::string StampText(const DbDialect& dialect, const PaperDate& date, const std::string& now,
                      uint32_t edition, uint32_t logicalPage);

}  // namespace folio::ad_flow_stamp

#endif  // FOLIOSET_PLUGIN_ADS_AD_FLOW_STAMP_H_

// The row that records an ad dummy save (table AdDummyInfo).
#ifndef FOLIOSET_PLUGIN_ADS_AD_DUMMY_RECORD_H_
#define FOLIOSET_PLUGIN_ADS_AD_DUMMY_RECORD_H_

#include <string>

#include "plugin/base/state.h"

namespace folio::ad_dummy_record {

std::string EditionCodeText(const DbDialect& dialect, const std::string& editionName);
std::string InsertText(const DbDialect& dialect, const std::string& editionCode, const std::string& pageNo,
                       const std::string& now, const std::string& employeeCode);

}  // namespace folio::ad_dummy_record

#endif  // FOLIOSET_PLUGIN_ADS_AD_DUMMY_RECORD_H_

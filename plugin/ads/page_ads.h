// The ads standing on the front page, found by their records however many there are, and the rules
// that belong to each of them (as against rules the page maker drew and grouped with an ad).
#ifndef FOLIOSET_PLUGIN_ADS_PAGE_ADS_H_
#define FOLIOSET_PLUGIN_ADS_PAGE_ADS_H_

#include <string>
#include <vector>

#include "sdk/host_services.h"

namespace folio {

// A picture box standing on its own (not a line, not a group): what an ad is drawn as.
bool IsPictureBox(BoxHandle box);

// Every ad box of the front document, in the host's order: picture boxes whose record names them
// an ad ("AD-DUMMY"), flowed from a plan or drawn as placeholders.
std::vector<BoxHandle> AdBoxesOnPage();

// What a rule drawn with an ad keeps in its record to say whose it is (the ad box's stored id, which
// the page file keeps).
std::string AdRuleOwnerMark(BoxHandle ad);

// The rules that belong to the ad, among the boxes grouped with it: those marked as its own. A rule
// without a mark belongs to the ad when it keeps a rule value (drawn by a flow before rules were
// marked) or the ad is a placeholder (its rules come from the rule tools). A rule the page maker drew
// with the rule tools beside a flowed ad, or a rule marked as another ad's, never does.
std::vector<BoxHandle> OwnRules(BoxHandle ad);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_ADS_PAGE_ADS_H_

// What the logged-in employee may do beyond composing pages. The stored permission is read once per
// login (LoadPermission, by the login dialog); these answer from what the login left.
#ifndef FOLIOSET_PLUGIN_DB_RIGHTS_H_
#define FOLIOSET_PLUGIN_DB_RIGHTS_H_

namespace folio {

// The permission "Ci" (any capitals): the centre desk's page release.
bool MayReleaseForCentreDesk();
// Group "3": saving and modifying page templates.
bool MaySaveTemplates();
// Group "3" as well: freeing a page held by a workstation that is gone (the newsroom's
// administrators, whom a refused page maker is told to ask).
bool MayFreeHeldPages();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_DB_RIGHTS_H_

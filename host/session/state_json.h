// The host's state as the serve protocol shows it (README "The serve protocol"): the front
// document's box model with the selection, handles and caret, the open documents, the menu bar and
// the open dialogs.
#ifndef FOLIOSET_HOST_SESSION_STATE_JSON_H_
#define FOLIOSET_HOST_SESSION_STATE_JSON_H_

#include <nlohmann/json.hpp>
#include <vector>

#include "host/render/page_view.h"
#include "host/session/session.h"

namespace folio::host {

inline constexpr const char* kServeProtocol = "folio-serve/1";

nlohmann::json BoxJson(LayoutHost& host, const Document& d, const Box& b);
nlohmann::json ModelJson(Session& session);
nlohmann::json DocumentsJson(const Workspace& workspace);
nlohmann::json MenusJson();
nlohmann::json DialogsJson(Dialogs& dialogs);
nlohmann::json RegionsJson(const std::vector<render::Region>& regions);
// Where a drag would land: {"bounds": [t, l, b, r], "dx", "dy", "x": [lines], "y": [lines]}, points.
nlohmann::json SnapPreviewJson(const edit::DragPreview& preview);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SESSION_STATE_JSON_H_

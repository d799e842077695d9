/*
 * Reads a JSON resource document into dialog templates, checking each member strictly and stopping
 * at the first fault. That fault is reported with the dialog's and the item's label.
 * ParseDialogTemplates parses the text and hands each entry of "dialogs" to ParseDialog, which
 * reads the dialog's members through a Reader and each item through ParseItem. It then checks that
 * resources, slots and names are unique across dialogs and that tab pages name other dialogs.
 * Texts are converted from UTF-8 to code page 1252, and a character with no equivalent is a fault.
 * The output holds dialogs only when the whole document passes.
 */
#include "host/ui/dialog_template.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "newsroom/lib/code_page.h"

namespace folio::host {

namespace {

using nlohmann::json;

// Item types must match one of these exactly, with case counting.
constexpr const char* kItemTypes[] = {"static", "edit",  "password", "multiline", "button", "check",
                                      "radio",  "list",  "combo",    "group",     "progress", "tab"};

bool IsItemType(const std::string& type) {
  return std::find(std::begin(kItemTypes), std::end(kItemTypes), type) != std::end(kItemTypes);
}

// nlohmann::json marks a parsed non-negative integer as unsigned, and both kinds pass
// is_number_integer, so the unsigned case is checked first. A float such as 3.0 fails both checks;
// 4294967295 is rejected and -5 accepted.
bool IsInt32(const json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX;
  }
  return false;
}

// Reads the members of one dialog or item, remembering the first fault in *fault. Each reader leaves
// its target untouched when the member is absent and returns false when it is present but wrong.
class Reader {
 public:
  Reader(const json& object, std::string* fault) : object_(object), fault_(fault) {}

  // nlohmann::json keeps object members in key order by default, so the member named in the fault
  // is the first stray in that order.
  bool Unknown(std::initializer_list<const char*> known) {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; })) {
        return Fail("unknown member \"" + it.key() + "\"");
      }
    }
    return true;
  }
  bool Has(const char* key) const { return object_.contains(key); }

  bool Int(const char* key, int32_t* out, bool required) {
    // A missing optional member leaves *out alone, so the template's own default stands.
    if (!Has(key)) return required ? Fail(std::string("missing \"") + key + "\"") : true;
    const json& v = object_[key];
    if (!IsInt32(v)) return Fail(std::string("\"") + key + "\" is not a whole number");
    *out = v.get<int32_t>();
    return true;
  }
  bool Bool(const char* key, bool* out) {
    if (!Has(key)) return true;
    const json& v = object_[key];
    if (!v.is_boolean()) return Fail(std::string("\"") + key + "\" is not true or false");
    *out = v.get<bool>();
    return true;
  }
  bool Text(const char* key, std::string* out, bool required) {
    if (!Has(key)) return required ? Fail(std::string("missing \"") + key + "\"") : true;
    const json& v = object_[key];
    if (!v.is_string()) return Fail(std::string("\"") + key + "\" is not a text");
    if (!newsroom::Utf8ToCp1252Strict(v.get_ref<const std::string&>(), out)) {
      return Fail(std::string("\"") + key + "\" holds a character outside code page 1252");
    }
    return true;
  }
  // Texts and Ints append and never clear, so they expect an empty target.
  bool Texts(const char* key, std::vector<std::string>* out) {
    if (!Has(key)) return true;
    const json& v = object_[key];
    if (!v.is_array()) return Fail(std::string("\"") + key + "\" is not a list of texts");
    for (const json& e : v) {
      std::string text;
      if (!e.is_string()) return Fail(std::string("\"") + key + "\" holds something other than a text");
      if (!newsroom::Utf8ToCp1252Strict(e.get_ref<const std::string&>(), &text)) {
        return Fail(std::string("\"") + key + "\" holds a character outside code page 1252");
      }
      out->push_back(std::move(text));
    }
    return true;
  }
  bool Ints(const char* key, std::vector<int32_t>* out) {
    if (!Has(key)) return true;
    const json& v = object_[key];
    if (!v.is_array()) return Fail(std::string("\"") + key + "\" is not a list of whole numbers");
    for (const json& e : v) {
      if (!IsInt32(e)) return Fail(std::string("\"") + key + "\" holds something other than a whole number");
      out->push_back(e.get<int32_t>());
    }
    return true;
  }

  // Only the first fault is kept. It returns false so that callers can write "return Fail(...)".
  bool Fail(const std::string& what) {
    if (fault_->empty()) *fault_ = what;
    return false;
  }

 private:
  const json& object_;
  std::string* fault_;
};

std::string DialogLabel(const json& dialog, size_t index) {
  // The label comes from the raw JSON, so even a dialog that fails to parse is named. Without a
  // readable resource the third entry becomes "dialog #3 (no resource)".
  if (dialog.is_object() && dialog.contains("resource") && IsInt32(dialog["resource"])) {
    return "dialog " + std::to_string(dialog["resource"].get<int32_t>());
  }
  return "dialog #" + std::to_string(index + 1) + " (no resource)";
}

// Only lower-case ASCII letters, digits and '-' are allowed: "font-size-2" passes; "Font" and ""
// fail.
bool IsName(const std::string& name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// Reads one item into *item; on a fault fills *fault (without the dialog's label).
bool ParseItem(const json& v, const DialogTemplate& dialog, DialogItemTemplate* item, std::string* fault) {
  if (!v.is_object()) {
    *fault = "an item is not an object";
    return false;
  }
  std::string inner;
  // Reader faults go to inner first so that failed() can put the item's label in front of them.
  Reader r(v, &inner);
  const bool idOk = r.Int("id", &item->id, true);
  // The id is read before anything else so that later messages can name the item.
  const std::string label = idOk ? "item " + std::to_string(item->id) : "an item";
  auto failed = [&]() {
    *fault = label + ": " + inner;
    return false;
  };
  auto bad = [&](const std::string& what) {
    *fault = label + ": " + what;
    return false;
  };
  if (!idOk) return failed();
  // Item ids may be 0, unlike dialog resources.
  if (item->id < 0 || item->id > 0xFFFF) return bad("id outside 0..65535");
  if (!r.Unknown({"id", "name", "type", "text", "rect", "default", "enabled", "checked", "visible", "multiple", "rows",
                  "columns", "pages"})) {
    return failed();
  }
  if (!r.Text("name", &item->name, false)) return failed();
  // A name is optional, but a name that is given must pass IsName, so an explicit "" is rejected.
  if (r.Has("name") && !IsName(item->name)) {
    return bad("name \"" + item->name + "\" is not lower-case letters, digits and '-'");
  }
  if (!r.Text("type", &item->type, true)) return failed();
  if (!IsItemType(item->type)) return bad("unknown type \"" + item->type + "\"");
  if (!r.Text("text", &item->text, false)) return failed();

  std::vector<int32_t> rect;
  // Has is checked separately because Ints treats a missing member as fine.
  if (!r.Has("rect")) return bad("missing \"rect\"");
  if (!r.Ints("rect", &rect)) return failed();
  if (rect.size() != 4) return bad("\"rect\" is not [x, y, width, height]");
  item->x = rect[0];
  item->y = rect[1];
  item->width = rect[2];
  item->height = rect[3];
  if (item->width <= 0 || item->height <= 0) return bad("empty \"rect\"");
  // Widening to 64 bits keeps x + width from overflowing. In a dialog 300 wide, x 250 with width
  // 60 reaches 310 and fails, while x 240 with width 60 ends at 300 and fits.
  if (item->x < 0 || item->y < 0 || int64_t{item->x} + item->width > dialog.width ||
      int64_t{item->y} + item->height > dialog.height) {
    return bad("\"rect\" reaches outside the dialog's " + std::to_string(dialog.width) + " x " +
                  std::to_string(dialog.height));
  }

  if (!r.Bool("default", &item->isDefault) || !r.Bool("enabled", &item->enabled) ||
      !r.Bool("checked", &item->checked) || !r.Bool("visible", &item->visible) || !r.Bool("multiple", &item->multiple) ||
      !r.Texts("rows", &item->rows) || !r.Texts("columns", &item->columns) || !r.Ints("pages", &item->pages)) {
    return failed();
  }
  const std::string& t = item->type;
  // These checks go by presence, not value: "default": false on a static is still refused.
  if (r.Has("default") && t != "button") return bad("\"default\" on a " + t);
  if (r.Has("checked") && t != "check" && t != "radio") return bad("\"checked\" on a " + t);
  if (r.Has("rows") && t != "list" && t != "combo") return bad("\"rows\" on a " + t);
  if (r.Has("columns") && t != "list") return bad("\"columns\" on a " + t);
  if (r.Has("multiple") && t != "list") return bad("\"multiple\" on a " + t);
  if (r.Has("pages") && t != "tab") return bad("\"pages\" on a " + t);
  return true;
}

// Reads one dialog; on a fault fills *fault (without the dialog's label).
bool ParseDialog(const json& v, DialogTemplate* d, std::string* fault) {
  if (!v.is_object()) {
    *fault = "not an object";
    return false;
  }
  // Dialog-level faults go straight into *fault; ParseDialogTemplates adds the label.
  Reader r(v, fault);
  if (!r.Int("resource", &d->resource, true)) return false;
  // Resources run from 1 to 65535, so 0 is refused.
  if (d->resource <= 0 || d->resource > 0xFFFF) return r.Fail("resource outside 1..65535");
  if (!r.Unknown({"resource", "slot", "name", "title", "width", "height", "modal", "palette", "items"})) {
    return false;
  }
  // "slot" must be present. When it is null, d->slot stays empty and the slot check in
  // ParseDialogTemplates skips this dialog.
  if (!r.Has("slot")) return r.Fail("missing \"slot\" (null for a dialog without one)");
  if (!v["slot"].is_null()) {
    int32_t slot = 0;
    if (!r.Int("slot", &slot, true)) return false;
    if (slot < 0 || slot >= kPluginIdCount) {
      return r.Fail("slot " + std::to_string(slot) + " outside 0.." + std::to_string(kPluginIdCount - 1));
    }
    d->slot = slot;
  }
  if (!r.Text("name", &d->name, true)) return false;
  if (!IsName(d->name)) return r.Fail("name \"" + d->name + "\" is not lower-case letters, digits and '-'");
  if (!r.Text("title", &d->title, true)) return false;
  if (d->title.empty()) return r.Fail("empty \"title\"");
  // Width and height must be read before the items, since ParseItem checks every rect against
  // them.
  if (!r.Int("width", &d->width, true) || !r.Int("height", &d->height, true)) return false;
  if (d->width <= 0 || d->height <= 0) return r.Fail("empty size");
  if (!r.Bool("modal", &d->modal) || !r.Bool("palette", &d->palette)) return false;
  if (d->modal && d->palette) return r.Fail("a palette cannot be modal");
  if (!r.Has("items")) return r.Fail("missing \"items\"");
  const json& items = v["items"];
  if (!items.is_array()) return r.Fail("\"items\" is not a list");

  std::set<int32_t> ids;
  std::set<std::string> names;
  // Within one dialog, item ids and the names of named items must be unique, and at most one item
  // may be the default button.
  int defaults = 0;
  for (const json& iv : items) {
    DialogItemTemplate item;
    if (!ParseItem(iv, *d, &item, fault)) return false;
    if (!ids.insert(item.id).second) return r.Fail("duplicate item id " + std::to_string(item.id));
    if (!item.name.empty() && !names.insert(item.name).second) {
      return r.Fail("item " + std::to_string(item.id) + ": name \"" + item.name + "\" given twice");
    }
    // defaults is counted only for default buttons, so the second one is reported.
    if (item.isDefault && ++defaults > 1) {
      return r.Fail("item " + std::to_string(item.id) + ": a second default button");
    }
    d->items.push_back(std::move(item));
  }
  return true;
}

}  // namespace

// Finds the first item with this id; parsing leaves at most one.
const DialogItemTemplate* DialogTemplate::item(int32_t id) const {
  for (const DialogItemTemplate& i : items) {
    if (i.id == id) return &i;
  }
  return nullptr;
}

const DialogItemTemplate* DialogTemplate::itemNamed(std::string_view itemName) const {
  for (const DialogItemTemplate& i : items) {
    // Unnamed items never match, so itemNamed("") finds nothing.
    if (!i.name.empty() && i.name == itemName) return &i;
  }
  return nullptr;
}

std::string DialogTemplate::itemName(const DialogItemTemplate& item) const {
  // Dialog "find" and item "case-only" give "find.case-only"; an unnamed item gives "".
  return item.name.empty() ? std::string() : name + "." + item.name;
}

bool ParseDialogTemplates(std::string_view text, std::vector<DialogTemplate>* out, std::string* error) {
  // Both outputs are cleared first, so on any failure *out is empty.
  out->clear();
  error->clear();
  json doc;
  try {
    // json::parse throws on malformed text; the library's message is passed on with a prefix.
    doc = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    *error = std::string("resource document: ") + e.what();
    return false;
  }
  if (!doc.is_object() || !doc.contains("dialogs") || !doc["dialogs"].is_array()) {
    *error = "resource document: no \"dialogs\" list";
    return false;
  }
  const json& dialogs = doc["dialogs"];
  std::vector<DialogTemplate> result;
  // bySlot and byName map to the owning resource so that a clash can name the dialog that came
  // first.
  std::map<int32_t, size_t> byResource;
  std::map<int32_t, int32_t> bySlot;
  std::map<std::string, int32_t> byName;
  for (size_t i = 0; i < dialogs.size(); ++i) {
    const std::string label = DialogLabel(dialogs[i], i);
    DialogTemplate d;
    std::string fault;
    if (!ParseDialog(dialogs[i], &d, &fault)) {
      *error = label + ": " + fault;
      return false;
    }
    // Duplicates are found in document order, so the later dialog is the one reported.
    if (!byResource.emplace(d.resource, i).second) {
      *error = label + ": resource " + std::to_string(d.resource) + " given twice";
      return false;
    }
    if (d.slot) {
      auto [it, fresh] = bySlot.emplace(*d.slot, d.resource);
      if (!fresh) {
        *error = label + ": slot " + std::to_string(*d.slot) + " already taken by dialog " +
                 std::to_string(it->second);
        return false;
      }
    }
    auto [nameIt, freshName] = byName.emplace(d.name, d.resource);
    if (!freshName) {
      *error = label + ": name \"" + d.name + "\" already used by dialog " + std::to_string(nameIt->second);
      return false;
    }
    result.push_back(std::move(d));
  }
  // A tab control's pages are dialogs of the same module, other than its own.
  for (const DialogTemplate& d : result) {
    for (const DialogItemTemplate& item : d.items) {
      for (int32_t page : item.pages) {
        // Pages are checked only after all dialogs are read, so a tab may name a dialog that comes
        // later in the document, but never its own dialog.
        if (page == d.resource || byResource.count(page) == 0) {
          *error = "dialog " + std::to_string(d.resource) + ": item " + std::to_string(item.id) +
                   ": page " + std::to_string(page) + " is not another dialog of the module";
          return false;
        }
      }
    }
  }
  *out = std::move(result);
  return true;
}

}  // namespace folio::host

#include "web/server/browser_json.h"

#include <set>
#include <vector>

namespace folio::web {

namespace {

using Json = nlohmann::json;

// A first pass that builds nothing: it stops at the first opening too deep or the first key seen
// twice, so a hostile message costs no more than reading it once.
class LimitCheck : public nlohmann::json_sax<Json> {
 public:
  std::string problem;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    keys_.emplace_back();
    return Deeper();
  }
  bool key(string_t& name) override {
    if (!keys_.back().insert(name).second) {
      problem = "a key is given twice";
      return false;
    }
    return true;
  }
  bool end_object() override {
    keys_.pop_back();
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return Deeper(); }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    problem = "not JSON";
    return false;
  }

 private:
  bool Deeper() {
    if (++depth_ > kMaxBrowserJsonDepth) {
      problem = "nested too deep";
      return false;
    }
    return true;
  }
  int depth_ = 0;
  std::vector<std::set<std::string>> keys_;  // the keys met so far in each open object
};

}  // namespace

bool ReadBrowserJson(std::string_view text, Json* value, std::string* error) {
  LimitCheck check;
  if (!Json::sax_parse(text, &check, nlohmann::detail::input_format_t::json, true, false)) {
    *error = check.problem.empty() ? "not JSON" : check.problem;
    return false;
  }
  *value = Json::parse(text, nullptr, false);
  if (value->is_discarded()) {
    *error = "not JSON";
    return false;
  }
  return true;
}

}  // namespace folio::web

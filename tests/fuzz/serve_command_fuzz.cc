// libFuzzer target for serve's command reader: any line is read into a command of the table with a
// word count the table allows, or refused with a reason, never a crash; the id given back is JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "host/session/command_table.h"
#include "host/session/json_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  folio::host::JsonCommand command;
  std::string error;
  const bool ok = folio::host::ParseJsonCommand(line, 7, &command, &error);
  if (nlohmann::json::parse(command.id, nullptr, false).is_discarded()) std::abort();
  if (!ok) {
    if (error.empty()) std::abort();
    return 0;
  }
  const folio::host::CommandForm* form = folio::host::FindCommand(command.command.name);
  if (form == nullptr || command.command.line != 7) std::abort();
  const int count = static_cast<int>(command.command.args.size());
  if (!form->rawText && command.command.name != "type" &&
      (count < form->least || (form->most >= 0 && count > form->most))) {
    std::abort();
  }
  return 0;
}

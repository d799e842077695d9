// What the host tells of a box: `dump boxes` writes it as a transcript line and the serve protocol's
// box model as JSON, each in its own form, from these same facts.
#ifndef FOLIOSET_HOST_SESSION_BOX_FACTS_H_
#define FOLIOSET_HOST_SESSION_BOX_FACTS_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/model/document.h"
#include "host/services/layout_host.h"

namespace folio::host {

struct BoxFacts {
  struct Record {
    uint32_t key = 0;
    int32_t scope = 0;
    size_t size = 0;
    std::vector<std::pair<size_t, std::string>> texts;  // RecordTextList
  };
  int32_t id = 0;                          // stored id
  std::string kind;                        // BoxKind
  const FolioBoxRecord* record = nullptr;  // bounds and what the layout tools change
  int16_t page = 0;
  int32_t group = 0;             // the stored id of the group it is in, 0 when none
  std::vector<int32_t> members;  // a group's members' stored ids
  bool selected = false;         // in the selection, the current box or one selected with it
  bool hasText = false;          // a text box: lines, overflow and text below
  int32_t lines = 0;
  bool overflow = false;
  std::string text;     // the whole text (8-bit)
  std::string picture;  // the picture's path, "" without one
  std::vector<Record> records;
  std::string element;  // the element name of the plug-in's tag, "" without one
  std::string story;    // its story code, "" without one
};

BoxFacts FactsOf(LayoutHost& host, const Document& d, const Box& b);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SESSION_BOX_FACTS_H_

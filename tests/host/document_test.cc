#include <gtest/gtest.h>

#include "host/model/document.h"

namespace folio::host {
namespace {

// Removing a group removes its members and nested groups; the group's own parent loses it, and an
// emptied parent goes too. (Removing the last member once removed the group under its own feet.)
TEST(Document, RemovingAGroupTakesItsMembersAndItsEmptiedParent) {
  Document d(100 * 65536, 100 * 65536);
  FolioBoxRecord r{};
  r.bottom = r.right = 10 * 65536;
  BoxHandle a = d.addBox(r).handle, b = d.addBox(r).handle, c = d.addBox(r).handle;
  BoxHandle inner = d.makeGroup({a, b})->handle;
  BoxHandle outer = d.makeGroup({inner})->handle;
  BoxHandle lone = d.makeGroup({c})->handle;
  EXPECT_TRUE(d.removeBox(inner));
  EXPECT_EQ(d.find(a), nullptr);
  EXPECT_EQ(d.find(b), nullptr);
  EXPECT_EQ(d.find(outer), nullptr);  // left without members
  EXPECT_TRUE(d.removeBox(c));
  EXPECT_EQ(d.find(lone), nullptr);
  EXPECT_TRUE(d.boxes().empty());
}

}  // namespace
}  // namespace folio::host

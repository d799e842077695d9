// What is closed leaves nothing behind in the host: a page's boxes' layouts, the pictures only it placed
// and its page pictures go with it, while the pages still open keep theirs; a closed dialog's items go
// once nobody waits on it.
#include <cairo.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/services/layout_host.h"
#include "host/session/script.h"
#include "host/session/session.h"
#include "host/ui/dialog_template.h"
#include "platform/control.h"

namespace folio::host {
namespace {

TEST(ClosedDocuments, LeaveNothingInTheCaches) {
  char tmpl[] = "/tmp/folio-closed-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  std::filesystem::create_directories(root + "/c");
  platform::Reset();
  platform::SetRoot(root);
  cairo_surface_t* photo = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 300);
  ASSERT_EQ(cairo_surface_write_to_png(photo, (root + "/c/photo.png").c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(photo);

  // Two pages open: the first with a story and a photograph, the second with a story; both drawn.
  const std::string page =
      "new 612 792\n"
      "box text 72 72 400 500\n"
      "type The harbour bridge will reopen to traffic on Monday after a refit that took the summer.\n"
      "render 1 1\n";
  std::ostringstream out;
  Transcript transcript(&out);
  LayoutHost host(transcript);
  Session session(host, nullptr);
  const auto run = [&](const std::string& lines) {
    std::vector<ScriptCommand> script;
    std::string error;
    ASSERT_TRUE(ParseScript(lines, &script, &error)) << error;
    ASSERT_EQ(session.run(script), 0) << session.failure();
  };
  run(page + "box picture 420 72 500 200\nimport-picture c:\\photo.png\nrender 1 1\n" + page);
  ASSERT_EQ(host.caches().layouts.size(), 2u);
  ASSERT_GT(host.caches().pictures.bytes(), 0u);
  ASSERT_EQ(session.pageView().keptPictures(), 2u);

  // The second closed: its layout and page picture go; the first's photograph stays.
  run("close\nrender 1 1\n");
  EXPECT_EQ(host.caches().layouts.size(), 1u);
  EXPECT_GT(host.caches().pictures.bytes(), 0u);
  EXPECT_EQ(session.pageView().keptPictures(), 1u);

  // The first closed too: nothing is left.
  run("close\n");
  EXPECT_EQ(host.caches().layouts.size(), 0u);
  EXPECT_EQ(host.caches().pictures.bytes(), 0u);
  EXPECT_EQ(session.pageView().keptPictures(), 0u);

  platform::Reset();
  std::filesystem::remove_all(root);
}

TEST(ClosedDocuments, ClosedDialogsAreLetGoBetweenCommands) {
  std::ostringstream out;
  Transcript transcript(&out);
  LayoutHost host(transcript);
  std::vector<DialogTemplate> templates;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplates(R"({"dialogs": [{"resource": 32000, "slot": 0, "name": "palette",
      "title": "Story Palette", "width": 100, "height": 50,
      "items": [{"id": 11, "type": "list", "rect": [1, 1, 40, 10]}]}]})",
                                   &templates, &error))
      << error;
  host.dialogs().setTemplates(std::move(templates));
  const DialogTemplate* palette = host.dialogs().templateOfResource(32000);
  // The palette opened again and again, as each page opened does; the one shown last stays open.
  for (int n = 0; n < 5; ++n) {
    DialogInstance* d = host.dialogs().create(0, palette, false);
    d->item(11)->rows.assign(100, "a story's headline");
    if (n < 4) host.CloseDialog(d->instance, 2);
  }
  ASSERT_EQ(host.dialogs().instanceCount(), 5u);
  Session session(host, nullptr);
  std::vector<ScriptCommand> script;
  ASSERT_TRUE(ParseScript("expect dialog palette\n", &script, &error)) << error;
  ASSERT_EQ(session.run(script), 0) << session.failure();
  EXPECT_EQ(host.dialogs().instanceCount(), 1u);
  EXPECT_EQ(host.dialogs().openDialogs().size(), 1u);
}

}  // namespace
}  // namespace folio::host

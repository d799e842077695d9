// A layout host without a plug-in, with a test's own dialog templates, that runs scripts in a
// session and keeps its transcript.
#ifndef FOLIOSET_TESTS_HOST_TEMPLATED_HOST_H_
#define FOLIOSET_TESTS_HOST_TEMPLATED_HOST_H_

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/services/layout_host.h"
#include "host/session/script.h"
#include "host/session/session.h"

namespace folio::host {

struct TemplatedHost {
  explicit TemplatedHost(const char* templatesJson) {
    std::vector<DialogTemplate> templates;
    std::string error;
    EXPECT_TRUE(ParseDialogTemplates(templatesJson, &templates, &error)) << error;
    host.dialogs().setTemplates(std::move(templates));
  }
  DialogInstance* open(int32_t resource, bool modal) {
    return host.dialogs().create(0, host.dialogs().templateOfResource(resource), modal);
  }
  // Runs the script's lines and checks how it ended: each line ran (`failure` empty), or it stopped
  // with a failure that holds `failure`.
  void expectRun(const std::string& text, const std::string& failure) {
    std::vector<ScriptCommand> script;
    std::string error;
    ASSERT_TRUE(ParseScript(text, &script, &error)) << error;
    Session session(host, nullptr);
    const int status = session.run(script);
    if (failure.empty()) {
      EXPECT_EQ(status, 0) << text << ": " << session.failure();
    } else {
      EXPECT_EQ(status, 1) << text;
      EXPECT_NE(session.failure().find(failure), std::string::npos) << text << ": " << session.failure();
    }
  }

  std::ostringstream out;
  Transcript transcript{&out};
  LayoutHost host{transcript};
};

}  // namespace folio::host

#endif  // FOLIOSET_TESTS_HOST_TEMPLATED_HOST_H_

// Replays a session script through `layouthost serve`, as a front end would send it, and prints the
// transcript the answers carry: the same lines `layouthost run` prints for the script. Each script
// line goes as {"line": ...}; a message box nobody queued an answer for is answered with its first
// button, as a script's would be. The first answer that is not ok ends the replay with
// "FAILED line N: why" and status 1, as a script's failure does.
//   serve_replay LAYOUTHOST [layouthost options...] run SCRIPT
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

FILE* g_to = nullptr;
FILE* g_from = nullptr;
bool g_failed = false;

void Send(const json& command) {
  std::string text = command.dump() + "\n";
  std::fwrite(text.data(), 1, text.size(), g_to);
  std::fflush(g_to);
}

// Reads answers until the one for `id`; prints their transcript lines; answers message boxes.
bool Await(const json& id, int line) {
  static int automatic = 0;
  char* buffer = nullptr;
  size_t size = 0;
  bool seen = false;
  std::vector<json> waitingFor = {id};
  while (!waitingFor.empty()) {
    ssize_t n = getline(&buffer, &size, g_from);
    if (n <= 0) break;
    json a = json::parse(std::string(buffer, static_cast<size_t>(n)), nullptr, false);
    if (a.is_discarded()) {
      std::cout << "serve_replay: an answer is not JSON\n";
      g_failed = true;
      break;
    }
    for (const auto& l : a["transcript"]) std::cout << l.get<std::string>() << "\n";
    for (const auto& d : a.value("dialogs", json::array())) {
      for (const auto& item : d.value("items", json::array())) {
        if (item.value("type", "") == "password" && !item["text"].is_null()) {
          std::cout << "serve_replay: the text of password item " << item["id"] << " was sent\n";
          g_failed = true;
        }
      }
    }
    if (!a.value("ok", true)) {
      std::cout << "FAILED line " << line << ": " << a.value("error", std::string()) << "\n";
      g_failed = true;
      break;
    }
    for (auto it = waitingFor.begin(); it != waitingFor.end(); ++it) {
      if (*it == a["id"]) {
        waitingFor.erase(it);
        seen = true;
        break;
      }
    }
    if (a.value("waiting", std::string()) == "message" && a.contains("message") && a["message"].is_object()) {
      json autoId = "auto-" + std::to_string(++automatic);
      Send({{"id", autoId}, {"cmd", "answer"}, {"button", a["message"]["buttons"][0]}});
      waitingFor.push_back(autoId);
    }
  }
  std::free(buffer);
  return seen && !g_failed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::string(argv[argc - 2]) != "run") {
    std::cerr << "usage: serve_replay LAYOUTHOST [options...] run SCRIPT\n";
    return 2;
  }
  std::ifstream file(argv[argc - 1], std::ios::binary);
  if (!file) {
    std::cerr << "serve_replay: cannot read " << argv[argc - 1] << "\n";
    return 2;
  }
  std::vector<std::pair<int, std::string>> lines;
  std::string raw;
  for (int number = 1; std::getline(file, raw); ++number) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    size_t start = raw.find_first_not_of(" \t");
    if (start == std::string::npos || raw[start] == '#') continue;
    lines.push_back({number, raw});
  }
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return 2;
  pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[1]), close(out[0]);
    std::vector<char*> args;
    for (int i = 1; i < argc - 2; ++i) args.push_back(argv[i]);
    args.push_back(const_cast<char*>("serve"));
    args.push_back(const_cast<char*>("--script-time"));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(in[0]), close(out[1]);
  g_to = fdopen(in[1], "w");
  g_from = fdopen(out[0], "r");
  Await(nullptr, 0);  // the hello
  for (const auto& [number, text] : lines) {
    if (g_failed) break;
    // Script texts are code page 1252 bytes; JSON carries UTF-8.
    std::string utf8;
    for (unsigned char c : text) {
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else {
        utf8 += static_cast<char>(0xC0 | c >> 6), utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    Send({{"id", number}, {"line", utf8}});
    if (!Await(number, number)) break;
  }
  fclose(g_to);
  // What the host says after the input ended (a dialog closed as by its close box).
  if (!g_failed) Await("never", 0);
  int status = 0;
  waitpid(child, &status, 0);
  if (g_failed) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

/*
 * Keeps the plug-in state in one function-local static. ScopedState moves it out, installs a fresh
 * one, and moves it back on destruction.
 */
#include "plugin/base/state.h"

#include <utility>

namespace folio {

namespace {
PluginState& Storage() {
  static PluginState state;
  return state;
}
}  // namespace

PluginState& State() { return Storage(); }

void ResetState() { Storage() = PluginState{}; }

ScopedState::ScopedState() : saved_(std::move(Storage())) { Storage() = PluginState{}; }

ScopedState::~ScopedState() { Storage() = std::move(saved_); }

}  // namespace folio

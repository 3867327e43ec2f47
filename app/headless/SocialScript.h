#pragma once

#include <string>

#include "app/headless/ScriptCommand.h"
#include "app/headless/ScriptedGraphFetch.h"
#include "app/session/SocialServices.h"

namespace ripen::app {

// The script's hand on the social services: how the next logins end (`social login
// succeed|fail|cancel`), whether contacts requests fail (`social contacts succeed|fail`) and
// what the graph service answers (`social pictures ...`, ScriptedGraphFetch). Before every
// frame the runner lets the services finish what they were asked (settle), so a run's output
// never depends on thread timing.
class SocialScript {
 public:
  SocialScript(SocialServices& services, ScriptedGraphFetch& graph) : services_(services), graph_(graph) {}

  // Empty on success, else why the command could not be carried out.
  std::string apply(const ScriptCommand& command);
  // Waits until the social login's thread has reported everything asked of it and every
  // picture request has its answer, except those the script left hanging.
  void settle();

 private:
  SocialServices& services_;
  ScriptedGraphFetch& graph_;
};

}  // namespace ripen::app

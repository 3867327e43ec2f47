/*
 * Turns social commands into settings of the local login and of the scripted graph answers, then
 * lets work in flight finish. apply only sets how requests will end; settle does the waiting, and
 * both cope with a run that lacks either service.
 */
#include "app/headless/SocialScript.h"

#include <chrono>
#include <thread>
#include <unordered_map>

namespace ripen::app {

namespace {

using Kind = ScriptCommand::Kind;
using Outcome = platform::LocalSocialLogin::Outcome;
using Mode = ScriptedGraphFetch::Mode;

// A picture request that takes longer than this is left to the frames that follow.
constexpr std::chrono::milliseconds kSettleLimit{5000};

}  // namespace

std::string SocialScript::apply(const ScriptCommand& command) {
  platform::LocalSocialLogin* login = services_.login();
  switch (command.kind) {
    case Kind::SocialLogin: {
      static const std::unordered_map<std::string, Outcome> outcomes{
          {"succeed", Outcome::Succeed}, {"fail", Outcome::Fail}, {"cancel", Outcome::Cancel}};
      if (!login) return "this run has no social login";
      // at throws std::out_of_range for a word missing from the table, so the command's text must
      // already be one of these three.
      login->setLoginOutcome(outcomes.at(command.text));
      return {};
    }
    case Kind::SocialContacts:
      if (!login) return "this run has no social login";
      login->setContactsFail(command.text == "fail");
      return {};
    case Kind::SocialPictures: {
      static const std::unordered_map<std::string, Mode> modes{
          {"shipped", Mode::Shipped}, {"serve", Mode::Serve},         {"404", Mode::NotFound},
          {"garbage", Mode::Garbage}, {"no-address", Mode::NoAddress}, {"hang", Mode::Hang}};
      if (!services_.graph()) return "this run has no graph service";
      graph_.set(modes.at(command.text), command.path);
      return {};
    }
    default: return "not a social command";
  }
}

// Drains the login first, then polls the graph until only hanging requests are left. With 3 busy
// and 1 hanging it sleeps until busy falls to 1, or gives up after kSettleLimit so that a slow
// request cannot block the run.
void SocialScript::settle() {
  if (platform::LocalSocialLogin* login = services_.login()) login->drain();
  platform::SocialGraph* graph = services_.graph();
  if (!graph) return;
  const auto until = std::chrono::steady_clock::now() + kSettleLimit;
  while (graph->busy() > graph_.hanging() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace ripen::app

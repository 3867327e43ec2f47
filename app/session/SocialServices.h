#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/LocalSocialLogin.h"
#include "platform/SocialGraph.h"
#include "platform/SocialLogin.h"

namespace ripen::app {

// The desktop's social login (the local account that ships with the game) and the graph
// service of the profile pictures (RIPEN_SOCIAL_GRAPH_URL, cached in the data folder), made
// and bound for one run. Without the account file there is no social login (said in the log);
// without a data folder there are no pictures (the panel says so when it asks for one).
class SocialServices {
 public:
  // Picture requests go through `graphFetch` when one is given (scripted runs).
  explicit SocialServices(const std::optional<std::filesystem::path>& dataFolder,
                          platform::SocialGraph::Fetch graphFetch = {});
  SocialServices(const SocialServices&) = delete;
  SocialServices& operator=(const SocialServices&) = delete;

  platform::LocalSocialLogin* login() { return login_.get(); }
  platform::SocialGraph* graph() { return graph_.get(); }

 private:
  std::unique_ptr<platform::LocalSocialLogin> login_;
  std::unique_ptr<platform::SocialGraph> graph_;
  std::optional<platform::SocialLogin::Binding::Scope> loginScope_;
  std::optional<platform::SocialGraph::Binding::Scope> graphScope_;
};

}  // namespace ripen::app

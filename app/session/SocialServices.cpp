/*
 * Makes the social login and the picture service, each bound through its own optional scope, so
 * that either can be absent while the other works. The scopes are declared after the services they
 * refer to and so are released before them.
 */
#include "app/session/SocialServices.h"

#include <string>

#include "engine/log/Debug.h"
#include "platform/BuildSettings.h"

namespace ripen::app {

SocialServices::SocialServices(const std::optional<std::filesystem::path>& dataFolder,
                               platform::SocialGraph::Fetch graphFetch) {
  std::string error;
  if (auto account = platform::LocalSocialLogin::readAccount(platform::LocalSocialLogin::shippedAccountFile(), error)) {
    login_ = std::make_unique<platform::LocalSocialLogin>(std::move(*account), platform::BuildSettings::facebookUrl());
    loginScope_.emplace(*login_);
  } else {
    engine::Debug::LogWarning("Social login is off: " + error);
  }
  // The login is bound by now, so it does not depend on a data folder.
  if (!dataFolder) return;
  graph_ = std::make_unique<platform::SocialGraph>(
      platform::SocialGraph::Settings{platform::BuildSettings::socialGraphUrl(), *dataFolder}, std::move(graphFetch));
  graphScope_.emplace(*graph_);
}

}  // namespace ripen::app

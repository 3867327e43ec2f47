/*
 * Writes the state of the ad network and then of the scene's ads controller, one fact a line. The
 * network is passed in, so its lines are printed in any scene; the controller is looked up in the
 * world.
 */
#include "app/headless/AdsDump.h"

#include <chrono>
#include <iomanip>
#include <sstream>

#include "engine/core/World.h"
#include "platform/LocalRewardedVideos.h"
#include "services/CtrlAdsManager.h"

namespace ripen::app {

namespace {

const char* yesNo(bool value) { return value ? "yes" : "no"; }

// Floating-point seconds keep the fraction: 1500 ms becomes 1.5, where std::chrono::seconds would
// cut it to 1.
double seconds(std::chrono::milliseconds duration) { return std::chrono::duration<double>(duration).count(); }

}  // namespace

std::string AdsDump::describe(engine::World& world, const platform::LocalRewardedVideos& network) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(1);
  out << "loaded " << yesNo(network.isLoaded()) << '\n';
  if (const auto playing = network.playing()) {
    out << "playing " << seconds(playing->left) << " s left of " << seconds(playing->length) << " s\n";
  } else {
    out << "playing no\n";
  }
  out << "personalised " << yesNo(network.personalisedAds()) << '\n';
  const auto* ads = world.FindObjectOfType<Quillmoor::Ripened::CtrlAdsManager>();
  // The network lines already written are returned even without a controller.
  if (!ads) {
    out << "no ads controller\n";
    return out.str();
  }
  out << "curReward " << ads->curReward().value_or("none") << '\n';
  out << "rewardMultiplier " << ads->rewardMultiplier << '\n';
  return out.str();
}

}  // namespace ripen::app

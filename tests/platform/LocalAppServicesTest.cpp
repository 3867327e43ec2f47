/*
 * Checks which status each form of configuration address gives, and that the status is delivered
 * from another thread.
 */
#include "platform/LocalAppServices.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::AppServices;
using Status = AppServices::DependencyStatus;

TEST(LocalAppServicesTest, TheConfigurationAddressDecidesWhetherTheServicesRun) {
  const std::pair<const char*, Status> cases[] = {
      {"https://config.example/ripen.json", Status::Available},
      {"http://127.0.0.1:8080/config.json", Status::Available},
      {"/etc/ripen/config.json", Status::Available},
      {"file:///etc/ripen/config.json", Status::Available},
      {"", Status::UnavailableDisabled},
      {"config.json", Status::UnavailableInvalid},
      {"ftp://config.example/ripen.json", Status::UnavailableInvalid},
      {"file://relative/config.json", Status::UnavailableInvalid},
  };
  for (const auto& [address, expected] : cases) {
    EXPECT_EQ(platform::LocalAppServices::check(address), expected) << address;
  }
}

TEST(LocalAppServicesTest, AnswersOnAWorkerThread) {
  platform::LocalAppServices services("");
  std::thread::id answeredOn;
  // Starts as a status the check must not give, so a callback that never ran would show.
  Status answer = Status::Available;
  services.checkAndFixDependencies([&](Status status) {
    answeredOn = std::this_thread::get_id();
    answer = status;
  });
  // The callback writes to the locals above from its own thread, so they may be read only after
  // this returns.
  services.waitForAnswers();
  EXPECT_NE(answeredOn, std::this_thread::get_id());
  EXPECT_EQ(answer, Status::UnavailableDisabled);
  EXPECT_EQ(AppServices::name(answer), "UnavailableDisabled");
}

}  // namespace

/*
 * Formats a snapshot of the local game services, giving the number of achievements and
 * leaderboards before their entries, in the order the snapshot holds them.
 */
#include "app/headless/ProviderDump.h"

#include <sstream>

namespace ripen::app {

std::string ProviderDump::describe(const platform::LocalGameServices::Snapshot& snapshot) {
  std::ostringstream out;
  out << "signed in: " << (snapshot.signedIn ? "yes" : "no") << '\n';
  out << "achievements: " << snapshot.achievements.size() << '\n';
  for (const std::string& id : snapshot.achievements) out << "  " << id << '\n';
  out << "leaderboards: " << snapshot.leaderboards.size() << '\n';
  for (const auto& [id, scores] : snapshot.leaderboards) {
    out << "  " << id << ':';
    // The first score follows a space, later ones a comma, as in "#1 300, #2 120".
    const char* separator = " ";
    for (const platform::LeaderboardScore& score : scores) {
      out << separator << '#' << score.rank << ' ' << score.value;
      separator = ", ";
    }
    out << '\n';
  }
  return out.str();
}

}  // namespace ripen::app

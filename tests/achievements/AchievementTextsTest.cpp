#include <gtest/gtest.h>

#include <string>

#include "achievements/AchievementTexts.h"
#include "achievements/DAchievementCatalogue.h"
#include "ui/LanguageManager.h"

namespace {

using engine::SystemLanguage;
using Quillmoor::Ripened::AchievementTexts;
using Quillmoor::Ripened::DAchievementCatalogue;
using Quillmoor::Ripened::LanguageManager;

class AchievementTextsTest : public ::testing::Test {
 protected:
  void TearDown() override { LanguageManager::Instance().LoadLanguage(SystemLanguage::English); }
};

// The tile tracks name their tiles with the word each language uses for a tile elsewhere
// (the hints, the end-of-game counts): a dot tile is not a score point, and a tile is not a
// coin ("pièces" in French).
TEST_F(AchievementTextsTest, TileTracksNameTilesInEveryLanguage) {
  constexpr std::size_t kPieces = 0;
  constexpr std::size_t kDots = 1;
  constexpr std::size_t kRotate = 8;
  const struct {
    SystemLanguage language;
    const char* dotsName;
    const char* dots;
    const char* tiles;
    const char* rotate;
  } cases[] = {
      {SystemLanguage::English, "Dots – level 1", "Ripen 20 dots", "Ripen 30 tiles", "Rotate the tile 20 times"},
      {SystemLanguage::German, "Punkt-Plättchen – Stufe 1", "20 Punkt-Plättchen reifen lassen",
       "30 Plättchen reifen lassen", "Das Plättchen 20-mal drehen"},
      {SystemLanguage::Spanish, "Fichas de punto – nivel 1", "Madura 20 fichas de punto", "Madura 30 fichas",
       "Gira la ficha 20 veces"},
      {SystemLanguage::French, "Tuiles point – niveau 1", "Fais mûrir 20 tuiles point", "Fais mûrir 30 tuiles",
       "Tourne la tuile 20 fois"},
      {SystemLanguage::Italian, "Tessere punto – livello 1", "Fai maturare 20 tessere punto",
       "Fai maturare 30 tessere", "Ruota la tessera 20 volte"},
      {SystemLanguage::Portuguese, "Peças de ponto – nível 1", "Amadureça 20 peças de ponto", "Amadureça 30 peças",
       "Gire a peça 20 vezes"},
      {SystemLanguage::Greek, "Τελείες – επίπεδο 1", "Ωρίμασε 20 τελείες", "Ωρίμασε 30 πλακίδια",
       "Περίστρεψε το πλακίδιο 20 φορές"},
  };
  const auto tracks = DAchievementCatalogue::tracks();
  for (const auto& c : cases) {
    LanguageManager::Instance().LoadLanguage(c.language);
    SCOPED_TRACE(c.dots);
    EXPECT_EQ(AchievementTexts::name(*tracks[kDots][0], 0), c.dotsName);
    EXPECT_EQ(AchievementTexts::description(*tracks[kDots][0]), c.dots);
    EXPECT_EQ(AchievementTexts::description(*tracks[kPieces][0]), c.tiles);
    EXPECT_EQ(AchievementTexts::description(*tracks[kRotate][0]), c.rotate);
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/input/Keyboard.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/EventManager.h"
#include "foundation/SettingsStore.h"
#include "platform/BuildSettings.h"
#include "platform/UrlOpener.h"
#include "foundation/Events.h"
#include "services/CtrlStore.h"
#include "tests/content/PlaySceneFixture.h"
#include "ui/CtrlUIManager.h"
#include "ui/LanguageManager.h"
#include "ui/TextI18N.h"

namespace {

using Quillmoor::Common::Event::EventManager;
using Quillmoor::Ripened::BoardPtr;
using Quillmoor::Ripened::CtrlStore;
using Quillmoor::Ripened::CtrlUIManager;
using Quillmoor::Ripened::Events;
using Quillmoor::Ripened::GameBoard;
using Quillmoor::Ripened::GameModelStatus;
using Quillmoor::Ripened::GamePiece;
using Quillmoor::Ripened::LanguageManager;

constexpr const char* kEmptyLevel = "00000\r\n00000\r\n00000\r\n00000\r\n00000\r\n";

// The play scene with its interface, opened on the home screen; `play` presses its play button.
class ScreensTest : public PlaySceneFixture {
 protected:
  void SetUp() override { openHome(); }

  // The last option given to open keeps the game from starting, so the home screen stays up. A
  // test may call this again, which is why ui is fetched anew each time: the pointer belongs to
  // the scene that is open now.
  void openHome(bool tutorialDone = true, const std::string& level = kEmptyLevel) {
    open({tutorialDone, level, false});
    ui = game->ui;
    ASSERT_NE(ui, nullptr);
    frames(1);
  }

  void play() {
    click("Canvas/HomeScreen/PlayButton");
    frames(1);
  }

  // Sets the model before announcing the piece, so listeners that read the model and those that
  // use the argument see the same board. The frame lets the interface react.
  void deal(BoardPtr next) {
    game->model->nextBoard = next;
    EventManager::SendEvent(Events::ON_NEXT_PIECE, {next});
    frames(1);
  }

  // The end of a game comes once the full board has been seen a moment.
  void seeTheFullBoard() { frames(static_cast<int>(std::ceil(ui->finalBoardSeconds / kStep)) + 2); }

  // Reaches an exact balance by crediting or debiting the difference: with 500 coins and 0 wanted
  // it debits 500, and with an equal balance it does neither. The balance is read once, so the
  // credit can't affect the second test.
  void setBalance(int coins) {
    const int now = CtrlStore::getAvailableRipenedCoins();
    if (coins > now) CtrlStore::creditRipenedCoins(coins - now);
    if (coins < now) CtrlStore::debitRipenedCoins(now - coins);
  }

  CtrlUIManager* ui = nullptr;
};

TEST_F(ScreensTest, TheSceneStartsHomeAndPlayShowsTheGameScreen) {
  EXPECT_TRUE(shown("Canvas/HomeScreen"));
  EXPECT_FALSE(shown("Canvas/GameScreen"));
  EXPECT_NE(game->model->status, GameModelStatus::STARTED);
  play();
  EXPECT_FALSE(shown("Canvas/HomeScreen"));
  EXPECT_TRUE(shown("Canvas/GameScreen"));
  EXPECT_EQ(game->model->status, GameModelStatus::STARTED);
}

// The back key, one row per situation: what it closes or where it leads.
TEST_F(ScreensTest, TheBackKeyClosesTheOpenPopupBeforeItGoesHome) {
  play();
  ui->pause();
  frames(20);
  engine_->pressBackKey();
  frames(1);
  EXPECT_FALSE(ui->isPopUpOpen("pausePopUp"));
  EXPECT_EQ(game->model->status, GameModelStatus::STARTED) << "closing the pause popup does nothing else";

  ui->showShopPopUp();
  // The shop hides the waiting piece, so closing it by the back key has to bring the piece back as
  // well.
  EXPECT_FALSE(game->nextPiece->activeSelf());
  engine_->pressBackKey();
  frames(1);
  EXPECT_FALSE(ui->isPopUpOpen("shopPopUp"));
  EXPECT_TRUE(game->nextPiece->activeSelf()) << "the piece comes back with the shop closed";

  engine_->pressBackKey();
  frames(1);
  EXPECT_EQ(game->model->status, GameModelStatus::STOPPED);
  EXPECT_TRUE(shown("Canvas/HomeScreen"));

  // The language popup is opened over the settings. Three presses then take three separate steps:
  // language closed, settings closed, application quit.
  ui->showSettingsPopUp();
  ui->showLanguagesPopUp();
  engine_->pressBackKey();
  frames(1);
  EXPECT_FALSE(ui->isPopUpOpen("languagePopUp"));
  EXPECT_TRUE(ui->isPopUpOpen("settingsPopUp")) << "one popup per press, the top one first";
  engine_->pressBackKey();
  frames(1);
  EXPECT_FALSE(ui->isPopUpOpen("settingsPopUp"));
  EXPECT_FALSE(engine_->hasQuit());
  engine_->pressBackKey();
  frames(1);
  EXPECT_TRUE(engine_->hasQuit()) << "home without a popup quits";
}

TEST_F(ScreensTest, SettingsAndLanguagePopupsOpenAndCloseIndependently) {
  ui->showSettingsPopUp();
  ui->showLanguagesPopUp();
  frames(30);
  EXPECT_TRUE(shown("Canvas/SettingsPopUp"));
  EXPECT_TRUE(shown("Canvas/LanguagePopUp"));
  // The button in the card closes only its own popup, unlike closePopUp further down, which closes
  // both.
  click("Canvas/LanguagePopUp/Card/Close");
  frames(30);
  EXPECT_FALSE(shown("Canvas/LanguagePopUp"));
  EXPECT_TRUE(shown("Canvas/SettingsPopUp"));
  ui->showLanguagesPopUp();
  frames(30);
  // Hidden by hand, since neither of these popups is shown to hide the piece. That makes the
  // reappearance below the work of closePopUp alone.
  game->nextPiece->SetActive(false);
  ui->closePopUp();
  frames(30);
  EXPECT_FALSE(shown("Canvas/SettingsPopUp"));
  EXPECT_FALSE(shown("Canvas/LanguagePopUp"));
  EXPECT_TRUE(game->nextPiece->activeSelf()) << "closePopUp shows the piece again whichever popup it closes";
}

TEST_F(ScreensTest, PauseCopiesTheSoundSettingOnlyWhenItOpens) {
  play();
  auto* toggle = ui->soundPauseToggle.get();
  game->settings->hasSound = false;
  // pause works as a switch: the first call opens the popup and copies the setting into the
  // toggle, and the second closes it. The setting is changed in between, so a copy made on closing
  // would show as a toggle that is on.
  ui->pause();
  EXPECT_FALSE(toggle->isOn());
  frames(20);
  game->settings->hasSound = true;
  ui->pause();
  EXPECT_FALSE(toggle->isOn()) << "closing leaves the toggle";
  EXPECT_FALSE(ui->isPopUpOpen("pausePopUp"));
}

TEST_F(ScreensTest, ConsentIsStoredAndClosesBothPopups) {
  ui->showSettingsPopUp();
  ui->showAdsPopUp();
  frames(20);
  click("Canvas/AdsPopUp/Card/NoButton");
  // The fallback of -5 is a value the refusal doesn't store, so a missing entry can't be mistaken
  // for the 0 written by the No button.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("adsConsent", -5), 0);
  EXPECT_FALSE(ui->isPopUpOpen("adsPopUp"));
  EXPECT_FALSE(ui->isPopUpOpen("settingsPopUp"));
}

TEST_F(ScreensTest, TheScoreCounterCountsUpAtFiftyPointsASecond) {
  play();
  // The counter starts from the number on the label, so the text sets the start at 120 while the
  // model holds the goal of 170.
  ui->gameScoreGameScreen.get()->setText("120");
  game->model->stats->score = 170;
  // The move in the event is null, and the count still runs, because the goal comes from the
  // model's score.
  EventManager::SendEvent(Events::ON_PIECE_PLACED, {std::shared_ptr<Quillmoor::Ripened::GameMove>()});
  // About half a second at sixty frames a second, which is some 25 of the 50 points. The range
  // from 140 to 150 leaves room for how the single frames are rounded.
  frames(31);
  const int halfway = std::stoi(textOf("Canvas/GameScreen/Score"));
  EXPECT_GE(halfway, 140);
  EXPECT_LE(halfway, 150);
  frames(30);
  EXPECT_EQ(textOf("Canvas/GameScreen/Score"), "170") << "1 second for 50 points";
  EventManager::SendEvent(Events::ON_PIECE_PLACED, {std::shared_ptr<Quillmoor::Ripened::GameMove>()});
  frames(5);
  EXPECT_EQ(textOf("Canvas/GameScreen/Score"), "170") << "no score gain changes nothing";
  // The new score comes first and the shown one second: (170 - 120) / 50 gives 1 second.
  EXPECT_FLOAT_EQ(CtrlUIManager::getScoreAnimTime(170, 120), 1.0f);
}

// Needs no scene, as levelBarFill is a static function of the progress alone. Up to 0.065 it adds
// 0.065, so 0 gives 0.065 and 0.064 gives 0.129. Above that the progress is returned unchanged.
TEST(LevelBar, AnEmptyBarKeepsASliverAndTheRestIsShownAsItIs) {
  const struct {
    float progress;
    float fill;
  } cases[] = {{0, 0.065f}, {0.064f, 0.129f}, {0.065f, 0.13f}, {0.066f, 0.066f}, {0.5f, 0.5f}};
  for (const auto& c : cases) EXPECT_NEAR(CtrlUIManager::levelBarFill(c.progress), c.fill, 1e-6f) << c.progress;
}

TEST_F(ScreensTest, RotationClipsFollowTheQuarterTurnsAndStartAgainForANewPiece) {
  play();
  deal(piece(1, 2));
  EXPECT_TRUE(ui->rotateWheel->activeSelf());
  // The number in a clip's name is the angle at which the turn ends. The fourth turn therefore
  // ends at 0, and the fifth plays the first clip again.
  const std::vector<std::string> expected{"rotateNextPiece90", "rotateNextPiece180", "rotateNextPiece270",
                                          "rotateNextPiece0", "rotateNextPiece90"};
  for (const std::string& clip : expected) {
    EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
    EXPECT_EQ(ui->rotatePieceAnimation.get()->playingClip(), clip);
  }
  // A single tile has nothing to turn, so the wheel disappears, and the clip still playing from
  // the last pair is stopped.
  deal(piece(3));
  EXPECT_FALSE(ui->rotateWheel->activeSelf());
  EXPECT_FALSE(ui->rotatePieceAnimation.get()->isPlaying()) << "a new piece stops the turn";
  deal(piece(1, 2));
  // The last pair had ended on the 90 clip. Playing 90 again, and not 180, shows that the count of
  // turns began anew with the new piece.
  EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
  EXPECT_EQ(ui->rotatePieceAnimation.get()->playingClip(), "rotateNextPiece90");
}

// After each quarter turn the tile views stand on the cells the model gives the tiles, and the
// holder at the rest position the game controller flies it back to.
TEST_F(ScreensTest, TurnedTilesEndOnTheirCellsOfThePieceBoard) {
  play();
  deal(piece(1, 2));
  for (int turn = 0; turn < 4; ++turn) {
    EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
    // Long enough for the turn to end, since tiles in the middle of it stand between cells.
    frames(20);
    const engine::Vector3 rest = game->getPositionDependingOnRotation();
    EXPECT_NEAR(game->nextPiece->transform().localPosition.x, rest.x, 1e-4f) << turn;
    EXPECT_NEAR(game->nextPiece->transform().localPosition.y, rest.y, 1e-4f) << turn;
    const GameBoard& cells = *game->model->nextBoard;
    // Checks tiles by name and value, so two tiles that had swapped cells would be noticed even
    // though both cells are filled.
    for (const auto& [name, value] : {std::pair{"Piece1 (1)", 1}, std::pair{"Piece2 (1)", 2}}) {
      const engine::Vector3 local = game->nextPiece->findChild(name)->transform().localPosition;
      // Turns a view's position back into a cell: x of -0.5 and 0.5 become columns 0 and 1, and y
      // of 0 and -1 become rows 0 and 1. lround absorbs the small errors the rotation leaves.
      const int column = static_cast<int>(std::lround(local.x + 0.5f));
      const int row = static_cast<int>(std::lround(-local.y));
      ASSERT_NE(cells.pieces(column, row), nullptr) << name << " after turn " << turn;
      EXPECT_EQ(cells.pieces(column, row)->value, value) << name << " after turn " << turn;
    }
  }
}

// A new player: the tutorial runs.
class TutorialScreensTest : public ScreensTest {
 protected:
  // Differs from the base only in that the tutorial has not been done, so play begins with its
  // first step.
  void SetUp() override { openHome(false); }
};

TEST_F(TutorialScreensTest, TheTutorialOverlayFollowsItsSteps) {
  play();
  frames(2);
  EXPECT_TRUE(shown("Canvas/TutorialPanel"));
  EXPECT_TRUE(ui->tutorialAnimator.get()->GetCurrentAnimatorStateInfo(0).IsName("tut01"));
  EXPECT_EQ(ui->tutorialScreen.get()->sprite(), ui->tut01);

  // The step is written into the model without making the tutorial's moves. The overlay takes
  // notice at the next announced piece, so a deal follows each change.
  game->model->state->tutorial->tutorialStep = 1;
  deal(piece(1, 2));
  frames(2);
  EXPECT_TRUE(ui->tutorialAnimator.get()->GetCurrentAnimatorStateInfo(0).IsName("tut02"));
  EXPECT_EQ(ui->tutorialScreen.get()->sprite(), ui->tut02);
  EXPECT_FALSE(ui->rotateWheel->activeSelf()) << "no turning at step 1";
  // At step 1 a turn is refused, so the event must not start a clip even though a pair is waiting.
  EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
  EXPECT_FALSE(ui->rotatePieceAnimation.get()->isPlaying());

  game->model->state->tutorial->tutorialStep = 2;
  deal(piece(1, 2));
  frames(2);
  EXPECT_EQ(ui->tutorialScreen.get()->sprite(), ui->tut03);
  EXPECT_TRUE(ui->tutorialAnimator.get()->GetCurrentAnimatorStateInfo(0).IsName("tut03"));
  // Within step 2 it is the turn itself that moves the overlay on from tut03 to tut04. The step
  // number stays the same.
  EventManager::SendEvent(Events::ON_ROTATE_PIECE, {game->nextPiece});
  frames(2);
  EXPECT_TRUE(ui->tutorialAnimator.get()->GetCurrentAnimatorStateInfo(0).IsName("tut04"));

  // While the player drags, the hint must not run over the piece: its animator is switched off and
  // the hand hidden. The end of the drag switches the animator on again.
  EventManager::SendEvent(Events::ON_DRAG_START, {game->nextPiece, engine::Vector3{}});
  EXPECT_FALSE(ui->tutorialAnimator.get()->enabled());
  EXPECT_FALSE(ui->tutorialHand->activeSelf());
  EventManager::SendEvent(Events::ON_DRAG_STOP, {game->nextPiece, engine::Vector3{}});
  EXPECT_TRUE(ui->tutorialAnimator.get()->enabled());

  // Finishing takes effect with the next piece as well, which is when the panel goes away.
  game->model->state->tutorial->hasFinished = true;
  deal(piece(1));
  EXPECT_FALSE(shown("Canvas/TutorialPanel"));
}

TEST_F(ScreensTest, TheBinShowsItsHintFirstThenRecyclesOrOpensTheShop) {
  openHome(true, "00000\r\n00000\r\n00200\r\n00000\r\n00000\r\n");
  play();
  setBalance(1000);
  ui->recycleBin();
  EXPECT_TRUE(ui->isPopUpOpen("notificationPopUp"));
  EXPECT_FALSE(game->settings->notifications->recycleBinNotif);
  EXPECT_FALSE(ui->recycleBinNotification->activeSelf());
  EXPECT_FALSE(game->isRecycling()) << "the first tap only explains";
  ui->hideNotification();

  setBalance(game->powerupPrices.recycleBin);
  ui->recycleBin();
  EXPECT_TRUE(game->isRecycling()) << "a balance equal to the price is enough";
  frames(60);

  setBalance(game->powerupPrices.recycleBin - 1);
  ui->recycleBin();
  EXPECT_TRUE(ui->isPopUpOpen("shopPopUp")) << "coins short open the shop";
  EXPECT_FALSE(game->isRecycling());
  EXPECT_EQ(textOf("Canvas/GameScreen/RecycleBin/Price"), std::to_string(game->powerupPrices.recycleBin));
}

// Prices other than the built-in ones, set on the game controller: the shop and the game
// screen show them, and the bin charges exactly what they show.
TEST_F(ScreensTest, TheShopAndTheGameScreenShowThePricesThatAreCharged) {
  openHome(true, "00000\r\n00000\r\n00200\r\n00000\r\n00000\r\n");  // a board the bin can change the piece on
  game->powerupPrices.recycleBin = 275;
  game->powerupPrices.magicWand = 150;
  play();
  game->settings->notifications->recycleBinNotif = false;
  ui->showShopPopUp();
  frames(1);
  EXPECT_EQ(textOf("Canvas/ShopPopUp/Card/Items/RecycleBinItem/Price"), "275");
  EXPECT_EQ(textOf("Canvas/ShopPopUp/Card/Items/MagicWandItem/Price"), "150");
  EXPECT_EQ(textOf("Canvas/GameScreen/RecycleBin/Price"), "275");
  EXPECT_EQ(textOf("Canvas/GameScreen/MagicWand/Price"), "150");
  ui->closePopUp();

  setBalance(275);
  ui->recycleBin();
  ASSERT_TRUE(game->isRecycling());
  frames(60);
  EXPECT_FALSE(game->isRecycling());
  EXPECT_EQ(CtrlStore::getAvailableRipenedCoins(), 0);
}

// On an empty board the bin would deal the same first piece again: it is refused unpaid, from
// its control as from the bus.
TEST_F(ScreensTest, TheBinThatCannotChangeThePieceIsRefusedUnpaid) {
  game->settings->notifications->recycleBinNotif = false;
  play();
  deal(piece(1, 2));
  const int balance = game->powerupPrices.recycleBin;
  setBalance(balance);
  click("Canvas/GameScreen/RecycleBin");
  EXPECT_FALSE(game->isRecycling());
  EventManager::SendEvent(Events::ON_CHANGE_NEXT_PIECE);  // as a script or another control would
  EXPECT_FALSE(game->isRecycling());
  frames(60);
  EXPECT_EQ(CtrlStore::getAvailableRipenedCoins(), balance);
  EXPECT_FALSE(ui->isPopUpOpen("shopPopUp"));
  EXPECT_EQ(game->nextPiece->transform().localScale, engine::Vector3::one());
  EXPECT_EQ(game->model->nextBoard->asString(), piece(1, 2)->asString());
}

TEST_F(ScreensTest, TheWandShowsItsHintFirstThenArmsOverItsBoardOrOpensTheShop) {
  play();
  // Written straight into the model to get the three kinds of cell the wand's overlay must tell
  // apart: a 1 that can ripen, an E that can't, and an empty one at (4, 4).
  game->model->board->setPiece(0, 0, std::make_shared<GamePiece>(1));
  game->model->board->setPiece(2, 2, std::make_shared<GamePiece>(GamePiece::E));
  auto* toggle = ui->magicWandToggle.get();
  // Switching on is only a request. The interface switches the toggle off again when a hint is due
  // or coins are short, so isOn tells afterwards whether the wand is really armed.
  toggle->setIsOn(true);
  EXPECT_FALSE(toggle->isOn()) << "the hint leaves the switch off";
  EXPECT_TRUE(ui->isPopUpOpen("notificationPopUp"));
  ui->hideNotification();

  setBalance(game->powerupPrices.magicWand - 1);
  toggle->setIsOn(true);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_TRUE(ui->isPopUpOpen("shopPopUp"));
  ui->closePopUp();

  // A balance equal to the price is enough. The overlay then marks each kind of cell, with either
  // the ripening or the blocked tile of a position active.
  setBalance(game->powerupPrices.magicWand);
  toggle->setIsOn(true);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(ui->wandTiles->findChild("tileCanRipen00")->activeSelf());
  EXPECT_TRUE(ui->wandTiles->findChild("tileBlockedshadow22")->activeSelf()) << "an E cannot ripen";
  EXPECT_TRUE(ui->wandTiles->findChild("tileBlockedshadow44")->activeSelf()) << "nor an empty cell";
  EXPECT_FALSE(ui->wandTiles->findChild("tileCanRipen22")->activeSelf());
  EXPECT_EQ(textOf("Canvas/GameScreen/MagicWand/Price"), std::to_string(game->powerupPrices.magicWand));

  EventManager::SendEvent(Events::ON_PLACE_MAGIC_WAND, {0, 0});
  EXPECT_FALSE(toggle->isOn()) << "a success disarms the wand";
  EXPECT_FALSE(ui->wandTiles->findChild("tileCanRipen00")->activeSelf());
}

// Hints asked for one over the other, as the keys W and B can while a hint is open: each is
// shown before its flag is cleared, and a trigger taken by none would later open the wrong hint.
TEST_F(ScreensTest, AHintAskedForWhileAnotherIsOpenTakesItsPlace) {
  play();
  const engine::Animator* animator = ui->uiAnimator.get();
  const int layer = animator->GetLayerIndex("notificationPopUp");
  const auto hintShown = [&] { return std::string(animator->GetCurrentAnimatorStateInfo(layer).name); };
  struct Step {
    const char* what;
    std::function<void()> ask;
    const char* shown;
  };
  const Step steps[] = {
      {"the bin's first use", [&] { ui->recycleBin(); }, "RecycleBin"},
      {"the wand's first use over it", [&] { ui->magicWandToggle.get()->setIsOn(true); }, "MagicWand"},
      {"the level hint over it", [&] { ui->showLevelNotification(); }, "Level"},
      {"the level hint again", [&] { ui->showLevelNotification(); }, "Level"},
      {"closed", [&] { ui->hideNotification(); }, "Hidden"},
      {"the explosion hint", [&] { ui->showExplosionNotification(); }, "Explosion"},
      {"closed", [&] { ui->hideNotification(); }, "Hidden"},
      {"the coins hint", [&] { ui->showCoinsNotification(); }, "Coins"},
  };
  for (const Step& step : steps) {
    step.ask();
    frames(30);
    EXPECT_EQ(hintShown(), step.shown) << step.what;
  }
  EXPECT_FALSE(game->settings->notifications->recycleBinNotif);
  EXPECT_FALSE(game->settings->notifications->magicWandNotif);
  EXPECT_FALSE(ui->magicWandToggle.get()->isOn()) << "the wand's hint does not arm it";
  for (const char* trigger : {"levelNotif", "coinsNotif", "ripenedNotif", "recycleBinNotif", "magicWandNotif", "explosionNotif"}) {
    EXPECT_FALSE(animator->GetBool(trigger)) << trigger << " is left set";
  }
}

TEST_F(ScreensTest, ALanguageSwitchRefreshesHiddenLabelsAndIsStored) {
  // The label is fetched while its popup is hidden. A refresh that visited only active objects
  // would miss it and show the old language when the popup next opened.
  auto* settingsTitle = find("Canvas/SettingsPopUp/Card/Title")->GetComponent<engine::Text>();
  ASSERT_FALSE(shown("Canvas/SettingsPopUp"));
  ui->ChangeLang("German");
  EXPECT_EQ(settingsTitle->text(), "EINSTELLUNGEN");
  EXPECT_EQ(game->settings->language, engine::SystemLanguage::German);
  ui->ChangeLang("Greek");
  EXPECT_EQ(settingsTitle->text(), "ΡΥΘΜΙΣΕΙΣ");
  // Greek text is shown in a font of its own, so a switch has to change the label's font along
  // with its words.
  EXPECT_EQ(settingsTitle->font(), "fonts/ACQuinfo");
  ui->ChangeLang("Japanese");
  EXPECT_EQ(game->settings->language, engine::SystemLanguage::English) << "a language the table lacks stores English";
  // Two kinds of unsupported name are told apart: a real language without a table falls back to
  // English, whereas a name that is no language throws and leaves the stored one alone.
  EXPECT_THROW(ui->ChangeLang("Klingon"), std::invalid_argument);
  EXPECT_EQ(game->settings->language, engine::SystemLanguage::English);
}

TEST_F(ScreensTest, SettingsTogglesAndTheLanguageAreKeptWhenTheAppPauses) {
  ui->showSettingsPopUp();
  frames(20);
  ui->soundSettingToggle.get()->setIsOn(false);
  ui->notificationSettingToggle.get()->setIsOn(false);
  ui->ChangeLang("German");
  // The three changes above are held in memory, and the pause writes them out. Loading creates a
  // new object, so its values come from storage.
  engine_->applicationPause(true);
  const auto stored = Quillmoor::Ripened::SettingsStore::load(engine::SystemLanguage::English);
  EXPECT_FALSE(stored->hasSound);
  EXPECT_FALSE(stored->hasNotifications);
  EXPECT_EQ(stored->language, engine::SystemLanguage::German);
}

// ---- taking back the last drop ----

class TakeBackScreensTest : public ScreensTest {
 protected:
  void SetUp() override {
    openHome(true, "00000\r\n01000\r\n01000\r\n00000\r\n00000\r\n");
    play();
  }

  void drop(BoardPtr next, float x, float y) {
    deal(std::move(next));
    EventManager::SendEvent(Events::ON_PLACE_PIECE, {engine::Vector2{x, y}});
    ASSERT_TRUE(settle());
  }

  // Opens the pause popup and says whether it offers to take the drop back.
  bool pauseOffersTakeBack() {
    ui->pause();
    frames(20);
    return shown(kOffer);
  }

  void switchTakeBacks(bool on) {
    ui->showSettingsPopUp();
    frames(20);
    ui->takeBackSettingToggle.get()->setIsOn(on);
    ui->closePopUp();
    frames(20);
  }

  static constexpr const char* kOffer = "Canvas/PausePopUp/Card/TakeBackButton";
};

TEST_F(TakeBackScreensTest, ThePauseOffersTheDropOnceATurnWithTheSettingOnAndTakesItBack) {
  drop(piece(1), 1, 3);  // a merge
  EXPECT_FALSE(pauseOffersTakeBack()) << "off by default";
  ui->pause();
  frames(20);
  switchTakeBacks(true);
  EXPECT_TRUE(game->settings->takesBackDrops);
  EXPECT_FALSE(pauseOffersTakeBack()) << "the drop came before the switch";
  ui->pause();
  frames(20);

  const std::string board = modelRows();
  const std::string score = textOf("Canvas/GameScreen/Score");
  drop(piece(2, 2), 2, 3);  // the 2s ripen into a 3
  ASSERT_NE(modelRows(), board);
  ASSERT_TRUE(pauseOffersTakeBack());
  click(kOffer);
  frames(20);
  EXPECT_FALSE(ui->isPopUpOpen("pausePopUp")) << "back to the game";
  EXPECT_EQ(modelRows(), board);
  EXPECT_EQ(viewRows(), board);
  EXPECT_EQ(textOf("Canvas/GameScreen/Score"), score);
  EXPECT_EQ(game->model->nextBoard->asString(), piece(2, 2)->asString());
  EXPECT_EQ(game->nextPiece->children().size(), 2u) << "the pair is held again";
  EXPECT_FALSE(pauseOffersTakeBack()) << "once a turn";
  ui->pause();
  frames(20);

  engine_->applicationPause(true);
  EXPECT_TRUE(Quillmoor::Ripened::SettingsStore::load(engine::SystemLanguage::English)->takesBackDrops);
}

TEST_F(TakeBackScreensTest, NoOfferAfterTheBinOrWithTheSettingSwitchedOff) {
  switchTakeBacks(true);
  drop(piece(3), 4, 0);
  switchTakeBacks(false);
  EXPECT_FALSE(pauseOffersTakeBack()) << "switched off";
  ui->pause();
  frames(20);
  switchTakeBacks(true);
  drop(piece(3), 4, 1);
  setBalance(1000);
  game->onChangeNextPiece();
  frames(60);
  ASSERT_FALSE(game->isRecycling());
  EXPECT_FALSE(pauseOffersTakeBack()) << "after the bin";
  EXPECT_FALSE(game->takeBackLastDrop());
}

// Records the addresses it is asked to open.
class RecordingOpener : public platform::UrlOpener {
 public:
  std::vector<std::string> opened;

 protected:
  bool open(std::string_view url) override {
    // The argument is only a view of the caller's text, so a copy is kept for the comparison after
    // the call.
    opened.emplace_back(url);
    return true;
  }
};

TEST_F(ScreensTest, TheStudiosPagesOpenTheirBuildSettingsThroughTheOpener) {
  RecordingOpener opener;
  // Directs opened pages to the recorder until the end of the test. Being declared after the
  // opener, the scope is destroyed first, so the binding never outlives its object.
  platform::UrlOpener::Scope bound(opener);
  for (const char* button : {"TwitterButton", "FacebookButton", "PrivacyButton", "ContactButton"}) {
    ui->showSettingsPopUp();
    frames(20);
    click(std::string("Canvas/SettingsPopUp/Card/") + button);
  }
  EXPECT_EQ(opener.opened, (std::vector<std::string>{platform::BuildSettings::twitterUrl(), platform::BuildSettings::facebookUrl(),
                                                      platform::BuildSettings::privacyPolicyUrl(),
                                                      platform::BuildSettings::contactUrl()}));
  for (const std::string& address : opener.opened) EXPECT_TRUE(platform::UrlOpener::isWebAddress(address)) << address;
}

TEST_F(ScreensTest, AFinishedGameShowsTheLoseScreenAndTheLevelBonusIsCreditedOnce) {
  play();
  setBalance(0);
  game->model->state->level = ui->startLevel + 2;
  game->model->stats->score = 321;
  game->model->status = GameModelStatus::FINISHED;
  EventManager::SendEvent(Events::ON_GAME_STATE_CHANGE, {game->model.get()});
  seeTheFullBoard();
  EXPECT_TRUE(shown("Canvas/LoseScreen"));
  EXPECT_EQ(textOf("Canvas/LoseScreen/Score"), "321");
  EXPECT_TRUE(ui->isPopUpOpen("levelPopUp"));
  EXPECT_EQ(textOf("Canvas/LevelPopUp/Card/WonCoins"), "500");
  EXPECT_EQ(CtrlStore::getAvailableRipenedCoins(), 500 + game->model->stats->getWonCoins());
  const std::string praise = textOf("Canvas/LoseScreen/WowWord");
  EXPECT_FALSE(praise.empty());
  ui->closePopUp();
  ui->showLoseScreen(false);
  EXPECT_EQ(CtrlStore::getAvailableRipenedCoins(), 500 + game->model->stats->getWonCoins())
      << "showing the lose screen again credits nothing";
  click("Canvas/LoseScreen/RestartButton");
  frames(1);
  EXPECT_FALSE(shown("Canvas/LoseScreen"));
  EXPECT_EQ(game->model->status, GameModelStatus::STARTED);
}

// A game that beats the high score: a merge of 3s scores, then a pair fills the board. Both
// ways on from the lose screen show the new high score on the game screen and at home.
TEST_F(ScreensTest, TheNextGameShowsTheHighScoreTheLastGameSet) {
  const struct {
    const char* via;
    std::vector<const char*> clicks;
  } cases[] = {
      {"restart", {"Canvas/LoseScreen/RestartButton"}},
      {"home, then play", {"Canvas/LoseScreen/HomeButton", "Canvas/HomeScreen/PlayButton"}},
  };
  for (const auto& c : cases) {
    openHome(true, "12121\r\n21212\r\n12121\r\n21212\r\n12033\r\n");
    play();
    const std::int32_t before = game->model->state->highScore;
    EXPECT_EQ(textOf("Canvas/GameScreen/HighScore"), std::to_string(before)) << c.via;
    deal(piece(3));
    EventManager::SendEvent(Events::ON_PLACE_PIECE, {engine::Vector2{2, 4}});
    frames(60);
    deal(piece(2, 1));
    EventManager::SendEvent(Events::ON_PLACE_PIECE, {engine::Vector2{3, 4}});
    frames(60);
    seeTheFullBoard();
    ASSERT_EQ(game->model->status, GameModelStatus::FINISHED) << c.via;
    const std::int32_t best = game->model->state->highScore;
    ASSERT_GT(best, before) << c.via;
    ASSERT_TRUE(shown("Canvas/LoseScreen")) << c.via;
    for (const char* button : c.clicks) {
      click(button);
      frames(1);
    }
    ASSERT_EQ(game->model->status, GameModelStatus::STARTED) << c.via;
    EXPECT_EQ(textOf("Canvas/GameScreen/HighScore"), std::to_string(best)) << c.via;
    EXPECT_EQ(textOf("Canvas/HomeScreen/Stats/HighScore"), std::to_string(best)) << c.via;
  }
}

// The game screen's high score is the one of the game's start until the count passes it, and
// then counts with the score.
TEST_F(ScreensTest, TheGameScreensHighScoreFollowsTheScoreOnceItIsBeaten) {
  game->model->state->highScore = 100;
  play();
  ASSERT_EQ(textOf("Canvas/GameScreen/HighScore"), "100");
  game->model->stats->score = 150;
  EventManager::SendEvent(Events::ON_PIECE_PLACED, {std::shared_ptr<Quillmoor::Ripened::GameMove>()});
  frames(60);  // 50 points a second
  EXPECT_EQ(textOf("Canvas/GameScreen/HighScore"), "100");
  frames(90);
  const std::string counted = textOf("Canvas/GameScreen/Score");
  ASSERT_GT(std::stoi(counted), 100);
  EXPECT_EQ(textOf("Canvas/GameScreen/HighScore"), counted);
  frames(60);
  EXPECT_EQ(textOf("Canvas/GameScreen/Score"), "150");
  EXPECT_EQ(textOf("Canvas/GameScreen/HighScore"), "150");
}

// A count still running when the game screen comes back (1000 points take 20 s) stops there:
// a restart's new game shows 0, the game continued after home and play its own score.
TEST_F(ScreensTest, TheNextGameStopsTheLastGamesScoreCount) {
  const std::vector<std::vector<const char*>> ways{{}, {"Canvas/HomeScreen/PlayButton"}};
  for (const auto& afterwards : ways) {
    openHome();
    play();
    game->model->stats->score = 1000;
    EventManager::SendEvent(Events::ON_PIECE_PLACED, {std::shared_ptr<Quillmoor::Ripened::GameMove>()});
    frames(30);
    ASSERT_NE(textOf("Canvas/GameScreen/Score"), "0");
    if (afterwards.empty()) {
      ui->onReset();
    } else {
      ui->startScreen();
      frames(1);
      click(afterwards.front());
    }
    frames(30);
    EXPECT_EQ(textOf("Canvas/GameScreen/Score"), afterwards.empty() ? "0" : "1000")
        << (afterwards.empty() ? "restart" : "home, then play");
  }
}

// Going home keeps the game in progress: Play continues it, and so does the next start after a
// quit from home, with its board, its piece, its statistics and its score shown at once.
TEST_F(ScreensTest, HomeKeepsTheGameAndPlayContinuesItAsTheNextStartDoes) {
  for (const bool restartProgram : {false, true}) {
    const std::string via = restartProgram ? "quit from home, next start" : "home, then play";
    openHome(true, "00000\r\n01000\r\n01000\r\n00000\r\n20000\r\n");
    play();
    deal(piece(1, 3));
    EventManager::SendEvent(Events::ON_PLACE_PIECE, {engine::Vector2{1, 3}});
    frames(90);
    const std::string board = modelRows();
    const std::string held = game->model->nextBoard->asString();
    const std::int32_t score = game->model->stats->score;
    ASSERT_GT(score, 0) << via;
    engine_->pressBackKey();
    frames(1);
    ASSERT_TRUE(shown("Canvas/HomeScreen")) << via;
    EXPECT_EQ(viewRows(), board) << via << ": the views wait behind the home screen";
    EXPECT_TRUE(game->nextPiece->children().empty()) << via;
    if (restartProgram) {
      engine_->pressBackKey();
      frames(1);
      ASSERT_TRUE(engine_->hasQuit()) << via;
      open({true, std::nullopt, false});
      ui = game->ui;
      frames(1);
    }
    play();
    ASSERT_EQ(game->model->status, GameModelStatus::STARTED) << via;
    EXPECT_EQ(modelRows(), board) << via;
    EXPECT_EQ(viewRows(), board) << via;
    EXPECT_EQ(game->model->nextBoard->asString(), held) << via;
    EXPECT_EQ(game->model->stats->score, score) << via;
    EXPECT_EQ(game->model->stats->moves.size(), 1u) << via;
    EXPECT_EQ(textOf("Canvas/GameScreen/Score"), std::to_string(score)) << via << ": shown at once";
  }
}

// The pause popup's restart starts a game without points over at once; over one with points it
// asks first, and keeping on (its control or the back key) leaves the game as it was.
TEST_F(ScreensTest, RestartAsksFirstOverAGameWithPoints) {
  openHome(true, "00000\r\n01000\r\n01000\r\n00000\r\n00000\r\n");
  play();
  const auto restartFromPause = [&] {
    ui->pause();
    frames(20);
    click("Canvas/PausePopUp/Card/RestartButton");
    frames(20);
  };
  const Quillmoor::Ripened::BoardPtr first = game->model->board;
  restartFromPause();
  EXPECT_FALSE(ui->isPopUpOpen("restartPopUp")) << "nothing to lose";
  EXPECT_NE(game->model->board, first) << "a new game at once";
  EXPECT_FALSE(ui->isPopUpOpen("pausePopUp"));

  deal(piece(1));
  EventManager::SendEvent(Events::ON_PLACE_PIECE, {engine::Vector2{1, 3}});
  frames(60);
  const std::int32_t score = game->model->stats->score;
  ASSERT_GT(score, 0);
  const std::string board = modelRows();
  for (const char* keepOn : {"back key", "Canvas/RestartPopUp/Card/KeepPlayingButton"}) {
    restartFromPause();
    ASSERT_TRUE(ui->isPopUpOpen("restartPopUp")) << keepOn;
    EXPECT_TRUE(shown("Canvas/RestartPopUp/Card/Question")) << keepOn;
    if (std::string(keepOn) == "back key") {
      engine_->pressBackKey();
    } else {
      click(keepOn);
    }
    frames(20);
    EXPECT_FALSE(ui->isPopUpOpen("restartPopUp")) << keepOn;
    EXPECT_TRUE(ui->isPopUpOpen("pausePopUp")) << keepOn << ": back on the pause popup";
    EXPECT_EQ(game->model->status, GameModelStatus::STARTED) << keepOn;
    EXPECT_EQ(game->model->stats->score, score) << keepOn;
    EXPECT_EQ(modelRows(), board) << keepOn;
    ui->pause();
    frames(20);
  }
  restartFromPause();
  click("Canvas/RestartPopUp/Card/RestartButton");
  frames(20);
  EXPECT_FALSE(ui->isPopUpOpen("restartPopUp"));
  EXPECT_FALSE(ui->isPopUpOpen("pausePopUp"));
  EXPECT_EQ(game->model->stats->score, 0) << "a new game";
  EXPECT_EQ(textOf("Canvas/GameScreen/Score"), "0");
}

TEST_F(ScreensTest, TheBackKeyOnTheLoseScreenClosesTheLevelPopupThenGoesHome) {
  play();
  game->model->state->level = ui->startLevel + 1;
  game->model->status = GameModelStatus::FINISHED;
  EventManager::SendEvent(Events::ON_GAME_STATE_CHANGE, {game->model.get()});
  seeTheFullBoard();
  ASSERT_TRUE(ui->isPopUpOpen("levelPopUp"));
  engine_->pressBackKey();
  frames(1);
  EXPECT_FALSE(ui->isPopUpOpen("levelPopUp"));
  EXPECT_TRUE(shown("Canvas/LoseScreen"));
  engine_->pressBackKey();
  frames(1);
  EXPECT_TRUE(shown("Canvas/HomeScreen"));
  EXPECT_FALSE(shown("Canvas/LoseScreen"));
  EXPECT_EQ(game->model->status, GameModelStatus::STOPPED);
}

TEST_F(ScreensTest, HintsClearTheirFlagOnceAndTheToastShowsItsDescription) {
  ui->showLevelNotification();
  EXPECT_FALSE(game->settings->notifications->levelNotif);
  EXPECT_FALSE(ui->levelNotification->activeSelf());
  ui->hideNotification();
  frames(5);
  // The cleared flag only takes the mark away. Asking for the same hint again still opens it, now
  // with its level section on show.
  ui->showLevelNotification();
  frames(5);
  EXPECT_TRUE(shown("Canvas/NotificationPopUp/Card/Level"));
  ui->showAchievement("Ripen 20 dots");
  frames(10);
  EXPECT_EQ(ui->achievementDescription.get()->text(), "Ripen 20 dots");
  EXPECT_TRUE(shown("Canvas/AchievementToast/Card"));
}

}  // namespace

namespace {

TEST_F(ScreensTest, KeysBAndWPressTheBinAndTheWandAsAClickWould) {
  openHome(true, "00000\r\n00000\r\n00200\r\n00000\r\n00000\r\n");
  play();
  game->settings->notifications->recycleBinNotif = false;
  game->settings->notifications->magicWandNotif = false;
  const auto press = [&](const char* key) {
    engine::Keyboard::of(engine_->world()).press(key);
    frames(1);
  };
  setBalance(game->powerupPrices.recycleBin);
  press("B");
  EXPECT_TRUE(game->isRecycling());
  frames(60);

  setBalance(game->powerupPrices.magicWand - 1);
  press("W");
  EXPECT_FALSE(ui->magicWandToggle.get()->isOn());
  EXPECT_TRUE(ui->isPopUpOpen("shopPopUp")) << "coins short open the shop, as a click does";
  ui->closePopUp();
  setBalance(game->powerupPrices.magicWand);
  press("W");
  EXPECT_TRUE(ui->magicWandToggle.get()->isOn());
  press("W");
  EXPECT_FALSE(ui->magicWandToggle.get()->isOn()) << "a second W disarms";
}

}  // namespace

namespace {

// The desktop keyboard's Escape: the back key, told from a device's by the key.
void pressEscape(engine::Engine& running) {
  running.pressBackKey();
  engine::Keyboard::of(running.world()).press("Escape");
}

TEST_F(ScreensTest, EscapeOnTheHomeScreenAsksBeforeQuittingAndTheQuestionIsKeyboardDriven) {
  frames(1);
  pressEscape(*engine_);
  frames(30);
  EXPECT_TRUE(ui->isPopUpOpen("quitPopUp"));
  EXPECT_FALSE(engine_->hasQuit());
  EXPECT_FALSE(ui->playKeysLive());
  pressEscape(*engine_);
  frames(30);
  EXPECT_FALSE(ui->isPopUpOpen("quitPopUp")) << "Escape again stays";
  EXPECT_FALSE(engine_->hasQuit());

  pressEscape(*engine_);
  frames(30);
  engine::Keyboard::of(engine_->world()).press("Enter");  // the focus starts on the quit control
  frames(1);
  EXPECT_TRUE(engine_->hasQuit());
}

TEST_F(ScreensTest, F1ListsTheKeysOverAGameWhoseKeysWaitMeanwhile) {
  play();
  frames(30);
  EXPECT_TRUE(ui->playKeysLive());
  engine::Keyboard::of(engine_->world()).press("F1");
  frames(30);
  EXPECT_TRUE(ui->isPopUpOpen("keysPopUp"));
  EXPECT_FALSE(ui->playKeysLive()) << "the arrows and Enter are the popup's";
  engine::Keyboard::of(engine_->world()).press("?");
  frames(30);
  EXPECT_FALSE(ui->isPopUpOpen("keysPopUp"));
  EXPECT_TRUE(ui->playKeysLive());
}

TEST_F(ScreensTest, LosingTheFocusPausesAGameInProgressWithThePausePopup) {
  engine_->applicationPause(true);
  engine_->applicationPause(false);
  frames(30);
  EXPECT_FALSE(ui->isPopUpOpen("pausePopUp")) << "the home screen has no game to pause";

  play();
  frames(30);
  engine_->applicationPause(true);
  frames(30);
  EXPECT_TRUE(ui->isPopUpOpen("pausePopUp"));
  engine_->applicationPause(false);
  frames(30);
  EXPECT_TRUE(ui->isPopUpOpen("pausePopUp")) << "the player resumes, not the focus";
  engine::Keyboard::of(engine_->world()).press("Enter");  // on the resume control
  frames(30);
  EXPECT_FALSE(ui->isPopUpOpen("pausePopUp"));
  EXPECT_EQ(game->model->status, GameModelStatus::STARTED);
}

}  // namespace

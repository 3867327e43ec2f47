#include "content/MainSceneInterface.h"

#include <string>
#include <utility>
#include <vector>

#include "achievements/CtrlGameServicesViews.h"
#include "content/DesktopPopups.h"
#include "content/GameServicesScreens.h"
#include "content/StatisticsScreen.h"
#include "ui/CtrlStatisticsView.h"
#include "content/EndOfGamePopups.h"
#include "content/InterfaceAnimators.h"
#include "scene/CtrlKeyboardPlay.h"
#include "content/Glyphs.h"
#include "content/InterfaceKit.h"
#include "content/InterfaceLayout.h"
#include "content/InterfacePictures.h"
#include "content/SocialPanelInterface.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scene/CtrlGame.h"
#include "services/CtrlAdsManager.h"
#include "ui/CtrlUIManager.h"
#include "foundation/GameSettings.h"
#include "ui/LanguageManager.h"

namespace ripen::content {

namespace {

using engine::GameObject;
using engine::Vector2;
using L = InterfaceLayout;
using Quillmoor::Ripened::CtrlUIManager;

// The step between rows of the settings popup. Its buttons are 58 high, so two neighbouring ones
// are 16 apart.
constexpr float kRow = 74;

class Builder {
 public:
  Builder(engine::World& world, GameObject& managers, GameObject& nextPiece)
      : kit_(world, managers, soundsOf(managers)),
        ui_(managers.AddComponent<CtrlUIManager>()),
        views_(managers.AddComponent<Quillmoor::Ripened::CtrlGameServicesViews>()),
        services_(kit_, views_),
        statisticsView_(managers.AddComponent<Quillmoor::Ripened::CtrlStatisticsView>()),
        statistics_(kit_, statisticsView_),
        nextPiece_(nextPiece),
        canvas_(world.CreateObject("Canvas")) {
    auto& canvas = canvas_.AddComponent<engine::Canvas>();
    canvas.setReferenceResolution(L::kReference);
    canvas.setSortingOrder(10);
  }

  void build() {
    gameScreen();
    tutorialPanel();
    homeScreen();
    services_.homeControls(*ui_.homeScreenPanel);
    statistics_.homeControl(*ui_.homeScreenPanel);
    loseScreen();
    popups();
    toast();
    rotations();
    SocialPanelInterface::build(kit_, canvas_, *ui_.homeScreenPanel);
    DesktopPopups::focus(kit_.world(), kit_.controller(), canvas_, ui_);
  }

 private:
  // Static because it is called before the Builder's members exist. When there is no SoundManager
  // child it falls back to managers itself, so the kit still receives a valid object.
  static GameObject& soundsOf(GameObject& managers) {
    GameObject* sounds = managers.findChild("SoundManager");
    return sounds ? *sounds : managers;
  }

  // An opaque screen gets a paper-coloured image over the whole canvas, which hides the board; the
  // game and tutorial screens pass false so that the board shows through. Of the four screens made
  // here, only HomeScreen starts active.
  GameObject& screen(const std::string& name, bool opaque, bool shown) {
    GameObject& panel = kit_.fill(canvas_, name);
    if (opaque) panel.AddComponent<engine::Image>().setColor(L::kPaper);
    panel.SetActive(shown);
    return panel;
  }

  // A small rounded pill with a gold coin and a number.
  engine::Text& coinPill(GameObject& parent, const std::string& name, Vector2 centre) {
    // The radius 27 is half the height of 54, so both ends are half circles. Changing the height
    // means changing the radius and the children's y of 27, which centres them.
    GameObject& pill = kit_.card(parent, name, centre, {170, 54}, L::kCard, 27);
    kit_.icon(pill, "Coin", glyph::kCoin, {30, 27}, 26, L::kGold);
    engine::Text& count = kit_.number(pill, "Count", {100, 27}, {110, 44}, 28, L::kInk);
    return count;
  }

  // A level bar: a track and its filled part.
  engine::Image& levelBar(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size) {
    return kit_.bar(parent, name, centre, size, L::kTrack, L::kSecondary);
  }

  // ---- screens ----

  void gameScreen() {
    GameObject& panel = screen("GameScreen", false, false);
    ui_.gameScreenPanel = &panel;
    kit_.iconButton(panel, "PauseButton", glyph::kPause, {56, 60}, 64, L::kCard, L::kInk, "pause", {}, nullptr);
    ui_.totalCoinsGameScreen = &coinPill(panel, "Coins", {445, 60});
    kit_.label(panel, "HighScoreTitle", "TotalScore", {270, 42}, {220, 30}, 20, L::kSoftInk).caps = true;
    ui_.highScoreGameScreen = &kit_.number(panel, "HighScore", {270, 72}, {220, 34}, 26, L::kSoftInk);
    ui_.gameScoreGameScreen = &kit_.number(panel, "Score", {270, 165}, {400, 90}, 76, L::kInk);
    magicWand(panel);
    recycleBinControl(panel);
    // The next piece's spot, world (2, -6.5), falls at canvas (270, 800), so the wheel sits 105
    // units straight below it. It starts hidden and is handed to CtrlUIManager.
    GameObject& wheel = kit_.place(panel, "RotateWheel", {270, 905}, {60, 40});
    kit_.icon(wheel, "Icon", glyph::kRestart, {30, 20}, 28, L::kSoftInk);
    wheel.SetActive(false);
    ui_.rotateWheel = &wheel;
    wandTiles(panel);
  }

  // Makes the wand control as a toggle rather than a button, because it has an armed state, which
  // the ring shows as the toggle's graphic. The card is 96 wide with radius 48, so it is a circle.
  // CtrlUIManager and the keyboard controller are given the same toggle, so both input paths act
  // on one state.
  void magicWand(GameObject& panel) {
    GameObject& wand = kit_.card(panel, "MagicWand", {76, 866}, {96, 96}, L::kCard, 48);
    GameObject& armed = kit_.fill(wand, "Armed");
    engine::Image& ring = kit_.box(armed, {96, 96}, L::kArmed, 48, false);
    // The ring covers the whole card, so it must not take the pointer hits meant for the toggle
    // under it.
    ring.setRaycastTarget(false);
    kit_.icon(wand, "Icon", glyph::kWand, {48, 44}, 40, L::kInk);
    price(wand, ui_.magicWandPrice);
    auto& toggle = wand.AddComponent<engine::Toggle>();
    toggle.setGraphic(&ring);
    toggle.addAction(engine::NamedAction(kit_.controller(), "ToggleMagicWand"));
    ui_.magicWandToggle = &toggle;
    ui_.magicWandNotification = &kit_.newMark(wand, {84, 12});
    keyboard().magicWandControl = &toggle;
  }

  // The counterpart of magicWand, but a plain button, with an animator of its own on the button
  // object. The same button goes to the keyboard controller, so a key press and a tap share one
  // control.
  void recycleBinControl(GameObject& panel) {
    engine::Button& bin = kit_.button(panel, "RecycleBin", {464, 866}, {96, 96}, L::kCard, "recycleBin", {}, nullptr, 48);
    GameObject& object = bin.gameObject();
    kit_.icon(object, "Icon", glyph::kBin, {48, 44}, 40, L::kInk);
    price(object, ui_.recycleBinPrice);
    auto& animator = object.AddComponent<engine::Animator>();
    animator.setController(InterfaceAnimators::recycleBin());
    ui_.recycleBinAnimator = &animator;
    ui_.recycleBinNotification = &kit_.newMark(object, {84, 12});
    keyboard().recycleBinControl = &bin;
  }

  // Dereferences without a check, so the object passed as nextPiece must already carry
  // CtrlKeyboardPlay; addNextPiece in MainScene.cpp adds it.
  Quillmoor::Ripened::CtrlKeyboardPlay& keyboard() { return *nextPiece_.GetComponent<Quillmoor::Ripened::CtrlKeyboardPlay>(); }

  // The price under a power-up's icon: a coin and the number.
  void price(GameObject& control, engine::ComponentRef<engine::Text>& field) {
    // No amount is written here, unlike in shopItem. The text is handed out through field, which
    // is how one method serves both the wand's and the bin's price.
    kit_.icon(control, "Coin", glyph::kCoin, {26, 78}, 14, L::kGold);
    engine::Text& text = kit_.number(control, "Price", {56, 78}, {56, 22}, 18, L::kInk);
    field = &text;
  }

  // One "tileCanRipen" and one "tileBlockedshadow" child per board cell, over the cell.
  void wandTiles(GameObject& panel) {
    // Builds 50 hidden objects, two for each of the 25 cells. Their names end in the column and
    // then the row, so cell (3, 1) has tileCanRipen31 and tileBlockedshadow31.
    GameObject& overlay = kit_.fill(panel, "WandTiles");
    // The 5 repeats kBoardSize of MainScene.cpp, which is not visible here, so the two must be
    // changed together. Names stay unambiguous while both indexes have one digit; from 11 columns
    // on, "111" could mean (1, 11) or (11, 1).
    for (int x = 0; x < 5; ++x) {
      for (int y = 0; y < 5; ++y) {
        // World cell (0, 0) appears at canvas (110, 280) and one board unit covers 80 canvas
        // units. The first cell and the pitch in InterfaceLayout have to agree with that, or the
        // marks drift off the board.
        const Vector2 centre{L::kFirstCell.x + L::kCellPitch * static_cast<float>(x),
                             L::kFirstCell.y + L::kCellPitch * static_cast<float>(y)};
        const std::string digits = std::to_string(x) + std::to_string(y);
        for (const auto& [name, color] : {std::pair{"tileCanRipen", L::kCanRipen}, std::pair{"tileBlockedshadow", L::kBlocked}}) {
          GameObject& cell = kit_.place(overlay, name + digits, centre, {76, 76});
          // Marks lie over the board, so they are kept out of pointer hits.
          kit_.box(cell, {76, 76}, color, 10, false).setRaycastTarget(false);
          cell.SetActive(false);
        }
      }
    }
    ui_.wandTiles = &overlay;
  }

  void tutorialPanel() {
    GameObject& panel = screen("TutorialPanel", false, false);
    GameObject& frame = kit_.card(panel, "PictureCard", {270, 160}, {440, 140}, L::kCard, 20);
    // The card and the picture inside it both give up pointer hits, so that the tutorial does not
    // block input to what lies beneath. The component is used unchecked, which relies on card()
    // putting an Image on its object.
    frame.GetComponent<engine::Image>()->setRaycastTarget(false);
    GameObject& picture = kit_.place(frame, "Picture", {220, 70}, {InterfacePictures::kTutorialWidth, InterfacePictures::kTutorialHeight});
    auto& image = picture.AddComponent<engine::Image>();
    image.setRaycastTarget(false);
    // Starts on the first picture. The three sprites stored below are the shared pictures, so
    // asking for number 1 twice does not draw it twice.
    image.setSprite(InterfacePictures::tutorial(1));
    ui_.tutorialScreen = &image;
    ui_.tut01 = InterfacePictures::tutorial(1);
    ui_.tut02 = InterfacePictures::tutorial(2);
    ui_.tut03 = InterfacePictures::tutorial(3);
    // The hand is a glyph of the icon font, not a picture. It is created hidden at (0, 0), and
    // this method gives it no other place.
    GameObject& hand = kit_.place(panel, "Hand", {0, 0}, {64, 64});
    auto& handIcon = hand.AddComponent<engine::Text>(glyph::kHand);
    handIcon.setFont(InterfaceKit::kIconFont);
    handIcon.setFontSize(54);
    handIcon.setColor(L::kInk);
    hand.SetActive(false);
    ui_.tutorialHand = &hand;
    auto& animator = panel.AddComponent<engine::Animator>();
    animator.setController(InterfaceAnimators::tutorial());
    ui_.tutorialAnimator = &animator;
    ui_.tutorialPanel = &panel;
  }

  void homeScreen() {
    GameObject& panel = screen("HomeScreen", true, true);
    ui_.homeScreenPanel = &panel;
    ui_.totalCoinsHomeScreen = &coinPill(panel, "Coins", {110, 60});
    kit_.iconButton(panel, "SettingsButton", glyph::kCog, {478, 60}, 64, L::kCard, L::kInk, "showSettingsPopUp");
    auto& title = kit_.number(panel, "Title", {270, 200}, {460, 130}, 110, L::kInk);
    title.setText("Ripen");
    GameObject& stats = kit_.card(panel, "Stats", {270, 420}, {440, 220}, L::kCard, 24);
    kit_.label(stats, "HighScoreTitle", "TotalScore", {220, 34}, {400, 32}, 22, L::kSoftInk).caps = true;
    ui_.highScoreHomeScreen = &kit_.number(stats, "HighScore", {220, 78}, {400, 50}, 44, L::kInk);
    kit_.label(stats, "LevelTitle", "Level", {150, 136}, {220, 32}, 22, L::kSoftInk).caps = true;
    ui_.playerLevelHomeScreen = &kit_.number(stats, "Level", {290, 136}, {80, 40}, 32, L::kInk);
    ui_.nextLevelStartScreen = &levelBar(stats, "LevelBar", {200, 184}, {320, 22});
    engine::Button& hint = kit_.iconButton(stats, "LevelHint", glyph::kInfo, {396, 180}, 44, L::kTrack, L::kInk,
                                           "showLevelNotification");
    ui_.levelNotification = &kit_.newMark(hint.gameObject(), {40, 4});
    engine::Button& play =
        kit_.iconButton(panel, "PlayButton", glyph::kPlay, {270, 680}, 160, L::kPrimary, L::kOnInk, "startGame");
    play.gameObject().findChild("Icon")->transform().localPosition = {6, 0, 0};
    dailyGameButton(panel);
  }

  // The daily game: its button beside Play with its name under it, and today's best with the
  // days in a row at the foot of the screen.
  void dailyGameButton(GameObject& panel) {
    kit_.iconButton(panel, "DailyButton", glyph::kCalendar, {95, 680}, 112, L::kSecondary, L::kOnInk, "startDailyGame");
    kit_.label(panel, "DailyTitle", "DailyGame", {95, 762}, {180, 30}, 20, L::kSoftInk).caps = true;
    ui_.dailyStatusHomeScreen = &kit_.label(panel, "DailyStatus", "DailyStatus", {270, 938}, {500, 30}, 20, L::kSoftInk);
  }

  // The lose screen's control that copies the daily game's result; shown after a daily game.
  void dailyShareButton(GameObject& panel) {
    engine::Button& share = kit_.button(panel, "DailyShareButton", {270, 890}, {320, 68}, L::kGold, "copyDailyResult");
    ui_.dailyShareLabel = &kit_.label(share.gameObject(), "Text", "DailyShare", {160, 34}, {300, 44}, 26, L::kOnInk, true);
    ui_.dailyShareButton = &share.gameObject();
    share.gameObject().SetActive(false);
  }

  void loseScreen() {
    GameObject& panel = screen("LoseScreen", true, false);
    ui_.loseScreenPanel = &panel;
    auto& praise = kit_.label(panel, "WowWord", "GreatWord", {270, 120}, {500, 80}, 58, L::kGold, true);
    praise.caps = true;
    praise.random = true;
    ui_.wowWordLoseScreen = &praise;
    ui_.gameScoreLoseScreen = &kit_.number(panel, "Score", {270, 225}, {460, 100}, 88, L::kInk);
    GameObject& level = kit_.card(panel, "LevelCard", {270, 380}, {440, 110}, L::kCard, 24);
    kit_.label(level, "LevelTitle", "Level", {150, 36}, {220, 32}, 22, L::kSoftInk).caps = true;
    ui_.playerLevelLoseScreen = &kit_.number(level, "Level", {290, 36}, {80, 40}, 32, L::kInk);
    ui_.nextLevelLoseScreen = &levelBar(level, "LevelBar", {220, 80}, {380, 22});
    ui_.totalCoinsLoseScreen =
        &statCard(panel, "CoinsCard", {155, 560}, "Coins", glyph::kCoin, L::kGold, "showCoinsNotification", ui_.coinsNotification);
    ui_.mergeCounterLoseScreen = &statCard(panel, "RipenedCard", {385, 560}, "Ripened", glyph::kStar, L::kSecondary,
                                           "showRipenedNotification", ui_.ripenedNotification);
    kit_.iconButton(panel, "HomeButton", glyph::kHome, {180, 770}, 112, L::kSecondary, L::kOnInk, "startScreen");
    kit_.iconButton(panel, "RestartButton", glyph::kRestart, {360, 770}, 112, L::kPrimary, L::kOnInk, "onReset");
    dailyShareButton(panel);
  }

  // Returns the count so the caller can store it, and writes the new mark straight into the
  // caller's pointer through marker. The mark is a child of the hint button, so it moves and hides
  // together with it.
  engine::Text& statCard(GameObject& parent, const std::string& name, Vector2 centre, const std::string& key,
                         const char* icon, engine::Color tint, const std::string& hintOperation, GameObject*& marker) {
    GameObject& card = kit_.card(parent, name, centre, {210, 170}, L::kCard, 24);
    kit_.icon(card, "Icon", icon, {105, 36}, 30, tint);
    kit_.label(card, "Title", key, {105, 76}, {190, 30}, 20, L::kSoftInk).caps = true;
    engine::Text& count = kit_.number(card, "Count", {105, 124}, {190, 52}, 42, L::kInk);
    engine::Button& hint = kit_.iconButton(card, "Hint", glyph::kInfo, {184, 26}, 38, L::kTrack, L::kInk, hintOperation);
    marker = &kit_.newMark(hint.gameObject(), {34, 4});
    return count;
  }

  // ---- popups ----

  using PopupFrame = InterfaceKit::PopupFrame;

  PopupFrame popup(const std::string& name, Vector2 size, const std::string& titleKey, const std::string& close) {
    return kit_.popup(canvas_, name, size, titleKey, close);
  }

  // Takes the card's width, so the switch keeps 80 units from the right edge to its centre: x 340
  // in the pause popup and 380 in settings. The sound rows of both popups name the same
  // ToggleSound operation but fill separate fields, so there are two switches for one setting.
  void settingRow(GameObject& card, const std::string& name, float y, const char* icon,
                  engine::ComponentRef<engine::Toggle>& field, const std::string& operation, float width) {
    kit_.icon(card, name + "Icon", icon, {70, y}, 30, L::kInk);
    field = &kit_.switchToggle(card, name + "Toggle", {width - 80, y}, operation);
  }

  // The width is that of the card, not of the button. For 460 the button is 380 wide at x 230, and
  // its label, placed in the button's own coordinates, is 350 wide at x 190.
  void wideButton(GameObject& card, const std::string& name, float y, float width, const std::string& key,
                  engine::Color color, engine::Color ink, const std::string& operation, engine::Arguments arguments = {}) {
    engine::Button& button = kit_.button(card, name, {width / 2, y}, {width - 80, 58}, color, operation, std::move(arguments));
    kit_.label(button.gameObject(), "Label", key, {(width - 80) / 2, 29}, {width - 110, 50}, 22, ink, true);
  }

  void pausePopUp() {
    const Vector2 size{420, 400};
    PopupFrame frame = popup("PausePopUp", size, "Pause", "");
    settingRow(frame.card, "Sound", 140, glyph::kSound, ui_.soundPauseToggle, "ToggleSound", size.x);
    kit_.iconButton(frame.card, "HomeButton", glyph::kHome, {90, 280}, 96, L::kSecondary, L::kOnInk, "startScreen");
    kit_.iconButton(frame.card, "RestartButton", glyph::kRestart, {210, 280}, 96, L::kSecondary, L::kOnInk, "askRestart");
    kit_.iconButton(frame.card, "ResumeButton", glyph::kPlay, {330, 280}, 96, L::kPrimary, L::kOnInk, "pause", {}, nullptr);
    takeBackOffer(frame.card, size);
  }

  // Below the pause popup's card, there only while the last drop can be taken back, so that the
  // card stays as it is for everyone who does not take drops back.
  void takeBackOffer(GameObject& card, Vector2 cardSize) {
    const Vector2 size{cardSize.x - 60, 64};
    engine::Button& button = kit_.button(card, "TakeBackButton", {cardSize.x / 2, cardSize.y + 24 + size.y / 2}, size, L::kGold,
                                         "takeBack");
    GameObject& object = button.gameObject();
    kit_.icon(object, "Icon", glyph::kUndo, {40, size.y / 2}, 28, L::kInk);
    kit_.label(object, "Label", "TakeBack", {size.x / 2 + 20, size.y / 2}, {size.x - 90, 54}, 21, L::kInk, true);
    object.SetActive(false);
    ui_.takeBackPauseButton = &object;
  }

  // Over the pause popup: restart, or keep playing the game that has points.
  void restartPopUp() {
    const Vector2 size{420, 330};
    PopupFrame frame = popup("RestartPopUp", size, "", "");
    kit_.label(frame.card, "Question", "RestartQuestion", {size.x / 2, 110}, {size.x - 60, 120}, 24, L::kInk);
    kit_.iconButton(frame.card, "RestartButton", glyph::kRestart, {130, 240}, 96, L::kSecondary, L::kOnInk, "onReset");
    kit_.iconButton(frame.card, "KeepPlayingButton", glyph::kPlay, {290, 240}, 96, L::kPrimary, L::kOnInk,
                    "closeRestartPopUp");
  }

  void settingsPopUp() {
    const Vector2 size{460, 640 + kRow};
    PopupFrame frame = popup("SettingsPopUp", size, "Settings", "closePopUp");
    settingRow(frame.card, "Sound", 130, glyph::kSound, ui_.soundSettingToggle, "ToggleSound", size.x);
    settingRow(frame.card, "Notifications", 130 + kRow, glyph::kBell, ui_.notificationSettingToggle,
               "ToggleNotifications", size.x);
    takeBackSetting(frame.card, 130 + 2 * kRow, size.x);
    wideButton(frame.card, "LanguageButton", 130 + 3 * kRow + 10, size.x, "Language", L::kPrimary, L::kOnInk, "showLanguagesPopUp");
    wideButton(frame.card, "AdsButton", 130 + 4 * kRow + 10, size.x, "Ads", L::kTrack, L::kInk, "showAdsPopUp");
    wideButton(frame.card, "ContactButton", 130 + 5 * kRow + 10, size.x, "Contact", L::kTrack, L::kInk, "openContactPage");
    const float y = size.y - 70;
    kit_.iconButton(frame.card, "TwitterButton", glyph::kTwitter, {size.x / 2 - 90, y}, 64, L::kSecondary, L::kOnInk, "openTwitter");
    kit_.iconButton(frame.card, "FacebookButton", glyph::kFacebook, {size.x / 2, y}, 64, L::kSecondary, L::kOnInk, "openFacebook");
    kit_.iconButton(frame.card, "PrivacyButton", glyph::kPrivacy, {size.x / 2 + 90, y}, 64, L::kSecondary, L::kOnInk,
                    "openPrivacyPolicy");
  }

  // A switch row whose icon alone would not say what it does: its words between icon and switch.
  void takeBackSetting(GameObject& card, float y, float width) {
    settingRow(card, "TakeBack", y, glyph::kUndo, ui_.takeBackSettingToggle, "ToggleTakeBack", width);
    kit_.label(card, "TakeBackLabel", "TakeBackSetting", {(width - 40) / 2 + 10, y}, {width - 250, 60}, 18, L::kInk);
  }

  void languagePopUp() {
    // The language data must hold an object under "languages", because value() below throws for
    // any other kind of JSON value.
    const nlohmann::json& ownNames = Quillmoor::Ripened::LanguageManager::Instance().data().data()["languages"];
    const Vector2 size{400, 680};
    PopupFrame frame = popup("LanguagePopUp", size, "Language", "closeLanguagesPopUp");
    // Rows are 76 apart and 60 high. Seven fit: the seventh is centred at 586 and ends at 616. An
    // eighth would end at 692, below the card's 680, so adding one needs a taller card or a
    // smaller step.
    float y = 130;
    for (const engine::SystemLanguage language : Quillmoor::Ripened::GameSettings::Languages) {
      const std::string member(engine::systemLanguageName(language));
      engine::Button& button =
          kit_.button(frame.card, member, {size.x / 2, y}, {300, 60}, L::kTrack, "ChangeLang", {member});
      // Each language is named in itself, so it keeps its name and takes a font that has its letters.
      auto& name = kit_.number(button.gameObject(), "Label", {150, 30}, {280, 50}, 24, L::kInk);
      // Falls back to the engine's name when the data has no entry for this language.
      name.setText(ownNames.value(member, member));
      name.setFont(language == engine::SystemLanguage::Greek ? "fonts/ACQuinfo" : InterfaceKit::kNumberFont);
      y += 76;
    }
  }

  void adsPopUp() {
    const Vector2 size{480, 820};
    PopupFrame frame = popup("AdsPopUp", size, "", "");
    kit_.label(frame.card, "Title", "AdsNotificationTitle", {size.x / 2, 70}, {size.x - 60, 90}, 26, L::kInk, true);
    // The body's box runs from y 120 to 580 and the first button starts at 591, so longer text
    // needs a taller card with the buttons moved down. It is aligned to the start because it is a
    // long passage.
    auto& body = kit_.label(frame.card, "Body", "AdsNotification", {size.x / 2, 350}, {size.x - 60, 460}, 17, L::kInk);
    body.setAlignment(engine::Text::Align::Start, engine::Text::Align::Start);
    // Both answers go to the same operation and differ only in the boolean argument: true for
    // agreement, false for refusal.
    wideButton(frame.card, "YesButton", 620, size.x, "YesAgree", L::kPrimary, L::kOnInk, "closeAdsPopUp", {true});
    wideButton(frame.card, "NoButton", 694, size.x, "NoThank", L::kTrack, L::kInk, "closeAdsPopUp", {false});
    kit_.label(frame.card, "Understand", "IUnderstand", {size.x / 2, 770}, {size.x - 60, 60}, 14, L::kSoftInk);
  }

  void shopPopUp() {
    const Vector2 size{460, 500};
    PopupFrame frame = popup("ShopPopUp", size, "Store", "closePopUp");
    // The list grows downwards by the watch button's room while a video is loaded.
    ui_.shopItemsWithWatch = {size.x - 40, 380};
    ui_.shopItemsWithoutWatch = {size.x - 40, 300};
    GameObject& items = kit_.place(frame.card, "Items", {size.x / 2, 110}, ui_.shopItemsWithoutWatch);
    items.GetComponent<engine::RectTransform>()->setPivot({0.5f, 0});
    ui_.shopItems = items.GetComponent<engine::RectTransform>();
    ui_.magicWandShopPrice = &shopItem(items, "MagicWandItem", 60, glyph::kWand, "MagicWand");
    ui_.recycleBinShopPrice = &shopItem(items, "RecycleBinItem", 160, glyph::kBin, "GarbageBin");
    kit_.label(items, "Hint", "CoinsNotification02", {(size.x - 40) / 2, 250}, {size.x - 80, 60}, 18, L::kSoftInk);
    engine::Button& watch = kit_.button(items, "WatchAdButton", {(size.x - 40) / 2, 330}, {size.x - 120, 60}, L::kGold,
                                        "ShowRewardedVideo", {std::string(Quillmoor::Ripened::CtrlAdsManager::COINS_PACK)});
    kit_.label(watch.gameObject(), "Label", "WatchAd", {(size.x - 120) / 2, 30}, {size.x - 150, 50}, 22, L::kInk, true);
    watch.gameObject().SetActive(false);
    ui_.watchAdButton = &watch.gameObject();
  }

  // A row of the shop's list; its price is the controller's to show.
  engine::Text& shopItem(GameObject& items, const std::string& name, float y, const char* icon, const std::string& key) {
    const float width = 420;
    GameObject& row = kit_.card(items, name, {width / 2, y}, {width - 20, 84}, L::kTrack, 20);
    kit_.icon(row, "Icon", icon, {46, 42}, 32, L::kInk);
    kit_.label(row, "Name", key, {180, 42}, {190, 60}, 22, L::kInk, true);
    kit_.icon(row, "Coin", glyph::kCoin, {318, 42}, 20, L::kGold);
    return kit_.number(row, "Price", {362, 42}, {70, 40}, 24, L::kInk);
  }

  void levelPopUp() {
    const Vector2 size{470, 400};
    PopupFrame frame = popup("LevelPopUp", size, "LevelUp", "closePopUp");
    kit_.icon(frame.card, "Star", glyph::kStar, {size.x / 2, 130}, 56, L::kGold);
    // Unlike the level fields of the home and lose screens, which hold a bare number, this one
    // points at a label with a translated sentence.
    ui_.playerLevelLevelPopUp = &kit_.label(frame.card, "Sentence", "LevelUpText", {size.x / 2, 215}, {size.x - 60, 70}, 24, L::kInk);
    kit_.icon(frame.card, "Coin", glyph::kCoin, {size.x / 2 - 60, 310}, 34, L::kGold);
    auto& won = kit_.number(frame.card, "WonCoins", {size.x / 2 + 30, 310}, {150, 60}, 44, L::kInk);
    ui_.wonCoinsLevelPopUp = &won;
  }

  // All the contents fill the same card and overlap, so each starts hidden and just one should be
  // active at a time.
  GameObject& hintContent(GameObject& card, const std::string& name, const char* icon, Vector2 size) {
    GameObject& content = kit_.fill(card, name);
    kit_.icon(content, "Icon", icon, {size.x / 2, 70}, 44, L::kInk);
    content.SetActive(false);
    return content;
  }

  void hintText(GameObject& content, const std::string& name, const std::string& key, float y, float width) {
    kit_.label(content, name, key, {width / 2, y}, {width - 60, 96}, 21, L::kInk);
  }

  // Picks hints by position, so it needs at least six entries in the order popups() lists them:
  // level, coins, ripened, recycle bin, magic wand, explosion. Reordering that list would put the
  // texts under the wrong content names.
  void notificationPopUp(const std::vector<InterfaceAnimators::Hint>& hints) {
    const Vector2 size{440, 420};
    PopupFrame frame = popup(InterfaceAnimators::kNotificationPopUp, size, "", "hideNotification");
    GameObject& level = hintContent(frame.card, hints[0].content, glyph::kStar, size);
    hintText(level, "Text01", "LevelNotification01", 150, size.x);
    ui_.playerLevelNotificationHomeScreen = &kit_.number(level, "Level", {60, 240}, {70, 40}, 30, L::kInk);
    ui_.nextLevelNotificationStartScreen = &levelBar(level, "LevelBar", {250, 240}, {280, 20});
    hintText(level, "Text02", "LevelNotification02", 330, size.x);
    GameObject& coins = hintContent(frame.card, hints[1].content, glyph::kCoin, size);
    // Recolours the icon that hintContent made in ink, finding it by the name "Icon" given there.
    coins.findChild("Icon")->GetComponent<engine::Text>()->setColor(L::kGold);
    hintText(coins, "Text01", "CoinsNotification01", 150, size.x);
    ui_.coinsNotificationLoseScreen = &kit_.number(coins, "Count", {size.x / 2, 235}, {200, 60}, 46, L::kInk);
    hintText(coins, "Text02", "CoinsNotification02", 330, size.x);
    GameObject& ripened = hintContent(frame.card, hints[2].content, glyph::kStar, size);
    hintText(ripened, "Text", "RipenedNotification", 160, size.x);
    ui_.ripenedNotificationLoseScreen = &kit_.number(ripened, "Count", {size.x / 2, 270}, {200, 60}, 46, L::kInk);
    GameObject& bin = hintContent(frame.card, hints[3].content, glyph::kBin, size);
    hintText(bin, "Text01", "BinNotification01", 170, size.x);
    hintText(bin, "Text02", "BinNotification02", 300, size.x);
    GameObject& wand = hintContent(frame.card, hints[4].content, glyph::kWand, size);
    hintText(wand, "Text01", "MagicWandNotification01", 170, size.x);
    hintText(wand, "Text02", "MagicWandNotification02", 300, size.x);
    GameObject& explosion = hintContent(frame.card, hints[5].content, glyph::kBomb, size);
    hintText(explosion, "Text", "RipenNotification", 200, size.x);
  }

  void popups() {
    const std::vector<InterfaceAnimators::Hint> hints{{"levelNotif", "Level"},           {"coinsNotif", "Coins"},
                                                      {"ripenedNotif", "Ripened"},       {"recycleBinNotif", "RecycleBin"},
                                                      {"magicWandNotif", "MagicWand"},   {"explosionNotif", "Explosion"}};
    pausePopUp();
    restartPopUp();
    settingsPopUp();
    languagePopUp();
    adsPopUp();
    shopPopUp();
    EndOfGamePopups::build(kit_, canvas_, ui_);
    levelPopUp();
    notificationPopUp(hints);
    DesktopPopups::build(kit_, canvas_);
    services_.achievements(popup("AchievementsPopUp", GameServicesScreens::kCardSize, "Achievements.Title",
                                 "closeAchievementsView").card);
    services_.leaderboard(popup("LeaderboardPopUp", GameServicesScreens::kCardSize, "Leaderboard.Title",
                                "closeLeaderboardView").card);
    statistics_.build(popup(StatisticsScreen::kPopUp, StatisticsScreen::kCardSize, "Statistics.Title",
                            "closeStatisticsView").card);
    const std::vector<InterfaceAnimators::Popup> layers{
        {"pausePopUp", "PausePopUp"}, {"restartPopUp", "RestartPopUp"}, {"settingsPopUp", "SettingsPopUp"}, {"languagePopUp", "LanguagePopUp"},
        {"adsPopUp", "AdsPopUp"},     {"shopPopUp", "ShopPopUp"},         {"levelPopUp", "LevelPopUp"},
        {"losePopUp", EndOfGamePopups::kLosePopUp}, {"coinsPopUp", EndOfGamePopups::kCoinsPopUp},
        {Quillmoor::Ripened::CtrlGameServicesViews::ACHIEVEMENTS_POPUP, "AchievementsPopUp"},
        {Quillmoor::Ripened::CtrlGameServicesViews::LEADERBOARD_POPUP, "LeaderboardPopUp"},
        {Quillmoor::Ripened::CtrlStatisticsView::STATISTICS_POPUP, StatisticsScreen::kPopUp},
        {"quitPopUp", DesktopPopups::kQuitPopUp}, {"keysPopUp", DesktopPopups::kKeysPopUp}};
    auto& animator = canvas_.AddComponent<engine::Animator>();
    animator.setController(InterfaceAnimators::interface(layers, hints));
    ui_.uiAnimator = &animator;
    views_.uiAnimator = &animator;
    statisticsView_.uiAnimator = &animator;
  }

  void toast() {
    GameObject& toast = kit_.place(canvas_, "AchievementToast", {270, 0}, {480, 0});
    toast.GetComponent<engine::RectTransform>()->setPivot({0.5f, 0});
    const Vector2 size{460, InterfaceAnimators::kToastCardHeight};
    GameObject& card = kit_.place(toast, "Card", {240, InterfaceAnimators::kToastTop + size.y / 2}, size);
    kit_.box(card, size, L::kCard, 24);
    kit_.icon(card, "Icon", glyph::kTrophy, {52, size.y / 2}, 38, L::kGold);
    ui_.achievementTitle = &kit_.label(card, "Title", "Awesome", {250, 30}, {360, 34}, 22, L::kInk, true);
    // Two lines of room below the title.
    auto& description = kit_.number(card, "Description", {250, 78}, {360, 56}, 20, L::kSoftInk);
    description.setText("");
    description.setBold(false);
    ui_.achievementDescription = &description;
    card.SetActive(false);
    auto& animator = toast.AddComponent<engine::Animator>();
    animator.setController(InterfaceAnimators::toast());
    ui_.notificationAnimator = &animator;
  }

  // The animation goes on the piece holder and not on the canvas, so turning the holder turns the
  // tiles parented to it as one piece.
  void rotations() {
    auto& turn = nextPiece_.AddComponent<engine::Animation>();
    for (const auto& clip : InterfaceAnimators::rotations()) turn.AddClip(clip);
    ui_.rotatePieceAnimation = &turn;
  }

  InterfaceKit kit_;
  CtrlUIManager& ui_;
  Quillmoor::Ripened::CtrlGameServicesViews& views_;
  GameServicesScreens services_;
  Quillmoor::Ripened::CtrlStatisticsView& statisticsView_;
  StatisticsScreen statistics_;
  GameObject& nextPiece_;
  GameObject& canvas_;
};

}  // namespace

void MainSceneInterface::build(engine::World& world, GameObject& managers, GameObject& nextPiece) {
  // The Builder and its kit are gone when this statement ends, while the objects and components
  // stay in the world. Nothing in the scene may therefore keep a reference to either.
  Builder(world, managers, nextPiece).build();
}

}  // namespace ripen::content

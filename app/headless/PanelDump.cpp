/*
 * Describes the scene's social panel as lines of text, reading it through a const pointer.
 * describe() prints the panel's state first, then its labels, its blocks and its picture slots,
 * with a small helper for each kind of line. Parts that are not there are reported as "missing"
 * rather than skipped, so the lines keep their order whenever a panel exists.
 */
#include "app/headless/PanelDump.h"

#include <array>
#include <sstream>
#include <utility>

#include "engine/core/World.h"
#include "social/CtrlUiPanelFb.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::CtrlUiPanelFb;
using FbPanel = CtrlUiPanelFb::FbPanel;

const char* stateName(FbPanel state) {
  switch (state) {
    case FbPanel::SIGN_IN: return "SIGN_IN";
    case FbPanel::REWARD_LOGIN: return "REWARD_LOGIN";
    case FbPanel::LIKE_BD_PAGE: return "LIKE_BD_PAGE";
    case FbPanel::REWARD_LIKE_BD_PAGE: return "REWARD_LIKE_BD_PAGE";
    case FbPanel::FRIENDS: return "FRIENDS";
    case FbPanel::REWARD_FRIENDS: return "REWARD_FRIENDS";
    case FbPanel::SIGN_OUT: return "SIGN_OUT";
  }
  return "?";
}

// Tells an object that is hidden itself from one that is set active under an inactive parent,
// which the player cannot see either.
const char* shown(const engine::GameObject* object) {
  if (!object) return "missing";
  return object->activeInHierarchy() ? "shown" : object->activeSelf() ? "set (parent hidden)" : "hidden";
}

void text(std::ostringstream& out, const char* name, const engine::ComponentRef<Quillmoor::Ripened::TextI18N>& label) {
  out << name << ": ";
  if (const auto* shownLabel = label.get()) {
    // The key is printed beside the text, so a label can be recognised in any language.
    out << '"' << shownLabel->text() << "\" (" << shownLabel->i18nKey << ")\n";
  } else {
    out << "missing\n";
  }
}

// A slot without an image component reads "missing"; one whose image has no texture, or an empty
// one, reads "no picture".
void slot(std::ostringstream& out, const std::string& name, const engine::ComponentRef<engine::RawImage>& image) {
  out << "  " << name << ": ";
  const engine::RawImage* raw = image.get();
  if (!raw) {
    out << "missing\n";
  } else if (!raw->texture() || raw->texture()->empty()) {
    out << "no picture\n";
  } else {
    out << raw->texture()->width() << " x " << raw->texture()->height() << '\n';
  }
}

}  // namespace

std::string PanelDump::describe(engine::World& world) {
  const auto* panel = world.FindObjectOfType<CtrlUiPanelFb>();
  if (!panel) return "no social panel in this scene\n";
  std::ostringstream out;
  out << "panel " << shown(panel->panelFB) << '\n';
  out << "state " << stateName(panel->state()) << ", claim ends on " << stateName(panel->nextState()) << '\n';
  text(out, "caption", panel->fbButtonTextTitle);
  text(out, "description", panel->fbTextDesc);
  text(out, "user", panel->userText);
  // Stays null when the button object or its Button component is absent; the line below then says
  // nothing about interactability.
  const engine::Button* claim =
      panel->fbRewardButton ? panel->fbRewardButton->GetComponent<engine::Button>() : nullptr;
  out << "claim button " << shown(panel->fbRewardButton)
      << (claim && !claim->interactable() ? ", not interactable" : "") << '\n';
  out << "reward picture " << shown(panel->fbRewardButtonImage) << '\n';
  out << "user block " << shown(panel->goUserDetails) << '\n';
  out << "large user block " << shown(panel->goUserImageLarge) << '\n';
  out << "friends block " << shown(panel->goFriendsPhotos) << '\n';
  out << "slots\n";
  slot(out, "userImage", panel->userImage);
  slot(out, "userLargeImage", panel->userLargeImage);
  const auto friends = panel->friendImages();
  // Numbered from 1: friends[0] is printed as friendImage1.
  for (std::size_t i = 0; i < friends.size(); ++i) slot(out, "friendImage" + std::to_string(i + 1), friends[i]);
  return out.str();
}

}  // namespace ripen::app

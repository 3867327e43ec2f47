#include "app/render/FrameRenderer.h"

#include <utility>

#include "app/render/DisplayListBuilder.h"

namespace ripen::app {

namespace {

// Past this share of the frame, drawing it whole costs less than drawing its parts.
constexpr std::int64_t kMostOfTheFrame = 2;  // one part in two

bool same(const DisplayList::Item& a, const DisplayList::Item& b) { return DisplayList::drawsTheSame(a.shape, b.shape); }

}  // namespace

const PixelBuffer& FrameRenderer::draw(engine::World& world, int width, int height) {
  prepare(world, width, height);
  renderer_.render(list_, background_, frame_);
  changeAll();
  return frame_;
}

const PixelBuffer& FrameRenderer::drawChanges(engine::World& world, int width, int height) {
  if (!prepare(world, width, height)) {
    renderer_.render(list_, background_, frame_);
    changeAll();
    return frame_;
  }
  findChanges();
  const PixelRect whole{0, 0, frame_.width(), frame_.height()};
  if (changes_.area() * kMostOfTheFrame > whole.area()) {
    renderer_.render(list_, background_, frame_);
    changeAll();
    return frame_;
  }
  for (const PixelRect& area : changes_.rects()) renderer_.redraw(list_, reach_, background_, area, frame_);
  return frame_;
}

bool FrameRenderer::prepare(engine::World& world, int width, int height) {
  bool keepsLast = lastBackground_.has_value();
  if (frame_.width() != width || frame_.height() != height) {
    frame_.resize(width, height);
    keepsLast = false;
  }
  std::swap(list_, lastList_);
  std::swap(reach_, lastReach_);
  DisplayListBuilder::build(world, list_);
  background_ = DisplayListBuilder::background(world);
  renderer_.measure(list_, frame_, reach_);
  keepsLast = keepsLast && lastBackground_ == background_;
  lastBackground_ = background_;
  return keepsLast;
}

// Items are paired in order: the common start and end of both lists, and between them each
// item with the next one of the other list, or one further where an item came or went there.
// A pixel outside every unpaired item's reach is drawn by the same paired items in the same
// order in both frames, so it keeps its colour.
void FrameRenderer::findChanges() {
  changes_.clear();
  const auto& last = lastList_.items();
  const auto& now = list_.items();
  std::size_t first = 0;
  while (first < last.size() && first < now.size() && same(last[first], now[first])) ++first;
  std::size_t lastEnd = last.size();
  std::size_t nowEnd = now.size();
  while (lastEnd > first && nowEnd > first && same(last[lastEnd - 1], now[nowEnd - 1])) {
    --lastEnd;
    --nowEnd;
  }
  std::size_t i = first;
  std::size_t j = first;
  while (i < lastEnd || j < nowEnd) {
    if (i < lastEnd && j < nowEnd && same(last[i], now[j])) {
      ++i;
      ++j;
    } else if (j < nowEnd && i + 1 < lastEnd && same(last[i + 1], now[j])) {
      changes_.add(lastReach_[i++]);  // gone
    } else if (i < lastEnd && j + 1 < nowEnd && same(last[i], now[j + 1])) {
      changes_.add(reach_[j++]);  // come
    } else {
      if (i < lastEnd) changes_.add(lastReach_[i++]);
      if (j < nowEnd) changes_.add(reach_[j++]);
    }
  }
}

void FrameRenderer::changeAll() {
  changes_.clear();
  changes_.add({0, 0, frame_.width(), frame_.height()});
}

}  // namespace ripen::app

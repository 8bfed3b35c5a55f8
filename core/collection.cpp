#include "core/collection.h"

#include <array>
#include <cstdio>

namespace game {

namespace {

// Per group: how many of its cards are epic (its last ones) and how many rare (just before them).
struct GroupRarity {
  int epic;
  int rare;
};

constexpr std::array<GroupRarity, CardCollection::groupCount> packTypes = {{
    {0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4},  // groups 1-7
    {0, 4}, {0, 5}, {1, 4}, {1, 5}, {1, 4}, {2, 2}, {3, 2},  // groups 8-14
    {3, 3}, {3, 1}, {4, 2}, {4, 3}, {4, 4}, {5, 2}, {5, 3},  // groups 15-21
}};

// Group 1 is a short opening row of two cards and group 2 seven cards; every later group has
// nine, laid out as five on an even row and four on the odd row below.
int firstCardOf(int group) {
  if (group == 1) return 1;
  if (group == 2) return 3;
  return 9 * group - 17;
}

int lastCardOf(int group) {
  if (group == 1) return 2;
  if (group == 2) return 9;
  return 9 * group - 9;
}

}  // namespace

const std::vector<int>& PackByType::of(std::string_view type) const {
  static const std::vector<int> none;
  if (type == cardCommon) return common;
  if (type == cardRare) return rare;
  if (type == cardEpic) return epic;
  return none;
}

CardCollection::CardCollection() {
  cards_.reserve(cardCount);
  for (int group = 1; group <= groupCount; ++group) {
    const int first = firstCardOf(group);
    const int last = lastCardOf(group);
    const auto rarity = packTypes[static_cast<size_t>(group - 1)];
    for (int n = first; n <= last; ++n) {
      const int k = n - first;  // place inside the group, from 0
      CollectionCard card;
      card.number = n;
      card.id = "temp" + std::to_string(n);
      card.group = group;
      if (group == 1) {
        card.row = 1;
        card.col = k + 1;
      } else {
        const int perTopRow = group == 2 ? 4 : 5;
        card.row = 2 * group - 2 + (k < perTopRow ? 0 : 1);
        card.col = k < perTopRow ? k + 1 : k - perTopRow + 1;
      }
      if (n > last - rarity.epic) {
        card.type = cardEpic;
      } else if (n > last - rarity.epic - rarity.rare) {
        card.type = cardRare;
      } else {
        card.type = cardCommon;
      }
      cards_.push_back(std::move(card));
    }
  }
  for (const auto& card : cards_) {
    auto& list = card.type == cardEpic   ? packByType_.epic
                 : card.type == cardRare ? packByType_.rare
                                         : packByType_.common;
    list.push_back(card.number);
  }
}

const CollectionCard* CardCollection::card(int number) const {
  if (number < 1 || number > cardCount) return nullptr;
  return &cards_[static_cast<size_t>(number - 1)];
}

const CardCollection& loadCollection() {
  static const CardCollection collection;
  return collection;
}

std::string cardFaceImage(int number) {
  if (number < 1 || number > CardCollection::cardCount) return {};
  char digits[4];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return std::string("images/album/Cards Frames") + digits + ".png";
}

std::string_view cardFrameImage(std::string_view type) {
  if (type == cardRare) return "images/album/RareFrame.png";
  if (type == cardEpic) return "images/album/EpicFrame.png";
  return {};
}

}  // namespace game

/*
 * Holds the album that loadCollection() returns against literals written out here: 180 cards in 21
 * groups over 41 rows, typed common, rare or epic. Single cards are looked up by number, the card
 * list is walked for numbering and grid collisions, and the per-type lists are traced back to the
 * cards they name. A table of the groups then covers the numbers 1 to 180 without a gap. The
 * picture paths are tested apart, from plain numbers and type names. A change to the layout
 * therefore has to be made in several of these tables at once.
 */
#include "core/collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace game {
namespace {

TEST(Collection, SampleCards) {
  struct Expected {
    int number, group, row, col;
    const char* type;
  };
  // Several neighbours straddle a change: 6 to 7 and 14 to 15 wrap onto a new row, 26 to 27 turns
  // from common to rare, 80 to 81 from rare to epic.
  const Expected expected[] = {
      {1, 1, 1, 1, "common"},     {2, 1, 1, 2, "common"},     {3, 2, 2, 1, "common"},
      {6, 2, 2, 4, "common"},     {7, 2, 3, 1, "common"},     {9, 2, 3, 3, "common"},
      {10, 3, 4, 1, "common"},    {14, 3, 4, 5, "common"},    {15, 3, 5, 1, "common"},
      {18, 3, 5, 4, "common"},    {26, 4, 7, 3, "common"},    {27, 4, 7, 4, "rare"},
      {80, 10, 19, 3, "rare"},    {81, 10, 19, 4, "epic"},    {132, 16, 31, 1, "rare"},
      {154, 19, 36, 1, "common"}, {172, 21, 40, 1, "common"}, {180, 21, 41, 4, "epic"},
  };
  const auto& collection = loadCollection();
  for (const auto& e : expected) {
    SCOPED_TRACE(e.number);
    const CollectionCard* card = collection.card(e.number);
    // The lines below dereference the card, so a null has to end the test here.
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->number, e.number);
    EXPECT_EQ(card->id, "temp" + std::to_string(e.number));
    EXPECT_EQ(card->group, e.group);
    EXPECT_EQ(card->row, e.row);
    EXPECT_EQ(card->col, e.col);
    EXPECT_EQ(card->type, e.type);
  }
  // 181 is one past the last card; numbers outside the album give null instead of a neighbouring
  // card.
  for (int n : {0, -1, 181}) EXPECT_EQ(collection.card(n), nullptr) << n;
}

TEST(Collection, GridPlacesAreDistinctAndGroupsStartOnEvenRows) {
  const auto& cards = loadCollection().cards();
  ASSERT_EQ(cards.size(), 180u);
  std::set<std::pair<int, int>> places;
  int maxRow = 0;
  for (size_t i = 0; i < cards.size(); ++i) {
    const auto& c = cards[i];
    // The list is in number order, so card n sits at index n - 1.
    EXPECT_EQ(c.number, static_cast<int>(i) + 1);
    // The insert reports false when the pair is already in the set, which means two cards share
    // one cell.
    EXPECT_TRUE(places.insert({c.row, c.col}).second) << "card " << c.number;
    EXPECT_GE(c.col, 1);
    EXPECT_LE(c.col, 5);
    // From group 3 on a group has nine cards, up to five on its even row and four on the odd row
    // after it. Group 4 has rows 6 and 7, and its last card, 27, is at row 7, column 4.
    if (c.group >= 3) {
      EXPECT_TRUE(c.row == 2 * c.group - 2 || (c.row == 2 * c.group - 1 && c.col <= 4))
          << "card " << c.number;
    }
    maxRow = std::max(maxRow, c.row);
  }
  // The last group, 21, ends on row 2 * 21 - 1 = 41.
  EXPECT_EQ(maxRow, 41);
}

TEST(Collection, PackByTypeTotalsAndOrder) {
  const auto& collection = loadCollection();
  const auto& byType = collection.packByType();
  EXPECT_EQ(byType.common.size(), 90u);
  EXPECT_EQ(byType.rare.size(), 54u);
  EXPECT_EQ(byType.epic.size(), 36u);
  EXPECT_EQ(byType.rare.front(), 27);
  EXPECT_EQ(byType.epic.front(), 81);
  EXPECT_EQ(byType.epic.back(), 180);

  // The three sizes add up to 90 + 54 + 36 = 180, so 180 distinct numbers mean that no card is
  // listed twice or left out.
  std::set<int> all;
  for (const char* type : {"common", "rare", "epic"}) {
    const auto& list = byType.of(type);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << type;
    for (int n : list) {
      EXPECT_EQ(collection.card(n)->type, type) << n;
      all.insert(n);
    }
  }
  EXPECT_EQ(all.size(), 180u);
  // An unknown type gives an empty list that callers can loop over.
  EXPECT_TRUE(byType.of("legendary").empty());
}

TEST(Collection, RarityPerGroupFollowsTheTable) {
  // Rare and epic ranges of a few groups, straight from the album's layout.
  struct Range {
    int group, firstRare, lastRare, firstEpic;
  };
  const Range ranges[] = {{5, 35, 36, 0},
                          {13, 105, 106, 107},
                          {16, 132, 132, 133},
                          {19, 155, 158, 159},
                          {21, 173, 175, 176}};
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.group);
    for (const auto& c : loadCollection().cards()) {
      if (c.group != r.group) continue;
      // Epic is tested first and only when firstEpic is set: with group 5's 0, the comparison
      // alone would make all its cards epic. In group 13, 104 is common, 105 and 106 are rare and
      // 107 is epic.
      const char* want = (r.firstEpic && c.number >= r.firstEpic)              ? "epic"
                         : (c.number >= r.firstRare && c.number <= r.lastRare) ? "rare"
                                                                               : "common";
      EXPECT_EQ(c.type, want) << c.number;
    }
  }
}

// The album's whole layout, group by group: the cards it holds, the rows they fill and where its
// rare and its epic cards begin (0: it has none).
TEST(Collection, EveryGroupHoldsItsCardsRowsAndRarities) {
  struct Group {
    int group, first, last, topRow, firstRare, firstEpic;
  };
  const Group groups[] = {
      {1, 1, 2, 1, 0, 0},           {2, 3, 9, 2, 0, 0},           {3, 10, 18, 4, 0, 0},
      {4, 19, 27, 6, 27, 0},        {5, 28, 36, 8, 35, 0},        {6, 37, 45, 10, 43, 0},
      {7, 46, 54, 12, 51, 0},       {8, 55, 63, 14, 60, 0},       {9, 64, 72, 16, 68, 0},
      {10, 73, 81, 18, 77, 81},     {11, 82, 90, 20, 85, 90},     {12, 91, 99, 22, 95, 99},
      {13, 100, 108, 24, 105, 107}, {14, 109, 117, 26, 113, 115}, {15, 118, 126, 28, 121, 124},
      {16, 127, 135, 30, 132, 133}, {17, 136, 144, 32, 139, 141}, {18, 145, 153, 34, 147, 150},
      {19, 154, 162, 36, 155, 159}, {20, 163, 171, 38, 165, 167}, {21, 172, 180, 40, 173, 176},
  };
  const auto& collection = loadCollection();
  // The number the next group has to start with; it catches gaps and overlaps in the table itself.
  int next = 1;
  for (const auto& g : groups) {
    SCOPED_TRACE(g.group);
    EXPECT_EQ(g.first, next) << "groups follow each other without a gap";
    next = g.last + 1;
    for (int n = g.first; n <= g.last; ++n) {
      const CollectionCard* card = collection.card(n);
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(card->group, g.group) << n;
      // Group 1 has just two cards and fills a single row; the other groups take two.
      const int lastRow = g.group == 1 ? g.topRow : g.topRow + 1;
      EXPECT_GE(card->row, g.topRow) << n;
      EXPECT_LE(card->row, lastRow) << n;
      // The rare test has no upper end, so epic must come first: card 81 is also past group 10's
      // first rare card, 77.
      const char* want = g.firstEpic && n >= g.firstEpic   ? "epic"
                         : g.firstRare && n >= g.firstRare ? "rare"
                                                           : "common";
      EXPECT_EQ(card->type, want) << n;
    }
  }
  EXPECT_EQ(next, 181);
}

// Face numbers are padded to three digits, so 5 becomes 005, and 000 is the card back. Numbers
// outside 1 to 180 give an empty path, and so does the frame of a common card.
TEST(Collection, CardPictures) {
  EXPECT_EQ(cardFaceImage(5), "images/album/Cards Frames005.png");
  EXPECT_EQ(cardFaceImage(50), "images/album/Cards Frames050.png");
  EXPECT_EQ(cardFaceImage(150), "images/album/Cards Frames150.png");
  EXPECT_EQ(std::string(cardBackImage), "images/album/Cards Frames000.png");
  for (int n : {0, -3, 181, 1000}) EXPECT_EQ(cardFaceImage(n), "") << n;
  EXPECT_EQ(cardFrameImage("rare"), "images/album/RareFrame.png");
  EXPECT_EQ(cardFrameImage("epic"), "images/album/EpicFrame.png");
  EXPECT_EQ(cardFrameImage("common"), "");
}

}  // namespace
}  // namespace game

#include "foundation/decoded_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using foundation::DecodedPictures;
using foundation::Image;

namespace {

// A picture of `pixels` words of one colour, and the "file" it came from.
Image picture(int pixels, std::uint32_t colour) {
    return Image(pixels, 1, std::vector<std::uint32_t>(static_cast<std::size_t>(pixels), colour));
}
std::vector<std::uint8_t> file(std::uint8_t mark) { return std::vector<std::uint8_t>(4, mark); }

bool kept(DecodedPictures& pictures, std::uint8_t mark) { return pictures.find(file(mark)).has_value(); }

}  // namespace

TEST(DecodedPicturesTest, FindsAPictureOnlyForTheBytesItCameFrom) {
    DecodedPictures pictures(1024, 4096);
    pictures.keep(file(1), picture(4, 0xFF112233));
    const auto found = pictures.find(file(1));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pixel(3, 0), 0xFF112233u);
    // Other bytes (a file changed on the disk) are decoded afresh.
    EXPECT_FALSE(pictures.find(file(2)));
    // A shorter or longer file that starts alike is other bytes too.
    EXPECT_FALSE(pictures.find(std::vector<std::uint8_t>(3, 1)));
    EXPECT_FALSE(pictures.find(std::vector<std::uint8_t>(5, 1)));
    EXPECT_TRUE(kept(pictures, 1));
}

TEST(DecodedPicturesTest, KeepsTheRecentlyUsedWithinItsBudget) {
    // Each entry: 4 file bytes and 10 words of pixels, 44 bytes; room for two.
    DecodedPictures pictures(1024, 100);
    pictures.keep(file(1), picture(10, 1));
    pictures.keep(file(2), picture(10, 2));
    EXPECT_EQ(pictures.keptBytes(), 88u);
    ASSERT_TRUE(kept(pictures, 1));  // the first is now the more recently used
    pictures.keep(file(3), picture(10, 3));
    EXPECT_TRUE(kept(pictures, 1));
    EXPECT_FALSE(kept(pictures, 2));
    EXPECT_TRUE(kept(pictures, 3));
    EXPECT_EQ(pictures.keptBytes(), 88u);
    // The same bytes kept again: the old entry is replaced, not added to.
    pictures.keep(file(3), picture(10, 4));
    EXPECT_EQ(pictures.keptBytes(), 88u);
    EXPECT_EQ(pictures.find(file(3))->pixel(0, 0), 4u);
}

TEST(DecodedPicturesTest, LeavesOutWhatIsTooLargeOrEmpty) {
    DecodedPictures pictures(40, 1000);
    pictures.keep(file(1), picture(11, 1));  // 44 bytes of pixels
    pictures.keep(file(2), Image());
    pictures.keep(file(3), picture(10, 3));
    EXPECT_FALSE(kept(pictures, 1));
    EXPECT_FALSE(kept(pictures, 2));
    EXPECT_TRUE(kept(pictures, 3));
    DecodedPictures small(1024, 30);
    small.keep(file(1), picture(10, 1));  // over the budget
    EXPECT_EQ(small.keptBytes(), 0u);
}

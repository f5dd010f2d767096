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

bool kept(DecodedPictures& pictures, const char* path, std::uint8_t mark) {
    return pictures.find(path, file(mark)).has_value();
}

}  // namespace

TEST(DecodedPicturesTest, FindsAPictureOnlyForTheBytesItCameFrom) {
    DecodedPictures pictures(1024, 4096);
    pictures.keep("a.png", file(1), picture(4, 0xFF112233));
    const auto found = pictures.find("a.png", file(1));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pixel(3, 0), 0xFF112233u);
    EXPECT_FALSE(pictures.find("b.png", file(1)));
    // Other bytes under the name: not the kept picture, and it is let go.
    EXPECT_FALSE(pictures.find("a.png", file(2)));
    EXPECT_FALSE(kept(pictures, "a.png", 1));
    EXPECT_EQ(pictures.keptBytes(), 0u);
    // A shorter or longer file that starts alike is other bytes too.
    pictures.keep("a.png", file(1), picture(4, 1));
    EXPECT_FALSE(pictures.find("a.png", std::vector<std::uint8_t>(3, 1)));
    pictures.keep("a.png", file(1), picture(4, 1));
    EXPECT_FALSE(pictures.find("a.png", std::vector<std::uint8_t>(5, 1)));
}

TEST(DecodedPicturesTest, KeepsTheRecentlyUsedWithinItsBudget) {
    // Each entry: 4 file bytes and 10 words of pixels, 44 bytes; room for two.
    DecodedPictures pictures(1024, 100);
    pictures.keep("a", file(1), picture(10, 1));
    pictures.keep("b", file(2), picture(10, 2));
    EXPECT_EQ(pictures.keptBytes(), 88u);
    ASSERT_TRUE(kept(pictures, "a", 1));  // a is now the more recently used
    pictures.keep("c", file(3), picture(10, 3));
    EXPECT_TRUE(kept(pictures, "a", 1));
    EXPECT_FALSE(kept(pictures, "b", 2));
    EXPECT_TRUE(kept(pictures, "c", 3));
    EXPECT_EQ(pictures.keptBytes(), 88u);
    // Kept again under its name: the old entry is replaced, not added to.
    pictures.keep("c", file(4), picture(10, 4));
    EXPECT_EQ(pictures.keptBytes(), 88u);
    EXPECT_EQ(pictures.find("c", file(4))->pixel(0, 0), 4u);
}

TEST(DecodedPicturesTest, LeavesOutWhatIsTooLargeOrEmpty) {
    DecodedPictures pictures(40, 1000);
    pictures.keep("large", file(1), picture(11, 1));  // 44 bytes of pixels
    pictures.keep("empty", file(2), Image());
    pictures.keep("fits", file(3), picture(10, 3));
    EXPECT_FALSE(kept(pictures, "large", 1));
    EXPECT_FALSE(kept(pictures, "empty", 2));
    EXPECT_TRUE(kept(pictures, "fits", 3));
    DecodedPictures small(1024, 30);
    small.keep("over budget", file(1), picture(10, 1));
    EXPECT_EQ(small.keptBytes(), 0u);
}

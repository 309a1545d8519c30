/*
 * Compares a rendered image with its stored reference, pixel by pixel. The image is written out
 * before anything can fail, so there is a picture to look at even without a reference. In update
 * mode the reference is overwritten first and then read back for the same comparison.
 */
#include "screen_fixture.h"

#include <cstdlib>

namespace screentest {

void expectLikeReference(const pngio::Image& img, const std::string& name, size_t tolerancePerMille) {
    const std::string reference = std::string(TAIGRUN_SOURCE_DIR) + "/screens/tests/reference/" + name + ".png";
    const std::string out = std::string(TAIGRUN_GAME_DIR) + "/../screens-tests/" + name + ".png";
    ASSERT_TRUE(pngio::write(out, img));
    if (const char* update = std::getenv("TAIGRUN_UPDATE_REFERENCE"); update && std::string(update) == "1") {
        ASSERT_TRUE(pngio::write(reference, img));
    }
    pngio::Image ref;
    ASSERT_TRUE(pngio::read(reference, ref)) << "no reference " << reference << "; the image is in " << out;
    ASSERT_EQ(ref.width, img.width);
    ASSERT_EQ(ref.height, img.height);
    size_t differing = 0;
    pngio::Image diff = img;
    for (size_t i = 0; i < img.rgb.size(); i += 3) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(img.rgb[i + c]) - int(ref.rgb[i + c])));
        const bool off = worst > 8;
        differing += off;
        // Differing pixels turn pure red; the rest are darkened to a third so that the red stands
        // out.
        for (int c = 0; c < 3; ++c) diff.rgb[i + c] = off ? (c == 0 ? 255 : 0) : uint8_t(img.rgb[i + c] / 3);
    }
    if (differing) pngio::write(std::string(TAIGRUN_GAME_DIR) + "/../screens-tests/" + name + "_diff.png", diff);
    const size_t pixels = size_t(img.width) * size_t(img.height);
    // With the default of 5 per mille, a million pixels allow 5000 to differ.
    EXPECT_LE(differing, pixels * tolerancePerMille / 1000) << differing << " pixels differ from " << reference << "; see " << out;
}

} // namespace screentest
